// CPUPriority on Linux: sched_getscheduler and getpriority/setpriority on
// the calling thread's id (niceness is per thread on Linux).
#include "Platform/CPUPriority.h"

#include <cerrno>
#include <exception>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace CPUPriority {

ThreadPolicy current() {
    const pid_t tid = gettid();
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, id_t(tid));
    return ThreadPolicy{sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK, errno == 0 ? niceness : 0};
}

bool lowerCallingThreadTo(int wanted) {
    const pid_t tid = gettid();
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, id_t(tid));
    if (errno != 0) return false;
    if (niceness >= wanted) return true;
    return setpriority(PRIO_PROCESS, id_t(tid), wanted) == 0;
}

bool lowerCallingThread() { return lowerCallingThreadTo(indexingNiceness); }

void runLowered(const std::function<void()>& work) {
    std::exception_ptr failure;
    std::thread([&] {
        lowerCallingThread();  // a refusal only leaves the work at normal priority
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace CPUPriority
