// Entry point of the test programs of widget code: a widget application on the offscreen
// platform, motion on, and the settings, data and cache folders of the whole
// program in a scratch folder, so the shared stores never touch the user's.
#include "LeakSuppressions.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

extern "C" const char* __lsan_default_suppressions() { return tallowmereLeakSuppressions; }

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    QTemporaryDir scratch;
    // Pictures (TALLOWMERE_SHOTS) show these folders' paths: while taking
    // them the folder has the same name on every run.
    QString folder = scratch.path();
    if (!qEnvironmentVariableIsEmpty("TALLOWMERE_SHOTS")) {
        folder = QDir::tempPath() + QStringLiteral("/tallowmere-widget-tests");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (folder != scratch.path()) QDir(folder).removeRecursively();
    return status;
}
