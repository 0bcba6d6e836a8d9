/*
 * Checks what a Searcher reports for clean-up work: duplicate candidates, old screenshots, and the
 * stored prints and texts of pictures. Each test fills its own SearcherTestIndex first, then opens
 * a Searcher on the same store and compares the answers with the rows it wrote. Some cases also
 * depend on the disk, because screenshots must exist there and can carry extended attributes that
 * protect them.
 */
#include "SearcherTestIndex.h"
#include "cleanup/DuplicateScanner.h"
#include "extract/PictureFeaturePrint.h"
#include "indexing/Candidate.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

// Size decides here, not progress: the pending file is listed, the zero-byte one is left out.
TEST(SearcherMaintenance, DuplicateCandidatesAreEveryFileWithContent)
{
    SearcherTestIndex index;
    const auto picture = index.addFile("a.jpg", FileKind::image, 10, 500, "done", {{"width", "640"}, {"height", "480"}});
    index.addFile("empty.txt", FileKind::doc, 10, 0);
    const auto pending = index.addFile("b.txt", FileKind::doc, 20, 300, "pending");
    Searcher searcher(index.store, false);
    auto items = searcher.duplicateItems();
    // The test relies on no order from the searcher, so it sorts by id; the picture was added
    // first and is expected first.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ASSERT_EQ(items.size(), 2u);
    // addFile takes the time before the size, DuplicateItem the size before the time, so 10, 500
    // becomes 500, 10. The metadata strings "640" and "480" come back as numbers.
    EXPECT_EQ(items[0], (DuplicateItem{picture, index.path("a.jpg"), 500, 10, 640, 480}));
    EXPECT_EQ(items[1], (DuplicateItem{pending, index.path("b.txt"), 300, 20, std::nullopt, std::nullopt}));
}

TEST(SearcherMaintenance, StaleScreenshots)
{
    SearcherTestIndex index;
    const double cutoff = 1000;
    // The last argument, true, puts a real file on disk, without which a screenshot is not listed.
    const auto receipt = index.addFile("Screenshots/s1.png", FileKind::screenshot, 100, 10, "done", {{"width", "8"}}, true);
    index.addText(receipt, SegmentKind::ocr, "TOTAL: 12.00");
    // Stored as a plain image, this one qualifies through its file name.
    const auto blank = index.addFile("Screen Shot 2020-01-01 at 10.00.00.png", FileKind::image, 200, 10, "done", {}, true);
    // An ocr segment with all its optional values left out: the row exists but brings no text, so
    // the item must not count as verified below.
    index.store->addSegment(blank, SegmentKind::ocr, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt);
    index.addFile("holiday.png", FileKind::image, 300, 10, "done", {}, true);       // no screenshot name
    index.addFile("Screenshot late.png", FileKind::screenshot, cutoff, 10, "done", {}, true);  // not before the cutoff
    index.addFile("Screenshot gone.png", FileKind::screenshot, 400, 10);              // never on disk
    Searcher searcher(index.store, false);

    const auto items = searcher.staleScreenshotItems(cutoff);
    // Stops the test before the indexing below could run past the end. The items are not sorted
    // here, so time 100 has to come before time 200.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, index.path("Screenshots/s1.png"));
    EXPECT_TRUE(items[0].hasFinancialText);
    EXPECT_TRUE(items[0].safetyVerified);
    EXPECT_EQ(items[0].detectedKeywords, QStringList{"Receipt/Tax"});
    EXPECT_EQ(items[0].width, 8);
    // Only a width was stored, and a missing height must not discard it.
    EXPECT_EQ(items[0].height, std::nullopt);
    EXPECT_FALSE(items[0].isProtected);
    EXPECT_EQ(items[1].path, index.path("Screen Shot 2020-01-01 at 10.00.00.png"));
    EXPECT_FALSE(items[1].hasFinancialText);
    EXPECT_FALSE(items[1].safetyVerified);
    EXPECT_TRUE(items[1].detectedKeywords.isEmpty());
}

TEST(SearcherMaintenance, TaggedOrMarkedScreenshotsAreProtected)
{
    SearcherTestIndex index;
    index.addFile("Screenshot tagged.png", FileKind::screenshot, 100, 10, "done", {}, true);
    index.addFile("Screenshot marked.png", FileKind::screenshot, 200, 10, "done", {}, true);
    const QByteArray tagged = index.path("Screenshot tagged.png").toUtf8();
    const QByteArray marked = index.path("Screenshot marked.png").toUtf8();
    // The lengths 4 and 1 count the value's bytes without the closing zero. If either call fails
    // the test is skipped, since protection could not be observed.
    if (setxattr(tagged.constData(), "user.xdg.tags", "Work", 4, 0) != 0
        || setxattr(marked.constData(), "user.com.tallowmere.permanent", "1", 1, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    Searcher searcher(index.store, false);
    const auto items = searcher.staleScreenshotItems(1000);
    ASSERT_EQ(items.size(), 2u);
    // Each file carries just one of the two attributes, so either alone must be enough.
    EXPECT_TRUE(items[0].isProtected);
    EXPECT_TRUE(items[1].isProtected);
}

// The look-alike scan's pictures as the index keeps them: a print made from
// the file as it is now, never one of an older content (the file's size or
// time changed since), a damaged or foreign one, or one of a file read again;
// the recognised text of a picture read for text, none for one that wasn't.
TEST(SearcherMaintenance, StoredPicturesKeepOnlyCurrentPrintsAndTheirTexts)
{
    SearcherTestIndex index;
    // One flat array holds a block of turnValues floats for each turn.
    std::vector<float> values(std::size_t(PictureFeaturePrint::turns) * PictureFeaturePrint::turnValues, 0.0f);
    // Sets the first value in each of the first three blocks to 1 and leaves the rest 0, which
    // gives those blocks length 1.
    values[0] = values[PictureFeaturePrint::turnValues] = values[2 * PictureFeaturePrint::turnValues] = 1.0f;
    const PictureFeaturePrint print(values, PictureFeaturePrint::Colours(PictureFeaturePrint::colourSide * PictureFeaturePrint::colourSide * 3, 9));
    const auto kept = index.addFile("kept.jpg", FileKind::image, 10, 500, "done");
    const auto changed = index.addFile("changed.jpg", FileKind::image, 10, 500, "done");
    const auto damaged = index.addFile("damaged.jpg", FileKind::image, 10, 500, "done");
    const auto requeued = index.addFile("requeued.jpg", FileKind::image, 10, 500, "done");
    // The count matches the text added below: "Balance £1,204.50" has 17 characters, though £
    // takes two bytes in UTF-8.
    const auto shot = index.addFile("shot.png", FileKind::screenshot, 10, 500, "done", {{"ocr_chars", "17"}});
    // A count of 0 records that the picture was read and held no text, unlike kept.jpg, which has
    // no count.
    const auto blankShot = index.addFile("blank.png", FileKind::screenshot, 10, 500, "done", {{"ocr_chars", "0"}});
    index.addText(shot, SegmentKind::ocr, "Balance £1,204.50");
    for (const auto id : {kept, changed, requeued, shot})
        index.store->setPicturePrint(id, print.toBlob());
    index.store->setPicturePrint(damaged, print.toBlob().chopped(3));
    // Moves only the time, from 10 to 11; the size stays 500, so the time alone must rule the
    // print out.
    index.store->db().run(QStringLiteral("UPDATE files SET mtime = 11 WHERE id = ?"), {changed});
    index.store->requeue(requeued, Candidate{index.path("requeued.jpg"), FileKind::image, 600, 12, 1, 1});
    Searcher searcher(index.store, false);
    std::vector<DuplicateItem> items;
    // Just the id is filled in; path, size and time stay empty or zero, so the lookup has to work
    // from the id.
    for (const auto id : {kept, changed, damaged, requeued, shot, blankShot})
        items.push_back({id, {}, 0, 0, {}, {}});
    const auto stored = searcher.storedPictures(items);
    ASSERT_TRUE(stored.count(kept));
    // Both checks must pass before the print is dereferenced below.
    ASSERT_TRUE(stored.at(kept).print);
    EXPECT_EQ(stored.at(kept).print->values(), print.values());
    EXPECT_EQ(PictureFeaturePrint::distance(*stored.at(kept).print, print), 0.0f);
    EXPECT_FALSE(stored.at(kept).text);
    // With neither a current print nor a text, a picture gets no entry at all.
    EXPECT_FALSE(stored.count(changed));
    EXPECT_FALSE(stored.count(damaged));
    EXPECT_FALSE(stored.count(requeued));
    ASSERT_TRUE(stored.count(shot));
    EXPECT_TRUE(stored.at(shot).print);
    EXPECT_EQ(stored.at(shot).text, QStringLiteral("Balance £1,204.50"));
    ASSERT_TRUE(stored.count(blankShot));
    // A present but empty text; an absent one would not compare equal. The entry exists although
    // this picture was never given a print.
    EXPECT_EQ(stored.at(blankShot).text, QString());
}
