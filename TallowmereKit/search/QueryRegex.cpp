/*
 * Runs ICU regular expressions over QString text and reports matches as plain offsets, which index
 * the searched string directly because both sides count UTF-16 units. A search first applies a
 * cheap substring test, then compiles the pattern if no search has done so yet, borrows a matcher
 * from a locked pool, and returns it pointing at an empty text. Pattern and pool are the shared
 * state, guarded by a once flag and a mutex, so one object can serve several threads.
 */
#include "search/QueryRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

// The result points into the text's own buffer, so the text must outlive it and stay unchanged
// while a matcher uses it.
icu::UnicodeString alias(const QString& text) {
    // Read-only alias: no copy of the subject for every search.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.constData()), int32_t(text.size()));
}

// Matchers keep a reference to their input; a pooled one points here.
const icu::UnicodeString& emptyText() {
    static const icu::UnicodeString empty;
    return empty;
}

} // namespace

// Nothing is compiled here. The needs are substrings of which at least one must occur in any text
// the pattern can match; a list that misses a case silently loses matches.
QueryRegex::QueryRegex(const QString& pattern, bool caseInsensitive, QStringList needs)
    : m_source(pattern), m_caseInsensitive(caseInsensitive), m_needs(std::move(needs)) {}

// A pattern that fails to compile leaves the pointer null for good: the attempt is not repeated,
// and every search then reports no match.
const icu::RegexPattern* QueryRegex::compiled() const {
    std::call_once(m_compiling, [this] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        const icu::UnicodeString source(reinterpret_cast<const UChar*>(m_source.utf16()), int32_t(m_source.size()));
        std::unique_ptr<icu::RegexPattern> pattern(
            icu::RegexPattern::compile(source, m_caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
        if (U_SUCCESS(status)) m_pattern = std::move(pattern);
    });
    return m_pattern.get();
}

// False proves that there is no match; true only means that the expression has to be run. With
// needs "#" and "tag:", "red car" is ruled out and "Tag:x" is not.
bool QueryRegex::mayMatch(const QString& text) const {
    if (m_needs.isEmpty()) return true;
    std::optional<bool> ascii;
    for (const QString& need : m_needs) {
        const bool letters = std::any_of(need.begin(), need.end(), [](QChar c) { return c.isLetter(); });
        if (!letters) {
            if (text.contains(need)) return true;
            continue;
        }
        // Worked out once per call, and only when a need has letters. Text beyond ASCII is let
        // through, since ICU's case folding can match what a plain comparison misses, such as "ß"
        // for "ss".
        if (!ascii) ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!*ascii || text.contains(need, Qt::CaseInsensitive)) return true;
    }
    return false;
}

QueryRegex::~QueryRegex() = default;

void QueryRegex::MatcherDeleter::operator()(icu::RegexMatcher* matcher) const {
    delete matcher;
}

// Needs a successful compiled() first, as m_pattern is used unchecked. The matcher belongs to the
// caller alone until giveBack(), so two threads never share its state. The lock is released before
// a new one is made.
QueryRegex::Matcher QueryRegex::takeMatcher() const {
    {
        std::lock_guard guard(m_poolLock);
        if (!m_pool.empty()) {
            Matcher matcher = std::move(m_pool.back());
            m_pool.pop_back();
            return matcher;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    Matcher matcher(m_pattern->matcher(status));
    if (U_FAILURE(status)) return nullptr;
    return matcher;
}

// The caller must already have reset the matcher to emptyText() and restored its default bounds.
// When the pool is full, the matcher is destroyed on return.
void QueryRegex::giveBack(Matcher matcher) const {
    std::lock_guard guard(m_poolLock);
    // A few per pattern cover every thread that parses at once.
    if (m_pool.size() < 8) m_pool.push_back(std::move(matcher));
}

// A group that took no part has start -1: "(a)|(b)" on "b" has group 2 but not group 1.
bool QueryRegex::Match::has(int group) const {
    return group >= 0 && size_t(group) < groups.size() && groups[size_t(group)].first >= 0;
}

// The subject must be the text that was searched, since a match holds offsets only.
QString QueryRegex::Match::group(const QString& subject, int group) const {
    if (!has(group)) return QString();
    const auto [from, to] = groups[size_t(group)];
    return subject.mid(from, to - from);
}

// A start equal to the text's length is allowed, because a pattern may match empty at the end.
// Text in front of the start stays visible to look-behind, and "^" still means the real beginning.
// A matcher error counts as no match.
std::optional<QueryRegex::Match> QueryRegex::find(const QString& text, qsizetype from) const {
    if (from > text.size() || !mayMatch(text) || !compiled()) return std::nullopt;
    const icu::UnicodeString subject = alias(text);
    Matcher matcher = takeMatcher();
    if (!matcher) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    matcher->reset(subject);
    if (!matcher->find(int64_t(from), status) || U_FAILURE(status)) {
        matcher->reset(emptyText());
        giveBack(std::move(matcher));
        return std::nullopt;
    }
    // The offsets are copied out first because the reset discards the match.
    Match match = matchOf(*matcher);
    // Drop the alias of the caller's text before the matcher is kept.
    matcher->reset(emptyText());
    giveBack(std::move(matcher));
    return match;
}

QueryRegex::Match QueryRegex::matchOf(icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    Match match;
    const int count = matcher.groupCount();
    match.groups.reserve(size_t(count) + 1);
    for (int group = 0; group <= count; ++group) {
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        match.groups.emplace_back(start, start < 0 ? -1 : end);
    }
    match.start = match.groups[0].first;
    match.end = match.groups[0].second;
    return match;
}

// The region runs from regionStart to the end of the text, and offsets still count from the start
// of the whole text. With onlyAtStart the match must begin at regionStart, so from has to be the
// same position.
std::optional<QueryRegex::Match> QueryRegex::searchRegion(const QString& text, qsizetype regionStart,
                                                          bool transparent, qsizetype from, bool onlyAtStart) const {
    if (regionStart < 0 || regionStart > from || from > text.size() || !mayMatch(text) || !compiled())
        return std::nullopt;
    const icu::UnicodeString subject = alias(text);
    Matcher matcher = takeMatcher();
    if (!matcher) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    matcher->reset(subject);
    // Has to follow the reset, which would set the region back to the whole text.
    matcher->region(regionStart, text.size(), from, status);
    // Transparent bounds let look-behind and "\b" see in front of the region;
    // without anchoring bounds "^" keeps to the real start of the text.
    matcher->useTransparentBounds(transparent);
    // With the region starting at 2 in "a tag", "^tag" matches under opaque bounds and not under
    // transparent ones.
    matcher->useAnchoringBounds(!transparent);
    const bool found = U_SUCCESS(status) && (onlyAtStart ? matcher->lookingAt(status) : matcher->find(status));
    std::optional<Match> match;
    if (found && U_SUCCESS(status)) match = matchOf(*matcher);
    // A reset keeps the bounds settings, and the plain find() relies on the defaults when it takes
    // this matcher from the pool.
    matcher->useTransparentBounds(false);
    matcher->useAnchoringBounds(true);
    matcher->reset(emptyText());
    giveBack(std::move(matcher));
    return match;
}

// Unless seesBefore is set, the text in front of begin is treated as absent. A from below begin is
// raised to it, as searchRegion() requires: begin 5 and from 2 search from 5.
std::optional<QueryRegex::Match> QueryRegex::find(const QString& text, qsizetype begin, bool seesBefore,
                                                  qsizetype from) const {
    return searchRegion(text, begin, seesBefore && begin > 0, std::max(from, begin), false);
}

std::optional<QueryRegex::Match> QueryRegex::matchAt(const QString& text, qsizetype begin, bool seesBefore,
                                                     qsizetype at) const {
    if (at < begin) return std::nullopt;
    // Past the beginning the character in front is always part of the text.
    const bool transparent = at > begin || (seesBefore && begin > 0);
    return searchRegion(text, at, transparent, at, true);
}

std::vector<QueryRegex::Match> QueryRegex::findAll(const QString& text) const {
    std::vector<Match> matches;
    qsizetype from = 0;
    while (auto match = find(text, from)) {
        // An empty match moves on by one, or the same position would be found forever: "x*" on
        // "ab" matches at 0, 1 and 2, then stops.
        from = match->end > match->start ? match->end : match->end + 1;
        matches.push_back(std::move(*match));
        if (from > text.size()) break;
    }
    return matches;
}

// The replacement goes in literally, so "$1" is not expanded. All matches are found in the
// original text first, which keeps their offsets valid while the result grows.
QString QueryRegex::replaceAll(const QString& text, const QString& replacement) const {
    QString result;
    qsizetype last = 0;
    for (const Match& match : findAll(text)) {
        result += QStringView(text).mid(last, match.start - last);
        result += replacement;
        last = match.end;
    }
    result += QStringView(text).mid(last);
    return result;
}

QString QueryRegex::escape(const QString& literal) {
    // \Q...\E quotes everything but a literal "\E", which is split apart.
    QString body = literal;
    // For example, a\Eb becomes \Qa\E\\E\Qb\E: the quote closes, an escaped backslash and an E
    // match the pair, and a new quote opens.
    body.replace(QLatin1String("\\E"), QLatin1String("\\E\\\\E\\Q"));
    return QLatin1String("\\Q") + body + QLatin1String("\\E");
}
