// The processor priority of indexing work. Linux lets an unprivileged
// process lower a thread's priority (a higher niceness, SCHED_IDLE) but not
// raise it back, so the indexing helper never lowers a thread that outlives
// its indexing: the batch run works on threads of its own (runLowered), each
// lowered from the start, and ending with the run. Every other thread, and
// the process's own niceness, keep their priority throughout. Called by the
// indexer on the helper's thread and on its preparation queue.
#pragma once

#include <functional>

namespace CPUPriority {

// The niceness indexing threads run at.
inline constexpr int indexingNiceness = 10;

// A thread's scheduling: its policy (SCHED_OTHER, SCHED_BATCH, SCHED_IDLE,
// ...) and niceness.
struct ThreadPolicy {
    int policy = 0;
    int niceness = 0;
    bool operator==(const ThreadPolicy&) const = default;
};

// The calling thread's scheduling.
ThreadPolicy current();

// Raises the calling thread's niceness to `indexingNiceness` (never lowers
// it). For threads that do nothing but indexing; true when it took effect.
bool lowerCallingThread();

// Raises the calling thread's niceness to at least `niceness` (never lowers
// it); for threads that serve one purpose for their whole life, such as a
// serial queue of background work. True when it took effect.
bool lowerCallingThreadTo(int niceness);

// Runs `work` on a new thread lowered with lowerCallingThread() and waits for
// it; an exception from `work` comes back to the caller. The caller's own
// scheduling is never touched.
void runLowered(const std::function<void()>& work);

} // namespace CPUPriority
