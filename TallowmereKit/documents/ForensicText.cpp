// Shared text rules of the document analysis library, over ICU.
#include "documents/ForensicText.h"

#include "extract/TextUnits.h"

#include <QLocale>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace ForensicText {

QString lowered(const QString& text) {
    // The root locale keeps the result the same on every machine: "I" becomes "i" even where the
    // user's language is Turkish. The full mapping can lengthen the text (U+0130 becomes two
    // units), so offsets in the result need not fit the original.
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    s.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

bool contains(const QString& haystack, const QString& needle) {
    // Composing both sides lets "é" typed as one code point match "e" plus a combining accent.
    // Case still counts, so callers lower both texts first.
    return haystack.normalized(QString::NormalizationForm_C).contains(needle.normalized(QString::NormalizationForm_C));
}

qsizetype characterCount(const QString& text) { return TextUnits::count(text); }

QStringList words(const QString& text, qsizetype shortest) {
    const QString lower = lowered(text);
    QStringList out;
    QString piece;
    const auto flush = [&] {
        // Length is measured in user-perceived characters, not UTF-16 units. With `shortest` 3,
        // "Pay 30 USD" gives "pay" and "usd"; "30" is dropped.
        if (!piece.isEmpty() && characterCount(piece) >= shortest) out << piece;
        piece.clear();
    };
    for (qsizetype i = 0; i < lower.size();) {
        char32_t scalar = lower[i].unicode();
        qsizetype width = 1;
        // A surrogate pair is classified as one code point, so letters beyond U+FFFF stay inside
        // their word. An unpaired surrogate belongs to none of the accepted categories and splits
        // like punctuation.
        if (lower[i].isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(lower[i], lower[i + 1]);
            width = 2;
        }
        const int32_t mask = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
        if (U_GET_GC_MASK(UChar32(scalar)) & mask) piece += lower.mid(i, width);
        else flush();
        i += width;
    }
    // Without this the last word would be lost whenever the text ends in a letter or number.
    flush();
    return out;
}

QString trimmed(const QString& text) { return TextUnits::trimmed(text); }

QStringList lines(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each character ends a line by itself, so "a\r\nb" gives "a", "" and "b". Empty text
        // gives one empty line.
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029) {
            out << text.mid(start, i - start);
            start = i + 1;
        }
    }
    out << text.mid(start);
    return out;
}

QStringList sentences(const QString& text) {
    QStringList out;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(QLocale::system().name().toUtf8().constData());
    std::unique_ptr<icu::BreakIterator> breaker(icu::BreakIterator::createSentenceInstance(locale, status));
    // Without a break iterator the whole trimmed text counts as a single sentence, so callers
    // still get the content.
    if (U_FAILURE(status) || !breaker) {
        const QString whole = trimmed(text);
        if (!whole.isEmpty()) out << whole;
        return out;
    }
    const icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    // The iterator reads `s` in place, so `s` must stay alive and unchanged for the whole walk.
    // Its boundaries are UTF-16 offsets and therefore fit `text.mid` directly.
    breaker->setText(s);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; start = end, end = breaker->next()) {
        const QString sentence = trimmed(text.mid(start, end - start));
        if (!sentence.isEmpty()) out << sentence;
    }
    return out;
}

}  // namespace ForensicText
