// The page-range language of the PDF cut sheet: the strict parser behind its
// live feedback and its action button, the lenient one behind its preview and
// suggested names, and the formatter for labels. Called once per keystroke.
#include "documents/PDFManipulator.h"

#include "extract/TextUnits.h"

#include <limits>

namespace {

// Dashes people type for a range, all read as "-".
QString normalisedToken(const QString& entry) {
    QString token = TextUnits::trimmed(entry);
    // En dash, em dash and minus sign; after this both parsers need to look for one character
    // only.
    token.replace(QChar(0x2013), QLatin1Char('-'));
    token.replace(QChar(0x2014), QLatin1Char('-'));
    token.replace(QChar(0x2212), QLatin1Char('-'));
    return token;
}

// A decimal integer: an optional sign, then one or more ASCII digits, within
// a signed 64-bit integer.
std::optional<qint64> integer(const QString& text) {
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    // Covers empty text as well as a sign with nothing after it.
    if (at == text.size()) return std::nullopt;
    // Accumulated as a negative number so that the most negative value fits.
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds
        // towards zero: with -922337203685477580 so far, a digit 8 still fits and gives the
        // minimum, while a digit 9 is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so negating it would overflow.
        if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

// Does not return, which is why the code after a failed check may go on to read the optionals.
[[noreturn]] void fail(const QString& sentence) {
    throw PDFManipulatorError::invalidPageRangeExplanation(sentence);
}

QString outOfRange(qint64 page, int maxPages) {
    return QStringLiteral("Page %1 is out of range. Document only has %2 page%3.")
        .arg(page)
        .arg(maxPages)
        .arg(maxPages == 1 ? QString() : QStringLiteral("s"));
}

void addRange(PageIndexSet& pages, qint64 first, qint64 last) {
    // Takes one-based inclusive bounds and stores zero-based indices: 2 to 4 adds 1, 2 and 3.
    // Callers must first limit last to the page count, which keeps both the cast and the loop
    // length in bounds.
    for (qint64 page = first; page <= last; ++page) pages.insert(int(page - 1));
}

} // namespace

namespace PDFManipulator {

// Stops at the first bad entry, so the caller gets either the complete selection or an exception.
// Repeated pages merge: "1-3, 2" gives the indices 0, 1 and 2.
PageIndexSet validateAndParsePageRange(const QString& text, int maxPages) {
    const QString whole = TextUnits::trimmed(text);
    if (whole.isEmpty()) throw PDFManipulatorError::noPagesSelected();
    PageIndexSet pages;
    // Empty parts are kept so that "1,,3" and a trailing comma reach the check for an empty entry.
    for (const QString& entry : whole.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QString token = normalisedToken(entry);
        if (token.isEmpty()) fail(QStringLiteral("Empty page entry near a comma."));
        // Any dash makes the entry a range. "-3" therefore splits into an empty piece and "3" and
        // is reported as a bad range, not as a negative number.
        if (token.contains(QLatin1Char('-'))) {
            const QStringList pieces = token.split(QLatin1Char('-'), Qt::KeepEmptyParts);
            const QString badRange = QStringLiteral("Invalid range '") + token + QStringLiteral("'. Use format like '1-3'.");
            if (pieces.size() != 2) fail(badRange);
            const QString firstText = TextUnits::trimmed(pieces[0], true);
            const QString lastText = TextUnits::trimmed(pieces[1], true);
            const auto first = firstText.isEmpty() ? std::nullopt : integer(firstText);
            const auto last = lastText.isEmpty() ? std::nullopt : integer(lastText);
            if (!first || !last) fail(badRange);
            if (*first < 1) fail(QStringLiteral("Page numbers must be 1 or greater."));
            // Both pieces have parsed as integers by now, so the token holds no percent sign that
            // the chained arg calls could take for a place marker.
            if (*last < *first)
                fail(QStringLiteral("Invalid range '%1': start page (%2) is greater than end page (%3).")
                         .arg(token)
                         .arg(*first)
                         .arg(*last));
            // With first at least 1 and last not below it, this one upper check covers both ends.
            if (*last > maxPages) fail(outOfRange(*last, maxPages));
            addRange(pages, *first, *last);
            continue;
        }
        const auto page = integer(token);
        if (!page)
            fail(QStringLiteral("Invalid page token '") + token
                 + QStringLiteral("'. Enter a number or range like '1-3'."));
        if (*page < 1) fail(QStringLiteral("Page numbers must be 1 or greater."));
        if (*page > maxPages) fail(outOfRange(*page, maxPages));
        pages.insert(int(*page - 1));
    }
    return pages;
}

PageIndexSet parsePageRange(const QString& text, int maxPages) {
    PageIndexSet pages;
    // Entries that cannot be read are skipped without an error, so half-typed text still yields
    // the pages that are already clear.
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString token = normalisedToken(entry);
        if (token.contains(QLatin1Char('-'))) {
            // Skipping empty pieces makes this looser than the strict parser: "1--3" is read as 1
            // to 3 here but refused there.
            const QStringList pieces = token.split(QLatin1Char('-'), Qt::SkipEmptyParts);
            if (pieces.size() != 2) continue;
            const auto first = integer(TextUnits::trimmed(pieces[0], true));
            const auto last = integer(TextUnits::trimmed(pieces[1], true));
            if (!first || !last || *first < 1 || *last < *first || *first > maxPages) continue;
            // The end is cut to the document, so "8-99" in ten pages gives pages 8 to 10. It also
            // keeps a huge typed number from turning into a huge loop.
            addRange(pages, *first, std::min<qint64>(*last, maxPages));
            continue;
        }
        const auto page = integer(token);
        if (page && *page >= 1 && *page <= maxPages) pages.insert(int(*page - 1));
    }
    return pages;
}

QString formatPageRange(const PageIndexSet& pages) {
    if (pages.empty()) return QStringLiteral("No pages");
    if (pages.size() == 1) return QStringLiteral("Page ") + QString::number(qint64(*pages.begin()) + 1);
    QStringList runs;
    auto it = pages.begin();
    while (it != pages.end()) {
        const qint64 first = *it;
        qint64 last = first;
        // Relies on the set being in ascending order to extend a run. The indices 0, 1, 2 and 6
        // become "Pages 1-3, 7".
        for (++it; it != pages.end() && *it == last + 1; ++it) last = *it;
        runs << (first == last ? QString::number(first + 1)
                               : QString::number(first + 1) + QLatin1Char('-') + QString::number(last + 1));
    }
    return QStringLiteral("Pages ") + runs.join(QStringLiteral(", "));
}

} // namespace PDFManipulator
