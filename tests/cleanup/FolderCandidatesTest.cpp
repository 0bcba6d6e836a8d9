#include "cleanup/FolderCandidates.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

TEST(FolderCandidates, WalksFilesButNotThePrivateCollectionOrLinks)
{
    TempFolder folder;
    folder.write("a.txt", "aa");
    folder.write("sub/b.txt", "bb");
    folder.write("empty", "");
    folder.write("data/SecretVault/hidden.jpg", "secret");
    // A clone a killed consolidation left, a snapshot and a copy on its way
    // across volumes are the application's own, never a duplicate to list.
    folder.write("sub/.tallowmere-clone-0A1B", "bb");
    folder.write(".tallowmere-snapshot-1-a.txt", "aa");
    folder.write(".tallowmere-move-2", "aa");
    ASSERT_EQ(::symlink(folder.file("a.txt").toLocal8Bit().constData(), folder.file("link").toLocal8Bit().constData()), 0);
    // A link into the collection does not lead the walk inside it either.
    ASSERT_EQ(::symlink(folder.file("data/SecretVault").toLocal8Bit().constData(),
                        folder.file("vault-link").toLocal8Bit().constData()), 0);

    auto items = FolderCandidates::collect({folder.path()}, folder.file("data/SecretVault"));
    QStringList names;
    for (const auto& item : items)
        names.append(item.name());
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.txt", "b.txt"}));
    EXPECT_TRUE(FolderCandidates::collect({folder.file("data/SecretVault")}, folder.file("data/SecretVault")).empty());
    EXPECT_TRUE(FolderCandidates::collect({folder.file("missing")}, {}).empty());
}
