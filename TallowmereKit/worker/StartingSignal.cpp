#include "StartingSignal.h"

#include <cerrno>
#include <chrono>
#include <unistd.h>

StartingSignal::StartingSignal(int output, double intervalSeconds) : m_output(output) {
    write();
    m_thread = std::thread([this, interval = std::chrono::duration<double>(intervalSeconds)] {
        std::unique_lock guard(m_lock);
        while (!m_wake.wait_for(guard, interval, [this] { return m_stopped; })) write();
    });
}

StartingSignal::~StartingSignal() { stop(); }

void StartingSignal::stop() {
    {
        const std::lock_guard guard(m_lock);
        m_stopped = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void StartingSignal::write() {
    static constexpr char line[] = "{\"starting\":true}\n";
    // A line is 18 bytes, well under the pipe's atomic size: it goes out whole
    // or not at all. A client that has gone shows up at the ready line.
    for (;;) {
        const ssize_t written = ::write(m_output, line, sizeof line - 1);
        if (written < 0 && errno == EINTR) continue;
        return;
    }
}
