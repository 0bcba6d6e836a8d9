#include "studio/canvas/RetiredWidget.h"

#include <QWidget>

namespace RetiredWidget {

void retire(QWidget* widget)
{
    if (!widget) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace RetiredWidget
