/*
 * Moves files and symbolic links between temporary folders and checks what is left on disk
 * afterwards: contents, owner, mode, attributes, and the names that must be gone or untouched.
 * Moves across volumes need a tmpfs mounted inside the test's own folder, and those tests skip
 * themselves when the mount can't be made. The last test performs no move: it lays out by hand the
 * files and the ledger record that a killed move would leave, runs the settling once, and compares
 * the result with a table.
 */
#include "Platform/FileAttributes.h"
#include "Platform/FileMetadata.h"
#include "Platform/FileMove.h"
#include "Platform/IntentLedger.h"

#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file that can't be opened reads as "<missing>", so an absent file can't pass for an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FileMove, movesWithinOneFileSystemButNeverReplaces) {
    TempFolder folder;
    const QString from = folder.write("a.txt", "A");
    const QString taken = folder.write("b.txt", "B");
    // The error code matters as well as the throw, so the exception is caught by hand; ADD_FAILURE
    // covers a move that wrongly succeeds.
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
        // The source went to c.txt just above, so this fails for the missing source although the
        // name d.txt is free.
        FileMove::moveNoReplace(from, folder.file("d.txt"));
        ADD_FAILURE();
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
}

// A small tmpfs mounted inside a temporary folder: a second file system.
class SecondVolume {
public:
    // The mount point lies inside the given folder, so declare this object after its TempFolder:
    // destruction runs in reverse, and the volume is then unmounted before the folder goes.
    explicit SecondVolume(const TempFolder& folder) : m_path(folder.file("mnt")) {
        QDir().mkpath(m_path);
        // Without root the mount isn't even tried, and root can still be refused it, so tests must
        // ask mounted() first. The 4 MiB limit leaves ample room for the 300000-byte file used
        // below.
        m_mounted = geteuid() == 0 && mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=4m") == 0;
    }
    ~SecondVolume() {
        // MNT_DETACH takes the mount out of the folder at once even if something still holds a
        // file on it, where a plain unmount would fail as busy.
        if (m_mounted) umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_mounted = false;
};

// Uses lstat, so a link is described itself and not its target. On failure the zeroed struct comes
// back, which shows up as a wrong owner or mode in the checks.
struct stat statOf(const QString& path) {
    struct stat facts {};
    lstat(QFile::encodeName(path).constData(), &facts);
    return facts;
}

// Names that start with a dot are listed only with QDir::Hidden; without it this list would always
// be empty and the check for leftovers would prove nothing.
QStringList hidden(const QString& folder) {
    return QDir(folder).entryList({".tallowmere-*"}, QDir::Files | QDir::Hidden);
}

TEST(FileMove, acrossFileSystemsCopiesExclusivelyThenRemoves) {
    TempFolder folder;
    SecondVolume volume(folder);
    if (!volume.mounted()) GTEST_SKIP() << "a second file system needs root";
    const QString other = volume.path();

    const QByteArray big(300000, 'x');
    const QString from = folder.write("big.bin", big);
    QFile(from).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const double mtime = QFileInfo(from).lastModified().toSecsSinceEpoch();
    FileMove::moveNoReplace(from, other + "/big.bin");
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(contents(other + "/big.bin"), big);
    EXPECT_EQ(QFileInfo(other + "/big.bin").lastModified().toSecsSinceEpoch(), mtime);
    // Qt keeps one hex digit per class: owner 0x7000, user 0x0700, group 0x0070, others 0x0007.
    // The mask drops the owner digit, leaving 0x0600 for a file its user alone may read and write.
    EXPECT_EQ(QFileInfo(other + "/big.bin").permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Back across, onto a taken name: refused, both files untouched.
    const QString taken = folder.write("big.bin", "other");
    EXPECT_THROW(FileMove::moveNoReplace(other + "/big.bin", taken), SystemError);
    EXPECT_EQ(contents(taken), "other");
    EXPECT_EQ(contents(other + "/big.bin"), big);
    // A folder is not copied across.
    QDir().mkpath(other + "/sub");
    // The name "sub" is free in the destination, so the refusal comes from the item being a folder
    // and not from a taken name.
    EXPECT_THROW(FileMove::moveNoReplace(other + "/sub", folder.file("sub")), SystemError);
    EXPECT_TRUE(QFileInfo(other + "/sub").isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.file("sub")));
}

TEST(FileMove, acrossFileSystemsKeepsAttributesOwnerAndModeAndLeavesNoTemporary) {
    TempFolder folder, ledger;
    SecondVolume volume(folder);
    if (!volume.mounted()) GTEST_SKIP() << "a second file system needs root";
    FileMove::setLedgerFolder(ledger.path());
    const QString from = folder.write("tagged.txt", "with its tags");
    ASSERT_EQ(FileAttributes::write(from, "user.xdg.tags", "Red"), 0);
    ASSERT_EQ(FileAttributes::write(from, "user.xdg.origin.url", "https://example.org/f"), 0);
    // Another owner (a made-up one) and a set-group-id bit: both survive.
    ASSERT_EQ(chown(QFile::encodeName(from).constData(), 4321, 4322), 0);
    // The mode is set after the owner because a change of owner can clear set-id bits.
    ASSERT_EQ(chmod(QFile::encodeName(from).constData(), 02640), 0);

    const QString to = volume.path() + "/tagged.txt";
    FileMove::moveNoReplace(from, to);
    // The ledger folder is temporary, so the setting is cleared before later tests could move
    // files with it.
    FileMove::setLedgerFolder({});
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(contents(to), "with its tags");
    EXPECT_EQ(FileAttributes::read(to, "user.xdg.tags"), QByteArray("Red"));
    EXPECT_EQ(FileAttributes::read(to, "user.xdg.origin.url"), QByteArray("https://example.org/f"));
    EXPECT_EQ(statOf(to).st_uid, 4321u);
    EXPECT_EQ(statOf(to).st_gid, 4322u);
    // The mask 07777 keeps the set-group-id bit in the comparison; 0777 would drop it and compare
    // only 0640.
    EXPECT_EQ(statOf(to).st_mode & 07777, 02640u);
    EXPECT_TRUE(hidden(volume.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(FileMetadata, CopiesEveryAttributeTheFileSystemTakesAndRemovesOthers) {
    TempFolder folder;
    const QString from = folder.write("from", "x");
    const QString to = folder.write("to", "y");
    ASSERT_EQ(FileAttributes::write(from, "user.a", "1"), 0);
    // The source lacks this attribute, so the copy has to remove it from the target and not merely
    // add its own.
    ASSERT_EQ(FileAttributes::write(to, "user.stale", "old"), 0);
    // An access list (named user 4321 may read) rides along as an attribute.
    const unsigned char acl[] = {2, 0, 0, 0,                       // version
                                 1, 0, 6, 0, 0xff, 0xff, 0xff, 0xff,  // owner rw
                                 2, 0, 4, 0, 0xe1, 0x10, 0, 0,        // user 4321 r
                                 4, 0, 4, 0, 0xff, 0xff, 0xff, 0xff,  // group r
                                 0x10, 0, 4, 0, 0xff, 0xff, 0xff, 0xff,  // mask r
                                 0x20, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};  // other none
    // A file system without access lists refuses this call; the list is then left out of the
    // checks and the rest of the test still runs.
    const bool acls = setxattr(QFile::encodeName(from).constData(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
    const auto report = FileMetadata::copy(from, to);
    EXPECT_TRUE(report.attributesRefused.isEmpty()) << report.attributesRefused.join(',').toStdString();
    EXPECT_EQ(FileAttributes::read(to, "user.a"), QByteArray("1"));
    EXPECT_FALSE(FileAttributes::read(to, "user.stale"));
    if (acls) {
        char copied[128];
        const ssize_t size = getxattr(QFile::encodeName(to).constData(), "system.posix_acl_access", copied, sizeof copied);
        ASSERT_EQ(size, ssize_t(sizeof acl));
        // Both arrays are built with an explicit size because the list contains zero bytes.
        EXPECT_EQ(QByteArray(copied, size), QByteArray(reinterpret_cast<const char*>(acl), sizeof acl));
    }
    // With an access list, the group bits of the mode show the list's mask, so the source's mode
    // is read afresh instead of being compared with a fixed number.
    EXPECT_EQ(statOf(to).st_mode & 07777, statOf(from).st_mode & 07777);
}

TEST(FileMove, relativeLinksKeepNamingTheSameItem) {
    TempFolder folder;
    folder.write("docs/real.txt", "real");
    QDir().mkpath(folder.file("docs/sub"));
    ASSERT_EQ(symlink("real.txt", QFile::encodeName(folder.file("docs/link")).constData()), 0);
    ASSERT_EQ(symlink("/etc/hostname", QFile::encodeName(folder.file("docs/absolute")).constData()), 0);
    // The link's text is relative to its own folder. Moved unchanged into docs/sub, "real.txt"
    // would name docs/sub/real.txt, which doesn't exist, so the text has to change with the move.
    FileMove::moveKeepingLinkTarget(folder.file("docs/link"), folder.file("docs/sub/link"));
    EXPECT_EQ(QFileInfo(folder.file("docs/sub/link")).symLinkTarget(), folder.file("docs/real.txt"));
    EXPECT_EQ(contents(folder.file("docs/sub/link")), "real");
    EXPECT_FALSE(QFileInfo(folder.file("docs/link")).isSymLink());
    // And back: the link reads as it did.
    FileMove::moveKeepingLinkTarget(folder.file("docs/sub/link"), folder.file("docs/link"));
    char text[64] = {};
    // readlink writes no terminating zero; the zeroed buffer with its last byte held back supplies
    // one. The raw text is compared because another path to the same file would also resolve
    // correctly.
    ASSERT_GT(readlink(QFile::encodeName(folder.file("docs/link")).constData(), text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "real.txt");
    // An absolute link moves as it is; a taken name is never replaced.
    FileMove::moveKeepingLinkTarget(folder.file("docs/absolute"), folder.file("docs/sub/absolute"));
    EXPECT_EQ(QFileInfo(folder.file("docs/sub/absolute")).symLinkTarget(), "/etc/hostname");
    EXPECT_THROW(FileMove::moveKeepingLinkTarget(folder.file("docs/link"), folder.file("docs/real.txt")), SystemError);
    EXPECT_TRUE(QFileInfo(folder.file("docs/link")).isSymLink());
}

// What a kill leaves at each step of a move across volumes, and what the
// start-up settling makes of it: never the only copy removed.
TEST(FileMove, interruptedMovesAreSettledWithoutLosingAnyCopy) {
    struct Case {
        const char* what;
        // Which of the three files exist on disk when the settling starts.
        bool source, copy, target;
        QByteArray copyBytes;  // the copy's bytes when there is one
        bool sameInode;        // the copy is the target (link made, not yet unlinked)
        // Expected afterwards:
        bool sourceAfter, copyAfter, targetAfter;
        bool recovered;        // "<target>.recovered" holds the copy
    };
    const QByteArray whole = "the whole file";
    // The rows follow from what survives. A finished target wins and the source is removed;
    // without a target, an existing source wins and the copy is removed. With the source gone, the
    // copy's length decides against the recorded 14 bytes: all 14 become the target, while the 6
    // bytes of "the wh" are kept as "<target>.recovered".
    const Case cases[] = {
        {"killed before the copy began", true, false, false, {}, false, true, false, false, false},
        {"killed mid-copy", true, true, false, "the wh", false, true, false, false, false},
        {"killed before the rename", true, true, false, whole, false, true, false, false, false},
        {"killed between link and unlink", true, true, true, whole, true, false, false, true, false},
        {"killed before the source was removed", true, false, true, {}, false, false, false, true, false},
        {"source deleted meanwhile, copy whole", false, true, false, whole, false, false, false, true, false},
        {"source deleted meanwhile, copy short", false, true, false, "the wh", false, false, false, false, true},
        {"finished", false, false, true, {}, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder, ledger;
        const QString source = folder.file("from/file.bin"), target = folder.file("to/file.bin");
        const QString copy = folder.file("to/") + FileMove::temporaryPrefix + "1234";
        QDir().mkpath(folder.file("from"));
        QDir().mkpath(folder.file("to"));
        if (c.source) folder.write("from/file.bin", whole);
        if (c.copy) folder.write("to/" + FileMove::temporaryPrefix + "1234", c.copyBytes);
        if (c.target && c.sameInode) {
            // A hard link gives the copy a second name, as the move does just before it unlinks
            // the temporary one, so the copy must already be written here.
            ASSERT_EQ(link(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()), 0);
        } else if (c.target) {
            folder.write("to/file.bin", whole);
        }
        // The record of a process that has ended.
        QProcess child;
        child.start("true", {});
        child.waitForFinished();
        IntentLedger(ledger.path()).update(ledger.file("entry"), {{"source", source}, {"temporary", copy},
                                                                   {"target", target}, {"size", whole.size()},
                                                                   {"pid", child.processId()}});
        FileMove::finishInterrupted(ledger.path());
        EXPECT_EQ(QFileInfo::exists(source), c.sourceAfter);
        EXPECT_EQ(QFileInfo::exists(copy), c.copyAfter);
        EXPECT_EQ(QFileInfo::exists(target), c.targetAfter);
        if (c.targetAfter) {
            EXPECT_EQ(contents(target), whole);
        }
        if (c.sourceAfter) {
            EXPECT_EQ(contents(source), whole);
        }
        // Checked for each row, so a stray recovered file beside a whole one fails too.
        EXPECT_EQ(QFileInfo::exists(target + ".recovered"), c.recovered);
        // Settling also removes the record, whichever way the case ended.
        EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
    }
    // A move still running in a live process is left alone.
    TempFolder folder, ledger;
    const QString copy = folder.write(FileMove::temporaryPrefix + "live", "part");
    // The source exists and the copy is partial, as in the mid-copy row where the copy is removed;
    // only the record's still running owner makes the difference here.
    IntentLedger(ledger.path()).add({{"source", folder.write("a", "a")}, {"temporary", copy},
                                     {"target", folder.file("b")}, {"size", 1}});
    FileMove::finishInterrupted(ledger.path());
    EXPECT_TRUE(QFileInfo::exists(copy));
}

} // namespace
