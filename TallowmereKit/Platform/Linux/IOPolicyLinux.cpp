// IOPolicy on Linux: ioprio_set/ioprio_get (no glibc wrapper, so through
// syscall). Processor priority is left to CPUPriority: a niceness raised here
// on every thread could never be lowered again by an unprivileged process.
#include "Platform/IOPolicy.h"

#include <QDir>
#include <QStringList>
#include <sys/syscall.h>
#include <unistd.h>

namespace IOPolicy {
namespace {

// Sets and reads IO priority one thread at a time, because the kernel calls used here take a
// single thread id. A process-wide change therefore walks /proc/self/task and applies the value to
// each thread it finds there. The throttle and restore functions go through a Backend, and
// systemBackend supplies the one that talks to the kernel.
constexpr int whoProcess = 1;  // IOPRIO_WHO_PROCESS: one thread, by id
constexpr int classShift = 13;
constexpr int classBestEffort = 2;
constexpr int classIdle = 3;

int value(int ioClass, int level) { return (ioClass << classShift) | level; }

bool setThread(pid_t tid, int priority) { return syscall(SYS_ioprio_set, whoProcess, tid, priority) == 0; }

QList<pid_t> threadsOfThisProcess() {
    QList<pid_t> ids;
    for (const QString& name : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t tid = pid_t(name.toInt(&ok));
        if (ok) ids.append(tid);
    }
    if (ids.isEmpty()) ids.append(pid_t(gettid()));
    return ids;
}

bool systemSet(Scope scope, Level level) {
    // The class sits above the level's 13 bits: idle is 3 << 13 = 24576, lowest best effort (2 <<
    // 13) | 7 = 16391. Plain 0 sets no class, so the kernel goes by niceness again.
    const int priority = level == Level::idle ? value(classIdle, 0)
        : level == Level::lowestBestEffort       ? value(classBestEffort, 7)
                                                  : 0;
    if (scope == Scope::thread) return setThread(pid_t(gettid()), priority);
    bool all = true;
    // The call stands left of &&, so one refusal does not keep later threads from being tried.
    for (pid_t tid : threadsOfThisProcess()) all = setThread(tid, priority) && all;
    return all;
}

int systemGet(Scope scope) {
    // getpid() is also the main thread's id, so process scope reports that thread alone.
    const pid_t tid = scope == Scope::thread ? pid_t(gettid()) : getpid();
    return int(syscall(SYS_ioprio_get, whoProcess, tid));
}

} // namespace

const Backend& systemBackend() {
    static const Backend backend{&systemSet, &systemGet};
    return backend;
}

bool applyBackgroundIOThrottle(const Backend& backend) {
    if (backend.set(Scope::process, Level::idle)) return true;
    return backend.set(Scope::thread, Level::lowestBestEffort);
}

bool applyPassiveIOThrottle(const Backend& backend) { return backend.set(Scope::thread, Level::lowestBestEffort); }

bool restoreDefaultIOPriority(const Backend& backend) {
    backend.set(Scope::process, Level::standard);
    backend.set(Scope::thread, Level::standard);
    return true;
}

int currentThreadIOPolicy(const Backend& backend) {
    const int process = backend.get(Scope::process);
    // 0 (no class set) and -1 (failed call) settle nothing, so the calling thread's own value
    // decides.
    if (process != 0 && process != -1) return process;
    return backend.get(Scope::thread);
}

} // namespace IOPolicy
