/*
 * Checks how dates are sorted into sections such as today, the previous 7 days, a month or older.
 * The reference time and calendar are passed in, so results don't depend on the day of the run.
 * bucket() places one date, and group() collects whole items under those sections.
 */
#include "search/DateGrouping.h"

#include "QueryTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DateGrouping, bucketsAroundTheReferenceDay) {
    const Calendar calendar = sundayFirst();
    const double reference = fixedNow();  // 15 March 2026, 10:00
    const double dayStart = berlinTime(2026, 3, 15);
    auto bucket = [&](double date) { return DateGrouping::bucket(date, reference, calendar); };
    // Dates in the future count as today.
    EXPECT_EQ(bucket(reference + 86400 * 3), DateBucket::today);
    EXPECT_EQ(bucket(dayStart), DateBucket::today);
    EXPECT_EQ(bucket(dayStart - 1), DateBucket::yesterday);
    // The section reaches back to midnight seven days before the reference day; one second earlier
    // belongs to the next one.
    EXPECT_EQ(bucket(berlinTime(2026, 3, 8)), DateBucket::previous7Days);
    EXPECT_EQ(bucket(berlinTime(2026, 3, 8) - 1), DateBucket::previous30Days);
    // 33 days back is past the 30-day section, so the month names the section. The year is added
    // only when it differs from the reference year.
    EXPECT_EQ(bucket(berlinTime(2026, 2, 10)).title, "February");
    EXPECT_EQ(bucket(berlinTime(2025, 12, 20)).title, "December 2025");
    // 4 + 7974 * 100 + 0 = 797404. A later year gives a smaller index, which puts newer months
    // first.
    EXPECT_EQ(bucket(berlinTime(2025, 12, 20)).sortIndex, 4 + (9999 - 2025) * 100 + 0);
    // Months end one year before the reference day: 14 March 2025 is older, 15 March still has its
    // month.
    EXPECT_EQ(bucket(berlinTime(2025, 3, 14, 23)), DateBucket::older);
    EXPECT_EQ(bucket(berlinTime(2025, 3, 15)).title, "March 2025");
}

TEST(DateGrouping, monthNamesFollowTheLocale) {
    const Calendar german(berlin, QStringLiteral("de_DE"));
    EXPECT_EQ(DateGrouping::bucket(berlinTime(2026, 2, 10), fixedNow(), german).title, QString::fromUtf8("Februar"));
}

TEST(DateGrouping, daylightSavingDayBoundaries) {
    // The day after the clocks go back: yesterday is 25 hours long.
    const Calendar calendar = sundayFirst();
    // Taking 24 hours off midnight of the 26th would land at 01:00 on the 25th and push 00:30 out
    // of yesterday. Day limits have to come from the calendar.
    const double reference = berlinTime(2026, 10, 26, 9);
    EXPECT_EQ(DateGrouping::bucket(berlinTime(2026, 10, 25, 0, 30), reference, calendar), DateBucket::yesterday);
    EXPECT_EQ(DateGrouping::bucket(berlinTime(2026, 10, 25) - 1, reference, calendar), DateBucket::previous7Days);
}

TEST(DateGrouping, groupsInSectionOrderKeepingItemOrder) {
    const Calendar calendar = sundayFirst();
    const std::vector<double> dates{berlinTime(2020, 1, 1), fixedNow() - 60, berlinTime(2026, 2, 1),
                                    fixedNow() - 120, berlinTime(2026, 3, 14, 12)};
    const auto groups =
        DateGrouping::group<double>(dates, [](const double& d) { return d; }, fixedNow(), calendar);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].first, DateBucket::today);
    // Items keep their input order, so the later of the two times stays first only because it was
    // listed first.
    EXPECT_EQ(groups[0].second, (std::vector<double>{fixedNow() - 60, fixedNow() - 120}));
    EXPECT_EQ(groups[1].first, DateBucket::yesterday);
    EXPECT_EQ(groups[2].first.title, "February");
    EXPECT_EQ(groups[3].first, DateBucket::older);
    EXPECT_TRUE(DateGrouping::group<double>({}, [](const double& d) { return d; }, fixedNow(), calendar).empty());
}

} // namespace
