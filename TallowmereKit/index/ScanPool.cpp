// Persistent scan threads. See ScanPool.h.
#include "index/ScanPool.h"

#include "Platform/ProcessorCount.h"

#include <system_error>

ScanPool& ScanPool::shared()
{
    // Never destroyed: its threads wait until the process ends. One thread
    // fewer than the cores the process may use: the caller takes parts too.
    static ScanPool* const pool = new ScanPool(ProcessorCount::usable() - 1);
    return *pool;
}

ScanPool::ScanPool(unsigned threads)
{
    m_threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break; // fewer threads; the caller runs the rest
        }
    }
    // Not joined: outside run(), whose parts all end before it returns, they only wait on this pool.
    for (std::thread& thread : m_threads)
        thread.detach();
}

void ScanPool::takeParts(const std::function<void(unsigned)>& job, unsigned parts)
{
    for (unsigned part = m_next.fetch_add(1, std::memory_order_relaxed); part < parts;
         part = m_next.fetch_add(1, std::memory_order_relaxed))
        job(part);
}

void ScanPool::work()
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(unsigned)>* job = nullptr;
        unsigned parts = 0;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [&] { return m_generation != seen; });
            seen = m_generation;
            // Woken after the caller took the last part: nothing to join.
            if (!m_job || m_next.load(std::memory_order_relaxed) >= m_parts)
                continue;
            job = m_job;
            parts = m_parts;
            ++m_active;
        }
        takeParts(*job, parts);
        std::lock_guard lock(m_lock);
        if (--m_active == 0)
            m_done.notify_one();
    }
}

void ScanPool::run(unsigned parts, const std::function<void(unsigned)>& job)
{
    if (parts == 0)
        return;
    std::lock_guard runLock(m_runLock);
    const bool shared = parts > 1 && !m_threads.empty();
    if (!shared) {
        for (unsigned part = 0; part < parts; ++part)
            job(part);
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_job = &job;
        m_parts = parts;
        m_next.store(1, std::memory_order_relaxed);
        ++m_generation;
    }
    m_wake.notify_all();
    job(0);
    takeParts(job, parts);
    // Every part is taken; close the run to threads not yet in it and wait
    // for those that are.
    std::unique_lock lock(m_lock);
    m_job = nullptr;
    m_done.wait(lock, [&] { return m_active == 0; });
}
