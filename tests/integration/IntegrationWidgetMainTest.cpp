// Entry point of the integration tests: a widget application on the
// offscreen platform with the shared flags pinned (motion on, no power
// saving, light) and scratch cache, settings and data folders, so no desktop
// setting, stored preference or cache leaks in. Weak, so that another entry
// point of the same folder may take its place.
#include "support/ScratchUserFolders.h"
#include <QApplication>

#include <gtest/gtest.h>
#include <csignal>


__attribute__((weak)) int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    ScratchUserFolders::enter(QStringLiteral("tallowmere-test"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
