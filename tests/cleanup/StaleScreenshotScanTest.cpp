/*
 * Checks which screenshots the scanner reports from folders on disk, from the search index, and
 * from both together. The first test passes no searcher, so everything known about a file comes
 * from its name, its times and its tags. The second adds an index whose record brings its own id,
 * size and recognised text. Results are looked up by name, so the tests do not depend on their
 * order.
 */
#include "cleanup/StaleAssetsScanner.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "Platform/FileAttributes.h"
#include "search/SearcherTestIndex.h"
#include "tags/FinderTag.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The pointer leads into the vector and is valid only while that vector lives; null means no such
// name.
const StaleScreenshotItem* findScreenshot(const std::vector<StaleScreenshotItem>& items, const QString& name)
{
    for (const auto& item : items)
        if (item.name() == name)
            return &item;
    return nullptr;
}

} // namespace

TEST(StaleScreenshotScan, FolderPassFindsOnlyScreenshotsDirectlyInTheFolders)
{
    TempFolder shots;
    const auto receipt = shots.write("Screenshot Tax receipt.png", "png");
    // Of the eight files set up here only the first two qualify. The others fail for being empty,
    // for their type, for their name, for lying in a subfolder or for being a link.
    shots.write("Screenshot syntax-error.jpg", "jpg");
    shots.write("Screenshot empty.png", "");
    shots.write("Screenshot anim.gif", "gif");
    shots.write("Screenshot notes.pdf", "pdf");
    shots.write("Kaplan.jpg", "jpg");
    QDir(shots.path()).mkpath("inner");
    shots.write("inner/Screenshot deep.png", "png");
    TempFolder elsewhere;
    QFile::link(elsewhere.write("Screenshot private.png", "png"), shots.file("Screenshot link.png"));

    const auto all = StaleAssetsScanner::scanScreenshotsChecked(distantFuture, nullptr, QStringList{shots.path(), shots.path() + "/."});
    ASSERT_EQ(all.size(), 2u);  // the folder given twice is scanned once
    const auto* tax = findScreenshot(all, "Screenshot Tax receipt.png");
    ASSERT_TRUE(tax);
    // The file holds only the bytes "png", so the keywords can come only from its name. With no
    // recognised text behind them the item is not marked as verified.
    EXPECT_TRUE(tax->hasFinancialText);
    EXPECT_EQ(tax->detectedKeywords, (QStringList{"receipt", "tax"}));
    EXPECT_FALSE(tax->safetyVerified);
    EXPECT_GE(tax->id, 0);
    EXPECT_EQ(tax->path, receipt);
    EXPECT_EQ(findScreenshot(all, "Screenshot syntax-error.jpg")->detectedKeywords, QStringList{"tax"});
    const auto candidate = tax->asCleanupCandidate();
    EXPECT_TRUE(candidate.isScreenshot);
    EXPECT_TRUE(candidate.fileIdentity);
    // A scan up to distantFuture has no real cutoff, so the candidate carries none.
    EXPECT_EQ(candidate.cutoffDate, std::nullopt);

    // A cutoff now finds only files modified before it.
    setModifiedTime(receipt, 1000);
    const auto before = StaleAssetsScanner::scanScreenshotsChecked(5000, nullptr, QStringList{shots.path()});
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].modified, 1000);

    // An empty list means no folders at all; it does not fall back to default ones.
    EXPECT_TRUE(StaleAssetsScanner::scanScreenshotsChecked(distantFuture, nullptr, QStringList{}).empty());
    EXPECT_TRUE(StaleAssetsScanner::scanScreenshotsChecked(distantFuture, nullptr, QStringList{shots.file("no")}).empty());

    if (!FileAttributes::acceptsUserAttributes(receipt))
        GTEST_SKIP() << "no user attributes here";
    FinderTag::addTag("Green", std::nullopt, receipt);
    FinderTag::invalidateTagCache();
    // The scan result is a temporary that lives to the end of this statement, so the pointer into
    // it may be used here but not kept.
    EXPECT_TRUE(findScreenshot(StaleAssetsScanner::scanScreenshotsChecked(distantFuture, nullptr, QStringList{shots.path()}),
                     "Screenshot Tax receipt.png")
                    ->isProtected);
}

TEST(StaleScreenshotScan, TheIndexRecordWinsForAFileFoundTwice)
{
    SearcherTestIndex index;
    const auto id = index.addFile("Screenshots/Screenshot one.png", FileKind::screenshot, 100, 10, "done",
                                  {{"width", "1280"}, {"height", "800"}}, true);
    // The file name holds no keyword, so the finding below rests on this recognised text alone.
    index.addText(id, SegmentKind::ocr, "Invoice number 7");
    index.addFile("Screenshots/Screenshot other.png", FileKind::screenshot, 100, 10, "done", {}, false);  // not on disk
    const auto folderOnly = index.folder.write("Screenshots/Screenshot two.png", "png");
    Searcher searcher(index.store, false);
    const auto items =
        StaleAssetsScanner::scanScreenshotsChecked(distantFuture, &searcher, QStringList{index.path("Screenshots")});
    // The first screenshot is found in the index and in the folder but counted once, the second
    // comes from the folder only, and the record without a file is dropped.
    ASSERT_EQ(items.size(), 2u);
    const auto* indexed = findScreenshot(items, "Screenshot one.png");
    ASSERT_TRUE(indexed);
    // The id and the width exist only in the index, so they show which of the two finds was kept.
    EXPECT_EQ(indexed->id, id);
    EXPECT_EQ(indexed->width, 1280);
    EXPECT_TRUE(indexed->hasFinancialText);
    EXPECT_TRUE(indexed->safetyVerified);
    // A finding from the index carries this one label instead of the single words that a name
    // gives.
    EXPECT_EQ(indexed->detectedKeywords, QStringList{"Receipt/Tax"});
    ASSERT_TRUE(findScreenshot(items, "Screenshot two.png"));
    EXPECT_EQ(findScreenshot(items, "Screenshot two.png")->path, folderOnly);
}
