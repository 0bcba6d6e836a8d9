// Lowers or restores the disk I/O priority of the indexing helper, so that a
// long crawl never competes with what the user is doing (its processor
// priority is CPUPriority's).
// Called by the indexing helper's front end, never by the application.
//
// Linux keeps I/O priority per thread and new threads inherit their
// creator's, so the "process" scope sets every thread that exists now (and
// with it every thread they start later); the "thread" scope sets only the
// calling thread.
#pragma once

namespace IOPolicy {

// The two scopes the calls work on, with the values they set.
enum class Scope { process, thread };
// standard: the default I/O class; idle: the idle I/O class (and niceness 10
// for the process); lowestBestEffort: the best-effort class at its lowest level.
enum class Level { standard, idle, lowestBestEffort };

// The system calls underneath, replaceable in tests. `set` returns true on
// success; `get` returns the raw I/O priority value of the scope, or -1.
struct Backend {
    bool (*set)(Scope scope, Level level);
    int (*get)(Scope scope);
};
const Backend& systemBackend();

// Process scope to the idle I/O class. Only when that
// fails, the calling thread to the lowest best-effort level. True when either
// took effect.
bool applyBackgroundIOThrottle(const Backend& backend = systemBackend());
// The calling thread to the lowest best-effort level; true when it took effect.
bool applyPassiveIOThrottle(const Backend& backend = systemBackend());
// Both scopes back to the default; always true.
bool restoreDefaultIOPriority(const Backend& backend = systemBackend());
// The process scope's policy when it is set, else the thread's (-1 when unreadable).
int currentThreadIOPolicy(const Backend& backend = systemBackend());

} // namespace IOPolicy

// The name the indexing helper's front end knows this service by.
namespace DarwinPolicy = IOPolicy;
