// Search quality on the described sets must not fall more than 0.02 below
// the figures recorded in tests/search/data/search-quality.json (mean
// reciprocal rank by kind of query; on the everyday library, MRR@10 in each
// half), unrelated queries must not meet more results than recorded, and no
// query of the everyday library meets an empty page. After a change that
// improves the figures, record the new ones (bench_SearchQuality prints them).
// The photo library's pictures are the files of installed packages: each must
// be there and read as a picture, or its benchmark figures would fall with
// nothing said.
#include "SearchQuality.h"
#include "SearcherTestIndex.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject recorded()
{
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/search-quality.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

void expectAtLeast(const std::map<QString, double>& measured, const QJsonObject& floors, const std::string& where)
{
    // Every recorded kind is measured: words, misspellings, descriptions
    // (and the library's pictures).
    ASSERT_GE(floors.size(), 3) << where;
    for (auto it = floors.begin(); it != floors.end(); ++it) {
        ASSERT_TRUE(measured.contains(it.key())) << where << " " << it.key().toStdString();
        EXPECT_GE(measured.at(it.key()), it.value().toDouble() - 0.02) << where << " " << it.key().toStdString();
    }
}

} // namespace

TEST(SearchQuality, DescribedDocumentsAreFoundAsWellAsRecorded)
{
    const SearchQuality quality = SearchQuality::measure(
        furrowPath(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json"));
    if (quality.problem.startsWith(QLatin1String("meaning search is off")))
        GTEST_SKIP() << quality.problem.toStdString();
    ASSERT_TRUE(quality.problem.isEmpty()) << quality.problem.toStdString();

    const QJsonObject figures = recorded();
    expectAtLeast(quality.reciprocalRank, figures["reciprocalRank"].toObject(), "described documents");
    EXPECT_LE(quality.unrelatedWithResults, figures["unrelatedWithResults"].toInt())
        << quality.unrelatedAnswers.join("; ").toStdString();
}

TEST(SearchQuality, TheEverydayLibraryHasNoEmptyPageAndBothHalvesHoldTheirFigures)
{
    const SearchQuality quality = SearchQuality::measure(
        furrowPath(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/everyday-library.json"));
    if (quality.problem.startsWith(QLatin1String("meaning search is off")))
        GTEST_SKIP() << quality.problem.toStdString();
    ASSERT_TRUE(quality.problem.isEmpty()) << quality.problem.toStdString();

    const QJsonObject figures = recorded()["everydayLibrary"].toObject();
    for (const QString& half : {QStringLiteral("tuning"), QStringLiteral("held-out")}) {
        ASSERT_TRUE(quality.halves.contains(half)) << half.toStdString();
        const SearchQuality::Half& measured = quality.halves.at(half);
        EXPECT_EQ(measured.emptyAnswers, 0) << half.toStdString() << ": " << measured.emptyQueries.join("; ").toStdString();
        expectAtLeast(measured.reciprocalRankAt10, figures[half].toObject(), half.toStdString());
    }
}

TEST(SearchQuality, EveryPhotoOfThePhotoLibraryIsInstalledAndReadsAsAPicture)
{
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/photo-library.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray documents = QJsonDocument::fromJson(file.readAll()).object()["documents"].toArray();
    ASSERT_FALSE(documents.isEmpty());
    for (const auto& value : documents) {
        const QJsonObject document = value.toObject();
        const std::string where = (document["source"].toString() + u' ' + document["resource"].toString()).toStdString();
        QString problem;
        const QByteArray bytes = SearchQuality::installedBytes(document, problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_FALSE(QImage::fromData(bytes).isNull()) << where;
    }
}
