// Entry point of every test program: a core application object (some Qt
// services want one), the user's folders in a scratch folder, and GoogleTest.
#include "ScratchUserFolders.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    ScratchUserFolders::enter(QStringLiteral("tallowmere-tests"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
