#include "extract/TextUnits.h"

#include <unicode/ubrk.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uchar.h>
#include <unicode/uregex.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

const UChar* units(QStringView text) { return reinterpret_cast<const UChar*>(text.utf16()); }

char32_t firstScalar(QStringView character) {
    if (character.isEmpty()) return 0;
    UChar32 c = 0;
    qsizetype i = 0;
    U16_NEXT(units(character), i, character.size(), c);
    return char32_t(c);
}

// Below U+0300 (where the combining marks begin) there is nothing that joins
// two code units into one character except a carriage return before a line feed.
bool isSimple(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x300) return false;
    return true;
}

std::vector<qsizetype> simpleBoundaries(QStringView text, qsizetype maxCharacters) {
    // Never more characters than code units: one allocation holds them all.
    const qsizetype most = maxCharacters >= 0 ? std::min(maxCharacters, text.size()) : text.size();
    std::vector<qsizetype> result;
    result.reserve(std::size_t(most) + 1);
    result.push_back(0);
    const char16_t* const units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        if (qsizetype(result.size()) > most) break;
        i += (units[i] == u'\r' && i + 1 < text.size() && units[i + 1] == u'\n') ? 2 : 1;
        result.push_back(i);
    }
    return result;
}

struct RegexClose { void operator()(URegularExpression* r) const { uregex_close(r); } };
struct BreakClose { void operator()(UBreakIterator* b) const { ubrk_close(b); } };

// The pattern compiled, once per thread: for the short texts most files
// give, compiling took longer than matching. Null when it does not compile.
URegularExpression* compiled(const QString& pattern) {
    constexpr std::size_t kept = 32;
    thread_local std::unordered_map<QString, std::unique_ptr<URegularExpression, RegexClose>> cache;
    if (const auto found = cache.find(pattern); found != cache.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<URegularExpression, RegexClose> regex(
        uregex_open(units(pattern), int32_t(pattern.size()), 0, nullptr, &status));
    if (U_FAILURE(status)) return nullptr;
    if (cache.size() >= kept) cache.clear();
    return cache.emplace(pattern, std::move(regex)).first->second.get();
}

}  // namespace

namespace TextUnits {

QString replaceAll(const QString& text, const QString& pattern, const QString& replacement) {
    if (text.isEmpty()) return text;
    URegularExpression* regex = compiled(pattern);
    if (!regex) return text;
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(regex, units(text), int32_t(text.size()), &status);
    if (U_FAILURE(status)) return text;
    // Walk the matches ourselves so the replacement stays literal ('$' and '\'
    // would be group references for uregex_replaceAll).
    QString out;
    out.reserve(text.size());
    int32_t copied = 0;
    while (uregex_findNext(regex, &status) && U_SUCCESS(status)) {
        const int32_t from = uregex_start(regex, 0, &status);
        const int32_t to = uregex_end(regex, 0, &status);
        if (U_FAILURE(status)) break;
        out.append(QStringView(text).mid(copied, from - copied));
        out.append(replacement);
        copied = to;
    }
    if (U_FAILURE(status) || (copied == 0 && out.isEmpty())) return text;  // no match: share, don't copy
    out.append(QStringView(text).mid(copied));
    return out;
}

QString collapsedWhiteSpace(QStringView text) {
    // A run of white space becomes one space, so the result is never longer
    // than the text: it is written straight into a buffer of that size.
    QString out(text.size(), Qt::Uninitialized);
    const char16_t* const from = text.utf16();
    char16_t* const to = reinterpret_cast<char16_t*>(out.data());
    qsizetype written = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = from[i];
        qsizetype next = i + 1;
        bool space = false;
        if (unit < 0x80) {
            // The ASCII White_Space scalars: tab to carriage return, and the space.
            space = unit == u' ' || (unit >= u'\t' && unit <= u'\r');
        } else {
            UChar32 c = 0;
            next = i;
            U16_NEXT(units(text), next, text.size(), c);
            space = u_isUWhiteSpace(c);
        }
        if (space) {
            if (!inRun) to[written++] = u' ';
        } else {
            for (qsizetype k = i; k < next; ++k) to[written++] = from[k];
        }
        inRun = space;
        i = next;
    }
    out.truncate(written);
    return out;
}

std::vector<qsizetype> boundaries(QStringView text, qsizetype maxCharacters) {
    std::vector<qsizetype> result{0};
    if (text.isEmpty() || maxCharacters == 0) return result;
    if (isSimple(text)) return simpleBoundaries(text, maxCharacters);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakClose> breaks(
        ubrk_open(UBRK_CHARACTER, "", units(text), int32_t(text.size()), &status));
    if (U_FAILURE(status)) {
        // Without ICU's rules fall back to code points rather than fail.
        for (qsizetype i = 0; i < text.size();) {
            i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
            result.push_back(i);
            if (maxCharacters > 0 && qsizetype(result.size()) > maxCharacters) break;
        }
        return result;
    }
    result.reserve(maxCharacters > 0 ? std::size_t(std::min<qsizetype>(maxCharacters, text.size())) + 1
                                     : std::size_t(text.size()) + 1);
    for (int32_t next = ubrk_next(breaks.get()); next != UBRK_DONE; next = ubrk_next(breaks.get())) {
        result.push_back(next);
        if (maxCharacters > 0 && qsizetype(result.size()) > maxCharacters) break;
    }
    return result;
}

bool isWhiteSpace(QStringView character) {
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_WHITE_SPACE);
}

bool isBlank(QStringView character) {
    if (character.isEmpty()) return false;
    const UChar32 c = UChar32(firstScalar(character));
    return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR;
}

QString trimmed(const QString& text, bool blanksOnly) {
    auto trims = [blanksOnly](QChar c) {
        const UChar32 u = c.unicode();
        if (blanksOnly) return u == 0x09 || u_charType(u) == U_SPACE_SEPARATOR;
        return bool(u_hasBinaryProperty(u, UCHAR_WHITE_SPACE));
    };
    // Every white-space scalar lies in the BMP, so code units suffice.
    qsizetype first = 0, last = text.size();
    while (first < last && trims(text[first])) ++first;
    while (last > first && trims(text[last - 1])) --last;
    return (first == 0 && last == text.size()) ? text : text.mid(first, last - first);
}

std::optional<QString> decode(const QByteArray& bytes, const char* charset) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset, &status);
    if (U_FAILURE(status)) return std::nullopt;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QString out;
    // A byte gives at most two UTF-16 units in every charset ICU knows.
    out.resize(bytes.size() * 2 + 2);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(length);
    return out;
}

qsizetype count(QStringView text) {
    if (isSimple(text)) {
        qsizetype pairs = 0;
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\n') && text[i - 1] == QLatin1Char('\r')) ++pairs;
        return text.size() - pairs;
    }
    return qsizetype(boundaries(text).size()) - 1;
}

QString left(const QString& text, qsizetype characters) {
    if (characters <= 0) return {};
    if (text.size() <= characters) return text;  // never more characters than code units
    return text.left(boundaries(text, characters).back());
}

QStringList characters(const QString& text) {
    const std::vector<qsizetype> marks = boundaries(text);
    QStringList out;
    out.reserve(qsizetype(marks.size()) - 1);
    for (std::size_t i = 1; i < marks.size(); ++i) out.append(text.mid(marks[i - 1], marks[i] - marks[i - 1]));
    return out;
}

}  // namespace TextUnits
