// Persistent scan threads. See ScanPool.h.
#include "index/ScanPool.h"

#include <algorithm>
#include <system_error>

ScanPool& ScanPool::shared()
{
    // Never destroyed: its threads wait until the process ends.
    static ScanPool* const pool = new ScanPool(std::max(1u, std::thread::hardware_concurrency()) - 1);
    return *pool;
}

ScanPool::ScanPool(unsigned threads)
{
    m_threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        try {
            m_threads.emplace_back([this, t] { work(t + 1); });
        } catch (const std::system_error&) {
            break; // fewer threads; the caller scans the rest
        }
    }
    for (std::thread& thread : m_threads)
        thread.detach();
}

void ScanPool::work(unsigned index)
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(unsigned)>* job = nullptr;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [&] { return m_generation != seen; });
            seen = m_generation;
            if (index >= m_parts)
                continue;
            job = m_job;
        }
        (*job)(index);
        std::lock_guard lock(m_lock);
        if (--m_pending == 0)
            m_done.notify_one();
    }
}

void ScanPool::run(unsigned parts, const std::function<void(unsigned)>& job)
{
    if (parts == 0)
        return;
    std::lock_guard runLock(m_runLock);
    const unsigned shared = std::min(parts, size());
    if (shared > 1) {
        std::lock_guard lock(m_lock);
        m_job = &job;
        m_parts = shared;
        m_pending = shared - 1;
        ++m_generation;
    }
    if (shared > 1)
        m_wake.notify_all();
    job(0);
    for (unsigned part = shared; part < parts; ++part)
        job(part);
    if (shared > 1) {
        std::unique_lock lock(m_lock);
        m_done.wait(lock, [&] { return m_pending == 0; });
        m_job = nullptr;
    }
}
