// Normalization, word tests, whole-word matching and snippets. Matching works
// on user-perceived characters: the text is cut into characters once, each is
// folded (normalized, lower-cased, decomposed, marks dropped, case-folded) and
// every folded code unit remembers the character it came from, so a match in
// the folded text maps straight back to a range of the source.
#include "search/SearchText.h"

#include "extract/TextUnits.h"

#include <QList>
#include <QStringView>
#include <algorithm>

namespace {

// 0x200B is left out of the ranges on purpose: normalized turns that zero width space into a plain
// one, and dropping it here would join the words on either side.
bool isDropped(char32_t c) {
    return c == 0x00AD || c == 0x061C || (c >= 0x200C && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0x0640
        || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0xFEFF;
}

// Letters and the marks that combine with them.
bool isLetterCategory(QChar::Category category) {
    // Marks count as letters so that scripts that write vowels as combining signs are not judged
    // mostly non-letters by hasWords.
    switch (category) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other:
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

bool isAlphanumeric(char32_t c) {
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range test covers both cases; no
    // other ASCII character lands in that range.
    if (c < 0x80) return ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= U'0' && c <= U'9');
    const auto category = QChar::category(c);
    return isLetterCategory(category) || category == QChar::Number_DecimalDigit || category == QChar::Number_Letter
        || category == QChar::Number_Other;
}

bool inflectingScalar(char32_t c) { return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0900 && c <= 0x0DFF); }

// Case- and diacritic-blind form used only for finding matches.
QString searchKey(const QString& lowered) {
    // Decomposing first splits a letter such as "é" into "e" and a combining accent, which the
    // loop can then skip. Only nonspacing marks go; spacing vowel signs stay in the key.
    const QString decomposed = lowered.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (char32_t c : QStringView(decomposed).toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing) continue;
        if (QChar::requiresSurrogates(c)) {
            kept += QChar(QChar::highSurrogate(c));
            kept += QChar(QChar::lowSurrogate(c));
        } else {
            kept += QChar(char16_t(c));
        }
    }
    return kept.toCaseFolded();
}

// A text cut into user-perceived characters.
struct Characters {
    // Held by reference, so the source string must outlive this object; never build one from a
    // temporary.
    const QString& text;
    std::vector<qsizetype> bounds; // bounds[i] .. bounds[i + 1] is character i

    explicit Characters(const QString& source) : text(source), bounds(TextUnits::boundaries(source)) {}
    qsizetype count() const { return qsizetype(bounds.size()) - 1; }
    QStringView at(qsizetype i) const { return QStringView(text).mid(bounds[i], bounds[i + 1] - bounds[i]); }
    bool isWord(qsizetype i) const {
        for (char32_t c : at(i).toUcs4())
            if (isAlphanumeric(c)) return true;
        return false;
    }
    bool isSpace(qsizetype i) const {
        const QStringView c = at(i);
        if (c.isEmpty()) return false;
        // The first scalar decides for the whole character, so a carriage return and line feed
        // kept together as one character count as a single space.
        const char32_t first = c.size() > 1 && c[0].isHighSurrogate() ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
        return QChar::isSpace(first);
    }
    // Character index of a UTF-16 offset that lies on a boundary.
    qsizetype indexOf(qsizetype offset) const {
        return qsizetype(std::lower_bound(bounds.begin(), bounds.end(), offset) - bounds.begin());
    }
};

// Matches as character indices.
struct CharacterRange {
    qsizetype start, end;
};

// Term and text go through the same folding, so "Café" in the text and "cafe" in the query meet as
// "cafe". The ranges come back in text order and never overlap.
std::vector<CharacterRange> characterMatches(const QString& term, const Characters& characters) {
    const QString needle = searchKey(SearchText::normalized(term).toLower());
    // A term of nothing but dropped characters or marks folds to an empty needle, which would be
    // found everywhere without ever moving the search forward.
    if (needle.isEmpty()) return {};
    QString key;
    std::vector<qsizetype> map; // key code unit -> character index
    for (qsizetype i = 0; i < characters.count(); ++i) {
        const QString folded = searchKey(SearchText::normalized(characters.at(i).toString()).toLower());
        key += folded;
        // One entry per folded code unit keeps `map` as long as `key`. The single character "ﬁ"
        // folds to "fi" and adds its index twice; a character that folds to nothing adds none.
        map.insert(map.end(), std::size_t(folded.size()), i);
    }
    const bool inflecting = SearchText::inflects(term);
    std::vector<CharacterRange> accepted;
    qsizetype from = 0;
    // Only accepted matches count towards the limit, and it holds per term: snippet can gather
    // more over several terms.
    while (int(accepted.size()) < SearchText::maximumMatches) {
        const qsizetype loc = key.indexOf(needle, from);
        if (loc < 0) break;
        const qsizetype len = needle.size();
        // Moved on before the tests below, so that each `continue` resumes behind this occurrence
        // instead of finding it again.
        from = loc + len;
        if (loc + len > qsizetype(map.size())) continue;
        const qsizetype start = map[std::size_t(loc)];
        // The end is exclusive and rounded up to a whole character, so a hit on part of a folded
        // character covers all of it.
        qsizetype end = map[std::size_t(loc + len - 1)] + 1;
        // A word character in front rejects the match in every script: "art" is not found in
        // "cart".
        if (start > 0 && characters.isWord(start - 1)) continue;
        if (end < characters.count() && characters.isWord(end)) {
            // "cat" is refused in "cats", while an Arabic or Indic term is stretched over the
            // attached ending to the end of the word.
            if (!inflecting) continue;
            while (end < characters.count() && characters.isWord(end)) ++end;
        }
        if (!accepted.empty()) {
            const CharacterRange& last = accepted.back();
            // One character can yield two occurrences: the term "f" hits both letters of the
            // folded "ﬀ", and the second would repeat the same range.
            if (start < last.end && last.start < end) continue;
        }
        accepted.push_back({start, end});
    }
    return accepted;
}

} // namespace

namespace SearchText {

QString normalized(const QString& text) {
    if (text.isEmpty()) return text;
    // Plain ASCII is its own compatibility composition and holds nothing
    // dropped or mapped below: most chunks read come back as they are.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) return text;
    // Composition comes before the loop because it can produce what the loop maps: alef followed
    // by a combining hamza above becomes 0x0623, then 0x0627.
    const QString composed = text.normalized(QString::NormalizationForm_KC);
    QString result;
    result.reserve(composed.size());
    for (char32_t c : QStringView(composed).toUcs4()) {
        if (isDropped(c)) continue;
        if (c == 0x200B) c = U' ';
        else if (c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0671) c = 0x0627;
        if (QChar::requiresSurrogates(c)) {
            result += QChar(QChar::highSurrogate(c));
            result += QChar(QChar::lowSurrogate(c));
        } else {
            result += QChar(char16_t(c));
        }
    }
    return result;
}

bool hasWords(const QString& text) {
    // Judged for every chunk of every file read: plain ASCII is settled
    // without a category lookup, and everything else with one lookup per
    // character, read straight from the UTF-16 (a lone surrogate counts as
    // other, as U+FFFD would).
    qsizetype letters = 0, others = 0;
    const QChar* at = text.constData();
    const QChar* const end = at + text.size();
    while (at < end) {
        const char16_t unit = at->unicode();
        ++at;
        if (unit < 0x80) {
            // Digits and punctuation count as others; the space and 0x09 to 0x0D count as neither.
            if ((unit | 0x20) >= u'a' && (unit | 0x20) <= u'z') ++letters;
            else if (unit != u' ' && (unit < 0x09 || unit > 0x0D)) ++others;
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && at < end && at->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, at->unicode());
            ++at;
        }
        // The next-line control is white space but has no separator category, so without this test
        // it would count as other.
        if (c == 0x85) continue;
        const auto category = QChar::category(c);
        if (category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            continue;
        if (isLetterCategory(category)) ++letters;
        else ++others;
    }
    // "a1234" passes with one letter to four others and "a12345" fails. An empty text has no
    // letter and fails too.
    return letters >= 1 && others <= 4 * letters;
}

bool inflects(const QString& text) {
    for (char32_t c : QStringView(text).toUcs4())
        if (inflectingScalar(c)) return true;
    return false;
}

std::vector<Range> matches(const QString& term, const QString& text) {
    const Characters characters(text);
    std::vector<Range> ranges;
    // A match at the very end of the text has an end equal to the character count, which the
    // closing entry of `bounds` covers.
    for (const CharacterRange& r : characterMatches(term, characters))
        ranges.push_back({characters.bounds[std::size_t(r.start)], characters.bounds[std::size_t(r.end)]});
    return ranges;
}

// The text is cut into characters once for all terms. The window is laid around the earliest match
// only: up to a third of `words` is spent ahead of it and the rest behind it. Other matches are
// marked if they fall inside.
std::optional<QString> snippet(const QString& text, const QStringList& terms, int words) {
    const Characters characters(text);
    std::vector<CharacterRange> ranges;
    for (const QString& term : terms) {
        const auto found = characterMatches(term, characters);
        ranges.insert(ranges.end(), found.begin(), found.end());
    }
    if (ranges.empty()) return std::nullopt;
    // Stability matters for equal starts: the range of the term listed first stays in front and is
    // the one marked, since the marking loop skips the other.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const CharacterRange& a, const CharacterRange& b) { return a.start < b.start; });
    const CharacterRange first = ranges.front();
    const qsizetype count = characters.count();
    auto startOfText = [&] { return count > 0 && characters.isSpace(0) ? qsizetype(1) : qsizetype(0); };

    qsizetype windowStart = 0;
    int counted = 0;
    if (first.start == 0) {
        windowStart = startOfText();
    } else {
        const int target = words / 3;
        qsizetype lastSpace = -1;
        qsizetype i = first.start;
        // With fewer than three words asked for, the target is zero and the window opens at the
        // match itself.
        bool reached = target <= 0;
        if (reached) windowStart = first.start;
        while (!reached && i > 0) {
            --i;
            if (characters.isSpace(i)) {
                lastSpace = i;
                // Only the last space of a run counts. The space right before the match is the
                // first one counted, so a target of 4 (`words` = 12) shows three words ahead of
                // the match.
                if (i + 1 < count && !characters.isSpace(i + 1)) ++counted;
                if (counted >= target) {
                    windowStart = lastSpace + 1;
                    reached = true;
                }
            }
        }
        if (!reached) windowStart = startOfText();
    }

    qsizetype windowEnd = count;
    bool cut = false;
    // What the walk back did not use goes to the other side: with `words` = 12 and the text "a b
    // X" up to the match X, two were counted and 10 remain.
    const int remaining = words - counted;
    if (first.end == count) {
        // Taken only when `words` is zero or negative, since otherwise `counted` never exceeds a
        // third of it.
        windowEnd = count;
    } else if (remaining < 1) {
        windowEnd = first.end;
        cut = true;
    } else {
        int spaces = 0;
        qsizetype i = first.end;
        for (;;) {
            // Every space character counts here, unlike in the walk back, so a run of three uses
            // up three.
            if (characters.isSpace(i)) ++spaces;
            ++i;
            // Tested before the space limit, so a window that reaches the end of the text gets no
            // closing ellipsis.
            if (i == count) break;
            if (spaces >= remaining) {
                cut = true;
                break;
            }
        }
        windowEnd = i;
    }

    auto slice = [&](qsizetype from, qsizetype to) {
        return QStringView(text).mid(characters.bounds[std::size_t(from)],
                                     characters.bounds[std::size_t(to)] - characters.bounds[std::size_t(from)]);
    };
    QString out;
    if (windowStart != 0) out += QChar(0x2026);
    qsizetype cursor = windowStart;
    for (const CharacterRange& r : ranges) {
        // Ranges of different terms may overlap; one that starts before `cursor` lies partly in
        // text already written and would repeat it. A match crossing the window's edge stays
        // unmarked.
        if (r.start < windowStart || r.end > windowEnd || r.start < cursor) continue;
        out += slice(cursor, r.start);
        out += QChar(0x00AB);
        out += slice(r.start, r.end);
        out += QChar(0x00BB);
        cursor = r.end;
    }
    out += slice(cursor, windowEnd);
    if (cut) out += QChar(0x2026);

    QString collapsed;
    collapsed.reserve(out.size());
    bool inSpace = false;
    // Collapsing waits until the marks are in, because the ranges refer to the text with its
    // original spacing. Line breaks become spaces too, so the excerpt is a single line.
    for (QChar c : out) {
        if (c.isSpace()) {
            if (!inSpace) collapsed += QLatin1Char(' ');
            inSpace = true;
        } else {
            collapsed += c;
            inSpace = false;
        }
    }
    qsizetype begin = 0, end = collapsed.size();
    while (begin < end && (collapsed[begin] == QLatin1Char(' ') || collapsed[begin] == QLatin1Char('\t'))) ++begin;
    while (end > begin && (collapsed[end - 1] == QLatin1Char(' ') || collapsed[end - 1] == QLatin1Char('\t'))) --end;
    return collapsed.mid(begin, end - begin);
}

} // namespace SearchText
