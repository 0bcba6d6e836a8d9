#include "Platform/FileMove.h"

#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FileMove, movesWithinOneFileSystemButNeverReplaces) {
    TempFolder folder;
    const QString from = folder.write("a.txt", "A");
    const QString taken = folder.write("b.txt", "B");
    try {
        FileMove::moveNoReplace(from, taken);
        ADD_FAILURE() << "replaced an existing file";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code(), EEXIST);
    }
    EXPECT_EQ(contents(from), "A");
    EXPECT_EQ(contents(taken), "B");
    FileMove::moveNoReplace(from, folder.file("c.txt"));
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(contents(folder.file("c.txt")), "A");
    try {
        FileMove::moveNoReplace(from, folder.file("d.txt"));
        ADD_FAILURE();
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
}

TEST(FileMove, acrossFileSystemsCopiesExclusivelyThenRemoves) {
    TempFolder folder;
    const QString other = folder.file("mnt");
    QDir().mkpath(other);
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(other).constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a second file system needs root";
    struct Unmount {
        QString path;
        ~Unmount() { umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{other};

    const QByteArray big(300000, 'x');
    const QString from = folder.write("big.bin", big);
    QFile(from).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const double mtime = QFileInfo(from).lastModified().toSecsSinceEpoch();
    FileMove::moveNoReplace(from, other + "/big.bin");
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(contents(other + "/big.bin"), big);
    EXPECT_EQ(QFileInfo(other + "/big.bin").lastModified().toSecsSinceEpoch(), mtime);
    EXPECT_EQ(QFileInfo(other + "/big.bin").permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Back across, onto a taken name: refused, both files untouched.
    const QString taken = folder.write("big.bin", "other");
    EXPECT_THROW(FileMove::moveNoReplace(other + "/big.bin", taken), SystemError);
    EXPECT_EQ(contents(taken), "other");
    EXPECT_EQ(contents(other + "/big.bin"), big);
    // A folder is not copied across.
    QDir().mkpath(other + "/sub");
    EXPECT_THROW(FileMove::moveNoReplace(other + "/sub", folder.file("sub")), SystemError);
    EXPECT_TRUE(QFileInfo(other + "/sub").isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.file("sub")));
}

} // namespace
