// Entry point of the test programs whose fixture generators draw text and
// write PDFs (extract, indexing). That needs Qt's font database, which only a
// GUI application object provides; it runs on the offscreen platform, so no
// display is needed. The user's folders are a scratch folder's.
#include "ScratchUserFolders.h"

#include <QGuiApplication>

#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchUserFolders::enter(QStringLiteral("tallowmere-tests"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

