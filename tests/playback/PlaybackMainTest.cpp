// Entry point of the playback tests: a widget application on the offscreen
// platform with a scratch configuration and cache folder, so no desktop
// setting or stored preference leaks in.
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
