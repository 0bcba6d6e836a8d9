// The debug scenarios' argument readers.
#include "debug/DebugArguments.h"

#include <gtest/gtest.h>

TEST(DebugArguments, FolderListsDropEmptyPieces) {
    const QStringList paths = DebugArguments::pathsOf(QStringLiteral("::/tmp::/var:"));
    ASSERT_EQ(paths.size(), 2);
}

TEST(DebugArguments, TheRunsEndIsHeldWhileAnyHoldLives) {
    EXPECT_FALSE(DebugArguments::quitHeld());
    std::shared_ptr<void> first = DebugArguments::holdQuit();
    std::shared_ptr<void> second = DebugArguments::holdQuit();
    EXPECT_TRUE(DebugArguments::quitHeld());
    first.reset();
    EXPECT_TRUE(DebugArguments::quitHeld());
    second.reset();
    EXPECT_FALSE(DebugArguments::quitHeld());
    // A hold taken after every other has ended holds again.
    std::shared_ptr<void> again = DebugArguments::holdQuit();
    EXPECT_TRUE(DebugArguments::quitHeld());
}
