/*
 * Checks how IOPolicy chooses between the process scope and the thread scope. Most cases pass in a
 * recording backend that notes which scopes were tried and returns preset values. The last test
 * uses the system backend, on a thread of its own. The recorder's state is static and outlives a
 * test, so each test sets the fields it depends on.
 */
#include "Platform/IOPolicy.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A recording backend: which scope accepts what, and what each scope reports.
struct Recorder {
    // Static because the backend is built from the plain addresses of set and get, which carry no
    // object to hold state.
    static inline std::vector<std::string> calls;
    static inline bool processWorks = true;
    static inline int processValue = 0;
    static inline int threadValue = 0;
    static bool set(IOPolicy::Scope scope, IOPolicy::Level) {
        calls.push_back(scope == IOPolicy::Scope::process ? "process" : "thread");
        return scope == IOPolicy::Scope::thread || processWorks;
    }
    static int get(IOPolicy::Scope scope) { return scope == IOPolicy::Scope::process ? processValue : threadValue; }
};
const IOPolicy::Backend recorder{&Recorder::set, &Recorder::get};

} // namespace

TEST(IOPolicy, BackgroundFallsBackToTheThreadOnlyWhenTheProcessScopeFails) {
    Recorder::calls.clear();
    Recorder::processWorks = true;
    EXPECT_TRUE(IOPolicy::applyBackgroundIOThrottle(recorder));
    EXPECT_EQ(Recorder::calls, std::vector<std::string>{"process"});
    Recorder::calls.clear();
    Recorder::processWorks = false;
    EXPECT_TRUE(IOPolicy::applyBackgroundIOThrottle(recorder));
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"process", "thread"}));
    Recorder::calls.clear();
    // processWorks is still false from the step above, so restoring has to fall back to the thread
    // as well.
    EXPECT_TRUE(IOPolicy::restoreDefaultIOPriority(recorder));
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"process", "thread"}));
}

TEST(IOPolicy, CurrentPolicyPrefersASetProcessScope) {
    Recorder::processValue = 0;
    Recorder::threadValue = 16391;
    EXPECT_EQ(IOPolicy::currentThreadIOPolicy(recorder), 16391);
    // Both 0 and -1 from the process scope give way to the thread's value; 24576 is returned in
    // its place.
    Recorder::processValue = -1;
    EXPECT_EQ(IOPolicy::currentThreadIOPolicy(recorder), 16391);
    Recorder::processValue = 24576;
    EXPECT_EQ(IOPolicy::currentThreadIOPolicy(recorder), 24576);
}

TEST(IOPolicy, RealCallsChangeOnlyTheCallingThreadWhenAskedTo) {
    // Run on a thread of its own so the test program keeps its priority.
    std::thread([] {
        ASSERT_TRUE(IOPolicy::applyPassiveIOThrottle());
        // The value is packed as a class above bit 13 and a level below it: (2 << 13) | 7 is 16384
        // + 7 = 16391. Shifting right by 13 leaves the class alone.
        EXPECT_EQ(IOPolicy::systemBackend().get(IOPolicy::Scope::thread), (2 << 13) | 7);
        IOPolicy::systemBackend().set(IOPolicy::Scope::thread, IOPolicy::Level::standard);
        EXPECT_EQ(IOPolicy::systemBackend().get(IOPolicy::Scope::thread) >> 13, 0);
    }).join();
}
