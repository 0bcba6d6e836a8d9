/*
 * Trims, splits, capitalises, compares and parses pieces of query text, with no state between
 * calls. Trimming, splitting and capitalising share one test for white space, so they agree on
 * where a word begins and ends. The horizontal variants leave line breaks in place.
 */
#include "search/QueryText.h"


namespace QueryText {

bool isWhitespaceOrNewline(QChar c) {
    return c.isSpace() || c == QChar(0x180E);
}

// The tab needs its own test because Unicode classes it as a control character; line and paragraph
// separators have categories of their own and do not pass.
bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespaceOrNewline(text[begin])) ++begin;
    while (end > begin && isWhitespaceOrNewline(text[end - 1])) --end;
    return text.mid(begin, end - begin).toString();
}

QString trimmedHorizontal(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin])) ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1])) --end;
    return text.mid(begin, end - begin).toString();
}

QStringList words(QStringView text) {
    QStringList result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end to close a last word with no white space after it;
        // testing the size first keeps text[i] from being read there.
        const bool space = i == text.size() || isWhitespaceOrNewline(text[i]);
        if (space && start >= 0) {
            result << text.mid(start, i - start).toString();
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

QString capitalized(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair stays in one piece, since half of it has no case mapping.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, width);
        if (isWhitespaceOrNewline(text[i])) {
            result += piece;
            atWordStart = true;
        } else {
            result += atWordStart ? piece.toUpper() : piece.toLower();
            atWordStart = false;
        }
        i += width;
    }
    return result;
}

bool canonicallyEqual(const QString& a, const QString& b) {
    if (a == b) return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// Two absent values are equal; an absent one and an empty string are not.
bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || canonicallyEqual(*a, *b);
}

std::optional<qint64> wholeInteger(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (__builtin_mul_overflow(value, qint64(10), &value)) return std::nullopt;
        // Negative numbers are built downwards ("-12" goes 0, -1, -12), so the smallest qint64,
        // whose magnitude has no positive counterpart, still parses.
        if (negative ? __builtin_sub_overflow(value, qint64(digit), &value)
                     : __builtin_add_overflow(value, qint64(digit), &value))
            return std::nullopt;
    }
    return value;
}

} // namespace QueryText
