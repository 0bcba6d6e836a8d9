#include "Platform/FileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileSystemInfo, DescribesThePathItselfWithoutFollowingLinks) {
    TempFolder temp;
    const QString file = temp.write(QStringLiteral("a.txt"), "hello");
    const QString link = temp.file(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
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

    EXPECT_FALSE(FileSystem::info(link)->isFile);
    EXPECT_FALSE(FileSystem::info(temp.path())->isFile);
    EXPECT_FALSE(FileSystem::info(temp.file(QStringLiteral("missing"))));
}

TEST(FileSystemInfo, DeviceNumbersAreSignExtendedFrom32Bits) {
    EXPECT_EQ(FileSystem::infoFromStat(S_IFREG, 0, 0, 0, 1, 0xFFFFFFFF).device, ~quint64(0));
    EXPECT_EQ(FileSystem::infoFromStat(S_IFREG, 0, 0, 0, 1, 66311).device, 66311u);
    EXPECT_EQ(FileSystem::infoFromStat(S_IFLNK, 0, 0, 0, 1, 1).isFile, false);
}

TEST(FileSystemCloud, OnlyCloudItemsWithoutACurrentCopy) {
    EXPECT_FALSE(FileSystem::isInCloud(std::nullopt));
    EXPECT_FALSE(FileSystem::isInCloud(EntryProperties{}));
    EntryProperties cloud;
    cloud.isCloudItem = true;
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
    EXPECT_EQ(FileSystem::firstExecutable({temp.file(QStringLiteral("none/git")), plain, runnable}), runnable);
    EXPECT_EQ(FileSystem::firstExecutable({plain}), std::nullopt);
    EXPECT_EQ(FileSystem::crawlKeys().size(), 5);
}
