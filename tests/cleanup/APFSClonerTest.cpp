/*
 * Runs consolidate, which replaces a duplicate with a clone of its keeper, and checks both the
 * reported outcome and what is left on disk. Refusals and byte comparison need only a temporary
 * folder, while successful clones need the loop-mounted btrfs volume and are skipped without it.
 * The work goes through a temporary file beside the duplicate that is exchanged with it, so the
 * tests also look for leftovers with the temporary prefix. The last test builds by hand the state
 * a killed run leaves behind and lets the settling step clean it up.
 */
#include "cleanup/APFSCloner.h"
#include "BtrfsVolume.h"
#include "Platform/FileAttributes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The Hidden filter makes names that start with a dot show up too. Without it such a leftover
// would go unseen and the emptiness checks would pass for the wrong reason.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({APFSCloner::temporaryPrefix + "*"}, QDir::Files | QDir::Hidden);
}

using Case = APFSClonerError::Case;

// Turns the thrown error into a value, so that a refusal can be compared in one line. Only
// APFSClonerError is caught; another exception fails the calling test. Since unsupportedPlatform
// doubles as the answer for success, this helper cannot be used to expect that case.
Case failureOf(const QString& keeper, const QString& duplicate)
{
    try {
        APFSCloner::consolidate(keeper, duplicate);
    } catch (const APFSClonerError& error) {
        return error.errorCase();
    }
    return Case::unsupportedPlatform;  // no failure
}

} // namespace

TEST(APFSCloner, RefusalsLeaveTheDiskAlone)
{
    TempFolder folder;
    const auto keeper = folder.write("k", "abcdef");
    // Six bytes like the keeper, with only the last one different, so the size check passes and
    // the comparison has to reach the end of the file.
    const auto same = folder.write("s", "abcdeX");
    // A true prefix of the keeper: the size alone, 3 against 6, has to refuse it.
    const auto shorter = folder.write("short", "abc");
    // A missing path and a folder end in the same case, because neither is a regular file.
    EXPECT_EQ(failureOf(keeper, folder.file("missing")), Case::packageOrDirectoryNotSupported);
    EXPECT_EQ(failureOf(keeper, folder.path()), Case::packageOrDirectoryNotSupported);
    EXPECT_EQ(failureOf(keeper, shorter), Case::sizeMismatch);
    EXPECT_EQ(failureOf(keeper, same), Case::contentMismatch);
    EXPECT_EQ(fileContents(same), "abcdeX");
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());
    // The pair is already known to throw from the check above, so this second call only pins the
    // wording shown to the user.
    try {
        APFSCloner::consolidate(keeper, same);
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.message(), "Content verification failed: Files do not have identical byte contents. "
                                   "Consolidation aborted to prevent data loss.");
    }
}

TEST(APFSCloner, HardLinksReclaimNothing)
{
    TempFolder folder;
    const auto keeper = folder.write("k", "linked");
    // Both names now lead to one inode, so the data is stored once and there is nothing to free.
    // The call has to succeed even where the file system cannot clone.
    ASSERT_EQ(::link(keeper.toLocal8Bit().constData(), folder.file("d").toLocal8Bit().constData()), 0);
    const auto record = APFSCloner::consolidate(keeper, folder.file("d"));
    EXPECT_EQ(record.reclaimedBytes, 0);
    EXPECT_EQ(fileContents(folder.file("d")), "linked");
}

TEST(APFSCloner, ByteComparison)
{
    TempFolder folder;
    // Both files are 200001 bytes long and differ only in the last byte, at offset 200000.
    const auto a = folder.write("a", QByteArray(200000, 'x') + "1");
    const auto b = folder.write("b", QByteArray(200000, 'x') + "2");
    // The third argument limits how many bytes are compared. Zero bytes are trivially equal,
    // 200000 stops just before the difference and 200001 takes it in.
    EXPECT_TRUE(APFSCloner::areContentsIdentical(a, b, 0));
    EXPECT_TRUE(APFSCloner::areContentsIdentical(a, b, 200000));
    EXPECT_FALSE(APFSCloner::areContentsIdentical(a, b, 200001));
    EXPECT_FALSE(APFSCloner::areContentsIdentical(a, a, 300000));  // longer than the file
    EXPECT_FALSE(APFSCloner::areContentsIdentical(a, folder.file("missing"), 5));
    // A negative count is refused, not treated like the zero that compares nothing.
    EXPECT_FALSE(APFSCloner::areContentsIdentical(a, b, -1));
    // Only regular files compare: a device that reads as zeros is no copy of
    // a file of zeros, and a pipe without a writer is not waited for.
    const auto zeros = folder.write("zeros", QByteArray(4096, '\0'));
    EXPECT_FALSE(APFSCloner::areContentsIdentical("/dev/zero", zeros, 4096));
    const QString pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A count of 0 gives true for two regular files, as above, so the false here can only come
    // from the file type.
    EXPECT_FALSE(APFSCloner::areContentsIdentical(pipe, zeros, 0));
}

TEST(APFSCloner, CloneOnAFileSystemWithoutReflinksIsRefused)
{
    TempFolder folder;
    const auto keeper = folder.write("k", "same");
    const auto duplicate = folder.write("d", "same");
    try {
        APFSCloner::consolidate(keeper, duplicate);
        // Reaching this line means the clone worked, so there is no refusal to look at. The skip
        // also returns from the test, which keeps the checks below for the refused case.
        GTEST_SKIP() << "the temporary folder's file system clones";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), Case::syscallFailed);
    }
    EXPECT_EQ(fileContents(duplicate), "same");
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());
}

TEST(APFSCloner, ConsolidatesOnBtrfsKeepingMetadata)
{
    BtrfsVolume volume;
    if (!volume.mounted())
        GTEST_SKIP() << "needs root and btrfs-progs for a loop-mounted volume";
    // 4 MiB plus 3 bytes, 4194307 in all, so the file does not end on a block boundary and the
    // clone has to get its last partial block right.
    const QByteArray bytes = QByteArray(4 * 1024 * 1024, 'b') + "end";
    const auto keeper = volume.write("keeper.bin", bytes);
    const auto duplicate = volume.write("dup.bin", bytes);
    ::sync();
    // The duplicate's attributes must survive the exchange, including a value with a line break,
    // and the keeper's own attribute must not come along with its bytes.
    ASSERT_EQ(FileAttributes::write(duplicate, "user.xdg.tags", "Red\nWork"), 0);
    ASSERT_EQ(FileAttributes::write(duplicate, "user.private", "mine"), 0);
    ASSERT_EQ(FileAttributes::write(keeper, "user.keeper-only", "k"), 0);
    ::chmod(duplicate.toLocal8Bit().constData(), 0640);
    // Someone else's file (a made-up owner): owner and group stay.
    ASSERT_EQ(::chown(duplicate.toLocal8Bit().constData(), 4321, 4322), 0);
    // The first entry is the access time and the second the modification time. A fixed second in
    // the past cannot be mistaken for the time of a freshly made clone.
    const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ::utimensat(AT_FDCWD, duplicate.toLocal8Bit().constData(), old, 0);

    const auto record = APFSCloner::consolidate(keeper, duplicate);
    // The whole length is reported, 4194307 with the 3-byte tail, not a figure rounded to blocks.
    EXPECT_EQ(record.reclaimedBytes, bytes.size());
    EXPECT_FALSE(record.creationDateChecked);
    EXPECT_EQ(fileContents(duplicate), bytes);
    EXPECT_EQ(fileContents(keeper), bytes);
    struct stat status {};
    ASSERT_EQ(::stat(duplicate.toLocal8Bit().constData(), &status), 0);
    // st_mode also holds the file type; the mask leaves the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(FileAttributes::read(duplicate, "user.xdg.tags"), QByteArray("Red\nWork"));
    EXPECT_EQ(FileAttributes::read(duplicate, "user.private"), QByteArray("mine"));
    EXPECT_FALSE(FileAttributes::read(duplicate, "user.keeper-only"));
    EXPECT_TRUE(leftovers(volume.path()).isEmpty());

    // The volume now shares the blocks of the two files.
    QProcess du;
    // With --raw the sizes are plain byte counts that toLongLong can read, and -s gives a single
    // summary line below the heading.
    du.start("btrfs", {"filesystem", "du", "--raw", "-s", volume.path()});
    ASSERT_TRUE(du.waitForFinished(30000));
    const auto lines = QString::fromUtf8(du.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const auto fields = lines[1].split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 3);
    // One block of slack allows for the short tail: at least 4194307 - 4096 = 4190211 bytes have
    // to be shared.
    EXPECT_GE(fields[2].toLongLong(), bytes.size() - 4096) << lines[1].toStdString();  // "Set shared"

    // Two empty files clone too, reclaiming nothing.
    const auto emptyRecord = APFSCloner::consolidate(volume.write("e1", ""), volume.write("e2", ""));
    EXPECT_EQ(emptyRecord.reclaimedBytes, 0);
}

TEST(APFSCloner, AnEditBeforeTheSwapIsNeverLost)
{
    BtrfsVolume volume;
    if (!volume.mounted())
        GTEST_SKIP() << "needs root and btrfs-progs for a loop-mounted volume";
    const auto keeper = volume.write("keeper", "original bytes");
    const auto duplicate = volume.write("dup", "original bytes");
    // Runs inside consolidate, just before the exchange. ReadWrite keeps the old contents, so the
    // six bytes replace "origin" and the length stays 14; WriteOnly would truncate the file. QFile
    // closes at the end of the lambda, so the edit is on disk before the swap goes on. Only
    // another look at the bytes can notice it.
    APFSCloner::setBeforeSwapHook([&] {
        QFile file(duplicate);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write("EDITED");  // same size, other bytes, same inode
    });
    try {
        APFSCloner::consolidate(keeper, duplicate);
        ADD_FAILURE() << "an edited duplicate was consolidated";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), Case::contentMismatch);
    }
    // The hook stays set between calls and refers to a local of this test, so it has to be cleared
    // before the test returns.
    APFSCloner::setBeforeSwapHook({});
    EXPECT_EQ(fileContents(duplicate), "EDITEDal bytes");
    EXPECT_EQ(fileContents(keeper), "original bytes");
    EXPECT_TRUE(leftovers(volume.path()).isEmpty());
}

// What a killed consolidation leaves beside the duplicate, and what the
// start-up settling makes of it. The swap itself is renameat2's exchange,
// which every local file system has, so no cloning file system is needed.
TEST(APFSCloner, InterruptedConsolidationsAreSettled)
{
    // Hides the error-case alias of the same name inside this test.
    struct Case {
        const char* what;
        bool swapped;            // killed after the swap
        QByteArray oldBytes;     // the duplicate as it was
        QByteArray cloneBytes;   // the keeper's clone
        bool duplicateGone;      // the duplicate's name is empty
        QByteArray expected;     // at the duplicate's name afterwards
    };
    const Case cases[] = {
        {"killed before the swap", false, "same", "same", false, "same"},
        {"killed after the swap, same bytes", true, "same", "same", false, "same"},
        {"killed after the swap, the old one edited", true, "edited!", "same", false, "edited!"},
        {"the duplicate's name empty", false, "same", "same", true, "same"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder, ledger;
        const QString duplicate = folder.write("dup.bin", c.oldBytes);
        // Taken before the exchange, because afterwards the duplicate's name leads to the clone's
        // inode, while the ledger entry has to record the old file's.
        struct stat original {};
        ::stat(QFile::encodeName(duplicate).constData(), &original);
        const QString temporary = folder.write(APFSCloner::temporaryPrefix + "ABCD", c.cloneBytes);
        if (c.swapped) {
            // After the exchange the duplicate's name holds the clone and the temporary name holds
            // the old bytes. In the edited row that leaves "same" in place and "edited!" beside
            // it, and settling has to bring the edited bytes back.
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(temporary).constData(), AT_FDCWD,
                                  QFile::encodeName(duplicate).constData(), RENAME_EXCHANGE), 0);
        }
        if (c.duplicateGone)
            QFile::remove(duplicate);
        QProcess child;
        child.start("true", {});
        child.waitForFinished();
        QFile entry(ledger.file("entry"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral(R"({"duplicate":"%1","temporary":"%2","inode":%3,"size":%4,"pid":%5})")
                        .arg(duplicate, temporary)
                        .arg(qint64(original.st_ino))
                        .arg(c.oldBytes.size())
                        .arg(child.processId())
                        .toUtf8());
        // Closing flushes the entry, which has to be on disk before the settling reads the ledger
        // folder.
        entry.close();
        // One entry is settled in every row. The entry and the temporary file are both gone
        // afterwards, so a later start finds nothing to repeat.
        EXPECT_EQ(APFSCloner::finishInterruptedConsolidations(ledger.path()).size(), 1);
        EXPECT_EQ(fileContents(duplicate), c.expected);
        EXPECT_TRUE(leftovers(folder.path()).isEmpty());
        EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
    }
}
