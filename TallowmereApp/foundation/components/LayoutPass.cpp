// LayoutPass: see LayoutPass.h.
#include "components/LayoutPass.h"

#include <QLayout>
#include <QWidget>

namespace LayoutPass {

void redo(QWidget* widget)
{
    QLayout* layout = widget ? widget->layout() : nullptr;
    if (!layout) return;
    // activate() alone does nothing while Qt counts the last pass as done.
    layout->invalidate();
    layout->activate();
}

} // namespace LayoutPass
