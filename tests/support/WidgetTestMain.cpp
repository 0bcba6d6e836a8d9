// Entry point of the test programs of widget code: a widget application on the offscreen
// platform, motion on, and the settings, data and cache folders of the whole
// program in a scratch folder, so the shared stores never touch the user's.
#include "LeakSuppressions.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>

extern "C" const char* __lsan_default_suppressions() { return tallowmereLeakSuppressions; }

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Pictures (TALLOWMERE_SHOTS) show this folder's paths: while taking
    // them it has the same name on every run.
    const TempFolder scratch{QStringLiteral("tallowmere-widget-tests")};
    const QString& folder = scratch.path();
    qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
