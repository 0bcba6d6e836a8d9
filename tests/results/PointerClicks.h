// Clicks for the result views' tests, delivered as the pointer gives them:
// a press and a release (and for a double-click the double-click event) at
// a point of a widget, with modifier keys.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace PointerClicks {

inline void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
}

inline void click(QWidget* widget)
{
    click(widget, QRectF(widget->rect()).center());
}

inline void doubleClick(QWidget* widget, QPointF at)
{
    click(widget, at);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::NoModifier);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::NoModifier);
}

} // namespace PointerClicks
