#include "QuickExit.h"

#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The helper's stack: it runs a few system calls only.
alignas(64) char helperStack[64 * 1024];

// Runs in the helper, in this process's memory: waits until the process
// behind `pidfd` has ended, then ends too, and the memory goes with it.
[[gnu::no_sanitize_address]] int waitForTheProcess(void* argument) {
    pollfd entry{int(reinterpret_cast<std::intptr_t>(argument)), POLLIN, 0};
    // The system call itself: nothing of the C library or a sanitizer's
    // interceptors runs on this stack.
    while (syscall(SYS_ppoll, &entry, 1, nullptr, nullptr, 0) < 0 && errno == EINTR) {
    }
    syscall(SYS_exit, 0);
    return 0;
}

} // namespace

void exitLeavingMemory(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int pidfd = int(syscall(SYS_pidfd_open, getpid(), 0));
    if (pidfd >= 0) {
        // The helper gets a copy of the descriptor table: only the pidfd is
        // left in it, so it holds no output or file open.
        // (A system without close_range ends the plain way.)
        const bool closed = (pidfd == 0 || syscall(SYS_close_range, 0u, unsigned(pidfd - 1), 0u) == 0)
            && syscall(SYS_close_range, unsigned(pidfd + 1), ~0u, 0u) == 0;
        if (closed)
            clone(waitForTheProcess, helperStack + sizeof helperStack, CLONE_VM,
                  reinterpret_cast<void*>(std::intptr_t(pidfd)));
    }
    std::_Exit(status);
}
