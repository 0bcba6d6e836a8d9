// Entry point of the preview tests: a widget application on the offscreen
// platform with the shared flags pinned (motion on, no power saving, light)
// and scratch cache and settings folders, so no desktop setting, cache or
// privacy-shield switch leaks in.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

// The preview window's own player: the sound server's client library, GLib
// and GStreamer keep allocations for the life of the process; not our leaks.
// Nor is Tesseract's dictionary cache: each pool thread keeps its own engine,
// and the cache frees a dictionary only once every engine using it has ended,
// which a thread of the shared pool may not have done when the check runs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\nleak:libgobject-2.0.so\nleak:libopenal.so\nleak:__vasprintf_internal\nleak:libtesseract.so\n";
}

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    // The pin and collection stores the menus read live under the data folder.
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
