// Editing a query after its pills change: removing one token's text,
// stripping every token while keeping the plain words, and dropping hits that
// hold the excluded term. Called from the search panel and the browsing window
// on user actions and after every search.
#include "search/QueryParser.h"

#include "search/QueryRegex.h"
#include "search/QueryText.h"

#include <QDateTime>

namespace {

QString collapseSpaces(const QString& text) {
    static const QueryRegex runs(QStringLiteral("  +"));
    return QueryText::trimmed(runs.replaceAll(text, QStringLiteral(" ")));
}

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

// The first occurrence of the token that starts a word, widened to the whole
// white-space-delimited words it touches; never a cut inside a word ("port"
// is not taken out of "report"). Start and end, or none.
std::optional<std::pair<qsizetype, qsizetype>> wholeWordSpan(const QString& token, const QString& query) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = query.indexOf(token, from, Qt::CaseInsensitive);
        if (at < 0) return std::nullopt;
        const bool startsWord = at == 0 || QueryText::isWhitespaceOrNewline(query[at - 1])
            || (!isWordCharacter(query[at - 1]) && isWordCharacter(token[0]));
        if (startsWord) {
            qsizetype start = at;
            while (start > 0 && !QueryText::isWhitespaceOrNewline(query[start - 1])) --start;
            qsizetype end = at + token.size();
            while (end < query.size() && !QueryText::isWhitespaceOrNewline(query[end])) ++end;
            return std::make_pair(start, end);
        }
        from = at + 1;
    }
}

} // namespace

namespace QueryParser {

QString removeToken(const QString& token, const QString& query) {
    if (token.isEmpty()) return query;
    const QueryRegex pattern(QStringLiteral("(?i)(?:^|\\s+)") + QueryRegex::escape(token) + QStringLiteral("(?=\\s+|$)"));
    if (auto match = pattern.find(query)) {
        QString result = query;
        result.remove(match->start, match->length());
        return collapseSpaces(result);
    }
    if (auto span = wholeWordSpan(token, query)) {
        QString result = query;
        result.remove(span->first, span->second - span->first);
        return collapseSpaces(result);
    }
    return query;
}

QString removePill(const QueryPill& pill, const QString& query) {
    if (pill.kind.kind == QueryPill::Kind::Case::exact) {
        const QString text = QueryText::trimmed(query);
        const bool quoted = text.size() > 1
            && ((text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
                || (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))));
        if (quoted) return QueryText::trimmed(QStringView(text).mid(1, text.size() - 2));
        if (text.toLower().startsWith(QLatin1String("exact:"))) return QueryText::trimmed(QStringView(text).mid(6));
    }
    return removeToken(pill.matchedPhrase, query);
}

QString stripFilterTokens(const QString& query, double now, const Calendar& calendar) {
    QString text = QueryText::trimmed(query);
    if (text.toLower().startsWith(QLatin1String("code:"))) text = QueryText::trimmed(QStringView(text).mid(5));
    for (int pass = 0; pass < 8; ++pass) {
        const ParsedQuery parsed = parse(text, now, calendar);
        if (parsed.pills.isEmpty()) break;
        const QString before = text;
        for (const QueryPill& pill : parsed.pills) text = removePill(pill, text);
        if (text == before) break;
    }
    return collapseSpaces(text);
}

QString stripFilterTokens(const QString& query) {
    return stripFilterTokens(query, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, Calendar::current());
}

QList<SearchHit> filterExcluding(const QList<SearchHit>& hits, const std::optional<QString>& negativeText) {
    if (!negativeText || negativeText->isEmpty()) return hits;
    const QStringList words = QueryText::words(negativeText->toLower());
    if (words.isEmpty()) return hits;
    QList<SearchHit> kept;
    for (const SearchHit& hit : hits) {
        const QString path = hit.path.toLower();
        const QString excerpt = hit.excerpt.value_or(QString()).toLower();
        const bool excluded = std::any_of(words.begin(), words.end(), [&](const QString& word) {
            return path.contains(word) || excerpt.contains(word);
        });
        if (!excluded) kept << hit;
    }
    return kept;
}

} // namespace QueryParser
