// The threads of the vector scan (and of the embedding worker's texts):
// started once, on the first scan large
// enough to share, and kept for the life of the process, so a query pays
// a wake-up instead of thread creation. One scan runs on the pool at a time;
// the calling thread takes the first share itself. The other shares go to
// whichever threads come first: on a machine whose other processes keep the
// cores busy, a thread the system has not woken yet leaves its share to the
// ones already running instead of holding every one of them up.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ScanPool {
public:
    // The process's pool: one thread per core, the caller counted.
    static ScanPool& shared();

    // Threads a run can use, the caller included (at least 1).
    unsigned size() const { return unsigned(m_threads.size()) + 1; }

    // Calls job(0) ... job(parts - 1), each once, part 0 on the caller, and
    // returns when every part is done. The other parts are taken in turn by
    // the caller and the pool's threads as each comes free (one thread may
    // run several), so asking for more parts than threads balances uneven
    // work. No two calls for the same part overlap.
    void run(unsigned parts, const std::function<void(unsigned)>& job);

private:
    explicit ScanPool(unsigned threads);
    void work();
    // Runs parts from m_next until none is left.
    void takeParts(const std::function<void(unsigned)>& job, unsigned parts);

    std::mutex m_runLock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(unsigned)>* m_job = nullptr; // null: no run open to join
    unsigned m_parts = 0;
    std::atomic<unsigned> m_next{0};
    unsigned m_active = 0; // pool threads inside the open run
    std::uint64_t m_generation = 0;
    std::vector<std::thread> m_threads;
};
