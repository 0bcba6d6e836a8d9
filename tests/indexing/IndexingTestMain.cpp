// Entry point of the indexing tests. The fixture generators draw text and
// write PDFs, which needs Qt's font database and so a GUI application object
// on the offscreen platform; no display is needed.
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The HEVC encoder behind the picture fixtures keeps a few buffers for the
// life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265\n"; }
