// The browsing window's vocabulary: raw texts that saved settings and smart
// collections depend on, date windows across daylight-saving changes, and
// the identity of browsing sections.
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <unordered_set>

// Pins down the exact strings, byte limits, dates and page names that the filter, sort, settings
// and section types give out. Raw texts are tested by reading them back and by near misses that
// must give no value. The date tests pass in a fixed moment, so their results don't depend on the
// day they run. Sections are compared in pairs, on equality, page name and hash together. No test
// shares state with another, so they can run in any order.
TEST(StudioVocabulary, RawValuesMatchExactly)
{
    EXPECT_EQ(StudioTimelineFilters::fromRaw(QStringLiteral("Past 24h")), StudioTimelineFilter::past24Hours);
    EXPECT_EQ(StudioTimelineFilters::fromRaw(QStringLiteral("Past 24 Hours")), std::nullopt);  // the label
    EXPECT_EQ(StudioTimelineFilters::fromRaw(QStringLiteral("past 24h")), std::nullopt);
    EXPECT_EQ(SearchDateFilters::fromRaw(QStringLiteral("Past Year")), SearchDateFilter::pastYear);
    EXPECT_EQ(SearchSizeFilters::fromRaw(QStringLiteral("1 - 50 MB")), std::nullopt);  // hyphen, not en dash
    // Compared as UTF-8 bytes, where E2 80 93 is the en dash, so a hyphen or another dash that
    // looks alike fails here.
    EXPECT_EQ(SearchSizeFilters::rawValue(SearchSizeFilter::medium).toUtf8(), QByteArray("1 \xE2\x80\x93 50 MB"));
    // The literal is split because a hex escape takes in every hex digit that follows. Joined up,
    // \x93A would be read as one escape and the letter A would be lost.
    EXPECT_EQ(StudioSortOrders::rawValue(StudioSortOrder::nameDesc).toUtf8(), QByteArray("Name (Z\xE2\x80\x93"
                                                                                          "A)"));
    EXPECT_EQ(SettingsTabs::fromRaw(QStringLiteral("menuBar")), SettingsTab::menuBar);
    EXPECT_EQ(SettingsTabs::fromRaw(QStringLiteral("menubar")), std::nullopt);
    // The text is not trimmed before it is matched, so one leading space is enough to give no
    // value.
    EXPECT_EQ(SettingsTabs::fromRaw(QStringLiteral(" general")), std::nullopt);
    // Walking the whole list checks that reading and writing agree for each listed value,
    // including those not spelled out above.
    for (auto order : StudioSortOrders::all)
        EXPECT_EQ(StudioSortOrders::fromRaw(StudioSortOrders::rawValue(order)), order);
    for (auto filter : StudioTimelineFilters::all)
        EXPECT_EQ(StudioTimelineFilters::fromRaw(StudioTimelineFilters::rawValue(filter)), filter);
}

TEST(StudioVocabulary, SizeBoundsAreDecimalMegabytes)
{
    // Small ends at the very number where medium begins, 1,000,000. A binary megabyte, 1,048,576,
    // would fail both lines.
    EXPECT_EQ(SearchSizeFilters::maximumBytes(SearchSizeFilter::small), 1'000'000);
    EXPECT_EQ(SearchSizeFilters::minimumBytes(SearchSizeFilter::medium), 1'000'000);
    EXPECT_EQ(SearchSizeFilters::maximumBytes(SearchSizeFilter::large), std::nullopt);
    EXPECT_EQ(SearchSizeFilters::maximumBytes(SearchSizeFilter::huge), std::nullopt);
    EXPECT_EQ(SearchSizeFilters::minimumBytes(SearchSizeFilter::any), std::nullopt);
}

TEST(StudioVocabulary, DayWindowsFollowTheCalendarAcrossDaylightSaving)
{
    // The night Berlin moves its clocks forward: a calendar day back is 23 hours.
    const QTimeZone berlin("Europe/Berlin");
    // At noon on the 29th Berlin is two hours ahead of UTC, at noon on the 28th only one. The two
    // noons are therefore 10:00 and 11:00 UTC, 23 hours apart.
    const QDateTime now(QDate(2026, 3, 29), QTime(12, 0), berlin);
    const double dayBack = *SearchDateFilters::sinceTimestamp(SearchDateFilter::past24Hours, now);
    // The same enumerator name means elapsed hours here, not a calendar day, so the window opens
    // at 11:00 local time on the 28th.
    const QDateTime hoursBack = *StudioTimelineFilters::sinceDate(StudioTimelineFilter::past24Hours, now);
    EXPECT_EQ(now.toSecsSinceEpoch() - static_cast<qint64>(dayBack), 23 * 3600);
    EXPECT_EQ(now.toSecsSinceEpoch() - hoursBack.toSecsSinceEpoch(), 24 * 3600);
    EXPECT_EQ(SearchDateFilters::sinceTimestamp(SearchDateFilter::anytime, now), std::nullopt);
    EXPECT_EQ(StudioTimelineFilters::sinceDate(StudioTimelineFilter::all, now), std::nullopt);

    // 2027 has no 29 February, so a calendar year back settles on the 28th. Subtracting 365 days
    // would give 1 March instead.
    const QDateTime leapDay(QDate(2028, 2, 29), QTime(9, 0), berlin);
    const double yearBack = *SearchDateFilters::sinceTimestamp(SearchDateFilter::pastYear, leapDay);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(yearBack), berlin).date(), QDate(2027, 2, 28));
}

TEST(StudioVocabulary, SectionsCompareByCaseAndPayload)
{
    // Both bin sections get this one id, so nothing but their case can tell them apart.
    const QUuid id = QUuid::createUuid();
    struct Case {
        StudioNavSection a, b;
        bool equal;
        QString pageA, pageB;
    };
    // Several pairs share a page name and still differ: sources without a payload and sources with
    // "all" both give "sources-all". A page name therefore can't stand in for equality.
    const Case cases[] = {
        {StudioNavSection::library(), StudioNavSection::library(ResultGroupKind::images), false,
         QStringLiteral("library-all"), QStringLiteral("library-images")},
        {StudioNavSection::settings(SettingsTab::general), StudioNavSection::settings(SettingsTab::privacy), false,
         QStringLiteral("settings"), QStringLiteral("settings")},
        {StudioNavSection::staleAssets(StaleCleanerTab::screenshots),
         StudioNavSection::staleAssets(StaleCleanerTab::downloads), false, QStringLiteral("staleAssets"),
         QStringLiteral("staleAssets")},
        {StudioNavSection::sources(), StudioNavSection::sources(QStringLiteral("all")), false,
         QStringLiteral("sources-all"), QStringLiteral("sources-all")},
        {StudioNavSection::bin(id), StudioNavSection::smartBin(id), false,
         QStringLiteral("bin-") + id.toString(QUuid::WithoutBraces).toUpper(),
         QStringLiteral("smartBin-") + id.toString(QUuid::WithoutBraces).toUpper()},
        {StudioNavSection::folder(QStringLiteral("/a/b")), StudioNavSection::folder(QStringLiteral("/a/b/")), false,
         QStringLiteral("folder-/a/b"), QStringLiteral("folder-/a/b/")},
        {StudioNavSection::folder(QStringLiteral("/a")), StudioNavSection::tag(QStringLiteral("/a")), false,
         QStringLiteral("folder-/a"), QStringLiteral("tag-/a")},
        {StudioNavSection::timeline(StudioTimelineFilter::past7Days),
         StudioNavSection::timeline(StudioTimelineFilter::past7Days), true, QStringLiteral("timeline-Past 7 days"),
         QStringLiteral("timeline-Past 7 days")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageA.toStdString() + " / " + c.pageB.toStdString());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.pageID(), c.pageA);
        EXPECT_EQ(c.b.pageID(), c.pageB);
        // Only equal sections must have equal hashes. Unequal ones may collide, so nothing is
        // asked of them.
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash());
        }
    }
    std::unordered_set<StudioNavSection> set{StudioNavSection::library(), StudioNavSection::library(),
                                             StudioNavSection::recent()};
    // Three sections go in and the repeated library() is dropped, which needs hash and equality to
    // agree.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(StudioNavSection::sources().isWorkflow());
    EXPECT_TRUE(StudioNavSection::momentStudio().isWorkflow());
    EXPECT_FALSE(StudioNavSection::tag(QStringLiteral("Red")).isWorkflow());
    EXPECT_FALSE(StudioNavSection::applications().isWorkflow());
}
