// What the worker says while it starts: a {"starting": true} line on its
// output at once, and another about every second until it is ready, so its
// client can tell a worker that is loading on a busy machine from one that
// hangs (EmbeddingWorker times the start from these lines). Made and stopped
// by the worker verb on its main thread before the ready line is written; the
// lines come from a thread of its own meanwhile.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class StartingSignal {
public:
    // Writes the first line to `output` at once and starts the repeats.
    explicit StartingSignal(int output, double intervalSeconds = 1.0);
    // Stops the repeats.
    ~StartingSignal();
    StartingSignal(const StartingSignal&) = delete;
    StartingSignal& operator=(const StartingSignal&) = delete;

    // Stops the repeats; when it returns no further line is written, so the
    // caller may write on the same output.
    void stop();

private:
    void write();

    int m_output;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::thread m_thread;
};
