// An invisible widget that, while switched on, takes keyboard focus in its
// window and hands every key press to the screen's closure, shortcuts with
// Ctrl included (they are claimed before the menus see them), and tells the
// screen once when it loses focus to another widget or its window stops
// being active (a window going inactive also takes the focus away; that is
// one resignation, not two). The hot-key
// recorder captures a new key with it. Focus changes happen one event-loop
// turn after the switch, like every deferred call here. GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class QKeyEvent;

class KeyCatcher : public QWidget {
    Q_OBJECT
public:
    explicit KeyCatcher(QWidget* parent = nullptr);

    // The closures are replaced on every update; the next key uses the new one.
    void setHandlers(std::function<void(QKeyEvent*)> onKey, std::function<void()> onResign);
    // Switching on takes focus after this turn of the event loop (when in a
    // window); switching off gives focus back only if it still has it.
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_active = false;
    QWidget* m_watchedWindow = nullptr;
    std::function<void(QKeyEvent*)> m_onKey = [](QKeyEvent*) {};
    std::function<void()> m_onResign = [] {};
};
