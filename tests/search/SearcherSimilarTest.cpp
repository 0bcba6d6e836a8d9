/*
 * Checks how Searcher finds files similar to a segment, a path or a bare vector, and how it looks
 * up the stored vector to compare with. Most tests share one index whose vectors have known
 * cosines to a source image, so the expected neighbours follow from arithmetic. The source can be
 * named by its own vector segment, by another segment of its file or by its path, and its file
 * must stay out of the hits in each case.
 */
#include "SearcherTestIndex.h"

#include <gtest/gtest.h>

namespace {

struct SimilarIndex : SearcherTestIndex {
    SimilarIndex()
    {
        // Background files: each vector lies along an axis of its own (2 to 26), so its cosine to
        // the source and to the other background files is 0.
        for (int i = 0; i < 25; ++i) {
            const auto file = addFile(QString("bg/zz%1.jpg").arg(i), FileKind::image, 5);
            addVector(file, SegmentKind::image, Modality::image, direction(0.0, 0, 2 + i));
        }
        source = addFile("source.jpg", FileKind::image, 10);
        // Must be read before addVector inserts another segment, as lastInsertID() reports just
        // the latest insert.
        sourceName = store->db().lastInsertID();  // the name segment made with the row
        sourceSegment = addVector(source, SegmentKind::image, Modality::image, direction(1.0));
        // Cosines fall from 0.99 (near00) to 0.88 (near11). Twelve neighbours are more than any
        // test asks for, so the limit decides the count.
        for (int i = 0; i < 12; ++i) {
            const auto file = addFile(QString("near%1.jpg").arg(i, 2, 10, QChar('0')), FileKind::image, 10);
            addVector(file, SegmentKind::image, Modality::image, direction(0.99 - 0.01 * i));
        }
    }
    std::int64_t source = 0, sourceName = 0, sourceSegment = 0;
};

} // namespace

TEST(SearcherSimilar, NothingToCompareWithGivesNothing)
{
    SimilarIndex index;
    Searcher searcher(index.store, false);
    EXPECT_TRUE(searcher.findSimilar(0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 2.0).empty());
    EXPECT_TRUE(searcher.findSimilar(-4, QString("/nowhere"), std::nullopt, std::nullopt, std::nullopt, 10, 2.0).empty());
}

TEST(SearcherSimilar, TheSourceIsLeftOutAndOneExtraHitMakesRoomForIt)
{
    SimilarIndex index;
    Searcher searcher(index.store, false);
    auto hits = searcher.findSimilar(index.sourceSegment, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 2.0);
    ASSERT_EQ(hits.size(), 10u);
    for (const auto& hit : hits)
        EXPECT_NE(hit.path, index.path("source.jpg"));
    // The test never calls reload(); the similarity search itself leaves the vectors loaded.
    EXPECT_TRUE(searcher.vectorsLoaded());

    // With only a vector there is no source to leave out: all 11 asked for come back.
    hits = searcher.findSimilar(0, std::nullopt, SearcherTestIndex::direction(0.95, 0, 600), std::nullopt,
                                std::nullopt, 10, 2.0);
    EXPECT_EQ(hits.size(), 11u);
}

TEST(SearcherSimilar, ASegmentWithoutItsOwnVectorUsesTheFirstOfItsFile)
{
    SimilarIndex index;
    Searcher searcher(index.store, false);
    // The name segment has no vector, so the file's image vector stands in. Leaving out must go by
    // file: dropping just the given segment would let source.jpg return through its image segment.
    const auto hits =
        searcher.findSimilar(index.sourceName, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5, 2.0);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].path, index.path("near00.jpg"));
    for (const auto& hit : hits)
        EXPECT_NE(hit.path, index.path("source.jpg"));
}

TEST(SearcherSimilar, AMissingSegmentFallsBackToThePath)
{
    SimilarIndex index;
    Searcher searcher(index.store, false);
    const auto hits = searcher.findSimilar(999999, index.path("source.jpg"), std::nullopt, std::nullopt,
                                           std::nullopt, 5, 2.0);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].path, index.path("near00.jpg"));
    for (const auto& hit : hits)
        EXPECT_NE(hit.path, index.path("source.jpg"));
}

TEST(SearcherSimilar, VectorLookups)
{
    SimilarIndex index;
    const auto odd = index.addFile("odd.jpg", FileKind::image, 10);
    // Neither length is accepted, although 3072 bytes would be exactly 768 four-byte floats. A
    // wrong length gives no vector rather than a cut or padded one.
    const auto shortBlob = index.addRawVector(odd, QByteArray(1535, '\1'));
    const auto longBlob = index.addRawVector(odd, QByteArray(3072, '\1'));
    Searcher searcher(index.store, false);
    EXPECT_EQ(searcher.vectorForSegment(0), std::nullopt);
    EXPECT_EQ(searcher.vectorForSegment(-1), std::nullopt);
    EXPECT_EQ(searcher.vectorForSegment(shortBlob), std::nullopt);
    EXPECT_EQ(searcher.vectorForSegment(longBlob), std::nullopt);
    const auto vector = searcher.vectorForSegment(index.sourceSegment);
    ASSERT_TRUE(vector.has_value());
    EXPECT_EQ(vector->size(), 768u);
    // 1.0 survives storage exactly, so plain equality is enough here.
    EXPECT_EQ((*vector)[0], 1.0f);
    EXPECT_EQ(searcher.vectorForPath(index.path("source.jpg")), vector);
    EXPECT_EQ(searcher.vectorForPath(index.path("nothing.jpg")), std::nullopt);
}
