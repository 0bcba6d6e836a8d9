// Entry point of the preview tests: a widget application on the offscreen
// platform with the shared flags pinned (motion on, no power saving, light)
// and scratch user folders, so no desktop setting, cache or trash leaks in.
// Weak, so that another file of the suite may bring the same entry point.
#include <QApplication>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

__attribute__((weak)) int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    QTemporaryDir scratch;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, scratch.filePath(QString::fromLatin1(name)).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
