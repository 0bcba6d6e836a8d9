// The one comparison of a noted file time with the time on disk: noted to
// the millisecond, read to the nanosecond, the same file time either way.
#include "Platform/FileTime.h"

#include <gtest/gtest.h>

namespace {

// One comparison: an empty optional on either side stands for a time that is missing, and a
// missing time must not match.
struct Case {
    const char* name;
    std::optional<double> noted;
    std::optional<double> disk;
    bool same;
};

TEST(FileTime, NotedAndDiskTimesOfOneMoment) {
    const double second = 1'767'000'000;
    // Doubles near 1'767'000'000 are about 0.24 microseconds apart, so single nanoseconds are
    // lost. second + 0.123999999 lands within one such step of second + 0.124 and must still match
    // second + 0.123, whereas a gap of two milliseconds must not.
    const std::vector<Case> cases{
        {"whole millisecond both ways", second + 0.123, second + 0.123, true},
        {"milliseconds noted, nanoseconds on disk", second + 0.123, second + 0.123456789, true},
        {"last nanosecond of the millisecond", second + 0.123, second + 0.123999999, true},
        {"index double, nanoseconds on disk", second + 0.123456789, second + 0.123456789, true},
        {"two milliseconds later", second + 0.123, second + 0.125, false},
        {"one second earlier", second + 0.123, second - 0.877, false},
        {"nothing noted", std::nullopt, second, false},
        {"nothing on disk", second, std::nullopt, false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), second, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileTime::same(row.noted, row.disk), row.same);
    }
}

// An invalid QDateTime plays the part of the empty optional: seconds gives nullopt for it and same
// gives false. A valid one becomes seconds with a fraction, so 1'767'000'000'123 ms becomes
// 1'767'000'000.123.
TEST(FileTime, QtTimesGoThroughTheSameRule) {
    const QDateTime noted = QDateTime::fromMSecsSinceEpoch(1'767'000'000'123);
    EXPECT_TRUE(FileTime::same(noted, noted));
    EXPECT_FALSE(FileTime::same(noted, noted.addMSecs(2)));
    EXPECT_FALSE(FileTime::same(QDateTime(), noted));
    EXPECT_EQ(FileTime::seconds(noted), 1'767'000'000.123);
    EXPECT_EQ(FileTime::seconds(QDateTime()), std::nullopt);
}

} // namespace
