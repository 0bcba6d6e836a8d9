/*
 * Checks how SourceClusterer::cluster groups file items by the source they came from, and how
 * items and clusters survive a trip through JSON. The helpers build sources and items, and reduce
 * the resulting clusters to strings of id and count, so that one comparison covers grouping, sizes
 * and order together. The JSON cases write an item out and read it back, where a missing required
 * key gives an empty result instead of an item.
 */
#include "support/TestSupport.h"

#include "tags/SourceClusterer.h"

#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The domain passed here is also the cluster id the expectations name, as in "one.com:5".
DiscoveredSource site(const char* domain, SourceCategory category = SourceCategory::web) {
    const QString text = QString::fromLatin1(domain);
    return DiscoveredSource{text, DiscoveredSource::formatDomainTitle(text), text, QStringLiteral("globe"), false,
                            category};
}

// The static counter runs on across tests, so paths stay distinct, but the number in a path
// depends on which tests ran earlier. Expectations must not name it.
SourceFileItem item(const DiscoveredSource& source, double modified, qint64 size = 1) {
    static int counter = 0;
    const QString path = QStringLiteral("/data/file%1").arg(++counter);
    return SourceFileItem{QUuid::createUuid(), QStringLiteral("file://") + path, path.section('/', -1), path, size,
                          modified, source, std::nullopt, std::nullopt, std::nullopt, false};
}

// Modified times rise by one from firstModified, so a count of 2 from 10 gives 10 and 11. Input is
// therefore oldest first, which makes a newest-first sort visible.
QList<SourceFileItem> items(const DiscoveredSource& source, int count, double firstModified = 0) {
    QList<SourceFileItem> result;
    for (int i = 0; i < count; ++i) result << item(source, firstModified + i);
    return result;
}

QStringList ids(const QList<DiscoveredSourceCluster>& clusters) {
    QStringList result;
    for (const auto& cluster : clusters) result << cluster.id() + QStringLiteral(":") + QString::number(cluster.count());
    return result;
}

// Every item lands in exactly one cluster.
void expectPartition(const QList<SourceFileItem>& input, const QList<DiscoveredSourceCluster>& clusters) {
    // Both counts are needed. If input A, B came back as A, A, the total would still be 2, but
    // only one distinct id would be seen.
    QSet<QUuid> seen;
    qsizetype total = 0;
    for (const auto& cluster : clusters)
        for (const auto& entry : cluster.items) {
            seen.insert(entry.id);
            ++total;
        }
    EXPECT_EQ(total, input.size());
    EXPECT_EQ(seen.size(), input.size());
}

TEST(SourceClustererTest, NoItems) { EXPECT_TRUE(SourceClusterer::cluster({}).isEmpty()); }

TEST(SourceClustererTest, SmallSourcesFallToOther) {
    // Five items are enough for a cluster of their own at the default threshold; two are not.
    const auto input = items(site("one.com", SourceCategory::messaging), 5) + items(site("two.com", SourceCategory::local), 2);
    const auto clusters = SourceClusterer::cluster(input);
    EXPECT_EQ(ids(clusters), (QStringList{"one.com:5", "other:2"}));
    expectPartition(input, clusters);
}

TEST(SourceClustererTest, FewPooledWebItemsEndInOther) {
    // Unlike the local source above, two.com is a web source and could be pooled, but a pool of
    // two is too small for a web cluster, so it ends in other.
    const auto input = items(site("one.com"), 5) + items(site("two.com"), 2);
    EXPECT_EQ(ids(SourceClusterer::cluster(input)), (QStringList{"one.com:5", "other:2"}));
}

TEST(SourceClustererTest, SmallWebSourcesPoolIntoTheWebClusterNewestFirst) {
    // No small site reaches the threshold alone, but 2 + 2 + 2 pooled items do form a web cluster.
    // The start times 10, 30 and 20 are out of order, so simply joining the groups would not give
    // the expected dates.
    const auto input = items(site("a.com"), 2, 10) + items(site("b.com"), 2, 30) + items(site("c.com"), 2, 20) +
                       items(site("big.com"), 7);
    const auto clusters = SourceClusterer::cluster(input);
    EXPECT_EQ(ids(clusters), (QStringList{"big.com:7", "web:6"}));
    QList<double> dates;
    for (const auto& entry : clusters.at(1).items) dates << entry.modified;
    EXPECT_EQ(dates, (QList<double>{31, 30, 21, 20, 11, 10}));
    EXPECT_EQ(clusters.at(1).source, DiscoveredSource::web());
    // A detected source's cluster keeps input order.
    EXPECT_EQ(clusters.at(0).items.first().modified, 0);
}

TEST(SourceClustererTest, OtherAndWebSourcesNeverStandAlone) {
    // The two web items join the twenty others, giving 22. Without enough web items there is no
    // web cluster, however large other is.
    const auto input = items(DiscoveredSource::other(), 20) + items(DiscoveredSource::web(), 2);
    EXPECT_EQ(ids(SourceClusterer::cluster(input)), (QStringList{"other:22"}));
    const auto many = items(DiscoveredSource::web(), 6);
    EXPECT_EQ(ids(SourceClusterer::cluster(many)), (QStringList{"web:6"}));
}

TEST(SourceClustererTest, EqualCountsOrderedByTitleWithoutCase) {
    auto zeta = site("zeta.com");
    auto alpha = site("alpha.com");
    zeta.title = QStringLiteral("zeta");
    alpha.title = QStringLiteral("Alpha");
    // Zeta goes in first, so the expected order cannot come from input order.
    const auto clusters = SourceClusterer::cluster(items(zeta, 7) + items(alpha, 7));
    EXPECT_EQ(ids(clusters), (QStringList{"alpha.com:7", "zeta.com:7"}));
}

TEST(SourceClustererTest, ThresholdOneGivesEveryDetectedSourceItsOwnCluster) {
    const auto input = items(site("a.com"), 1) + items(site("b.com", SourceCategory::local), 2) +
                       items(DiscoveredSource::other(), 3);
    // The detected sources are ordered by falling count, yet other stays last although its three
    // items outnumber both.
    EXPECT_EQ(ids(SourceClusterer::cluster(input, 1)), (QStringList{"b.com:2", "a.com:1", "other:3"}));
}

TEST(SourceClustererTest, SourcesDifferingInAnyFieldAreDifferentSources) {
    auto one = site("same.com");
    auto two = one;
    // Only the icon differs. Grouping by domain alone would give one cluster of ten.
    two.icon = QStringLiteral("other.icon");
    const auto clusters = SourceClusterer::cluster(items(one, 5) + items(two, 5));
    EXPECT_EQ(clusters.size(), 2);
}

TEST(SourceClustererTest, TotalBytesIsAnExact64BitSum) {
    const DiscoveredSource source = site("big.com");
    QList<SourceFileItem> input;
    // The cast comes before the shift because a 32-bit int cannot be shifted by 40. Five sizes of
    // 3 × 2^40 must add up to 15 × 2^40, far beyond 32 bits.
    for (int i = 0; i < 5; ++i) input << item(source, i, qint64(3) << 40);
    const auto clusters = SourceClusterer::cluster(input);
    ASSERT_EQ(clusters.size(), 1);
    EXPECT_EQ(clusters.first().totalBytes(), qint64(15) << 40);
}

TEST(SourceClustererTest, ItemCoding) {
    SourceFileItem full = item(site("example.com"), 1.5e9, 42);
    full.platform = SourcePlatform::web;
    full.originDomain = QStringLiteral("example.com");
    full.whereFromURL = QStringLiteral("https://example.com/f.zip");
    // The second item leaves the optional fields unset, so both the filled and the empty form are
    // read back.
    for (const SourceFileItem& original : {full, item(DiscoveredSource::other(), 7)})
        EXPECT_EQ(SourceFileItem::fromJson(original.toJson()), original);

    nlohmann::json json = item(DiscoveredSource::other(), 7).toJson();
    EXPECT_FALSE(json.contains("platform"));
    // An unset platform is simply left out of the JSON, while isMissing is required: without it
    // the whole item is refused.
    json.erase("isMissing");
    EXPECT_FALSE(SourceFileItem::fromJson(json));

    const DiscoveredSourceCluster cluster{DiscoveredSource::web(), {full}};
    EXPECT_EQ(DiscoveredSourceCluster::fromJson(cluster.toJson()), cluster);
    EXPECT_EQ(cluster.id(), QStringLiteral("web"));
}

TEST(SourceClustererTest, StoredAddressesCarryNoSecrets) {
    SourceFileItem entry = item(site("example.com"), 1);
    // User name, password and query are all dropped on writing; scheme, host and path remain.
    entry.whereFromURL = QStringLiteral("https://me:pw@example.com/f.zip?Signature=abc");
    const std::string text = entry.toJson().dump();
    EXPECT_EQ(text.find("Signature"), std::string::npos);
    EXPECT_EQ(text.find("pw@"), std::string::npos);
    EXPECT_EQ(SourceFileItem::fromJson(entry.toJson())->whereFromURL, QStringLiteral("https://example.com/f.zip"));
}

} // namespace
