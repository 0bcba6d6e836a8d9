// Time for the search panel: the monotonic clock its holds and thresholds are
// measured on, the wall clock of the just-landed window, and delayed work on
// the main thread. The live clock uses QTimer; tests use a fake that they
// advance by hand, so the 120 ms hold, the 0.35 s and 0.5 s focus thresholds
// and the 1.6 s note run without sleeping.
#pragma once

#include <functional>
#include <memory>

// A handle of pending or running work of the panel ("task"). Cancelling it
// makes every later step of that work stop without effect.
class PanelTask {
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

class PanelClock {
public:
    virtual ~PanelClock() = default;
    // Seconds on a clock that never jumps.
    virtual double monotonic() const = 0;
    // Seconds since 1970.
    virtual double wallTime() const = 0;
    // Runs `work` on the main thread after `seconds` (0: the next turn of the
    // event loop) unless `task` is cancelled by then.
    virtual void after(double seconds, std::shared_ptr<PanelTask> task, std::function<void()> work) = 0;

    // The clock of the running application.
    static PanelClock& live();
};
