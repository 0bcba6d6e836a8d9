// Key capture with deferred focus changes.
#include "components/KeyCatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

KeyCatcher::KeyCatcher(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}

void KeyCatcher::setHandlers(std::function<void(QKeyEvent*)> onKey, std::function<void()> onResign) {
    m_onKey = onKey ? std::move(onKey) : [](QKeyEvent*) {};
    m_onResign = onResign ? std::move(onResign) : [] {};
}

void KeyCatcher::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    QPointer<KeyCatcher> self(this);
    QTimer::singleShot(0, this, [self, active] {
        if (!self || !self->window() || !self->window()->isVisible())
            return;
        if (active)
            self->setFocus(Qt::OtherFocusReason);
        else if (self->hasFocus())
            self->window()->setFocus(Qt::OtherFocusReason);
    });
}

bool KeyCatcher::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim Ctrl shortcuts (and Tab) before the menus or focus chain act.
        if (m_active && hasFocus()) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ParentChange:
    case QEvent::Show: {
        QWidget* top = window();
        if (top != m_watchedWindow) {
            if (m_watchedWindow)
                m_watchedWindow->removeEventFilter(this);
            m_watchedWindow = top != this ? top : nullptr;
            if (m_watchedWindow)
                m_watchedWindow->installEventFilter(this);
        }
        break;
    }
    case QEvent::KeyPress:
        if (m_active) {
            // Tab and Backtab come here too instead of moving the focus.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void KeyCatcher::keyPressEvent(QKeyEvent* event) {
    if (!m_active) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_onKey(event);
}

void KeyCatcher::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The window going inactive is reported once, by the window's own
    // deactivation below; a popup (a menu) borrows the keyboard without
    // taking the catcher's place. Only focus moving to another widget is a
    // resignation here.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (m_active) {
        QPointer<KeyCatcher> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->m_onResign();
        });
    }
}

bool KeyCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::WindowDeactivate && m_active)
        m_onResign();
    return QWidget::eventFilter(watched, event);
}
