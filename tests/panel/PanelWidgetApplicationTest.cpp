// Entry point of the panel tests: a widget application on the offscreen
// platform with the shared flags pinned (motion on, no power saving, light).
// The suite's folder file names no extra sources, so this entry point lives
// among the tests; it is weak, so that any other panel test file may carry
// the same entry point without a clash, and it takes the place of the
// plain core-application entry point of the test support library.
#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>

__attribute__((weak)) int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
