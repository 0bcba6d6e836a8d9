/*
 * Checks a daily window, given as start and end minutes of the local day, against fixed instants
 * in named time zones. Instants are seconds since 1970 in UTC, so the results do not depend on the
 * machine's clock or zone. Most tests call the class directly; the last one runs the command line
 * program and compares its output and exit code.
 */
#include "index/IndexHours.h"

#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const double may1 = 1714521600;  // 2024-05-01 00:00 UTC
// Hours may run past 24 to reach the following day: at(25, 0) is 01:00 on 2 May.
double at(int hour, int minute, int second = 0) { return may1 + hour * 3600 + minute * 60 + second; }
const QString utc = QStringLiteral("UTC");
const QString berlin = QStringLiteral("Europe/Berlin");

} // namespace

TEST(IndexHours, NormalisesMinutes) {
    // Minutes wrap modulo 1440: 1500 becomes 60, -60 becomes 1380 and 1440 becomes 0.
    EXPECT_EQ(IndexHours(1500, -60), IndexHours(60, 1380));
    EXPECT_EQ(IndexHours(1440, 0).start, 0);
    EXPECT_EQ(IndexHours::night, IndexHours(60, 420));
}

TEST(IndexHours, ContainsWithAndWithoutWrapping) {
    struct Case { IndexHours hours; double date; bool inside; };
    // The start belongs to the window and the end does not. A start after the end wraps past
    // midnight, as 1320 to 360 is 22:00 to 06:00, and equal values mean the whole day.
    const Case cases[] = {
        {IndexHours::night, at(0, 59), false},
        {IndexHours::night, at(1, 0), true},
        {IndexHours::night, at(6, 59, 59), true},
        {IndexHours::night, at(7, 0), false},
        {IndexHours(1320, 360), at(23, 30), true},
        {IndexHours(1320, 360), at(5, 59), true},
        {IndexHours(1320, 360), at(6, 0), false},
        {IndexHours(1320, 360), at(12, 0), false},
        {IndexHours(0, 0), at(12, 0), true},
        {IndexHours(700, 700), at(3, 0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hours.contains(c.date, utc), c.inside) << c.hours.start << " " << c.date;
    // The same instant is 05:00 in UTC and 07:00 in Berlin.
    EXPECT_TRUE(IndexHours::night.contains(at(5, 0), utc));
    EXPECT_FALSE(IndexHours::night.contains(at(5, 0), berlin));
}

TEST(IndexHours, NextChangeOnOrdinaryDays) {
    EXPECT_EQ(IndexHours::night.nextChange(at(3, 0), utc), at(7, 0));
    EXPECT_EQ(IndexHours::night.nextChange(at(7, 0), utc), at(25, 0));
    EXPECT_EQ(IndexHours::night.nextChange(at(0, 30), utc), at(1, 0));
    EXPECT_EQ(IndexHours::night.nextChange(at(6, 59, 59), utc), at(7, 0));
    EXPECT_EQ(IndexHours(1320, 360).nextChange(at(23, 0), utc), at(30, 0));
    // A window that covers the whole day never opens or closes, so there is no next instant.
    EXPECT_EQ(IndexHours(0, 0).nextChange(at(3, 0), utc), std::nullopt);
    // 01:00 in Berlin (summer time) is 23:00 UTC the day before.
    EXPECT_EQ(IndexHours::night.nextChange(at(12, 0), berlin), at(23, 0));
}

TEST(IndexHours, DaylightSavingDaysInBerlin) {
    // 2024-03-31: 02:00 CET jumps to 03:00 CEST; 02:30 does not exist.
    const double springMidnightUTC = 1711843200;  // 01:00 CET
    // The missing 02:30 falls on the first instant after the gap, 3600 seconds on. That instant
    // opens this window and closes the next one, which ends at 02:30.
    EXPECT_EQ(IndexHours(150, 300).nextChange(springMidnightUTC, berlin), springMidnightUTC + 3600);  // 03:00 CEST
    EXPECT_EQ(IndexHours(60, 150).nextChange(springMidnightUTC + 1800, berlin), springMidnightUTC + 3600);
    EXPECT_FALSE(IndexHours(60, 150).contains(springMidnightUTC + 3600, berlin));

    // 2024-10-27: 03:00 CEST falls back to 02:00 CET; 02:30 happens twice.
    const double fallUTC = 1729987200;  // 00:00 UTC = 02:00 CEST
    const double firstHalfPastTwo = 1729989000;   // 00:30 UTC
    const double secondHalfPastTwo = 1729992600;  // 01:30 UTC
    // Seen from 02:00 CEST, the first of the two 02:30s counts, 1800 seconds later, both for
    // opening and for closing.
    EXPECT_EQ(IndexHours(150, 300).nextChange(fallUTC, berlin), firstHalfPastTwo);
    EXPECT_EQ(IndexHours(60, 150).nextChange(fallUTC + 600, berlin), firstHalfPastTwo);
    // Outside after the first 02:30: the next opening is 01:00 CET on the 28th.
    EXPECT_EQ(IndexHours(60, 150).nextChange(fallUTC + 2700, berlin), 1730073600);
    // In the repeated hour's second pass the window closes at the second 02:30.
    EXPECT_TRUE(IndexHours(60, 150).contains(fallUTC + 4200, berlin));
    EXPECT_EQ(IndexHours(60, 150).nextChange(fallUTC + 4200, berlin), secondHalfPastTwo);
}

TEST(IndexHoursVerb, PrintsInsideAndTheNextChange) {
    QProcess furrow;
    furrow.start(furrowPath(), {QStringLiteral("index-hours"), QStringLiteral("--at"), QStringLiteral("2024-03-31T00:00:00Z"),
                                QStringLiteral("--zone"), berlin, QStringLiteral("--start"), QStringLiteral("02:30"),
                                QStringLiteral("--end"), QStringLiteral("05:00")});
    ASSERT_TRUE(furrow.waitForFinished(60000));
    EXPECT_EQ(furrow.exitCode(), 0);
    EXPECT_EQ(furrow.readAllStandardOutput(), QByteArray("outside\nnext change: 2024-03-31T03:00:00+02:00\n"));
    // An hour of 25 is refused with exit code 2.
    furrow.start(furrowPath(), {QStringLiteral("index-hours"), QStringLiteral("--start"), QStringLiteral("25:00")});
    ASSERT_TRUE(furrow.waitForFinished(60000));
    EXPECT_EQ(furrow.exitCode(), 2);
}
