// Turns Ctrl-C (SIGINT) and SIGTERM into a cancellation of a document job, so
// that the job stops at its next step and removes what it had staged instead
// of dying with hidden files left behind. One instance for the length of a
// verb, made before the job starts any thread; the signals come back to
// their usual effect when it ends.
#pragma once

#include "documents/CancellationToken.h"

#include <csignal>
#include <thread>

class InterruptCancellation {
public:
    InterruptCancellation();
    ~InterruptCancellation();
    InterruptCancellation(const InterruptCancellation&) = delete;
    InterruptCancellation& operator=(const InterruptCancellation&) = delete;

    const CancellationToken& token() const { return m_token; }

private:
    CancellationToken m_token;
    sigset_t m_signals{};
    sigset_t m_previous{};
    std::thread m_watcher;
};
