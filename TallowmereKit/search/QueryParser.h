// Turns the text a user types into a `ParsedQuery`: field tokens ("name:",
// "tag:", "#tag", "from:", "not:", "-word", "in:", "kind:", "color:"), kind
// words, folder and date phrases, the "code:" and "exact:" prefixes and quoted
// phrases; each recognised token is cut out of the text and becomes a filter
// and a pill. Also edits queries (removing a pill's text, stripping every
// token) and drops hits that hold the excluded term.
//
// Called on every change of the query text, from any thread: all functions
// are pure, the compiled patterns are built once and shared read-only.
#pragma once

#include "Platform/Calendar.h"
#include "search/ParsedQuery.h"
#include "search/SearchHit.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace QueryParser {

ParsedQuery parse(const QString& query, double now, const Calendar& calendar);
// The same parse, asking for the calendar only when the query holds a date
// phrase: making the system's calendar (its time zone and locale data) costs
// more than the parse of most queries.
using CalendarSource = std::function<const Calendar&()>;
ParsedQuery parse(const QString& query, double now, const CalendarSource& calendar);

// Whether the query is exact as typed, before any filter is looked for: a
// quoted phrase or one after "exact:" (the parse's first answers). Cheap: a
// caller that loads what only a meaning search needs asks this first.
bool isExactAsTyped(const QString& query);

// The range text of a date pill: one medium date when both ends lie in the
// same day (or at most a day apart), else the locale's compact date range.
QString localizedDateRange(double from, double to, const QString& locale, const Calendar& calendar);

// Query editing.
QString removeToken(const QString& token, const QString& query);
QString removePill(const QueryPill& pill, const QString& query);
QString stripFilterTokens(const QString& query, double now, const Calendar& calendar);
QString stripFilterTokens(const QString& query);
QList<SearchHit> filterExcluding(const QList<SearchHit>& hits, const std::optional<QString>& negativeText);

// The 19 folder words that "in <word>" takes for a folder.
const QSet<QString>& recognizedLocations();

// Building blocks, exposed for their own tests.
namespace Detail {

struct TemporalMatch {
    double min = 0;
    double max = 0;
    QString label;
    QString phrase;
    std::optional<QString> localizedRange;
};

struct LocationMatch {
    QString path;
    std::optional<QString> pathPrefix;
    QString label;
    QString phrase;
};

std::optional<TemporalMatch> extractTemporal(QString& text, double now, const Calendar& calendar);
std::optional<TemporalMatch> extractTemporal(QString& text, double now, const CalendarSource& calendar);
std::optional<ActionIntent> extractActionIntent(const QString& query);
LocationMatch makeLocationMatch(const QString& rawFolder, const QString& phrase);

} // namespace Detail

} // namespace QueryParser
