/*
 * Exercises FileSystem against real files, links and folders made under temporary folders, and
 * against hand-built stat values and entry properties where no real file is needed. Files whose
 * names are not UTF-8 are made through the raw system calls in makeRaw, and rawExists checks by
 * bytes whether they are gone. The removal tests then go through FileSystem::removeTree, which
 * throws, tryRemoveTree, which returns a bool, and the end of a TempFolder's life.
 */
#include "Platform/FileSystem.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileSystemInfo, DescribesThePathItselfWithoutFollowingLinks) {
    TempFolder temp;
    const QString file = temp.write(QStringLiteral("a.txt"), "hello");
    const QString link = temp.file(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    // Half a second has an exact binary form, so 1'700'000'000 s plus 500'000'000 ns can be
    // compared below as the double 1'700'000'000.5 without a tolerance.
    const timespec times[2] = {{1'700'000'000, 500'000'000}, {1'700'000'000, 500'000'000}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);

    const auto info = FileSystem::info(file);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isFile);
    EXPECT_EQ(info->size, 5);
    EXPECT_EQ(info->mtime, 1'700'000'000.5);
    EXPECT_FALSE(info->dataless);
    struct stat status {};
    stat(QFile::encodeName(file).constData(), &status);
    EXPECT_EQ(info->inode, quint64(status.st_ino));

    // The link's target is a regular file, so a lookup that followed the link would report true
    // here.
    EXPECT_FALSE(FileSystem::info(link)->isFile);
    EXPECT_FALSE(FileSystem::info(temp.path())->isFile);
    EXPECT_FALSE(FileSystem::info(temp.file(QStringLiteral("missing"))));
}

TEST(FileSystemInfo, DeviceNumbersAreSignExtendedFrom32Bits) {
    // 0xFFFFFFFF read as a signed 32-bit number is -1, which widens to 64 set bits. 66311 has its
    // top bit clear and stays the same.
    EXPECT_EQ(FileSystem::infoFromStat(S_IFREG, 0, 0, 0, 1, 0xFFFFFFFF).device, ~quint64(0));
    EXPECT_EQ(FileSystem::infoFromStat(S_IFREG, 0, 0, 0, 1, 66311).device, 66311u);
    EXPECT_EQ(FileSystem::infoFromStat(S_IFLNK, 0, 0, 0, 1, 1).isFile, false);
}

TEST(FileSystemCloud, OnlyCloudItemsWithoutACurrentCopy) {
    EXPECT_FALSE(FileSystem::isInCloud(std::nullopt));
    EXPECT_FALSE(FileSystem::isInCloud(EntryProperties{}));
    EntryProperties cloud;
    cloud.isCloudItem = true;
    // A cloud item with no copy status at all counts as being in the cloud; a status equal to
    // cloudCopyCurrent is what turns the answer to false.
    EXPECT_TRUE(FileSystem::isInCloud(cloud));
    cloud.cloudCopyStatus = FileSystem::cloudCopyCurrent;
    EXPECT_FALSE(FileSystem::isInCloud(cloud));
    cloud.cloudCopyStatus = QStringLiteral("notDownloaded");
    EXPECT_TRUE(FileSystem::isInCloud(cloud));
}

TEST(FileSystemGit, FirstExecutableCandidateWins) {
    TempFolder temp;
    const QString plain = temp.write(QStringLiteral("plain/git"), "");
    const QString runnable = temp.write(QStringLiteral("bin/git"), "#!/bin/sh\n");
    QFile::setPermissions(runnable, QFile::ReadOwner | QFile::ExeOwner);
    // The first candidate does not exist and the second exists but is not executable, so the
    // search has to pass both to reach the third.
    EXPECT_EQ(FileSystem::firstExecutable({temp.file(QStringLiteral("none/git")), plain, runnable}), runnable);
    EXPECT_EQ(FileSystem::firstExecutable({plain}), std::nullopt);
    EXPECT_EQ(FileSystem::crawlKeys().size(), 5);
}

namespace {

// Takes bytes so that no text conversion can alter the name. A failed ASSERT returns from this
// helper only, and the calling test carries on.
void makeRaw(const QByteArray& path, bool folder) {
    if (folder) {
        ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
        return;
    }
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ::close(fd);
}

// lstat looks at the link itself, so a dangling link still counts as existing. Any lstat failure,
// not just a missing path, reads as false.
bool rawExists(const QByteArray& path) {
    struct stat status {};
    return lstat(path.constData(), &status) == 0;
}

} // namespace

TEST(FileSystemRemoveTree, RemovesEveryNameBelowWithoutFollowingLinks) {
    TempFolder temp;
    const QByteArray root = QFile::encodeName(temp.file(QStringLiteral("tree")));
    const QByteArray outside = QFile::encodeName(temp.file(QStringLiteral("outside")));
    makeRaw(root, true);
    makeRaw(outside, true);
    makeRaw(outside + "/kept.txt", false);
    // Names that are not UTF-8 cannot round-trip through text, so a removal
    // working from decoded names leaves them (and their folders) behind.
    makeRaw(root + "/caf\xe9.txt", false);
    makeRaw(root + "/r\xe9sum\xe9", true);
    makeRaw(root + "/r\xe9sum\xe9/deep", true);
    makeRaw(root + "/r\xe9sum\xe9/deep/na\xefve.txt", false);
    makeRaw(root + "/.hidden", false);
    // A removal that went through this link would delete outside/kept.txt, which is checked after
    // the call.
    ASSERT_EQ(symlink(outside.constData(), (root + "/to-outside").constData()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all", (root + "/dangling").constData()), 0);

    FileSystem::removeTree(QFile::decodeName(root));
    EXPECT_FALSE(rawExists(root));
    EXPECT_TRUE(rawExists(outside + "/kept.txt"));

    // Nothing there, a single file: both fine.
    EXPECT_NO_THROW(FileSystem::removeTree(QFile::decodeName(root)));
    const QString file = temp.write(QStringLiteral("single.txt"), "x");
    EXPECT_TRUE(FileSystem::tryRemoveTree(file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(FileSystemRemoveTree, RefusesTheRootAndPathsThatNameTheWorkingFolder) {
    // The empty, "." and relative paths depend on the working folder for their meaning, so they
    // must be refused just like the two spellings of the root.
    for (const QString& path : {QStringLiteral("/"), QStringLiteral("//"), QString(), QStringLiteral("."),
                                QStringLiteral("relative/folder")})
        EXPECT_THROW(FileSystem::removeTree(path), SystemError) << path.toStdString();
    EXPECT_FALSE(FileSystem::tryRemoveTree(QStringLiteral("/")));
}

TEST(TempFolderRemoval, NamesThatAreNotUtf8GoWithTheFolder) {
    // Declared outside the block because the check comes after the TempFolder has been destroyed,
    // and its destructor does the removal under test.
    QByteArray root;
    {
        TempFolder temp;
        root = QFile::encodeName(temp.path());
        makeRaw(root + "/d", true);
        makeRaw(root + "/d/caf\xe9.txt", false);
    }
    EXPECT_FALSE(rawExists(root));
}
