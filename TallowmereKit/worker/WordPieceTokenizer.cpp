/*
 * Turns text into vocabulary ids. The constructor maps each line's bytes to its line number and
 * looks up the three special pieces. `encode` then cleans the text, folds it when `m_lowerCase` is
 * set, and gathers characters into words. It hands each finished word to `cut`, which appends ids
 * to the one output vector through `find`. Lengths and cut positions count code points, while
 * lookups compare UTF-8 bytes.
 */
#include "WordPieceTokenizer.h"

#include "Platform/Error.h"

#include <unicode/uchar.h>

namespace {

bool isSpace(char32_t c) { return c == U'\t' || c == U'\n' || c == U'\r' || u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

// Tab, line feed and carriage return are control characters to ICU too. `encode` drops controls
// before it looks for spaces, so without this exemption "a", tab, "b" would become the single word
// "ab".
bool isControl(char32_t c) {
    if (c == U'\t' || c == U'\n' || c == U'\r') return false;
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE: return true;
    default: return false;
    }
}

// The CJK Unified Ideographs blocks (and their compatibility forms); not
// Japanese kana or Korean letters, which are spelled in words.
bool isIdeograph(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF)
        || (c >= 0x2A700 && c <= 0x2B73F) || (c >= 0x2B740 && c <= 0x2B81F) || (c >= 0x2B920 && c <= 0x2CEAF)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

// Every ASCII sign that is not a letter, digit or space ($, +, <, ^, ` and
// | included), and every character Unicode calls punctuation.
bool isPunctuation(char32_t c) {
    if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126)) return true;
    switch (u_charType(UChar32(c))) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION: return true;
    default: return false;
    }
}

// The lead byte carries the length and the top bits, each later byte six more: U+00E9 gives 0xC3
// (0xC0 | 3), then 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

WordPieceTokenizer::WordPieceTokenizer(const QByteArray& vocabulary, bool lowerCase)
    : m_vocabulary(vocabulary), m_lowerCase(lowerCase) {
    qsizetype start = 0;
    while (start < vocabulary.size()) {
        qsizetype end = vocabulary.indexOf('\n', start);
        if (end < 0) end = vocabulary.size();
        qsizetype stop = end;
        // With the carriage return kept, "[UNK]" from a CRLF file would not match the lookup
        // below.
        if (stop > start && vocabulary[stop - 1] == '\r') --stop;
        const std::string piece(vocabulary.constData() + start, size_t(stop - start));
        // Blank lines may repeat, but each still uses up a number, so the pieces after it keep
        // their line numbers as ids.
        if (!m_ids.emplace(piece, m_size).second && !piece.empty())
            throw TallowmereError(QStringLiteral("the vocabulary has the piece \"%1\" twice").arg(QString::fromStdString(piece)));
        ++m_size;
        start = end + 1;
    }
    m_unknown = find("[UNK]");
    m_class = find("[CLS]");
    m_separator = find("[SEP]");
    if (m_unknown < 0 || m_class < 0 || m_separator < 0)
        throw TallowmereError(QStringLiteral("the vocabulary has no [UNK], [CLS] or [SEP] piece: not a WordPiece vocabulary"));
}

// Returns -1 for a missing piece, because 0 is a valid id.
int WordPieceTokenizer::find(std::string_view piece) const {
    const auto found = m_ids.find(piece);
    return found == m_ids.end() ? -1 : found->second;
}

void WordPieceTokenizer::cut(const std::u32string& word, std::vector<int32_t>& ids) const {
    if (word.empty()) return;
    if (word.size() > size_t(maxWordCharacters)) {
        ids.push_back(m_unknown);
        return;
    }
    // The word in UTF-8 and where each character starts in it.
    std::string bytes;
    std::vector<size_t> starts;
    starts.reserve(word.size() + 1);
    for (const char32_t c : word) {
        starts.push_back(bytes.size());
        appendUtf8(bytes, c);
    }
    // One entry past the last character, so `starts[end]` also holds for the whole word: "né"
    // gives 0, 1, 3.
    starts.push_back(bytes.size());
    const size_t first = ids.size();
    std::string candidate;
    for (size_t begin = 0; begin < word.size();) {
        int id = -1;
        size_t end = word.size();
        // Tries the longest remainder first. With the pieces "ab", "##c" and "##cd", "abcd" fails
        // as "abcd" and "abc", matches "ab", then takes "##cd" before "##c" is tried.
        for (; end > begin; --end) {
            candidate.assign(begin == 0 ? "" : "##");
            candidate.append(bytes, starts[begin], starts[end] - starts[begin]);
            if ((id = find(candidate)) >= 0) break;
        }
        if (id < 0) {
            // Takes back only this word's pieces; `ids` already holds those of earlier words.
            ids.resize(first);
            ids.push_back(m_unknown);
            return;
        }
        ids.push_back(id);
        begin = end;
    }
}

std::vector<int32_t> WordPieceTokenizer::encode(const QString& text) const {
    // Cleaned, with ideographs set apart.
    QString cleaned;
    cleaned.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // A dropped character leaves no gap: "a", U+200B, "b" becomes "ab".
        if (c == 0 || c == 0xFFFD || isControl(c)) continue;
        if (isSpace(c)) {
            cleaned += u' ';
        } else if (isIdeograph(c)) {
            cleaned += u' ';
            cleaned += QString::fromUcs4(&c, 1);
            cleaned += u' ';
        } else {
            cleaned += QString::fromUcs4(&c, 1);
        }
    }
    std::u32string characters;
    if (m_lowerCase) {
        // Decomposition must come first: "É" becomes "E" and U+0301, the mark is skipped and "e"
        // remains.
        for (const char32_t c : cleaned.normalized(QString::NormalizationForm_D).toUcs4())
            if (u_charType(UChar32(c)) != U_NON_SPACING_MARK) characters += char32_t(u_tolower(UChar32(c)));
    } else {
        for (const char32_t c : cleaned.toUcs4()) characters += c;
    }
    // Words at spaces, every punctuation mark a word of its own.
    std::vector<int32_t> ids;
    std::u32string word;
    for (const char32_t c : characters) {
        if (isSpace(c)) {
            // Runs of spaces add nothing, since `cut` ignores an empty word.
            cut(word, ids);
            word.clear();
        } else if (isPunctuation(c)) {
            cut(word, ids);
            word.assign(1, c);
            cut(word, ids);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it to trigger its cut.
    cut(word, ids);
    return ids;
}
