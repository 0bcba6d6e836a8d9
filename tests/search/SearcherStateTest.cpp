#include "SearcherTestIndex.h"

#include "index/IndexSchema.h"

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
    for (int attempt = 0; attempt < 3000 && seen.size() < 2; ++attempt) {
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

// The matrix file beside the index: written by a searcher that read the
// vectors from the index, mapped by the next one with the same rows and
// scores, and left unused (and written anew) once any change reaches the
// rows: a vector added, a file's kind or info changed. A damaged or cut file
// is ignored; a searcher that does not write it never leaves one.
TEST(SearcherState, TheMatrixFileIsMappedOnlyWhileItHoldsTheIndexsRows)
{
    SearcherTestIndex index;
    const auto photo = index.addFile("sunset.jpg", FileKind::image, 10);
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(1.0));
    const auto paper = index.addFile("paper.pdf", FileKind::pdf, 20, 100, QStringLiteral("done"), {{"pages", "400"}});
    index.addVector(paper, SegmentKind::page, Modality::text, SearcherTestIndex::direction(0.5, 2), 1.0, QStringLiteral("sunset over the bay"));
    index.addVector(paper, SegmentKind::page, Modality::text, SearcherTestIndex::direction(0.25, 3), 90.0, QStringLiteral("harbour charts"));
    const QString matrixFile = index.store->file() + QStringLiteral(".vectors");
    const auto query = SearcherTestIndex::direction(0.8);

    const auto loaded = [&](bool writes) {
        auto searcher = std::make_unique<Searcher>(index.store, false);
        searcher->setWritesVectorFile(writes);
        searcher->reload();
        EXPECT_TRUE(searcher->vectorsLoaded());
        return searcher;
    };
    const auto sameAnswers = [&](Searcher& a, Searcher& b) {
        EXPECT_EQ(a.vectorCount(), b.vectorCount());
        EXPECT_EQ(a.score(query), b.score(query));
        const auto hitsA = a.search("sunset", query, std::nullopt, std::nullopt, 10, 2.0);
        const auto hitsB = b.search("sunset", query, std::nullopt, std::nullopt, 10, 2.0);
        ASSERT_EQ(hitsA.size(), hitsB.size());
        for (std::size_t i = 0; i < hitsA.size(); ++i) {
            EXPECT_EQ(hitsA[i].path, hitsB[i].path);
            EXPECT_EQ(hitsA[i].score, hitsB[i].score);
            EXPECT_EQ(hitsA[i].z, hitsB[i].z);
        }
    };

    const auto reader = loaded(false);
    EXPECT_FALSE(reader->vectorsMapped());
    EXPECT_FALSE(QFile::exists(matrixFile));
    const auto writer = loaded(true);
    EXPECT_FALSE(writer->vectorsMapped());
    ASSERT_TRUE(QFile::exists(matrixFile));
    const auto mapped = loaded(false);
    EXPECT_TRUE(mapped->vectorsMapped());
    EXPECT_EQ(mapped->vectorCount(), 3);
    sameAnswers(*reader, *mapped);

    // A new vector: the file no longer fits, is read around and written anew.
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.3, 4));
    const auto afterAdd = loaded(true);
    EXPECT_FALSE(afterAdd->vectorsMapped());
    EXPECT_EQ(afterAdd->vectorCount(), 4);
    const auto remapped = loaded(false);
    EXPECT_TRUE(remapped->vectorsMapped());
    sameAnswers(*afterAdd, *remapped);

    // A file's info (its page count decides which rows count for the
    // statistics) moves the stamp on as well.
    index.store->finish(paper, QStringLiteral("done"), std::nullopt, {{"pages", "3"}});
    const auto afterInfo = loaded(false);
    EXPECT_FALSE(afterInfo->vectorsMapped());

    // Rows mapped ahead (on another thread, while the file maps are read) are
    // taken while they are the index's; mapped before a change, or with no
    // current file, the vectors are read from the index instead.
    const auto stamp = [&] { return index.store->meta(IndexSchema::vectorStampKey); };
    const auto aheadThenLoaded = [&](Searcher::MappedVectors ahead) {
        auto searcher = std::make_unique<Searcher>(index.store, false);
        searcher->reloadVectors(std::move(ahead));
        EXPECT_TRUE(searcher->vectorsLoaded());
        return searcher;
    };
    (void)loaded(true);
    const auto takenAhead = aheadThenLoaded(Searcher::mapVectors(index.store->file(), stamp()));
    EXPECT_TRUE(takenAhead->vectorsMapped());
    sameAnswers(*loaded(false), *takenAhead);
    Searcher::MappedVectors beforeChange = Searcher::mapVectors(index.store->file(), stamp());
    index.addVector(paper, SegmentKind::page, Modality::text, SearcherTestIndex::direction(0.6, 5), 2.0,
                    QStringLiteral("gulls"));
    const auto afterChange = aheadThenLoaded(std::move(beforeChange));
    EXPECT_FALSE(afterChange->vectorsMapped());
    EXPECT_EQ(afterChange->vectorCount(), 5);
    const auto withoutFile = aheadThenLoaded(Searcher::mapVectors(index.store->file(), std::nullopt));
    EXPECT_FALSE(withoutFile->vectorsMapped());
    sameAnswers(*afterChange, *withoutFile);
    // Mapped before the index's stamp is read at all (whatever stamp the
    // file holds): the same, taken only while that stamp is the index's.
    (void)loaded(true);
    const auto takenAnyStamp = aheadThenLoaded(Searcher::mapVectorsAhead(index.store->file()));
    EXPECT_TRUE(takenAnyStamp->vectorsMapped());
    sameAnswers(*afterChange, *takenAnyStamp);
    Searcher::MappedVectors anyStampBeforeChange = Searcher::mapVectorsAhead(index.store->file());
    index.addVector(photo, SegmentKind::image, Modality::image, SearcherTestIndex::direction(0.7, 6));
    const auto afterChangeAnyStamp = aheadThenLoaded(std::move(anyStampBeforeChange));
    EXPECT_FALSE(afterChangeAnyStamp->vectorsMapped());
    EXPECT_EQ(afterChangeAnyStamp->vectorCount(), 6);
    sameAnswers(*loaded(false), *afterChangeAnyStamp);

    // Damaged, cut or foreign files are not used.
    const auto current = loaded(true);
    QFile file(matrixFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    for (const QByteArray& bad : {whole.left(whole.size() - 1), whole + 'x', QByteArray(4096, 'z'),
                                  QByteArray(whole).replace(0, 4, "XXXX")}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        const auto searcher = loaded(false);
        EXPECT_FALSE(searcher->vectorsMapped());
        sameAnswers(*current, *searcher);
    }
}
