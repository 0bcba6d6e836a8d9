// The indexing-hours schedule with an injected clock and zone, across both
// daylight-saving changes of a year.
#include "EngineHarness.h"

#include "engine/IndexSchedule.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QString berlin = QStringLiteral("Europe/Berlin");


double berlinTime(int y, int m, int d, int h, int min) {
    return double(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone(berlin.toUtf8())).toMSecsSinceEpoch()) / 1000.0;
}

struct Recorder {
    std::vector<std::optional<double>> changes;
    QStringList log;
};

} // namespace

TEST(IndexSchedule, HoursOffNeverHoldAndArmNothing) {
    Recorder r;
    double clock = berlinTime(2026, 3, 28, 23, 0);
    IndexSchedule schedule(std::nullopt, [&](auto v) { r.changes.push_back(v); },
                           [&](const QString& l) { r.log << l; }, {[&] { return clock; }, berlin});
    EXPECT_FALSE(schedule.waitsUntil());
    EXPECT_FALSE(schedule.armedFor());
    schedule.reevaluate();
    EXPECT_TRUE(r.changes.empty());
    EXPECT_TRUE(r.log.isEmpty());
}

TEST(IndexSchedule, AcrossTheSpringChangeAWindowOpeningInTheSkippedHourOpensAtThreeOClock) {
    Recorder r;
    double clock = berlinTime(2026, 3, 28, 23, 0);
    // 02:30 does not exist on 29 March 2026 in Berlin (02:00 -> 03:00).
    IndexSchedule schedule(IndexHours(150, 360), [&](auto v) { r.changes.push_back(v); },
                           [&](const QString& l) { r.log << l; }, {[&] { return clock; }, berlin});
    ASSERT_TRUE(schedule.waitsUntil());
    EXPECT_EQ(*schedule.waitsUntil(), berlinTime(2026, 3, 29, 3, 0));
    EXPECT_EQ(*schedule.armedFor(), berlinTime(2026, 3, 29, 3, 0) + 1);
    EXPECT_TRUE(r.log.isEmpty());  // the owner logs the first value itself
    clock = *schedule.armedFor();
    schedule.reevaluate();  // the timer fires
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_FALSE(r.changes[0].has_value());
    EXPECT_EQ(r.log, QStringList{QStringLiteral("schedule: indexing may run")});
    EXPECT_EQ(*schedule.armedFor(), berlinTime(2026, 3, 29, 6, 0) + 1);
    // The window is 2.5 hours long that night, not 3.5.
    EXPECT_DOUBLE_EQ(*schedule.armedFor() - clock, 3 * 3600);
}

TEST(IndexSchedule, AcrossTheAutumnChangeTheRepeatedHourOpensAtItsFirstOccurrence) {
    Recorder r;
    double clock = berlinTime(2026, 10, 25, 0, 30);
    // 02:30 happens twice on 25 October 2026; the window opens at the first.
    IndexSchedule schedule(IndexHours(150, 240), [&](auto v) { r.changes.push_back(v); }, {},
                           {[&] { return clock; }, berlin});
    ASSERT_TRUE(schedule.waitsUntil());
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(*schedule.waitsUntil()), Qt::UTC).toString(Qt::ISODate),
              QStringLiteral("2026-10-25T00:30:00Z"));
}

TEST(IndexSchedule, AClockChangeThatDoesNotMoveTheMomentReportsNothingAndOnePastTheStartFrees) {
    Recorder r;
    double clock = berlinTime(2026, 6, 1, 23, 0);
    IndexSchedule schedule(IndexHours::night, [&](auto v) { r.changes.push_back(v); },
                           [&](const QString& l) { r.log << l; }, {[&] { return clock; }, berlin});
    clock += 60;
    schedule.reevaluate();  // a wake: same moment, nothing reported
    EXPECT_TRUE(r.changes.empty());
    clock = berlinTime(2026, 6, 2, 1, 30);  // the clock is set forward past the start
    schedule.reevaluate();
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_FALSE(r.changes[0]);
    // Spanning midnight, created inside: free, armed for the end.
    IndexSchedule overnight(IndexHours(22 * 60, 6 * 60), {}, {}, {[] { return berlinTime(2026, 6, 1, 23, 30); }, berlin});
    EXPECT_FALSE(overnight.waitsUntil());
    EXPECT_EQ(*overnight.armedFor(), berlinTime(2026, 6, 2, 6, 0) + 1);
    IndexSchedule always(IndexHours(300, 300), {}, {}, {[] { return berlinTime(2026, 6, 1, 23, 30); }, berlin});
    EXPECT_FALSE(always.waitsUntil());
    EXPECT_FALSE(always.armedFor());
}
