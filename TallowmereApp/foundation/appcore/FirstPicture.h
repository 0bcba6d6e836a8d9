// The moment the run's first window has put its first picture on screen:
// start-up work that the first picture does not need (the indexer, the
// folder checks, the tray panel's fonts) waits for it, so that the window
// comes up before that work competes with it for the processor and the
// disk. The shell arms it before it shows its first window; the shell's
// deferred start and the "-debugQuitAtFirstPaint" check wait on it. Main
// thread.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class FirstPicture : public QObject {
public:
    // Watches for the first paint of a top-level window from now on; a
    // second call changes nothing.
    static void arm();
    // Calls `action` from the event loop once the first window has finished
    // its first paint pass. Never inside this call: when that happened
    // already, at the next turn of the event loop. When no window is on
    // screen by the first turn of the event loop (a start into the tray, a
    // run that only lays its windows out), at that turn; and when a shown
    // window never paints, `patienceMs` after it at the latest.
    static void then(std::function<void()> action);
    static bool painted();

    // The longest a shown window is waited for.
    static constexpr int patienceMs = 3000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPicture(QObject* parent);
    static FirstPicture* instance();
    void firstTurn();
    void reached();
    void runPending();

    bool m_armed = false;
    bool m_painted = false;
    std::vector<std::function<void()>> m_pending;
};
