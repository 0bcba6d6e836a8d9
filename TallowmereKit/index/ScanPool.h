// The threads of the vector scan (and of the embedding worker's texts):
// started once, on the first scan large
// enough to share, and kept for the life of the process, so a query pays
// a wake-up instead of thread creation. One scan runs on the pool at a time;
// the calling thread takes the first share itself.
#pragma once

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

    // Calls job(0) ... job(parts - 1), part 0 on the caller, and returns when
    // every part is done. Parts beyond the pool's size run on the caller.
    void run(unsigned parts, const std::function<void(unsigned)>& job);

private:
    explicit ScanPool(unsigned threads);
    void work(unsigned index);

    std::mutex m_runLock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(unsigned)>* m_job = nullptr;
    unsigned m_parts = 0;
    unsigned m_pending = 0;
    std::uint64_t m_generation = 0;
    std::vector<std::thread> m_threads;
};
