#include "BtrfsVolume.h"
#include "cleanup/SafetySnapshot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

double modifiedOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

QStringList hiddenLeftovers(const QString& folder)
{
    return QDir(folder).entryList({".tallowmere-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SafetySnapshot, RefusedWhereNothingCanBeClonedAndLeavesNothingBehind)
{
    TempFolder folder, ledger;
    const auto file = folder.write("a.txt", "hello");
    try {
        APFSCloner::createSnapshot(file, std::nullopt, ledger.path());
        GTEST_SKIP() << "this file system clones";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), APFSClonerError::Case::syscallFailed);
    }
    EXPECT_TRUE(hiddenLeftovers(folder.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).isEmpty());
    EXPECT_THROW(APFSCloner::createSnapshot(folder.file("missing"), std::nullopt, ledger.path()), APFSClonerError);
}

TEST(SafetySnapshot, TakeRestoreAndPurgeOnBtrfs)
{
    BtrfsVolume volume;
    if (!volume.mounted())
        GTEST_SKIP() << "needs root and btrfs-progs";
    TempFolder ledger;
    const auto file = volume.write("report.txt", "version one");
    const double taken = modifiedOf(file);
    const auto record = APFSCloner::createSnapshot(file, QStringLiteral("/proc"), ledger.path());  // other volume
    EXPECT_EQ(QFileInfo(record.snapshotURL).absolutePath(), volume.path());
    EXPECT_TRUE(QFileInfo(record.snapshotURL).fileName().startsWith(".tallowmere-snapshot-"));
    EXPECT_TRUE(record.snapshotURL.endsWith("-report.txt"));
    EXPECT_EQ(record.byteSize, 11);
    EXPECT_EQ(QDir(ledger.path()).entryList(QDir::Files).size(), 1);

    // Edited: restored with its old date, twice alike.
    write(file, "version two, longer");
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(contents(file), "version one");
    EXPECT_DOUBLE_EQ(modifiedOf(file), taken);
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(contents(file), "version one");
    // Deleted: comes back under its own name.
    QFile::remove(file);
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(contents(file), "version one");
    EXPECT_EQ(hiddenLeftovers(volume.path()), QStringList{QFileInfo(record.snapshotURL).fileName()});

    APFSCloner::purgeSnapshot(record, ledger.path());
    EXPECT_TRUE(hiddenLeftovers(volume.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
    write(file, "edited");
    try {
        APFSCloner::restoreSnapshot(record);
        FAIL() << "a purged snapshot was restored";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), APFSClonerError::Case::fileNotFound);
        EXPECT_TRUE(error.message().contains(record.snapshotURL));
    }
    EXPECT_EQ(contents(file), "edited");

    // An operation's snapshot goes when the operation ends.
    {
        SafetySnapshot snapshot(file, ledger.path());
        write(file, "changed by the operation");
        snapshot.restore();
        EXPECT_EQ(contents(file), "edited");
    }
    EXPECT_TRUE(hiddenLeftovers(volume.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
}

TEST(SafetySnapshot, LeftoversOfAProcessThatIsGoneAreRemoved)
{
    TempFolder folder, ledger;
    const auto leftover = folder.write(".tallowmere-snapshot-1234-report.txt", "old");
    const auto notOurs = folder.write("report.txt", "keep me");
    const auto live = folder.write(".tallowmere-snapshot-5678-live.txt", "in use");
    // A process that has ended: a child that ran and was reaped.
    QProcess child;
    child.start("true", {});
    child.waitForFinished();
    const auto gone = child.processId();
    const auto entry = [&](const QString& name, const QString& snapshot, qint64 pid) {
        write(ledger.file(name), QByteArray::fromStdString(
                                     nlohmann::json{{"snapshot", snapshot.toStdString()}, {"pid", pid}}.dump()));
    };
    entry("a", leftover, gone);
    entry("b", notOurs, gone);
    entry("c", live, ::getppid());  // a process that runs
    write(ledger.file("d"), "{torn");
    EXPECT_EQ(APFSCloner::removeLeftoverSnapshots(ledger.path()), 1);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(notOurs));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(QDir(ledger.path()).entryList(QDir::Files), QStringList{"c"});
}
