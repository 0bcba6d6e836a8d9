// One compiled regular expression with ICU's semantics over the UTF-16 of a
// QString, as the query language's fixed patterns are written for it. Built
// once per pattern (function-local statics in the callers) and shared by every
// thread: each search makes its own matcher, so the pattern is never mutated.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
class RegexMatcher;
U_NAMESPACE_END

class QueryRegex {
public:
    // `pattern` in ICU syntax; `caseInsensitive` adds the case-insensitive flag
    // (a leading "(?i)" in the pattern works as well). `needs`, when given:
    // literals of the pattern of which every match holds one (a letter's case
    // aside). A text that holds none is answered without the pattern, and the
    // pattern is compiled only for the first text that might match: most
    // queries hold none of the query language's marks, and compiling a first
    // pattern costs ICU's start of its regular expressions, a good share of
    // a short search's start. Letters are looked for only in texts of ASCII
    // characters alone, whose case ICU folds as ASCII does; any other text
    // is searched.
    explicit QueryRegex(const QString& pattern, bool caseInsensitive = false, QStringList needs = {});
    ~QueryRegex();
    QueryRegex(const QueryRegex&) = delete;
    QueryRegex& operator=(const QueryRegex&) = delete;

    struct Match {
        qsizetype start = 0;
        qsizetype end = 0;
        // Per capture group (index 0 is the whole match): start and end in
        // UTF-16 units, -1 for a group that took no part in the match.
        std::vector<std::pair<qsizetype, qsizetype>> groups;

        qsizetype length() const { return end - start; }
        bool has(int group) const;
        QString text(const QString& subject) const { return subject.mid(start, end - start); }
        QString group(const QString& subject, int group) const;
    };

    bool isValid() const { return compiled() != nullptr; }
    // First match at or after `from`; none for an invalid pattern.
    std::optional<Match> find(const QString& text, qsizetype from = 0) const;
    std::vector<Match> findAll(const QString& text) const;

    // Searches only the part of `text` from `begin` on, read as a text of its
    // own whose first character follows `before`: a character that "\b" and
    // look-behind see in front of `begin`, or, when absent, the start of the
    // text ("^" matches at `begin`). The first match at or after `from`, or
    // (matchAt) a match that starts exactly at `at`; positions are indexes
    // into `text`. Lets a caller keep a long text in one buffer and drop its
    // front without copying the rest.
    std::optional<Match> find(const QString& text, qsizetype begin, bool seesBefore, qsizetype from) const;
    std::optional<Match> matchAt(const QString& text, qsizetype begin, bool seesBefore, qsizetype at) const;
    // Every match replaced by `replacement` taken literally.
    QString replaceAll(const QString& text, const QString& replacement) const;

    // A literal text as a pattern that matches exactly that text.
    static QString escape(const QString& literal);

private:
    struct MatcherDeleter {
        void operator()(icu::RegexMatcher* matcher) const;
    };
    using Matcher = std::unique_ptr<icu::RegexMatcher, MatcherDeleter>;

    // Making a matcher costs more than most searches over a short query, so
    // finished matchers are kept for the next search (on any thread).
    Matcher takeMatcher() const;
    void giveBack(Matcher matcher) const;
    // The groups of the matcher's current match.
    static Match matchOf(icu::RegexMatcher& matcher);
    std::optional<Match> searchRegion(const QString& text, qsizetype regionStart, bool transparent, qsizetype from,
                                      bool onlyAtStart) const;

    // Whether `text` may hold a match (see `needs`).
    bool mayMatch(const QString& text) const;
    // The pattern, compiled on first use; null when it does not compile.
    const icu::RegexPattern* compiled() const;

    const QString m_source;
    const bool m_caseInsensitive;
    const QStringList m_needs;
    mutable std::once_flag m_compiling;
    mutable std::unique_ptr<icu::RegexPattern> m_pattern;  // set once, under m_compiling
    mutable std::mutex m_poolLock;
    mutable std::vector<Matcher> m_pool;  // guarded by m_poolLock
};
