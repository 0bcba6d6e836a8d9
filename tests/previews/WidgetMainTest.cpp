// Entry point of the preview tests: a widget application on the offscreen
// platform with the shared flags pinned (motion on, no power saving, light)
// and scratch cache and settings folders, so no desktop setting, cache or
// privacy-shield switch leaks in.
#include "support/ScratchUserFolders.h"
#include <QApplication>

#include <gtest/gtest.h>
#include <csignal>


int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    // The pin and collection stores the menus read live under the data folder.
    ScratchUserFolders::enter(QStringLiteral("tallowmere-test"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
