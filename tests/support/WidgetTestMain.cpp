// Entry point of the test programs of widget code: a widget application on the offscreen
// platform, motion on, and the settings, data and cache folders of the whole
// program in a scratch folder, so the shared stores never touch the user's.
#include "LeakSuppressions.h"

#include <QApplication>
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
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
