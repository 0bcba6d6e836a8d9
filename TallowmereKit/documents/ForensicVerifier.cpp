// Quote verification: normalisation, number tokens, the tolerant substring
// test and the verdict.
#include "documents/ForensicVerifier.h"

#include "documents/ForensicText.h"
#include "extract/TextUnits.h"
#include "search/QueryRegex.h"

#include <QDir>
#include <QSet>

namespace {

// (haystack character, needle character) pairs recognition confuses.
bool isHomoglyphPair(const QString& haystack, const QString& needle) {
    // Entries are lower case because `isQuotePresent` compares normalised text. Direction and
    // pairing are literal: "1" stands in for "l" and for "i", but "l" and "i" do not stand in for
    // each other.
    static const std::pair<const char*, const char*> pairs[] = {
        {"0", "o"}, {"o", "0"}, {"1", "l"}, {"1", "i"}, {"l", "1"}, {"i", "1"}, {"$", "s"}, {"s", "$"},
    };
    for (const auto& [h, n] : pairs)
        if (haystack == QLatin1String(h) && needle == QLatin1String(n)) return true;
    return false;
}

// Cleaning makes "/a/./b.pdf" and "/a/b.pdf" compare equal; symbolic links are not resolved.
QString standardPath(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

}  // namespace

namespace ForensicVerifier {

QString normalize(const QString& text) {
    QString spaced = text;
    spaced.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    spaced.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList pieces;
    QString piece;
    for (const QChar c : spaced) {
        // Takes in every Unicode space separator, so a no-break space also parts words. Empty
        // pieces are skipped, which collapses runs and trims both ends: "Net\r\n 30 Days " becomes
        // "net 30 days".
        if (c == QLatin1Char('\t') || c.category() == QChar::Separator_Space) {
            if (!piece.isEmpty()) pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    return ForensicText::lowered(pieces.join(QLatin1Char(' ')));
}

QStringList extractNumbers(const QString& text) {
    // At most one separator belongs to a token, so "1,250.00" yields "1,250" and "00". Digits
    // attached to a letter, as in "q3", yield nothing. Quote and document pass through the same
    // rule, which keeps their tokens comparable.
    static const QueryRegex pattern(QStringLiteral("\\b\\d+([.,]\\d+)?\\b"));
    QStringList out;
    if (!pattern.isValid()) return out;
    for (const QueryRegex::Match& match : pattern.findAll(text)) out << match.text(text);
    return out;
}

bool ocrHomoglyphContains(const QString& haystack, const QString& needle) {
    const QStringList hay = TextUnits::characters(haystack);
    const QStringList want = TextUnits::characters(needle);
    if (hay.size() < want.size()) return false;
    if (want.isEmpty()) return true;
    // Integer division: 7 or 8 characters allow one substitution, 16 allow two, 24 allow three.
    const qsizetype budget = want.size() < 8 ? 1 : want.size() / 8;
    const QStringList numbers = extractNumbers(needle);
    // Substitutions are one for one, so each candidate window has exactly the needle's length in
    // characters.
    for (qsizetype i = 0; i + want.size() <= hay.size(); ++i) {
        qsizetype used = 0;
        bool passes = true;
        for (qsizetype j = 0; j < want.size() && passes; ++j) {
            const QString& h = hay[i + j];
            if (h == want[j]) continue;
            // The count rises only for a known pair; any other mismatch ends this window at once,
            // whatever budget is left.
            if (isHomoglyphPair(h, want[j]) && ++used <= budget) continue;
            passes = false;
        }
        if (!passes) continue;
        // A substitution must not alter a number. "c0de" may stand for "code", as neither holds a
        // number token, but "l00 days" is refused for "100 days": the window has no token where
        // the needle has "100".
        if (extractNumbers(hay.mid(i, want.size()).join(QString())) == numbers) return true;
    }
    return false;
}

bool isQuotePresent(const QString& quote, const QList<DocumentSegment>& segments, const std::optional<QUrl>& fileURL,
                    std::optional<std::int64_t> page) {
    const QString q = normalize(quote);
    // Quotes this short would match almost any text by chance, so they count as absent.
    if (ForensicText::characterCount(q) < 3) return false;
    const QStringList numbers = extractNumbers(q);
    const QString wantedPath = fileURL ? standardPath(*fileURL) : QString();
    for (const DocumentSegment& segment : segments) {
        if (fileURL && standardPath(segment.fileURL) != wantedPath) continue;
        if (page && segment.pageNumber != page) continue;
        const QString t = normalize(segment.text);
        // The exact test comes first; the number filter and the window scan below run only when it
        // fails.
        if (ForensicText::contains(t, q)) return true;
        if (!numbers.isEmpty()) {
            const QStringList present = extractNumbers(t);
            const QSet<QString> have(present.begin(), present.end());
            // Skips the costly scan when a number of the quote is missing from the segment: "30
            // days" is not looked for in text whose only number is "60". Order and repeats are
            // ignored here and left to the window comparison.
            if (!std::all_of(numbers.begin(), numbers.end(), [&](const QString& n) { return have.contains(n); }))
                continue;
        }
        if (ocrHomoglyphContains(t, q)) return true;
    }
    return false;
}

// Works on a copy, keeping order and every field but `isVerified`, which is overwritten whatever
// it held. Run it before `evaluateStatus`, which only reads that flag.
QList<ForensicCitation> verify(const QList<ForensicCitation>& citations, const QList<DocumentSegment>& segments) {
    QList<ForensicCitation> out = citations;
    for (ForensicCitation& citation : out)
        citation.isVerified = isQuotePresent(citation.quote, segments, citation.fileURL, citation.pageNumber);
    return out;
}

ForensicStatus evaluateStatus(const QList<ForensicCitation>& citations, const QString& query,
                              std::int64_t candidateCount, std::int64_t totalSegments) {
    // The checks run by precedence: no citations, then any unverified quote, then incomplete
    // coverage. A later verdict is reached only when the earlier ones don't apply.
    if (citations.isEmpty()) return ForensicStatus::notFoundInDocument();
    const auto unverified = std::count_if(citations.begin(), citations.end(), [](const ForensicCitation& c) {
        return !c.isVerified;
    });
    if (unverified > 0) return ForensicStatus::unverifiedQuotesFound(unverified);
    const QString lower = ForensicText::lowered(query);
    static const char* const absence[] = {"is there any", "does it have any", "absence", "never", "none"};
    const bool asksAbsence =
        std::any_of(std::begin(absence), std::end(absence), [&](const char* phrase) { return lower.contains(QLatin1String(phrase)); });
    // Verified quotes can't prove that something is absent from pages nobody scanned. "Is there
    // any penalty?" with 12 of 40 segments scanned gives the warning; with 40 of 40 it is
    // verified.
    if (!asksAbsence || candidateCount >= totalSegments) return ForensicStatus::verified();
    return ForensicStatus::partialScanWarning(
        QStringLiteral("Scanned %1 of %2 pages. Complete document scan recommended for absolute certainty.")
            .arg(candidateCount)
            .arg(totalSegments));
}

}  // namespace ForensicVerifier
