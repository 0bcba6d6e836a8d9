// Search quality on the described documents must not fall more than 0.02
// below the figures recorded in tests/search/data/search-quality.json (mean
// reciprocal rank by kind of query), and unrelated queries must not meet more
// results than recorded. After a change that improves the figures, record
// the new ones (bench_SearchQuality prints them).
#include "SearchQuality.h"
#include "SearcherTestIndex.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(SearchQuality, DescribedDocumentsAreFoundAsWellAsRecorded)
{
    const SearchQuality quality = SearchQuality::measure(
        furrowPath(), QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json"));
    if (quality.problem.startsWith(QLatin1String("meaning search is off")))
        GTEST_SKIP() << quality.problem.toStdString();
    ASSERT_TRUE(quality.problem.isEmpty()) << quality.problem.toStdString();

    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/search-quality.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject recorded = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject floors = recorded["reciprocalRank"].toObject();
    ASSERT_EQ(floors.size(), 3);
    for (auto it = floors.begin(); it != floors.end(); ++it) {
        ASSERT_TRUE(quality.reciprocalRank.contains(it.key())) << it.key().toStdString();
        EXPECT_GE(quality.reciprocalRank.at(it.key()), it.value().toDouble() - 0.02) << it.key().toStdString();
    }
    EXPECT_LE(quality.unrelatedWithResults, recorded["unrelatedWithResults"].toInt())
        << quality.unrelatedAnswers.join("; ").toStdString();
}
