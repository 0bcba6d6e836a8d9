// LazyPage: see LazyPage.h.
#include "components/LazyPage.h"

#include <QList>
#include <QWidget>

#include <algorithm>

namespace LazyPageFocus {

void placeAfterSiblings(QWidget* page)
{
    QWidget* host = page ? page->parentWidget() : nullptr;
    if (!host) return;
    QWidget* window = page->window();
    const auto focusable = [](const QWidget* widget) { return widget->focusPolicy() != Qt::NoFocus; };
    const auto inPage = [page](const QWidget* widget) { return widget == page || page->isAncestorOf(widget); };
    // The page's focusable widgets in their order, and the last focusable
    // widget of the host outside the page.
    QList<QWidget*> moved;
    QWidget* anchor = nullptr;
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        if (!focusable(widget)) continue;
        if (inPage(widget)) {
            // A compound widget (one with a focus proxy inside) moves with
            // its children: they are not moved one by one.
            const bool insideMoved = std::any_of(moved.cbegin(), moved.cend(), [widget](const QWidget* each) {
                return each->focusProxy() && each->isAncestorOf(widget);
            });
            if (!insideMoved) moved.append(widget);
        } else if (widget == host || host->isAncestorOf(widget)) {
            anchor = widget;
        }
    }
    if (moved.isEmpty()) return;
    // A host with nothing focusable of its own: after the last focusable
    // widget before it.
    for (QWidget* widget = host; !anchor && widget != window;) {
        widget = widget->previousInFocusChain();
        if (widget != window && !inPage(widget) && focusable(widget)) anchor = widget;
    }
    if (!anchor) return;
    for (QWidget* widget : moved) {
        QWidget::setTabOrder(anchor, widget);
        anchor = widget;
    }
}

} // namespace LazyPageFocus
