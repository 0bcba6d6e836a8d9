// Lets the caller of a long document job (a PDF cut, a split) stop it from
// another thread. The job checks the token at each step and throws
// `CancellationError`, after removing what it had staged; its pauses end as
// soon as the token is cancelled. Copies share one state; any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

// The job was stopped on request; thrown unchanged to the caller.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled."; }
};

class CancellationToken {
public:
    CancellationToken() : m_state(std::make_shared<State>()) {}

    // Copies share the state, so a const copy may cancel too.
    void cancel() const {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->cancelled = true;
        }
        m_state->changed.notify_all();
    }
    bool isCancelled() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->cancelled;
    }
    // Throws CancellationError once cancelled.
    void check() const {
        if (isCancelled()) throw CancellationError();
    }
    // Waits `duration`, or throws CancellationError as soon as the token is
    // cancelled (also when it already was).
    void sleep(std::chrono::milliseconds duration) const {
        std::unique_lock lock(m_state->mutex);
        if (m_state->changed.wait_for(lock, duration, [&] { return m_state->cancelled; })) throw CancellationError();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool cancelled = false;
    };
    std::shared_ptr<State> m_state;
};
