/*
 * Moves files to a Trash in a temporary folder and restores them, checking that a file goes only
 * if it is still the one noted earlier. A candidate carries the path with the identity, time and
 * size seen at that moment; trash compares them with the disk, looks a second time just before
 * moving, and counts each refusal as failed. The Environment passes in the Trash folder, the
 * cancel flag, a text recognizer and a hook between the two looks. The records that trash returns
 * are what restore takes.
 */
#include "cleanup/CleanupFileOperations.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Takes the snapshot from the disk as it is now, so it has to be called before a test changes the
// file.
CleanupCandidate noted(const QString& path, std::optional<double> cutoff = std::nullopt)
{
    return {path, FileIdentity::of(path), modifiedTime(path), QFileInfo(path).size(), cutoff, false};
}

} // namespace

TEST(CleanupFileOperations, TrashesOnlyTheFileThatWasReviewed)
{
    TempFolder folder, trash;
    CleanupFileOperations::Environment environment;
    // Keeps the tests out of the user's real Trash.
    environment.homeTrash = trash.path();

    const auto plain = folder.write("plain.txt", "plain");
    const auto replaced = folder.write("replaced.txt", "same");
    const auto replacedNoted = noted(replaced);
    QFile::rename(replaced, folder.file("kept-aside.txt"));  // kept, so its inode is not reused
    folder.write("replaced.txt", "same");  // same name and size, another inode
    // Name, size and time now all agree with the note, which leaves the inode as the only
    // difference.
    setModifiedTime(replaced, replacedNoted.modificationDate.value());
    // Noted to the millisecond (as Qt gives file times), the disk keeps
    // nanoseconds: still the reviewed file. Half a second later it is not.
    const auto subMillisecond = folder.write("sub-ms.txt", "s");
    setModifiedTime(subMillisecond, std::floor(modifiedTime(subMillisecond)) + 0.123456789);
    auto subMillisecondNoted = noted(subMillisecond);
    // The note says .123 and the disk .123456789. The gap of under half a millisecond comes from
    // rounding and must not count as a change.
    subMillisecondNoted.modificationDate = std::floor(modifiedTime(subMillisecond)) + 0.123;
    const auto halfSecond = folder.write("half.txt", "h");
    auto halfNoted = noted(halfSecond);
    setModifiedTime(halfSecond, *halfNoted.modificationDate + 0.5);
    const auto fullSecond = folder.write("full.txt", "f");
    auto fullNoted = noted(fullSecond);
    setModifiedTime(fullSecond, *fullNoted.modificationDate + 1.0);
    const auto grown = folder.write("grown.txt", "g");
    auto grownNoted = noted(grown);
    // The file holds one byte, so the size alone refuses it.
    grownNoted.size = 99;
    QDir(folder.path()).mkdir("folder");
    // Makes a symbolic link. Its target is a file that may be trashed, so the refusal has to come
    // from looking at the link itself.
    QFile::link(plain, folder.file("link.txt"));

    // Fields left empty are not compared, which is why plain.txt passes with only a path. The
    // folder, the link and the missing file have nothing to compare either and are refused for
    // what they are.
    const auto result = CleanupFileOperations::trash(
        {CleanupCandidate{plain, {}, {}, {}, {}, false}, subMillisecondNoted, replacedNoted, halfNoted, fullNoted,
         grownNoted,
         CleanupCandidate{folder.file("folder"), {}, {}, {}, {}, false},
         CleanupCandidate{folder.file("link.txt"), {}, {}, {}, {}, false},
         CleanupCandidate{folder.file("missing.txt"), {}, {}, {}, {}, false}},
        environment);
    // Two of the nine candidates go. The count is asserted because the records are indexed below;
    // they follow the order of the candidates.
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.failed, 7);
    EXPECT_EQ(result.records[0].originalURL, plain);
    EXPECT_EQ(result.records[0].name, "plain.txt");
    // The candidate had no size, so the 5 was measured from the file.
    EXPECT_EQ(result.records[0].size, 5);
    EXPECT_TRUE(QFile::exists(result.records[0].trashedURL));
    EXPECT_EQ(result.records[1].originalURL, subMillisecond);
    // exists follows links, and the link's target has just been trashed, so the link needs the
    // second test.
    for (const auto& kept : {replaced, halfSecond, fullSecond, grown, folder.file("folder"), folder.file("link.txt")})
        EXPECT_TRUE(QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) << kept.toStdString();
}

TEST(CleanupFileOperations, CutoffSecondLookAndCancellation)
{
    TempFolder folder, trash;
    CleanupFileOperations::Environment environment;
    environment.homeTrash = trash.path();
    const double now = double(QDateTime::currentSecsSinceEpoch());

    // An old file copied in yesterday (here: now) is not trashed under a cutoff of 30 days ago.
    const auto copiedIn = folder.write("old-copied-in.pdf", "x");
    // The modification time says 90 days, well before the cutoff, but setting it does not alter
    // when the file arrived on this disk. That is what has to hold it back.
    setModifiedTime(copiedIn, now - 90 * 86400);
    auto result = CleanupFileOperations::trash({noted(copiedIn, now - 30 * 86400)}, environment);
    EXPECT_EQ(result.failed, 1);
    // The same file goes once the cutoff lies after every possible time, so the cutoff was the
    // reason for the refusal above.
    result = CleanupFileOperations::trash({noted(copiedIn, distantFuture)}, environment);
    EXPECT_EQ(result.records.size(), 1u);

    // A file edited between the two looks stays.
    const auto edited = folder.write("edited.txt", "before");
    // The append takes the file from 6 to 16 bytes, so the second look can notice the edit even if
    // the clock has barely moved.
    environment.betweenLooks = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::Append);
        file.write(" and after");
    };
    result = CleanupFileOperations::trash({noted(edited)}, environment);
    EXPECT_EQ(result.failed, 1);
    EXPECT_TRUE(QFile::exists(edited));

    // After a cancellation every remaining candidate fails untouched.
    std::atomic<bool> cancelled{false};
    // Only the address is handed over, so the flag has to outlive the calls that use this
    // environment.
    environment.cancelled = &cancelled;
    // The flag is raised while a.txt is between its looks. It fails as well, so the flag is read
    // again before the move and not just between candidates.
    environment.betweenLooks = [&](const QString&) { cancelled = true; };
    const auto a = folder.write("a.txt", "a"), b = folder.write("b.txt", "b");
    result = CleanupFileOperations::trash(QStringList{a, b}, false, environment);
    EXPECT_TRUE(result.records.empty());
    EXPECT_EQ(result.failed, 2);
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b));
}

TEST(CleanupFileOperations, ScreenshotsFollowTheRetentionRules)
{
    TempFolder folder, trash;
    CleanupFileOperations::Environment environment;
    environment.homeTrash = trash.path();
    // Stands in for text recognition: payment wording for the receipt and an empty text for the
    // others.
    environment.recognizer = [](const QString& path) -> std::optional<QString> {
        return path.contains("receipt") ? QStringLiteral("Payment received, thank you") : QString();
    };
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const auto fresh = folder.write("Screenshot fresh.png", "1");  // written just now: in use
    const auto receipt = folder.write("Screenshot receipt.png", "2");
    const auto plain = folder.write("Screenshot plain.png", "3");
    // A minute's age takes both files out of the in-use period, so the receipt can be kept only
    // for its text.
    setModifiedTime(receipt, now - 60);
    setModifiedTime(plain, now - 60);
    // The true applies the screenshot rules. With false, as in the other tests, files written a
    // moment ago are trashed.
    const auto result = CleanupFileOperations::trash(QStringList{fresh, receipt, plain}, true, environment);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].originalURL, plain);
    EXPECT_EQ(result.failed, 2);
}

TEST(CleanupFileOperations, RestoresUnderFreeNames)
{
    TempFolder folder, trash;
    CleanupFileOperations::Environment environment;
    environment.homeTrash = trash.path();
    const auto report = folder.write("docs/report.pdf", "r");
    const auto archive = folder.write("docs/archive.tar.gz", "a");
    const auto readme = folder.write("gone/README", "m");
    const auto lost = folder.write("lost.txt", "l");
    const auto trashed =
        CleanupFileOperations::trash(QStringList{report, archive, readme, lost}, false, environment).records;
    ASSERT_EQ(trashed.size(), 4u);
    folder.write("docs/report.pdf", "new");
    // Takes the first replacement name as well, so the restore has to count on to 2.
    folder.write("docs/report (Restored 1).pdf", "newer");
    folder.write("docs/archive.tar.gz", "new");
    // The parent folder is gone, so the restore has to create it again before it can move the file
    // back.
    QDir(folder.file("gone")).removeRecursively();
    QFile::remove(trashed[3].trashedURL);  // the Trash was emptied
    folder.write("gone/README", "x");  // recreated, then...
    QDir(folder.file("gone")).removeRecursively();

    const auto result = CleanupFileOperations::restore(trashed);
    EXPECT_EQ(result.restored, 3);
    ASSERT_EQ(result.failed.size(), 1u);
    // Failures come back as the records themselves, so a caller can tell which file was not
    // restored.
    EXPECT_EQ(result.failed[0].originalURL, lost);
    EXPECT_TRUE(QFile::exists(folder.file("docs/report (Restored 2).pdf")));
    // The suffix goes before the last extension only, which splits "archive.tar.gz" into
    // "archive.tar" and ".gz".
    EXPECT_TRUE(QFile::exists(folder.file("docs/archive.tar (Restored 1).gz")));
    EXPECT_TRUE(QFile::exists(folder.file("gone/README")));
}
