// The debug scenarios' argument readers.
#include "debug/DebugArguments.h"

#include <gtest/gtest.h>

TEST(DebugArguments, FolderListsDropEmptyPieces) {
    const QStringList paths = DebugArguments::pathsOf(QStringLiteral("::/tmp::/var:"));
    ASSERT_EQ(paths.size(), 2);
}
