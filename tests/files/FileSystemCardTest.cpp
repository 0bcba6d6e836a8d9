// The drawer's file-system card offscreen: its rows for a table of
// snapshots, the masked location and its unmasked copy, and the checksum on
// request: the digest of real files, a row change that drops and stops the
// running read, a second file that never shows the first one's checksum,
// and a file gone before the read that brings "Calculate" back with a reason.
#include "fileinfo/FileSystemCard.h"

#include "fileinfo/ChecksumTask.h"
#include "components/ElidedLabel.h"
#include "Platform/Error.h"
#include "extract/ReadCancellation.h"
#include "support/TestSupport.h"
#include "DrawerCardsFixture.h"

#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The digest expected for a file of no bytes: the empty.bin case of the checksum test compares
// against it, so an empty file must end with a checksum like any other.
const QString emptyDigest = QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
// SHA-256 of "abc".
const QString abcDigest = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

// A file of `bytes` that holds no data blocks: reads cost no disk.
QString sparseFile(const TempFolder& temp, const QString& name, qint64 bytes)
{
    // resize() sets the length without writing any bytes. An empty path is returned when the file
    // cannot be opened or the volume refuses the length, so callers must assert on the path before
    // they build a card from it. The file is closed when the local QFile goes.
    const QString path = temp.file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) return {};
    return path;
}

} // namespace

// Builds one card per snapshot and reads back its label texts in order. Each optional value left
// out of the snapshot must take its whole row with it, label included, while the size, the
// location and the checksum row stay.
TEST(FileSystemCard, RowsFollowTheSnapshot)
{
    struct Case {
        const char* name;
        bool created, modified;
        std::optional<QString> permissions;
        QStringList expected;  // labels in order, with the permissions value after its label
        QStringList absent;
    };
    // The expected lists name labels in order but need not be complete: "mode 755" checks just a
    // label and its value, and other labels may stand between the listed ones. What must not
    // appear goes into the absent list.
    const std::vector<Case> cases{
        {"everything", true, true, QStringLiteral("644"),
         {"Exact File Size", "1,234 bytes", "Created", "Modified", "Permissions", "644 (POSIX)", "Location", "SHA-256"},
         {}},
        {"mode 755", true, true, QStringLiteral("755"), {"Permissions", "755 (POSIX)"}, {}},
        {"no creation date", false, true, QStringLiteral("600"), {"Exact File Size", "Modified", "Permissions", "Location"},
         {"Created"}},
        {"nothing readable", false, false, std::nullopt, {"Exact File Size", "Location", "SHA-256"},
         {"Created", "Modified", "Permissions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/srv/files/report.pdf"));
        // The dates are set only when the case asks for them, so the cases without a date rely on
        // drawerSnapshot leaving it unset. The permissions are assigned in either case, so nullopt
        // clears whatever the fixture put there.
        if (c.created) snapshot.creationDate = 1'700'000'000;
        if (c.modified) snapshot.modificationDate = 1'700'000'500;
        snapshot.posixPermissions = c.permissions;
        const FileSystemCard card(snapshot, previewRow(snapshot.url, FileKind::pdf), false);
        EXPECT_EQ(card.title(), QStringLiteral("File System & Storage"));
        const QStringList texts = labelTexts(card);
        // Starts before the first label, so the first search begins at index 0 and each later one
        // just after the last match. That way "644 (POSIX)" counts only when it comes after
        // "Permissions".
        qsizetype at = -1;
        for (const QString& expected : c.expected) {
            const qsizetype found = texts.indexOf(expected, at + 1);
            EXPECT_GT(found, at) << expected.toStdString();
            // A missing label gives -1. Keeping the larger index lets the search go on from the
            // last real match, so one missing row does not also fail the rows after it.
            at = std::max(at, found);
        }
        for (const QString& absent : c.absent) EXPECT_FALSE(texts.contains(absent)) << absent.toStdString();
        EXPECT_EQ(card.hashRowText(), QStringLiteral("Calculate"));
    }
}

// Checks the text twice, from the static locationText() and from the labels of a built card, so
// the card cannot drift from the function. Masking needs both the shield and the path setting;
// either one alone shows the full folder.
TEST(FileSystemCard, LocationMasksOnlyUnderTheShieldAndCopiesTheRealFolder)
{
    struct Case {
        bool shield, maskPaths;
        const char* shown;
    };
    const std::vector<Case> cases{
        {false, true, "/home/ann/Projects/Q3"},
        {true, false, "/home/ann/Projects/Q3"},
        {true, true, "~/…/Q3"},
    };
    const QString path = QStringLiteral("/home/ann/Projects/Q3/report.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << c.maskPaths);
        EXPECT_EQ(FileSystemCard::locationText(path, c.shield, c.maskPaths), QString::fromUtf8(c.shown));
        // Declared before the card, so it is destroyed after it and the settings hold for the
        // card's whole life, the copy included.
        const ShieldScope scope(c.shield, false, c.maskPaths);
        FileSystemCard card(drawerSnapshot(path), previewRow(path, FileKind::pdf), c.shield);
        EXPECT_TRUE(labelTexts(card).contains(QString::fromUtf8(c.shown)));
        Announcements heard;
        card.copyFolderPath();
        // The copy is the full folder without the file name, even in the third case, where the
        // card shows "~/…/Q3".
        EXPECT_EQ(clipboardText(), QStringLiteral("/home/ann/Projects/Q3"));
        EXPECT_EQ(heard.last(), QStringLiteral("Copied Folder Path"));
    }
}

TEST(FileSystemCard, ChecksumIsComputedOnRequestAndCopiedWhole)
{
    TempFolder temp;
    struct Case {
        const char* name;
        QByteArray contents;
        QString digest;
    };
    const std::vector<Case> cases{{"empty.bin", {}, emptyDigest}, {"abc.txt", "abc", abcDigest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.write(QString::fromUtf8(c.name), c.contents);
        FileSystemCard card(drawerSnapshot(path, c.contents.size()), previewRow(path, FileKind::doc), false);
        // Building the card must not start a read; the checksum exists only after calculate().
        EXPECT_FALSE(card.computedHash());
        card.calculate();
        // Checked with no wait in between, so calculate() itself has to switch the state, and even
        // the result of a three-byte file may be applied only later.
        EXPECT_TRUE(card.isCalculatingHash());
        EXPECT_EQ(card.hashRowText(), QStringLiteral("Hashing…"));
        ASSERT_TRUE(waitUntil([&] { return card.computedHash().has_value(); }));
        EXPECT_EQ(*card.computedHash(), c.digest);
        EXPECT_FALSE(card.isCalculatingHash());
        // The row shows the first 16 of the 64 hex digits and an ellipsis, so "abc" reads
        // "ba7816bf8f01cfea…". The tooltip and the copy must carry all 64.
        EXPECT_EQ(card.hashRowText(), c.digest.left(16) + QStringLiteral("…"));
        // The label is found by its object name, so renaming it in the card fails here.
        const auto* shown = card.findChild<ElidedLabel*>(QStringLiteral("hashValue"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->toolTip(), c.digest);
        card.copyHash();
        EXPECT_EQ(clipboardText(), c.digest);
    }
}

// A copy is marked on the clipboard, and its message says "(transient)", only when the shield and
// the transient setting are both on. The digest itself is the same in all three cases.
TEST(FileSystemCard, CopiesCarryTheShieldsMarkers)
{
    TempFolder temp;
    const QString path = temp.write(QStringLiteral("abc.txt"), "abc");
    struct Case {
        bool shield, transient, marked;
        const char* message;
    };
    const std::vector<Case> cases{
        {false, true, false, "Copied SHA-256 Checksum"},
        {true, false, false, "Copied SHA-256 Checksum"},
        {true, true, true, "Copied SHA-256 Checksum (transient)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << c.transient);
        const ShieldScope scope(c.shield, c.transient);
        FileSystemCard card(drawerSnapshot(path, 3), previewRow(path, FileKind::doc), c.shield);
        card.calculate();
        // copyHash() needs a finished checksum. The listener is made after this wait, so the last
        // message it heard is the one from the copy.
        ASSERT_TRUE(waitUntil([&] { return card.computedHash().has_value(); }));
        Announcements heard;
        card.copyHash();
        EXPECT_EQ(clipboardText(), abcDigest);
        EXPECT_EQ(clipboardMarked(), c.marked);
        EXPECT_EQ(heard.last(), QString::fromUtf8(c.message));
        // A plain confirmation is spoken, not drawn.
        EXPECT_FALSE(ToastManager::shared().currentToast() &&
                     ToastManager::shared().currentToast()->message == QString::fromUtf8(c.message));
    }
}

TEST(FileSystemCard, AnotherRowNeverShowsTheFirstChecksumAndStopsItsRead)
{
    TempFolder temp;
    // 64 GiB of holes: a read that is not stopped runs for far longer than
    // the wait below.
    const QString huge = sparseFile(temp, QStringLiteral("huge.img"), qint64(64) << 30);
    ASSERT_FALSE(huge.isEmpty());
    const QString small = temp.write(QStringLiteral("abc.txt"), "abc");

    auto first = std::make_unique<FileSystemCard>(drawerSnapshot(huge), previewRow(huge, FileKind::doc), false);
    first->calculate();
    // Gives a pool thread time to begin reading, so that destroying the card has to interrupt a
    // running read and not merely drop a queued one.
    QThread::msleep(50);
    // The drawer moves to another row: the first card goes with its read.
    QElapsedTimer clock;
    // Started before the card is destroyed, so a destructor that blocked on the read would count
    // against the limit too.
    clock.start();
    first.reset();
    FileSystemCard second(drawerSnapshot(small, 3), previewRow(small, FileKind::doc), false);
    EXPECT_EQ(second.hashRowText(), QStringLiteral("Calculate"));
    // Returns false on a timeout. It waits for the whole global pool, so any other task still
    // running there would hold it up as well.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20'000));
    EXPECT_LT(clock.elapsed(), 20'000);
    // Delivers whatever the stopped read may have queued. Without this, the checks below could
    // pass simply because a stray result had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(second.computedHash());
    EXPECT_EQ(second.hashRowText(), QStringLiteral("Calculate"));

    // The second card must still be able to compute its own checksum after the first read was
    // stopped.
    second.calculate();
    ASSERT_TRUE(waitUntil([&] { return second.computedHash().has_value(); }));
    EXPECT_EQ(*second.computedHash(), abcDigest);
}

TEST(FileSystemCard, ASecondCalculateStopsTheFirstRead)
{
    TempFolder temp;
    // The widening to qint64 comes before the shift: 64 << 30 is 68,719,476,736, which does not
    // fit a 32-bit int.
    const QString huge = sparseFile(temp, QStringLiteral("huge.img"), qint64(64) << 30);
    ASSERT_FALSE(huge.isEmpty());
    auto card = std::make_unique<FileSystemCard>(drawerSnapshot(huge), previewRow(huge, FileKind::doc), false);
    card->calculate();
    // A QPointer turns null when its object is deleted, so it shows the end of the first task
    // without touching freed memory.
    QPointer<ChecksumTask> first = card->findChild<ChecksumTask*>();
    ASSERT_TRUE(first);
    card->calculate();
    // No events run between the two calls, so calculate() has to delete the old task directly; a
    // deleteLater() would leave the pointer set here. The count that follows shows that one new
    // task took its place.
    EXPECT_FALSE(first);
    EXPECT_EQ(card->findChildren<ChecksumTask*>().size(), 1);
    EXPECT_TRUE(card->isCalculatingHash());
    // With the card gone no read is left running.
    card.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(20'000));
}

TEST(FileSystemCard, AFileGoneBeforeTheReadBringsCalculateBackWithTheReason)
{
    TempFolder temp;
    const QString path = temp.write(QStringLiteral("gone.txt"), "bytes");
    FileSystemCard card(drawerSnapshot(path, 5), previewRow(path, FileKind::doc), false);
    ASSERT_TRUE(QFile::remove(path));
    // Must exist before calculate() so that the failure message is heard.
    Announcements heard;
    card.calculate();
    // Waits for the end of the calculation, not for a checksum, since a failed read never brings
    // one.
    ASSERT_TRUE(waitUntil([&] { return !card.isCalculatingHash(); }));
    EXPECT_FALSE(card.computedHash());
    EXPECT_EQ(card.hashRowText(), QStringLiteral("Calculate"));
    // Only the start is compared, because the reason that follows comes from the failed read.
    EXPECT_TRUE(heard.last().startsWith(QStringLiteral("Could not calculate SHA-256: "))) << heard.last().toStdString();
    // Stops the test when there is no toast, so the next line does not dereference nothing.
    ASSERT_TRUE(ToastManager::shared().currentToast());
    EXPECT_EQ(ToastManager::shared().currentToast()->style, ToastStyle::error);
}

TEST(ChecksumTask, ReadsInPiecesAndStopsWhenAsked)
{
    TempFolder temp;
    // Three chunks and a bit: the digest matches one pass over the same bytes.
    QByteArray bytes(int(ChecksumTask::chunkSize * 3 + 17), Qt::Uninitialized);
    // Fills every byte, as the array was created uninitialized. The values wrap at 256: index 8
    // gives 255 and index 9 gives 286, stored as 30.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 + 7);
    const QString path = temp.write(QStringLiteral("chunks.bin"), bytes);
    // The flag means stop, so false lets the read run to the end of the file.
    const std::atomic<bool> running{false};
    EXPECT_EQ(ChecksumTask::sha256(path, running),
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    // Already set when the call begins, so the call must end in ReadCancelled and not return a
    // digest.
    const std::atomic<bool> stopped{true};
    EXPECT_THROW(ChecksumTask::sha256(path, stopped), ReadCancelled);
    // A folder is not hashed.
    EXPECT_THROW(ChecksumTask::sha256(temp.path(), running), TallowmereError);
}
