/*
 * Checks how extractTemporal turns a date phrase in a query into a label, a time range and a range
 * text, and what it leaves of the query. A table covers the phrases at one fixed moment in Berlin
 * time. Separate tests then vary the moment, the first weekday and the locale, which the table
 * holds constant. The last test goes through QueryParser::parse and compares a calendar handed
 * over directly with one supplied by a callback.
 */
#include "search/QueryParser.h"

#include "QueryTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using QueryParser::Detail::extractTemporal;

struct TemporalCase {
    const char* name;
    QString text;
    // Expected outcome; an empty label means no match.
    QString label;
    // The matched words without a preposition before them, though the preposition leaves the query
    // as well: "receipts from last week" has the phrase "last week" and leaves "receipts ".
    QString phrase;
    QString textAfter;
    // Bounds in seconds. Rows without a match keep the zeros, which are not compared.
    double min = 0;
    double max = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TemporalCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const TemporalCase& c, std::ostream* out) {
    *out << c.name;
}

class TemporalTable : public ::testing::TestWithParam<TemporalCase> {};

TEST_P(TemporalTable, rangeLabelPhraseAndRemovedSpan) {
    const TemporalCase& c = GetParam();
    // A copy, because extractTemporal cuts the matched span out of the string it is given and the
    // parameter is const.
    QString text = c.text;
    const auto match = extractTemporal(text, fixedNow(), sundayFirst());
    // Compared before the branch on the label, so that a query without a match is also shown to be
    // left unchanged.
    EXPECT_EQ(text, c.textAfter);
    if (c.label.isEmpty()) {
        EXPECT_FALSE(match);
        return;
    }
    // ASSERT leaves the test here, before an empty match is dereferenced below.
    ASSERT_TRUE(match);
    EXPECT_EQ(match->label, c.label);
    EXPECT_EQ(match->phrase, c.phrase);
    EXPECT_EQ(match->min, c.min);
    EXPECT_EQ(match->max, c.max);
    // Only its presence is checked here; the wording has a test of its own further down.
    EXPECT_TRUE(match->localizedRange);
}

const double now = fixedNow();
// The day of fixedNow(), a Sunday. With Sunday-first weeks it also starts the current week, so
// "last week" runs from 8 March to this midnight.
const double today = berlinTime(2026, 3, 15);
const double tomorrow = berlinTime(2026, 3, 16);

// The rows also fix which rule wins. A year comes before a phrase, so "last week 2024" gives 2024
// and keeps "last week ". Among phrases the rule order decides, as in "today yesterday". A free
// 2019 is no date, while date: accepts 2035 but not 1999. Unquoted date:last week matches only the
// bare phrase and leaves "date:" behind. The rolling ranges count back from now and not from
// midnight: 604800 is 7 * 86400 and 2592000 is 30 * 86400.
INSTANTIATE_TEST_SUITE_P(
    Expressions, TemporalTable,
    ::testing::Values(
        TemporalCase{"empty", "", "", "", ""},
        TemporalCase{"no date words", "beach photos", "", "", "beach photos"},
        TemporalCase{"modified today", "notes modified:today", "Today", "modified:today", "notes ", today, tomorrow},
        TemporalCase{"date today", "date:today", "Today", "date:today", "", today, tomorrow},
        TemporalCase{"since today", "Since:Today x", "Today", "Since:Today", " x", today, tomorrow},
        TemporalCase{"quoted keyword", "date:\"last week\" memo", "Last Week", "date:\"last week\"", " memo",
             berlinTime(2026, 3, 8), today},
        TemporalCase{"unquoted two words", "date:last week", "Last Week", "last week", "date:", berlinTime(2026, 3, 8), today},
        TemporalCase{"explicit year outside the twenties", "date:2035", "2035", "date:2035", "", berlinTime(2035, 1, 1),
             berlinTime(2036, 1, 1)},
        TemporalCase{"explicit year with zeros", "date:02021", "2021", "date:02021", "", berlinTime(2021, 1, 1),
             berlinTime(2022, 1, 1)},
        TemporalCase{"last century", "date:1999", "", "", "date:1999"},
        TemporalCase{"free year outside the twenties", "taxes 2019", "", "", "taxes 2019"},
        TemporalCase{"free year", "photos 2024", "2024", "2024", "photos ", berlinTime(2024, 1, 1), berlinTime(2025, 1, 1)},
        TemporalCase{"year with preposition", "photos in 2024", "2024", "2024", "photos ", berlinTime(2024, 1, 1),
             berlinTime(2025, 1, 1)},
        TemporalCase{"year inside a name", "IMG_2024", "", "", "IMG_2024"},
        TemporalCase{"year before phrases", "last week 2024", "2024", "2024", "last week ", berlinTime(2024, 1, 1),
             berlinTime(2025, 1, 1)},
        TemporalCase{"first phrase rule wins", "today yesterday", "Today", "today", " yesterday", today, tomorrow},
        TemporalCase{"yesterday", "yesterday", "Yesterday", "yesterday", "", berlinTime(2026, 3, 14), today},
        TemporalCase{"upper case", "LAST WEEK", "Last Week", "LAST WEEK", "", berlinTime(2026, 3, 8), today},
        TemporalCase{"preposition test is case-sensitive", "From last week", "Last Week", "last week", "From ",
             berlinTime(2026, 3, 8), today},
        TemporalCase{"preposition removed", "receipts from last week", "Last Week", "last week", "receipts ",
             berlinTime(2026, 3, 8), today},
        TemporalCase{"during", "trips during last month", "Last Month", "last month", "trips ", berlinTime(2026, 2, 1),
             berlinTime(2026, 3, 1)},
        TemporalCase{"within is not in", "within last week", "Last Week", "last week", "within ", berlinTime(2026, 3, 8),
             today},
        TemporalCase{"last 7 days", "last 7 days", "Past 7 Days", "last 7 days", "", now - 604800, now},
        TemporalCase{"past 7 days", "past 7 days", "Past 7 Days", "past 7 days", "", now - 604800, now},
        TemporalCase{"past 30 days", "past 30 days", "Past 30 Days", "past 30 days", "", now - 2592000, now},
        TemporalCase{"this month", "this month", "This Month", "this month", "", berlinTime(2026, 3, 1), now},
        TemporalCase{"this year", "this year", "This Year", "this year", "", berlinTime(2026, 1, 1), now},
        TemporalCase{"last year", "in last year", "Last Year", "last year", "", berlinTime(2025, 1, 1),
             berlinTime(2026, 1, 1)}),
    [](const ::testing::TestParamInfo<TemporalCase>& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores in these names and wants
        // them unique, so "last 7 days" becomes last_7_days. Two case names that differ in
        // punctuation alone would collide.
        QString name = QString::fromUtf8(info.param.name);
        for (QChar& c : name)
            if (!c.isLetterOrNumber()) c = u'_';
        return name.toStdString();
    });

TEST(TemporalExpressions, weekFollowsTheFirstWeekday) {
    const double wednesday = berlinTime(2026, 3, 18, 10, 0);
    QString text = QStringLiteral("this week");
    const auto sunday = extractTemporal(text, wednesday, sundayFirst());
    // Set again before each call, since the call before has removed the phrase.
    text = QStringLiteral("this week");
    const auto monday = extractTemporal(text, wednesday, mondayFirst());
    ASSERT_TRUE(sunday && monday);
    EXPECT_EQ(sunday->min, berlinTime(2026, 3, 15));
    EXPECT_EQ(monday->min, berlinTime(2026, 3, 16));
    // The current week ends at the moment of asking, not at the start of the next week.
    EXPECT_EQ(sunday->max, wednesday);

    text = QStringLiteral("last week");
    const auto lastMonday = extractTemporal(text, wednesday, mondayFirst());
    ASSERT_TRUE(lastMonday);
    // Last week is a whole week, Monday the 9th to Monday the 16th, whatever the hour of asking.
    EXPECT_EQ(lastMonday->min, berlinTime(2026, 3, 9));
    EXPECT_EQ(lastMonday->max, berlinTime(2026, 3, 16));

    // On a Sunday a Monday-first week started six days ago.
    text = QStringLiteral("this week");
    const auto onSunday = extractTemporal(text, fixedNow(), mondayFirst());
    ASSERT_TRUE(onSunday);
    EXPECT_EQ(onSunday->min, berlinTime(2026, 3, 9));
}

TEST(TemporalExpressions, rangeTextIsOneDateOrAnInterval) {
    const Calendar calendar = sundayFirst();
    QString text = QStringLiteral("this week");
    // Sunday is the first day of the week: the range lies in one day.
    const auto firstDay = extractTemporal(text, fixedNow(), calendar);
    ASSERT_TRUE(firstDay);
    EXPECT_EQ(firstDay->localizedRange, QString("Mar 15, 2026"));

    text = QStringLiteral("this week");
    const auto later = extractTemporal(text, berlinTime(2026, 3, 18, 10, 0), calendar);
    ASSERT_TRUE(later);
    EXPECT_NE(later->localizedRange, QString("Mar 15, 2026"));
    // Only the day numbers are looked for, which leaves the separator and the order of the parts
    // to the locale's format.
    EXPECT_TRUE(later->localizedRange->contains("15")) << later->localizedRange->toStdString();
    EXPECT_TRUE(later->localizedRange->contains("18")) << later->localizedRange->toStdString();

    text = QStringLiteral("yesterday");
    // The range ends at midnight on the 15th, yet the text names the 14th alone.
    EXPECT_EQ(extractTemporal(text, fixedNow(), calendar)->localizedRange, QString("Mar 14, 2026"));
}

TEST(TemporalExpressions, daylightSavingDaysAreCalendarDays) {
    const Calendar calendar = sundayFirst();
    // 29 March 2026: clocks go forward, the day has 23 hours.
    QString text = QStringLiteral("today");
    const auto spring = extractTemporal(text, berlinTime(2026, 3, 29, 12, 0), calendar);
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->min, berlinTime(2026, 3, 29));
    // The end has to come from the calendar: adding 86400 seconds to the start would land at 01:00
    // on 30 March.
    EXPECT_EQ(spring->max - spring->min, 23 * 3600);
    EXPECT_EQ(spring->localizedRange, QString("Mar 29, 2026"));

    // 25 October 2026: clocks go back, 25 hours, the ends lie in two days.
    text = QStringLiteral("today");
    const auto autumn = extractTemporal(text, berlinTime(2026, 10, 25, 12, 0), calendar);
    ASSERT_TRUE(autumn);
    EXPECT_EQ(autumn->max - autumn->min, 25 * 3600);
    EXPECT_NE(autumn->localizedRange, QString("Oct 25, 2026"));
    EXPECT_TRUE(autumn->localizedRange->contains("25")) << autumn->localizedRange->toStdString();
    EXPECT_TRUE(autumn->localizedRange->contains("26")) << autumn->localizedRange->toStdString();

    // Yesterday, seen from the day after the change, is the long day.
    text = QStringLiteral("yesterday");
    const auto after = extractTemporal(text, berlinTime(2026, 10, 26, 9, 0), calendar);
    ASSERT_TRUE(after);
    // Going back 86400 seconds from midnight on the 26th would start the range at 01:00 on the
    // 25th and lose an hour.
    EXPECT_EQ(after->max - after->min, 25 * 3600);
}

TEST(TemporalExpressions, localeGivesTheMonthNames) {
    const Calendar german(berlin, QStringLiteral("de_DE"));
    // Both ends fall on 15 March, so a single date is written, in the German order of day, month
    // and year.
    EXPECT_EQ(QueryParser::localizedDateRange(berlinTime(2026, 3, 15), berlinTime(2026, 3, 15, 9), "de_DE", german),
              QString("15.03.2026"));
    // Weekdays count from 1 for Sunday, so 2 is Monday.
    EXPECT_EQ(german.firstWeekday(), 2);
    EXPECT_EQ(Calendar(berlin, QStringLiteral("en_US")).firstWeekday(), 1);
}

} // namespace

// The parse asks its calendar source only for a query with a date phrase,
// and gives what the parse with the calendar itself gives.
TEST(TemporalExpressions, calendarIsAskedForOnlyWhenADatePhraseHolds) {
    const Calendar calendar = mondayFirst();
    const struct {
        QString query;
        // Stands for two expectations at once: that the calendar is asked for, and that the parse
        // sets a lower bound on the modified date.
        bool datePhrase;
    } cases[] = {
        {QStringLiteral("software license"), false},
        {QStringLiteral("report from:example.com -draft in:~/Documents kind:pdf #work"), false},
        {QStringLiteral("modified:banana notes"), false},  // a field without a date after it
        {QStringLiteral("invoices 1999 weekly"), false},
        {QStringLiteral("invoices last week"), true},
        {QStringLiteral("LAST MONTH photos"), true},
        {QStringLiteral("since:2021 budget"), true},
        {QStringLiteral("date:\"past 30 days\""), true},
        {QStringLiteral("trip in 2024"), true},
        {QStringLiteral("red invoices from last week -draft"), true},
    };
    for (const auto& [query, datePhrase] : cases) {
        SCOPED_TRACE(query.toStdString());
        // Counted afresh for each query. The check below is only for more than zero, so asking
        // twice would pass.
        int asked = 0;
        // The return type is spelled out because a lambda would otherwise deduce a plain Calendar
        // and return a copy.
        const ParsedQuery lazy = QueryParser::parse(query, fixedNow(), [&]() -> const Calendar& {
            ++asked;
            return calendar;
        });
        EXPECT_EQ(lazy, QueryParser::parse(query, fixedNow(), calendar));
        EXPECT_EQ(asked > 0, datePhrase);
        EXPECT_EQ(lazy.filters.minModified.has_value(), datePhrase);
    }
}
