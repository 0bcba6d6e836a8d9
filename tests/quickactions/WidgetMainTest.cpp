// Entry point of the quick-action tests: a widget application on the offscreen
// platform with the shared flags pinned (motion on, no power saving, light)
// and a scratch cache folder, so no desktop setting or cache leaks in.
// Weak, so that another file of the suite may bring the same entry point.
#include "support/ScratchUserFolders.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>

__attribute__((weak)) int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    ScratchUserFolders::enter(QStringLiteral("tallowmere-test"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
