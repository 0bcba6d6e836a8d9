// Entry point of the shell's tests: a widgets application on the offscreen
// platform, with a private home and XDG folders so that no test touches the
// developer's own settings, lock or log.

#include "support/ScratchUserFolders.h"
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray root = QFile::encodeName(ScratchUserFolders::enter(QStringLiteral("tallowmere-test")));
    setenv("HOME", root.constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
