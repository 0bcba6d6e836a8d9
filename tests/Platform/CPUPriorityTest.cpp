// The indexing priority as an ordinary user gets it: lowered only on the
// threads that index, and nothing left lowered once they are done (an
// unprivileged process can never raise a priority back). The checks run in a
// forked child that, when the tests run as root, becomes "nobody" first.
#include "Platform/CPUPriority.h"
#include "Platform/IOPolicy.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int cannotDropPrivileges = 77;

// Runs `checks` in a child process as an unprivileged user; the child's exit
// status is the number of the first failed check (0: all passed).
int asOrdinaryUser(int (*checks)()) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(cannotDropPrivileges);
        }
        _exit(checks());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int throttleAndRestore() {
    const CPUPriority::ThreadPolicy before = CPUPriority::current();
    IOPolicy::applyBackgroundIOThrottle();
    IOPolicy::restoreDefaultIOPriority();
    if (!(CPUPriority::current() == before)) return 2;  // the process stayed lowered
    CPUPriority::ThreadPolicy during;
    CPUPriority::runLowered([&] { during = CPUPriority::current(); });
    if (during.niceness < CPUPriority::indexingNiceness) return 3;
    if (!(CPUPriority::current() == before)) return 4;
    // A lowered thread starts threads (and children) at its priority.
    int inherited = -1;
    CPUPriority::runLowered([&] {
        std::thread([&] { inherited = CPUPriority::current().niceness; }).join();
    });
    if (inherited < CPUPriority::indexingNiceness) return 5;
    return 0;
}

int exceptionsComeBack() {
    try {
        CPUPriority::runLowered([] { throw std::runtime_error("read failed"); });
    } catch (const std::runtime_error& error) {
        return std::string(error.what()) == "read failed" ? 0 : 2;
    }
    return 1;
}

} // namespace

TEST(CPUPriority, AnOrdinaryUserGetsItsPriorityBackAfterIndexing) {
    const int result = asOrdinaryUser(&throttleAndRestore);
    if (result == cannotDropPrivileges) GTEST_SKIP() << "can't become the user \"nobody\" to test as an ordinary user";
    EXPECT_EQ(result, 0) << "failed check " << result;
}

TEST(CPUPriority, WorkOnTheLoweredThreadReportsItsFailure) {
    EXPECT_EQ(exceptionsComeBack(), 0);
}
