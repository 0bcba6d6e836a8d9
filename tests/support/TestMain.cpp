// Entry point of every test program: a core application object (some Qt
// services want one) and GoogleTest.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
