/*
 * Builds a left-button mouse event on the stack and delivers it synchronously, so the target has
 * handled it on return.
 */
#include "PointerEvents.h"

#include <QCoreApplication>
#include <QMouseEvent>

void sendLeftButtonEvent(QObject* target, QEvent::Type type, const QPointF& at, const QPointF& global) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
