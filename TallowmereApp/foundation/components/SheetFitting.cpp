// Fitting a list sheet to its content.
#include "components/SheetFitting.h"

#include <QDialog>
#include <QLayout>
#include <QScrollArea>
#include <algorithm>

namespace {

// Layouts keep their computed sizes until activated again; dropping them
// through every nested layout makes the next size question exact.
// A widget's own layout lies below its item, and the item keeps the
// widget's size hint until the widget says its geometry changed.
void dropCachedSizes(QLayoutItem* item) {
    item->invalidate();
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i) dropCachedSizes(layout->itemAt(i));
    if (QWidget* widget = item->widget()) {
        // A row just added to a shown list is shown only on the next turn of
        // the event loop, and until then the layout counts it as absent:
        // show it now, so a new row is measured with its list. A row hidden
        // on purpose stays hidden.
        if (widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->parentWidget()
            && widget->parentWidget()->isVisible())
            widget->show();
        if (widget->layout()) dropCachedSizes(widget->layout());
        widget->updateGeometry();
    }
}

} // namespace

namespace SheetFitting {

void fitToContent(QDialog* sheet, QScrollArea* list, int width, int maxListHeight) {
    if (QWidget* content = list->widget(); content && content->layout()) {
        dropCachedSizes(content->layout());
        list->setFixedHeight(std::min(content->layout()->sizeHint().height(), maxListHeight));
    }
    for (QWidget* widget = list->parentWidget(); widget; widget = widget->parentWidget()) {
        widget->updateGeometry();
        if (widget->layout()) dropCachedSizes(widget->layout());
        if (widget == sheet) break;
    }
    if (sheet->layout()) sheet->setFixedSize(width, sheet->layout()->sizeHint().height());
}

} // namespace SheetFitting
