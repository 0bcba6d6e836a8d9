// Entry point of the test programs of widget code: a widget application on the offscreen
// platform, motion on, and the settings, data and cache folders of the whole
// program in a scratch folder, so the shared stores never touch the user's.
#include "support/ScratchUserFolders.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>


int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Pictures (TALLOWMERE_SHOTS) show this folder's paths: while taking
    // them it has the same name on every run.
    ScratchUserFolders::enter(QStringLiteral("tallowmere-widget-tests"));
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
