// Watching the full-screen state of the enclosing window.
#include "components/WindowFullScreenObserver.h"

#include <QEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

WindowFullScreenObserver::WindowFullScreenObserver(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    retarget();
}

void WindowFullScreenObserver::retarget() {
    // A host that is not yet in a window is a parentless widget, which Qt
    // also calls a window; it is one only once it has been shown (it has a
    // native window then). Until then the observer is in no window and
    // reports nothing, so the host's own idea of the state stands.
    QWidget* top = parentWidget() ? window() : nullptr;
    if (top && !top->windowHandle() && !top->isVisible())
        top = nullptr;
    if (top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    const bool state = m_window->isFullScreen();
    QPointer<WindowFullScreenObserver> self(this);
    QTimer::singleShot(0, this, [self, state] {
        if (self && self->m_onChange)
            self->m_onChange(state);
    });
}

bool WindowFullScreenObserver::event(QEvent* event) {
    // A host put into a window after the observer was made into it shows
    // the observer then; its own parent did not change.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        retarget();
    return QWidget::event(event);
}

bool WindowFullScreenObserver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const bool now = m_window->isFullScreen();
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowFullScreen);
        if (now != was && m_onChange)
            m_onChange(now);
    }
    return QWidget::eventFilter(watched, event);
}
