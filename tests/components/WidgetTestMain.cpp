// Entry point of the component tests: a widget application on the offscreen
// platform, with the shared flags pinned (motion on, no power saving, light)
// so that no desktop setting leaks into a test, and the user's folders in a
// scratch folder. Started with TALLOWMERE_TEST_SCENARIO it runs that one child
// scenario instead (in the private session and the folders its parent test
// made; the desktop is then the scenario's own, so the appearance is not
// pinned).
#include "SessionScenario.h"
#include "support/ScratchUserFolders.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    const bool scenario = qEnvironmentVariableIsSet("TALLOWMERE_TEST_SCENARIO");
    if (scenario) {
        qunsetenv("TALLOWMERE_APPEARANCE");
    } else {
        qputenv("TALLOWMERE_APPEARANCE", "light");
        ScratchUserFolders::enter(QStringLiteral("tallowmere-component-tests"));
    }
    QApplication app(argc, argv);
    if (const auto code = SessionScenario::runRequested())
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
