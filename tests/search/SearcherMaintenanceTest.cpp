#include "SearcherTestIndex.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

TEST(SearcherMaintenance, DuplicateCandidatesAreEveryFileWithContent)
{
    SearcherTestIndex index;
    const auto picture = index.addFile("a.jpg", FileKind::image, 10, 500, "done", {{"width", "640"}, {"height", "480"}});
    index.addFile("empty.txt", FileKind::doc, 10, 0);
    const auto pending = index.addFile("b.txt", FileKind::doc, 20, 300, "pending");
    Searcher searcher(index.store, false);
    auto items = searcher.duplicateItems();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (DuplicateItem{picture, index.path("a.jpg"), 500, 10, 640, 480}));
    EXPECT_EQ(items[1], (DuplicateItem{pending, index.path("b.txt"), 300, 20, std::nullopt, std::nullopt}));
}

TEST(SearcherMaintenance, StaleScreenshots)
{
    SearcherTestIndex index;
    const double cutoff = 1000;
    const auto receipt = index.addFile("Screenshots/s1.png", FileKind::screenshot, 100, 10, "done", {{"width", "8"}}, true);
    index.addText(receipt, SegmentKind::ocr, "TOTAL: 12.00");
    const auto blank = index.addFile("Screen Shot 2020-01-01 at 10.00.00.png", FileKind::image, 200, 10, "done", {}, true);
    index.store->addSegment(blank, SegmentKind::ocr, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt);
    index.addFile("holiday.png", FileKind::image, 300, 10, "done", {}, true);       // no screenshot name
    index.addFile("Screenshot late.png", FileKind::screenshot, cutoff, 10, "done", {}, true);  // not before the cutoff
    index.addFile("Screenshot gone.png", FileKind::screenshot, 400, 10);              // never on disk
    Searcher searcher(index.store, false);

    const auto items = searcher.staleScreenshotItems(cutoff);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, index.path("Screenshots/s1.png"));
    EXPECT_TRUE(items[0].hasFinancialText);
    EXPECT_TRUE(items[0].safetyVerified);
    EXPECT_EQ(items[0].detectedKeywords, QStringList{"Receipt/Tax"});
    EXPECT_EQ(items[0].width, 8);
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
    if (setxattr(tagged.constData(), "user.xdg.tags", "Work", 4, 0) != 0
        || setxattr(marked.constData(), "user.com.tallowmere.permanent", "1", 1, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    Searcher searcher(index.store, false);
    const auto items = searcher.staleScreenshotItems(1000);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].isProtected);
    EXPECT_TRUE(items[1].isProtected);
}
