// Keys and clicks delivered the way the window system delivers them (through
// the application, so application-wide filters see them too) for the sidebar
// tests: a shortcut check before each key, press and release.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

namespace SidebarInput {

inline void keyClick(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &shortcut);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types `text` one character at a time (printable characters only).
inline void keyClicks(QWidget* target, const QString& text)
{
    for (const QChar c : text) keyClick(target, c.toUpper().unicode(), QString(c));
}

inline void mouseClick(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace SidebarInput
