#include "InterruptCancellation.h"

#include <pthread.h>

InterruptCancellation::InterruptCancellation() {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    sigaddset(&m_signals, SIGUSR1);  // our own "job over" wake-up
    // Blocked here, the signals stay blocked in every thread started later
    // and reach only the watcher's sigwait.
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
    m_watcher = std::thread([signals = m_signals, token = m_token] {
        int received = 0;
        while (sigwait(&signals, &received) == 0) {
            if (received == SIGUSR1) return;
            token.cancel();
        }
    });
}

InterruptCancellation::~InterruptCancellation() {
    pthread_kill(m_watcher.native_handle(), SIGUSR1);
    m_watcher.join();
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}
