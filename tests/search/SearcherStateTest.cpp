#include "SearcherTestIndex.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(SearcherState, AnIndexWithoutVectorsLoadsAsLoaded)
{
    SearcherTestIndex index;
    index.addFile("a.txt", FileKind::doc, 10);
    Searcher searcher(index.store, true);
    EXPECT_TRUE(searcher.vectorsLoaded());
    EXPECT_EQ(searcher.vectorCount(), 0);
    EXPECT_FALSE(searcher.meaningSearchOff());
    EXPECT_FALSE(searcher.isCode());
}

TEST(SearcherState, BlobsOfTheWrongLengthAreSkippedAndRowsStayConsecutive)
{
    SearcherTestIndex index;
    const auto file = index.addFile("a.jpg", FileKind::image, 10);
    index.addVector(file, SegmentKind::image, Modality::image, SearcherTestIndex::direction(1.0));
    index.addRawVector(file, QByteArray(1535, '\0'));
    index.addRawVector(file, QByteArray(3072, '\0'));
    index.addVector(file, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.5));
    Searcher searcher(index.store, true);
    ASSERT_EQ(searcher.vectorCount(), 2);
    const auto scores = searcher.score(SearcherTestIndex::direction(1.0));
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_NEAR(scores[0], 1.0, 1e-3);
    EXPECT_NEAR(scores[1], 0.5, 1e-3);
}

TEST(SearcherState, AMatrixThatCannotBeHadTurnsMeaningSearchOffInsteadOfLoaded)
{
    SearcherTestIndex index;
    const auto file = index.addFile("sunset.jpg", FileKind::image, 10);
    index.addVector(file, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.9));
    Searcher searcher(index.store, false);
    searcher.setVectorMemoryLimit(1000);
    searcher.reload();
    EXPECT_FALSE(searcher.vectorsLoaded());
    EXPECT_TRUE(searcher.meaningSearchOff());
    EXPECT_TRUE(searcher.meaningSearchOffReason().value_or(QString()).contains("meaning search is off"));

    // The search still answers from words, without vector evidence.
    const auto hits = searcher.search("sunset", SearcherTestIndex::direction(1.0), std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].z.has_value());

    // Releasing the vectors lets the next meaning search try again.
    searcher.releaseVectors();
    EXPECT_FALSE(searcher.meaningSearchOff());
    searcher.search("sunset", SearcherTestIndex::direction(1.0), std::nullopt, std::nullopt, 10, 2.0);
    EXPECT_TRUE(searcher.meaningSearchOff());

    // Once memory allows, a reload brings the vectors back.
    searcher.setVectorMemoryLimit(std::nullopt);
    searcher.reload();
    EXPECT_TRUE(searcher.vectorsLoaded());
    EXPECT_FALSE(searcher.meaningSearchOff());
    EXPECT_EQ(searcher.vectorCount(), 1);
}

TEST(SearcherState, MovesAndDeletionsUpdateTheIndexAndTheFileMaps)
{
    SearcherTestIndex index;
    index.addFile("a/old-name.txt", FileKind::doc, 10);
    index.addFile("ab/keep.txt", FileKind::doc, 10);
    Searcher searcher(index.store, false);
    const auto find = [&](const QString& text) {
        return searcher.search(text, std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    };

    searcher.move(index.path("a"), index.path("b") + "/");
    auto hits = find("old-name.txt");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].path, index.path("b/old-name.txt"));

    searcher.deletePath(index.path("b/old-name.txt"));
    EXPECT_TRUE(find("old-name.txt").empty());
    ASSERT_EQ(find("keep.txt").size(), 1u);
    EXPECT_EQ(find("keep.txt")[0].path, index.path("ab/keep.txt"));
}

TEST(SearcherState, TheCodeIndexIsKnownByItsFileName)
{
    SearcherTestIndex index(IndexStore::codeFile);
    Searcher searcher(index.store, false);
    EXPECT_TRUE(searcher.isCode());
}

// A reload read aside leaves the searches before it with the maps they had
// and is taken in by a search once read; a move made while a read is under
// way lands on the maps that read gives.
TEST(SearcherState, FileMapsReadAsideAreSwappedInAtALaterSearch)
{
    SearcherTestIndex index;
    index.addFile("first.jpg", FileKind::image, 10);
    Searcher searcher(index.store, false);
    // A filter-only browse reads the file maps alone.
    QueryFilters filters;
    filters.minSize = 1;
    const auto photos = [&] {
        QStringList paths;
        for (const SearchHit& hit : searcher.search("", std::nullopt, std::nullopt, filters, 10, 2.0))
            paths.append(hit.path);
        return paths;
    };
    EXPECT_EQ(photos(), QStringList{index.path("first.jpg")});

    index.addFile("second.jpg", FileKind::image, 20);
    EXPECT_EQ(photos(), QStringList{index.path("first.jpg")});
    searcher.reloadFileMetadataAside();
    searcher.reloadFileMetadataAside();  // a second ask while the first reads
    QStringList seen;
    for (int attempt = 0; attempt < 500 && seen.size() < 2; ++attempt) {
        seen = photos();
        if (seen.size() < 2)
            QThread::msleep(10);
    }
    EXPECT_EQ(seen, (QStringList{index.path("second.jpg"), index.path("first.jpg")}));

    index.addFile("third.jpg", FileKind::image, 30);
    searcher.reloadFileMetadataAside();
    searcher.move(index.path("first.jpg"), index.path("renamed.jpg"));
    EXPECT_EQ(photos(), (QStringList{index.path("third.jpg"), index.path("second.jpg"), index.path("renamed.jpg")}));
}
