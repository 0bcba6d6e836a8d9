/*
 * Checks how screenshots are judged by age, kept for a reason, and moved to the Trash. Most tests
 * call evaluate with a chosen reference moment and flags and look at the kind of decision; the
 * last two follow the move itself, where the file is looked at again just before it goes. Text
 * recognition is passed in as a function, so the tests decide what an image says and what happens
 * while it is read. Active sessions and cached tags are state outside the file, so the tests
 * unregister the session and drop the cache before reading tags again.
 */
#include "cleanup/ScreenshotRetentionManager.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/FileAttributes.h"
#include "Platform/Trash.h"
#include "support/TestSupport.h"
#include "tags/FinderTag.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using RetentionKind = RetentionDecision::Kind;
using Horizon = ScreenshotRetentionHorizon;
namespace SRM = ScreenshotRetentionManager;

// A file's birth time cannot be set, so the tests move the reference moment
// instead: "taken 20 s ago" is a file made now, judged 20 s from now.
double bornAt(const QString& path)
{
    struct statx values {};
    ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME | STATX_MTIME, &values);
    // Not every file system records a birth time. The mask tells which fields were filled in, and
    // the modification time stands in where the birth time is missing.
    const auto& stamp = (values.stx_mask & STATX_BTIME) ? values.stx_btime : values.stx_mtime;
    // Near 1.7e9 seconds a double still resolves less than a microsecond, so the millisecond and
    // second margins used below are not lost in rounding.
    return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9;
}

bool attributesWork(const QString& path)
{
    return FileAttributes::acceptsUserAttributes(path);
}

// Gives a recogniser that reads the same text from whatever path it gets. The text is captured by
// copy because the returned function may outlive the argument.
SRM::TextRecognizer readsText(const QString& text)
{
    return [text](const QString&) { return std::optional<QString>(text); };
}

} // namespace

TEST(ScreenshotRetention, KeywordTest)
{
    using StaleAssetsScanner::containsFinancialOrSensitiveKeywords;
    EXPECT_FALSE(containsFinancialOrSensitiveKeywords(std::nullopt).hasFinancialText);
    EXPECT_TRUE(containsFinancialOrSensitiveKeywords(QString()).keywords.isEmpty());
    // The words found are not listed in the order of the text, where "Tax" comes first, and case
    // does not matter.
    EXPECT_EQ(containsFinancialOrSensitiveKeywords(QStringLiteral("Tax receipt")).keywords,
              (QStringList{"receipt", "tax"}));
    // Matching is by substring, not by whole word: "syntax" contains "tax".
    EXPECT_EQ(containsFinancialOrSensitiveKeywords(QStringLiteral("syntax-error")).keywords, QStringList{"tax"});
    EXPECT_TRUE(containsFinancialOrSensitiveKeywords(QStringLiteral("RECEIPT")).hasFinancialText);
    // Overlapping matches are all reported, so the phrase does not hide the two words inside it.
    EXPECT_EQ(containsFinancialOrSensitiveKeywords(QStringLiteral("see tax invoice")).keywords,
              (QStringList{"invoice", "tax", "tax invoice"}));
    // The size and the last word pin the list, so a change to the keywords has to be made here
    // too.
    EXPECT_EQ(StaleAssetsScanner::financialKeywords().size(), 14);
    EXPECT_EQ(StaleAssetsScanner::financialKeywords().back(), "statement");
}

TEST(ScreenshotRetention, DecisionsByAgeAndHorizon)
{
    TempFolder folder;
    const auto shot = folder.write("Screenshot 2026-01-01 at 10.00.00.png", "png");
    const double born = bornAt(shot);
    // With both times equal, the age counts from the same moment whichever of them is used.
    setModifiedTime(shot, born);
    // Under clipboardOnly a file is still in use at 10 s and expired at 20 s; the exact limit
    // between the two is not pinned here.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::clipboardOnly, false, false, born + 10).kind, RetentionKind::inUse);
    const auto expired = SRM::evaluate(shot, Horizon::clipboardOnly, false, false, born + 20);
    EXPECT_EQ(expired.kind, RetentionKind::expired);
    EXPECT_NEAR(expired.seconds, 20, 1);
    EXPECT_TRUE(expired.isExpired());
    EXPECT_FALSE(expired.shouldPreserve());

    const auto active = SRM::evaluate(shot, Horizon::oneDay, false, false, born + 23 * 3600);
    EXPECT_EQ(active.kind, RetentionKind::active);
    // For an active file the seconds are the time left, 24 h - 23 h = 3600 s, whereas for the
    // expired one above they are its age.
    EXPECT_NEAR(active.seconds, 3600, 1);
    EXPECT_TRUE(active.shouldPreserve());
    // One millisecond past the full day is enough to expire.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneDay, false, false, born + 24 * 3600 + 0.001).kind, RetentionKind::expired);

    // Not screenshots: a folder named like one, a renamed word, a missing file.
    QDir(folder.path()).mkdir("Screenshot folder");
    EXPECT_EQ(SRM::evaluate(folder.file("Screenshot folder"), Horizon::clipboardOnly, false, false, born + 60).kind,
              RetentionKind::notScreenshot);
    // An image suffix alone does not make a screenshot; the name has to fit as well.
    const auto kaplan = folder.write("Kaplan.jpg", "jpg");
    EXPECT_EQ(SRM::evaluate(kaplan, Horizon::clipboardOnly, false, false, born + 60).kind, RetentionKind::notScreenshot);
    EXPECT_EQ(SRM::evaluate(folder.file("gone.png"), Horizon::clipboardOnly, false, false, born + 60).kind,
              RetentionKind::notScreenshot);

    // Registered with a "/./" in the path and looked up without it, so both spellings must be
    // reduced to the same key. The section call takes the file name after the last slash.
    SRM::registerActiveSession(folder.path() + "/./" + shot.section('/', -1));
    EXPECT_TRUE(SRM::isFileInActiveSession(shot));
    // At 60 s the file would have expired by age, so the session alone keeps it.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::clipboardOnly, false, false, born + 60).kind, RetentionKind::inUse);
    SRM::unregisterActiveSession(shot);
    EXPECT_FALSE(SRM::isFileInActiveSession(shot));
}

TEST(ScreenshotRetention, ProtectionsOfModifiedAndReceiptScreenshots)
{
    TempFolder folder;
    const auto shot = folder.write("Screenshot 1.png", "png");
    const double born = bornAt(shot);
    setModifiedTime(shot, born);
    // Three days is far beyond the one-hour horizon, so a result other than expired comes from a
    // protection and not from the age.
    const double later = born + 3 * 86400;

    // Edited 31 s after it was taken is modified; 30 s is not.
    setModifiedTime(shot, born + 31);
    // The first flag protects receipts and the second protects modified files. Each protection is
    // tried with its flag on and off, since the same file expires once the flag is off.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, false, true, later).kind, RetentionKind::exemptModified);
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, false, false, later).kind, RetentionKind::expired);
    setModifiedTime(shot, born + 30);
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, false, true, later).kind, RetentionKind::expired);

    // Receipts: kept with the words found, only when receipts are protected.
    const auto receipt = SRM::evaluate(shot, Horizon::oneHour, true, false, later, readsText("Total: 12.00\nReceipt"));
    EXPECT_EQ(receipt, RetentionDecision::exemptFinancial({"receipt", "total:"}));
    // An empty optional means the image could not be read. That is kept apart from text without
    // keywords, which expires in the check after this one.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, true, false, later,
                            [](const QString&) { return std::optional<QString>(); })
                  .kind,
              RetentionKind::unverified);
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, true, false, later, readsText("a cat")).kind, RetentionKind::expired);

    // The skip stands here and not at the top, so the checks above still run where attributes are
    // not supported.
    if (!attributesWork(shot))
        GTEST_SKIP() << "no user attributes here";
    // A capture marked by the screen-capture attribute but renamed: modified.
    const auto renamed = folder.write("holiday.png", "png");
    // Equal times rule out the edit rule, so the changed name is what makes this capture count as
    // modified.
    setModifiedTime(renamed, bornAt(renamed));
    ASSERT_EQ(FileAttributes::write(renamed, FileAttributes::screenCaptureAttribute, "1"), 0);
    EXPECT_EQ(SRM::evaluate(renamed, Horizon::oneHour, false, true, later).kind, RetentionKind::exemptModified);
    EXPECT_EQ(SRM::evaluate(renamed, Horizon::oneHour, false, false, later).kind, RetentionKind::expired);
    // Any tag at all: modified.
    FinderTag::addTag("Blue", std::nullopt, shot);
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, false, true, later).kind, RetentionKind::exemptModified);
    EXPECT_EQ(SRM::evaluate(shot, Horizon::oneHour, false, false, later).kind, RetentionKind::expired);
}

TEST(ScreenshotRetention, PermanentMark)
{
    TempFolder folder;
    const auto shot = folder.write("Screenshot 2.png", "png");
    if (!attributesWork(shot))
        GTEST_SKIP() << "no user attributes here";
    EXPECT_FALSE(SRM::isPermanent(shot));
    ASSERT_EQ(FileAttributes::write(shot, SRM::permanentXattrName, QByteArray()), 0);
    EXPECT_FALSE(SRM::isPermanent(shot));  // an empty value is no mark

    // The attribute is still empty, so the "pinned" tag alone makes the file permanent.
    FinderTag::writeTags({FinderTag::parseTagString("Red"), FinderTag::parseTagString("pinned")}, shot);
    EXPECT_TRUE(SRM::isPermanent(shot));
    // The permanent mark goes before the age: at 60 s this file would otherwise have expired.
    EXPECT_EQ(SRM::evaluate(shot, Horizon::clipboardOnly, false, false, bornAt(shot) + 60).kind, RetentionKind::keepPermanent);
    EXPECT_TRUE(SRM::unmarkPermanent(shot));
    EXPECT_FALSE(SRM::isPermanent(shot));
    // Drops the cached tags so that the next read shows what is really stored on the file.
    // Unmarking must take "pinned" away and leave "Red".
    FinderTag::invalidateTagCache(shot);
    EXPECT_EQ(FinderTag::tags(shot), QStringList{"Red"});

    EXPECT_TRUE(SRM::markPermanent(shot));
    EXPECT_TRUE(SRM::isPermanent(shot));
    // Marking writes two things, the attribute with the value "1" and the tag "Permanent" that is
    // checked below.
    EXPECT_EQ(FileAttributes::read(shot, SRM::permanentXattrName), QByteArray("1"));
    FinderTag::invalidateTagCache(shot);
    EXPECT_EQ(FinderTag::tags(shot), (QStringList{"Red", "Permanent"}));
    // A missing file is reported by false, not by an exception.
    EXPECT_FALSE(SRM::markPermanent(folder.file("missing.png")));
    EXPECT_FALSE(SRM::unmarkPermanent(folder.file("missing.png")));
}

TEST(ScreenshotRetention, SafeTrashAndTheLastLook)
{
    TempFolder folder, trash;
    QDir(folder.path()).mkdir("Tool.app");
    try {
        SRM::trashItemSafely(folder.file("Tool.app"), trash.path());
        FAIL() << "a folder was trashed";
    } catch (const ScreenshotTrashError& error) {
        EXPECT_EQ(error.code(), -2);
        EXPECT_EQ(error.message(), "Refusing to trash directory or package: " + folder.file("Tool.app"));
    }
    EXPECT_TRUE(QFileInfo(folder.file("Tool.app")).isDir());

    const auto shot = folder.write("Screenshot 3.png", "abc");
    QFileInfo info(shot);
    const double modified = double(info.lastModified().toMSecsSinceEpoch()) / 1000.0;
    struct stat status {};
    ::stat(QFile::encodeName(shot).constData(), &status);
    // Keeps the nanoseconds, so that the unchanged file compares equal to the time passed in
    // below.
    const double exact = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
    // The time and size stand for what an earlier look saw, here the 3 bytes of "abc". An empty
    // optional skips that comparison, and a difference in either one refuses the move.
    EXPECT_TRUE(SRM::canStillSafelyTrash(shot, exact, 3, false));
    EXPECT_TRUE(SRM::canStillSafelyTrash(shot, std::nullopt, std::nullopt, false));
    EXPECT_FALSE(SRM::canStillSafelyTrash(shot, exact, 4, false));
    EXPECT_FALSE(SRM::canStillSafelyTrash(shot, exact + 1, 3, false));
    // A folder is refused even when there is no time or size to compare.
    EXPECT_FALSE(SRM::canStillSafelyTrash(folder.file("Tool.app"), std::nullopt, std::nullopt, false));
    Q_UNUSED(modified);

    const auto moved = SRM::trashItemSafely(shot, trash.path());
    EXPECT_FALSE(QFile::exists(shot));
    EXPECT_TRUE(QFile::exists(moved));
}

TEST(ScreenshotRetention, SweepLooksAgainRightBeforeTrashing)
{
    TempFolder folder, trash;
    const auto old = folder.write("Screenshot old.png", "1");
    const auto pinned = folder.write("Screenshot pinned.png", "2");
    const auto edited = folder.write("Screenshot edited.png", "3");
    // From here on come files the sweep must pass over: another name, a hidden file, one in a
    // subfolder and a link to a screenshot in another folder.
    folder.write("Kaplan.jpg", "4");
    folder.write(".Screenshot hidden.png", "5");
    QDir(folder.path()).mkpath("sub");
    folder.write("sub/Screenshot deep.png", "6");
    TempFolder elsewhere;
    const auto linked = elsewhere.write("Screenshot elsewhere.png", "7");
    QFile::link(linked, folder.file("Screenshot link.png"));
    const double later = bornAt(old) + 3600;
    // The link's target gets equal times too, so it would qualify if the sweep followed the link.
    for (const auto& path : {old, pinned, edited, linked})
        setModifiedTime(path, bornAt(path));

    // The recogniser runs between the first look and the move: it stands in
    // for the user, who marks one file and edits another meanwhile.
    const bool attributes = attributesWork(pinned);
    const SRM::TextRecognizer userActs = [&](const QString& path) -> std::optional<QString> {
        // Without user attributes the mark cannot be set, so the fate of this file is checked only
        // where they work.
        if (path == pinned && attributes)
            SRM::markPermanent(pinned);
        if (path == edited) {
            QFile file(edited);
            // The file grows from 1 byte to 5, so it no longer matches the first look and must
            // stay.
            file.open(QIODevice::Append);
            file.write("more");
        }
        // An empty text, unlike an empty optional, counts as read without a keyword, so
        // recognition itself keeps no file.
        return QString();
    };
    // Receipt protection is switched on only so that the recogniser gets called; with it off,
    // nothing would happen between the two looks.
    const auto trashed =
        SRM::sweepExpiredScreenshots(folder.path(), Horizon::clipboardOnly, true, false, later, nullptr, userActs,
                                     trash.path());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(edited));
    if (attributes) {
        EXPECT_TRUE(QFile::exists(pinned));
        EXPECT_EQ(trashed.size(), 1u);
    }
    EXPECT_TRUE(QFile::exists(folder.file("Kaplan.jpg")));
    EXPECT_TRUE(QFile::exists(folder.file(".Screenshot hidden.png")));
    EXPECT_TRUE(QFile::exists(folder.file("sub/Screenshot deep.png")));
    EXPECT_TRUE(QFile::exists(linked));
    EXPECT_TRUE(QFileInfo(folder.file("Screenshot link.png")).isSymLink());

    // A file path, a missing folder: nothing.
    EXPECT_TRUE(SRM::sweepExpiredScreenshots(folder.file("Kaplan.jpg"), Horizon::clipboardOnly, false, false, later,
                                             nullptr, {}, trash.path())
                    .empty());
    // The folder still holds the edited screenshot, so the empty result comes from the flag being
    // set before the sweep starts.
    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(SRM::sweepExpiredScreenshots(folder.path(), Horizon::clipboardOnly, false, false, later, &cancelled,
                                             {}, trash.path())
                    .empty());
}
