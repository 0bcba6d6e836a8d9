// Date words in a query ("last week", "photos 2024", "modified:yesterday"):
// at most one expression per query becomes a modification-date range with a
// label and a range text in the user's locale. Ranges use the calendar handed
// in (its time zone, first weekday and month arithmetic), so a day with a
// clock change is 23 or 25 hours long.
#include "search/QueryParser.h"

#include "search/QueryRegex.h"
#include "search/QueryText.h"

#include <functional>

namespace {

using Unit = Calendar::Unit;

struct Range {
    double min;
    double max;
    QString label;
};

using Handler = std::function<std::optional<Range>(double now, const Calendar&)>;

std::optional<Range> today(double now, const Calendar& calendar) {
    auto start = calendar.startOfDay(now);
    if (!start) return std::nullopt;
    const auto end = calendar.adding(Unit::day, 1, *start);
    return Range{*start, end.value_or(now), QStringLiteral("Today")};
}

std::optional<Range> yesterday(double now, const Calendar& calendar) {
    auto start = calendar.startOfDay(now);
    if (!start) return std::nullopt;
    auto before = calendar.adding(Unit::day, -1, *start);
    if (!before) return std::nullopt;
    return Range{*before, *start, QStringLiteral("Yesterday")};
}

Handler lastSeconds(double seconds, const char* label) {
    return [seconds, label](double now, const Calendar&) -> std::optional<Range> {
        return Range{now - seconds, now, QString::fromUtf8(label)};
    };
}

// From the start of the current period to now.
Handler currentPeriod(Unit unit, const char* label) {
    return [unit, label](double now, const Calendar& calendar) -> std::optional<Range> {
        auto start = calendar.startOf(unit, now);
        if (!start) return std::nullopt;
        return Range{*start, now, QString::fromUtf8(label)};
    };
}

// The whole previous period, ending where the current one starts.
Handler previousPeriod(Unit unit, const char* label) {
    return [unit, label](double now, const Calendar& calendar) -> std::optional<Range> {
        auto start = calendar.startOf(unit, now);
        if (!start) return std::nullopt;
        auto before = calendar.adding(unit, -1, *start);
        if (!before) return std::nullopt;
        return Range{*before, *start, QString::fromUtf8(label)};
    };
}

struct TemporalRule {
    QueryRegex pattern;
    Handler handler;
};

const TemporalRule* phraseRules(size_t& count) {
    // Each phrase needs a word of its own: a query without any is answered
    // without compiling the patterns (QueryRegex's needs).
    const auto word = [](const char* needed) { return QStringList{QString::fromLatin1(needed)}; };
    static const TemporalRule rules[] = {
        {QueryRegex(QStringLiteral(R"re(\b(today)\b)re"), true, word("today")), today},
        {QueryRegex(QStringLiteral(R"re(\b(yesterday)\b)re"), true, word("yesterday")), yesterday},
        {QueryRegex(QStringLiteral(R"re(\b(past 7 days|last 7 days)\b)re"), true, word("days")),
         lastSeconds(604800, "Past 7 Days")},
        {QueryRegex(QStringLiteral(R"re(\b(past 30 days|last 30 days)\b)re"), true, word("days")),
         lastSeconds(2592000, "Past 30 Days")},
        {QueryRegex(QStringLiteral(R"re(\b(this week)\b)re"), true, word("week")),
         currentPeriod(Unit::weekOfYear, "This Week")},
        {QueryRegex(QStringLiteral(R"re(\b(last week)\b)re"), true, word("week")),
         previousPeriod(Unit::weekOfYear, "Last Week")},
        {QueryRegex(QStringLiteral(R"re(\b(this month)\b)re"), true, word("month")),
         currentPeriod(Unit::month, "This Month")},
        {QueryRegex(QStringLiteral(R"re(\b(last month)\b)re"), true, word("month")),
         previousPeriod(Unit::month, "Last Month")},
        {QueryRegex(QStringLiteral(R"re(\b(this year)\b)re"), true, word("year")),
         currentPeriod(Unit::year, "This Year")},
        {QueryRegex(QStringLiteral(R"re(\b(last year)\b)re"), true, word("year")),
         previousPeriod(Unit::year, "Last Year")},
    };
    count = std::size(rules);
    return rules;
}

// The explicit keywords, each the index of the phrase rule of the same wording.
std::optional<size_t> keywordRule(const QString& value) {
    static const std::vector<std::pair<QStringList, size_t>> keywords{
        {{"today"}, 0},      {{"yesterday"}, 1},  {{"this week"}, 4},
        {{"last week"}, 5},  {{"this month"}, 6}, {{"last month"}, 7},
        {{"this year"}, 8},  {{"past 7 days", "last 7 days"}, 2},
        {{"past 30 days", "last 30 days"}, 3},
    };
    for (const auto& [words, rule] : keywords)
        if (words.contains(value)) return rule;
    return std::nullopt;
}

std::optional<Range> wholeYear(qint64 year, const Calendar& calendar) {
    auto start = calendar.date(int(year), 1, 1);
    if (!start) return std::nullopt;
    auto end = calendar.adding(Unit::year, 1, *start);
    if (!end) return std::nullopt;
    return Range{*start, *end, QString::number(year)};
}

// Where the removed span starts: at a preposition right before the match
// ("from", "in", "during"), else at the match.
qsizetype spanStart(const QString& text, qsizetype matchStart, bool testSuffix) {
    const QString prefix = text.left(matchStart);
    if (testSuffix) {
        const QString bare = QueryText::trimmedHorizontal(prefix);
        if (!bare.endsWith(QLatin1String("from")) && !bare.endsWith(QLatin1String("in"))
            && !bare.endsWith(QLatin1String("during")))
            return matchStart;
    }
    static const QueryRegex preposition(QStringLiteral(R"re(\b(from|in|during)\s*$)re"));
    if (auto found = preposition.find(prefix)) return found->start;
    return matchStart;
}

QueryParser::Detail::TemporalMatch finish(const Range& range, const QString& phrase, const Calendar& calendar) {
    return {range.min, range.max, range.label, phrase,
            QueryParser::localizedDateRange(range.min, range.max, calendar.localeName(), calendar)};
}

} // namespace

namespace QueryParser {

QString localizedDateRange(double from, double to, const QString& locale, const Calendar& calendar) {
    if (calendar.isSameDay(from, to) || std::abs(to - from) <= 86400) return calendar.mediumDate(from, locale);
    return calendar.mediumDateInterval(from, to, locale);
}

namespace Detail {

std::optional<TemporalMatch> extractTemporal(QString& text, double now, const Calendar& calendar) {
    return extractTemporal(text, now, [&calendar]() -> const Calendar& { return calendar; });
}

// The calendar is asked for only once a phrase has matched.
std::optional<TemporalMatch> extractTemporal(QString& text, double now, const CalendarSource& calendarOf) {
    size_t ruleCount = 0;
    const TemporalRule* rules = phraseRules(ruleCount);

    // Explicit form: "modified:", "date:" or "since:" with a keyword or a year.
    static const QueryRegex explicitForm(
        QStringLiteral(R"re((?i)(?:^|(?<=\s))\b(?:modified|date|since):\s*(?:"([^"]+)"|([^\s",]+)))re"), false,
        QStringList{QStringLiteral(":")});
    if (auto match = explicitForm.find(text)) {
        const QString value = QueryText::trimmed(match->has(1) ? match->group(text, 1) : match->group(text, 2)).toLower();
        std::optional<Range> range;
        if (auto rule = keywordRule(value)) {
            range = rules[*rule].handler(now, calendarOf());
        } else if (auto year = QueryText::wholeInteger(value); year && *year >= 2000 && *year <= 2099) {
            range = wholeYear(*year, calendarOf());
        }
        if (range) {
            const QString phrase = match->text(text);
            text.remove(match->start, match->length());
            return finish(*range, phrase, calendarOf());
        }
    }

    // Year form: a free-standing 2020…2029.
    static const QueryRegex yearForm(QStringLiteral(R"re(\b(202[0-9])\b)re"), true,
                                     QStringList{QStringLiteral("202")});
    if (auto match = yearForm.find(text)) {
        const QString digits = match->text(text);
        if (auto range = wholeYear(digits.toLongLong(), calendarOf())) {
            const qsizetype start = spanStart(text, match->start, false);
            text.remove(start, match->end - start);
            return finish(*range, digits, calendarOf());
        }
    }

    for (size_t i = 0; i < ruleCount; ++i) {
        auto match = rules[i].pattern.find(text);
        if (!match) continue;
        auto range = rules[i].handler(now, calendarOf());
        if (!range) continue;
        const QString phrase = match->text(text);
        const qsizetype start = spanStart(text, match->start, true);
        text.remove(start, match->end - start);
        return finish(*range, phrase, calendarOf());
    }
    return std::nullopt;
}

} // namespace Detail
} // namespace QueryParser
