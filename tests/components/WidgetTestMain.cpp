// Entry point of the component tests: a widget application on the offscreen
// platform, with the shared flags pinned (motion on, no power saving, light)
// so that no desktop setting leaks into a test.
#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
