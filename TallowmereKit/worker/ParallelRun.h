// How the worker's math spreads one piece of work over threads: a number of
// threads and a way to run job(0) ... job(parts - 1) on them, returning once
// every part is done. The default runs every part on the calling thread. The
// worker hands in its process-wide pool (ScanPool); the math itself never
// starts threads, so a caller that is one of many (a text of a request on a
// pool thread) simply passes the default.
#pragma once

#include <functional>

class ParallelRun {
public:
    using Job = std::function<void(unsigned part)>;
    using Runner = std::function<void(unsigned parts, const Job& job)>;

    // Everything on the calling thread.
    ParallelRun() = default;
    ParallelRun(unsigned threads, Runner runner) : m_threads(threads < 1 ? 1 : threads), m_runner(std::move(runner)) {}

    // Threads worth splitting a piece of work into (1: don't split).
    unsigned threads() const { return m_runner ? m_threads : 1; }

    void operator()(unsigned parts, const Job& job) const {
        if (parts == 0) return;
        if (m_runner && parts > 1) {
            m_runner(parts, job);
            return;
        }
        for (unsigned part = 0; part < parts; ++part) job(part);
    }

private:
    unsigned m_threads = 1;
    Runner m_runner;
};
