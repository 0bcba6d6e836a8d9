// Scenarios that a test runs in a child process of this test program, inside
// a private D-Bus session (dbus-run-session) and, when it needs a display,
// a private X server (xvfb-run): the desktop services a check talks to (the
// settings portal, the accessibility bus) then belong to the check alone,
// whatever bus the test run has or lacks.
//
// A scenario is a function registered by name; the program's main runs it
// instead of the tests when TALLOWMERE_TEST_SCENARIO names it. It prints a
// line per check ("ok: ..." or "FAIL: ...") and returns 0 when all passed,
// or `skipped` after printing "SKIP: reason" when a service it needs could
// not be had. The test that starts it asserts on the outcome.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace SessionScenario {

constexpr int skipped = 77;

using Body = std::function<int()>;
// For static registration: `static const bool added = SessionScenario::add("name", body);`
bool add(const char* name, Body body);
// The scenario named by TALLOWMERE_TEST_SCENARIO, if any (main calls this
// after making the application object); none when the variable is unset.
std::optional<int> runRequested();

struct Outcome {
    // Empty when the scenario ran; else why it could not (a missing tool,
    // a bus that would not start, or the scenario's own SKIP line).
    QString skipReason;
    int exitCode = -1;
    QString output;  // stdout and stderr together
    QStringList failures() const;
};

// Runs scenario `name` in a child under dbus-run-session (and xvfb-run
// when `display`), with `environment` ("NAME=value") added.
Outcome run(const QString& name, bool display, const QStringList& environment = {}, int timeoutSeconds = 120);

// Helpers for scenario bodies.
struct Checks {
    int failed = 0;
    void expect(bool condition, const QString& what);
    int result() const { return failed == 0 ? 0 : 1; }
};
// Spins the event loop until `condition` holds or `seconds` pass.
bool waitFor(const std::function<bool()>& condition, double seconds);

} // namespace SessionScenario
