// Entry point of the playback tests: a widget application on the offscreen
// platform with a scratch configuration and cache folder, so no desktop
// setting or stored preference leaks in.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

// The sound server's client library, the audio library's error printing
// (its stack unwinds no further than vasprintf) and GLib keep allocations for
// the life of the process; they are not the player's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\nleak:libgobject-2.0.so\nleak:libopenal.so\nleak:__vasprintf_internal\n";
}

__attribute__((weak)) int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    qputenv("TALLOWMERE_APPEARANCE", "light");
    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
