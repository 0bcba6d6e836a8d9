// Removing a file's last tag is a write like any other: when it cannot be
// done the caller hears of it, and an attribute already absent is no error.
#include "TagsTestEnvironment.h"

#include "Platform/FileAttributes.h"
#include "tags/FinderTag.h"
#include "tags/TagWriteError.h"

#include <QFile>
#include <QTemporaryDir>

TEST(FinderTagRemoval, LastTagOfAVanishedFileIsAFailure)
{
    QTemporaryDir folder;
    SKIP_WITHOUT_USER_ATTRIBUTES(folder);
    const QString kept = folder.filePath(QStringLiteral("kept.txt"));
    QFile(kept).open(QIODevice::WriteOnly);
    FinderTag::writeTags({{QStringLiteral("Work"), 0}}, kept);
    EXPECT_NO_THROW(FinderTag::writeTags({}, kept));
    EXPECT_NO_THROW(FinderTag::writeTags({}, kept));  // nothing left to remove
    EXPECT_FALSE(FileAttributes::read(kept, FinderTag::userTagsXattrKey));

    const QString gone = folder.filePath(QStringLiteral("gone.txt"));
    try {
        FinderTag::writeTags({}, gone);
        ADD_FAILURE() << "removing the tags of a missing file passed as done";
    } catch (const TagWriteError& error) {
        EXPECT_EQ(error.systemError(), ENOENT);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Failed to write user tags xattr: ")));
    }
}
