// Entry point of the extractor tests. Drawing text and writing PDFs need Qt's
// font database, which only a GUI application object provides; it runs on the
// offscreen platform, so no display is needed.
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
