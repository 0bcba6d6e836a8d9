#include "BuiltinTextEmbedder.h"

#include "EmbeddingMath.h"
#include "Platform/Error.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Weights in 16.16 fixed point. Changing any constant here changes the
// vectors, so signature() lists them all and the revision follows.
constexpr int bodyWeight = 65536;     // the query, or a document's text
constexpr int titleWeight = 32768;    // a document's title
constexpr int contextWeight = 22938;  // a document's context line
constexpr int wordWeight = 65536;
constexpr int pairWeight = 39322;
constexpr int gramWeight = 19661;
constexpr int minGram = 3;
constexpr int maxGram = 5;
constexpr int maxGramWord = 40; // longer "words" (hashes, base64) get no n-grams
constexpr uint64_t hashSeed = 0x7461'6c6c'6f77'0001ULL;
constexpr size_t keptBytes = size_t(1) << 16; // a long text's words are not kept for the texts after it

enum FeatureClass : uint8_t { wordClass, pairClass, gramClass };


// Short words are mostly function words ("the", "of", "und", "le") that every
// text shares; they count less, so unrelated texts stay near zero. Words of
// scripts without spaces are single characters by construction and count fully.
constexpr int tinyWordWeight = 16384;   // one or two characters
constexpr int shortWordWeight = 39322;  // three characters
constexpr int minGramWordLength = 4;    // shorter words get no n-grams (they repeat the word)

bool isWordCharacter(UChar32 c) {
    if (u_isalnum(c)) return true;
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// Scripts written without spaces between words: one character, one word.
bool isSingleCharacterWord(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) && (script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA);
}

// The hash states after the seed and each class's leading byte: every
// feature of a class starts from a copy of its state.
const EmbeddingMath::Hasher wordHasher = EmbeddingMath::Hasher(hashSeed).add('w');
const EmbeddingMath::Hasher pairHasher = EmbeddingMath::Hasher(hashSeed).add('b');
const EmbeddingMath::Hasher gramHasher = EmbeddingMath::Hasher(hashSeed).add('c');

// One distinct feature (key and class) of a text and how often it occurs.
// A section has fewer than 2^24 features (a few per character of at most
// maxTextLength), so the count fits beside the class in one word.
struct FeatureCount {
    uint64_t key = 0;
    uint32_t count : 24 = 0;  // 0: a free slot
    uint32_t kind : 8 = wordClass;
    int32_t shortness = 0;
};
static_assert(sizeof(FeatureCount) == 16);

// Counts equal features (the same key and class) in an open-addressed table
// kept at most half full; their count is the term frequency. Features are
// counted as they are found, without a list of them, in a table sized for the
// distinct features the section can have (not for all its features), so a
// chunk's counting stays in the first-level cache; the integer sums do not
// depend on the order. The table is kept
// from section to section and text to text on each thread: only the slots
// a section took are read and freed again.
class FeatureCounter {
public:
    // Starts a section: the table is free, sized for `features` distinct ones.
    void begin(size_t features) {
        size_t capacity = initialSlots;
        while (capacity < 2 * features) capacity <<= 1;
        if (m_table.size() < capacity) m_table.assign(capacity, FeatureCount{});
        m_mask = capacity - 1;
    }

    // Room for `more` distinct features besides those taken, grown at once.
    void reserve(size_t more) {
        size_t capacity = m_mask + 1;
        while (capacity < 2 * (m_used.size() + more)) capacity <<= 1;
        if (capacity > m_mask + 1) grow(capacity);
    }

    // `times` occurrences of one feature at once.
    void add(uint64_t key, FeatureClass kind, int32_t shortness, uint32_t times = 1) {
        // The keys are hashes already: their low bits pick the slot.
        size_t at = size_t(key) & m_mask;
        while (m_table[at].count != 0 && (m_table[at].key != key || m_table[at].kind != kind)) at = (at + 1) & m_mask;
        FeatureCount& slot = m_table[at];
        if (slot.count == 0) {
            slot.key = key;
            slot.kind = kind;
            slot.shortness = shortness;
            m_used.push_back(uint32_t(at));
        }
        slot.count += times;
        if (m_used.size() * 2 > m_mask + 1) grow(2 * (m_mask + 1));
    }

    // Calls `each` once per distinct feature of the section; the table is
    // free again afterwards.
    template <typename Each>
    void finish(Each each) {
        for (const uint32_t at : m_used) {
            each(m_table[at]);
            m_table[at] = FeatureCount{};
        }
        m_used.clear();
        // A table grown past a usual chunk's needs is not kept for the texts after it.
        if (m_table.size() > keptSlots) {
            m_table = std::vector<FeatureCount>();
            m_used = std::vector<uint32_t>();
        }
    }

private:
    // `capacity` slots (a larger power of two); the features taken move to
    // their places in the larger table.
    [[gnu::noinline]] void grow(size_t capacity) {
        m_moving.clear();
        for (const uint32_t at : m_used) {
            m_moving.push_back(m_table[at]);
            m_table[at] = FeatureCount{};
        }
        m_mask = capacity - 1;
        if (m_table.size() < capacity) m_table.resize(capacity);
        m_used.clear();
        for (const FeatureCount& feature : m_moving) {
            size_t at = size_t(feature.key) & m_mask;
            while (m_table[at].count != 0) at = (at + 1) & m_mask;
            m_table[at] = feature;
            m_used.push_back(uint32_t(at));
        }
    }

    static constexpr size_t initialSlots = 16;
    static constexpr size_t keptSlots = size_t(1) << 16;
    std::vector<FeatureCount> m_table;  // every slot free between sections
    std::vector<uint32_t> m_used;       // the slots the section being counted took
    std::vector<FeatureCount> m_moving; // the features taken, while the table grows
    size_t m_mask = 0;                  // the slots in use are the first m_mask + 1
};

// The words of one section in UTF-8, one after another in one buffer, as
// words() finds them; the words' features are hashed from there, without a
// string of their own.
struct WordSpan {
    uint32_t from = 0, to = 0; // bytes in the buffer
    uint32_t points = 0;       // code points
    UChar32 first = 0;
};

struct SectionWords {
    std::string bytes;
    std::vector<WordSpan> spans;
};

// Writes one code point in UTF-8 at `out` and moves past it.
void putUtf8(char*& out, UChar32 c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
}

// The words of a folded text, split as words() splits it. `lowerAscii`
// lowers A-Z on the way, the whole fold of an ASCII text.
void splitWords(const char16_t* units, int32_t length, bool lowerAscii, SectionWords& out) {
    // A UTF-16 unit takes three UTF-8 bytes at most (a pair of them four).
    out.bytes.resize(size_t(length) * 3);
    char* const bytes = out.bytes.data();
    char* end = bytes;
    std::vector<WordSpan>& spans = out.spans;
    spans.clear();
    WordSpan word;
    bool open = false;
    auto endWord = [&] {
        if (open) {
            word.to = uint32_t(end - bytes);
            spans.push_back(word);
        }
        open = false;
    };
    auto take = [&](UChar32 c) {
        if (!open) word = WordSpan{uint32_t(end - bytes), 0, 0, c};
        open = true;
        putUtf8(end, c);
        ++word.points;
    };
    const auto* text = reinterpret_cast<const UChar*>(units);
    int32_t i = 0;
    while (i < length) {
        if (text[i] < 0x80) {
            // ASCII: letters and digits, no marks, no ideographs.
            UChar unit = text[i++];
            if (lowerAscii && unit >= u'A' && unit <= u'Z') unit += 32;
            const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z');
            if (letter) take(unit);
            else endWord();
            continue;
        }
        UChar32 c;
        U16_NEXT(text, i, length, c);
        if (isWordCharacter(c) && isSingleCharacterWord(c)) {
            endWord();
            take(c);
            endWord();
        } else if (isWordCharacter(c)) {
            take(c);
        } else {
            endWord();
        }
    }
    endWord();
    out.bytes.resize(size_t(end - bytes));
}

// The distinct words of a section and how often each occurs: a word's
// feature and n-grams are the same wherever it stands, so they are hashed
// and counted once per distinct word, as often as it occurs. Words are told apart by
// their bytes, not only by their hash, so the counts are exactly those of
// hashing every occurrence.
class DistinctWords {
public:
    struct Entry {
        uint64_t key = 0;
        uint32_t word = 0;  // its first occurrence in the section's words
        uint32_t count = 0; // 0: a free slot
    };

    // Sized for every word of the section being distinct, at most half full.
    void begin(size_t words) {
        size_t capacity = 16;
        while (capacity < 2 * words) capacity <<= 1;
        if (m_table.size() < capacity) m_table.assign(capacity, Entry{});
        m_mask = capacity - 1;
        m_used.clear();
        m_grams = 0;
    }

    void add(uint64_t key, uint32_t index, const SectionWords& words) {
        const WordSpan& word = words.spans[index];
        const std::string_view bytes(words.bytes.data() + word.from, word.to - word.from);
        size_t at = size_t(key) & m_mask;
        while (m_table[at].count != 0) {
            const Entry& entry = m_table[at];
            if (entry.key == key) {
                const WordSpan& other = words.spans[entry.word];
                if (std::string_view(words.bytes.data() + other.from, other.to - other.from) == bytes) break;
            }
            at = (at + 1) & m_mask;
        }
        Entry& entry = m_table[at];
        if (entry.count == 0) {
            entry.key = key;
            entry.word = index;
            m_used.push_back(uint32_t(at));
            // A word of n code points has at most 3 (n + 2) n-grams.
            if (int(word.points) >= minGramWordLength && int(word.points) <= maxGramWord) m_grams += 3 * (word.points + 2);
        }
        ++entry.count;
    }

    // The distinct words and their n-grams at most, for the counting table.
    size_t features() const { return m_used.size() + m_grams; }

    // Calls `each` once per distinct word, in the order of their first
    // occurrences; the table is free afterwards.
    template <typename Each>
    void finish(Each each) {
        for (const uint32_t at : m_used) {
            each(m_table[at]);
            m_table[at] = Entry{};
        }
        m_used.clear();
        if (m_table.size() > keptSlots) {
            m_table = std::vector<Entry>();
            m_used = std::vector<uint32_t>();
        }
    }

private:
    static constexpr size_t keptSlots = size_t(1) << 14;
    std::vector<Entry> m_table;
    std::vector<uint32_t> m_used;
    size_t m_mask = 0;
    size_t m_grams = 0;
};

// Short words count less (see tinyWordWeight); the same for every
// occurrence of a word.
int32_t shortnessOf(const WordSpan& word) {
    const bool ideograph = word.points == 1 && isSingleCharacterWord(word.first);
    const int points = int(word.points);
    return ideograph || points >= minGramWordLength ? 65536 : points <= 2 ? tinyWordWeight : shortWordWeight;
}

// The features of a section's words into the counter: each word, each pair
// of neighbours and the character n-grams of "<word>".
void collect(const SectionWords& words, std::string& padded, std::vector<uint32_t>& starts, DistinctWords& distinct,
             FeatureCounter& counter) {
    const char* bytes = words.bytes.data();
    const WordSpan* previous = nullptr;
    int32_t previousShortness = 0;
    distinct.begin(words.spans.size());
    for (uint32_t index = 0; index < words.spans.size(); ++index) {
        const WordSpan& word = words.spans[index];
        const char* utf8 = bytes + word.from;
        const qsizetype size = qsizetype(word.to - word.from);
        const int32_t shortness = shortnessOf(word);
        distinct.add(EmbeddingMath::Hasher(wordHasher).add(utf8, size).finish(), index, words);
        if (previous) {
            EmbeddingMath::Hasher pair(pairHasher);
            pair.add(bytes + previous->from, qsizetype(previous->to - previous->from)).add('\x1f').add(utf8, size);
            counter.add(pair.finish(), pairClass, std::min(shortness, previousShortness));
        }
        previous = &word;
        previousShortness = shortness;
    }

    counter.reserve(distinct.features());

    // Each distinct word as often as it occurs, in the order of their first
    // occurrences (so words of one hash keep the first one's weight). Then its
    // character n-grams over the code points of "<word>"; the n-grams of
    // sizes 3 to 5 from one code point on share their first bytes, so the
    // hash of each carries on from the one before.
    distinct.finish([&](const DistinctWords::Entry& entry) {
        const WordSpan& word = words.spans[entry.word];
        counter.add(entry.key, wordClass, shortnessOf(word), entry.count);
        if (int(word.points) < minGramWordLength || int(word.points) > maxGramWord) return;
        padded.clear();
        padded.push_back('<');
        padded.append(bytes + word.from, word.to - word.from);
        padded.push_back('>');
        starts.clear();
        for (size_t i = 0; i < padded.size(); ++i)
            if ((static_cast<unsigned char>(padded[i]) & 0xC0) != 0x80) starts.push_back(uint32_t(i));
        const size_t points = starts.size();
        starts.push_back(uint32_t(padded.size()));
        static_assert(minGram == 3 && maxGram == 5);
        // All keys first, then the counting: the table's loads of one word's
        // n-grams overlap instead of waiting on each hash in turn.
        std::array<uint64_t, 3 * (maxGramWord + 2)> keys;
        size_t count = 0;
        for (size_t first = 0; first + minGram <= points; ++first) {
            EmbeddingMath::Hasher gram(gramHasher);
            gram.add(padded.data() + starts[first], starts[first + 3] - starts[first]);
            keys[count++] = gram.finish();
            if (first + 4 > points) continue;
            gram.add(padded.data() + starts[first + 3], starts[first + 4] - starts[first + 3]);
            keys[count++] = gram.finish();
            if (first + 5 > points) continue;
            gram.add(padded.data() + starts[first + 4], starts[first + 5] - starts[first + 4]);
            keys[count++] = gram.finish();
        }
        for (size_t i = 0; i < count; ++i) counter.add(keys[i], gramClass, 65536, entry.count);
    });
}

int classWeight(FeatureClass kind) {
    switch (kind) {
    case wordClass: return wordWeight;
    case pairClass: return pairWeight;
    case gramClass: return gramWeight;
    }
    return 0;
}

} // namespace

BuiltinTextEmbedder::BuiltinTextEmbedder() {
    UErrorCode status = U_ZERO_ERROR;
    m_casefold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_SUCCESS(status)) m_decompose = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) m_compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        throw TallowmereError(QStringLiteral("Unicode normalisation data is missing: ") + QString::fromLatin1(u_errorName(status)));
}

std::vector<BuiltinTextEmbedder::Section> BuiltinTextEmbedder::sections(const QString& wrapped) {
    static const QString taskHead = QStringLiteral("task: ");
    static const QString queryMark = QStringLiteral(" | query: ");
    static const QString titleHead = QStringLiteral("title: ");
    static const QString contextMark = QStringLiteral(" | context: ");
    static const QString textMark = QStringLiteral(" | text: ");

    if (wrapped.startsWith(taskHead)) {
        const qsizetype query = wrapped.indexOf(queryMark);
        if (query >= 0) return {{wrapped.mid(query + queryMark.size()), bodyWeight}};
    }
    if (wrapped.startsWith(titleHead)) {
        const QString rest = wrapped.mid(titleHead.size());
        const qsizetype text = rest.indexOf(textMark);
        if (text >= 0) {
            std::vector<Section> parts;
            const qsizetype context = rest.left(text).indexOf(contextMark);
            const QString title = rest.left(context >= 0 ? context : text);
            if (title != QLatin1String("none")) parts.push_back({title, titleWeight});
            if (context >= 0)
                parts.push_back({rest.mid(context + contextMark.size(), text - context - contextMark.size()), contextWeight});
            parts.push_back({rest.mid(text + textMark.size()), bodyWeight});
            return parts;
        }
    }
    return {{wrapped, bodyWeight}};
}

QString BuiltinTextEmbedder::fold(const QString& text) const {
    // Plain ASCII, most chunks: NFKC case folding maps A-Z to a-z and keeps
    // every other ASCII character, and nothing in it decomposes, so the three
    // normalisations come down to lowering the letters.
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size && units[at] < 0x80) ++at;
    if (at == size) {
        QString lowered(size, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(lowered.data());
        for (qsizetype i = 0; i < size; ++i) out[i] = units[i] >= u'A' && units[i] <= u'Z' ? char16_t(units[i] + 32) : units[i];
        return lowered;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    icu::UnicodeString folded = m_casefold->normalize(source, status);
    icu::UnicodeString decomposed = m_decompose->normalize(folded, status);
    // Accents of the Latin, Greek and Cyrillic alphabets (U+0300 to U+036F)
    // go, so "Café" and "cafe" are one word; marks of other scripts stay.
    icu::UnicodeString plain;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const UChar unit = decomposed.charAt(i);
        if (unit < 0x0300 || unit > 0x036F) plain.append(unit);
    }
    icu::UnicodeString composed = m_compose->normalize(plain, status);
    if (U_FAILURE(status)) return text.toLower();
    return QString(reinterpret_cast<const QChar*>(composed.getBuffer()), composed.length());
}

std::vector<QString> BuiltinTextEmbedder::words(const QString& folded) {
    std::vector<QString> result;
    const auto* units = reinterpret_cast<const UChar*>(folded.utf16());
    const int32_t length = static_cast<int32_t>(folded.size());
    // A word is one run of word characters, taken out whole at its end.
    int32_t wordStart = -1;
    auto endWord = [&](int32_t end) {
        if (wordStart >= 0) result.push_back(folded.mid(wordStart, end - wordStart));
        wordStart = -1;
    };
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        if (units[i] < 0x80) {
            // ASCII: letters and digits, no marks, no ideographs.
            const UChar unit = units[i++];
            const bool word = (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z');
            if (word && wordStart < 0) wordStart = start;
            else if (!word) endWord(start);
            continue;
        }
        UChar32 c;
        U16_NEXT(units, i, length, c);
        if (isWordCharacter(c) && isSingleCharacterWord(c)) {
            endWord(start);
            result.push_back(folded.mid(start, i - start));
        } else if (isWordCharacter(c)) {
            if (wordStart < 0) wordStart = start;
        } else {
            endWord(start);
        }
    }
    endWord(length);
    return result;
}

std::vector<float> BuiltinTextEmbedder::embed(const QString& text) const { return EmbeddingMath::unitVector(accumulate(text)); }

std::vector<float> BuiltinTextEmbedder::lexical(const QString& text) const {
    // 768 is 3 × 256, so bucket % 256 of the full hash is the 256-bucket hash.
    const EmbeddingMath::Accumulator sums = accumulate(text);
    std::array<int64_t, lexicalSize> folded{};
    for (int i = 0; i < EmbeddingMath::dimension; ++i) folded[size_t(i % lexicalSize)] += sums[size_t(i)];
    double squares = 0.0;
    for (const int64_t value : folded) squares += double(value) * double(value);
    std::vector<float> vector(lexicalSize, 0.0f);
    if (squares <= 0.0) return vector;
    const double length = std::sqrt(squares);
    for (int i = 0; i < lexicalSize; ++i) vector[size_t(i)] = float(double(folded[size_t(i)]) / length);
    return vector;
}

EmbeddingMath::Accumulator BuiltinTextEmbedder::accumulate(const QString& text) const {
    EmbeddingMath::Accumulator sums{};
    // Kept on each thread from text to text: no allocation once warm.
    thread_local FeatureCounter counter;
    thread_local SectionWords words;
    thread_local std::string padded;
    thread_local std::vector<uint32_t> starts;
    thread_local DistinctWords distinct;
    for (const Section& section : sections(text.left(maxTextLength))) {
        // Plain ASCII, most chunks, folds to its lowered self (see fold()):
        // split as it stands, lowering on the way.
        const auto* units = reinterpret_cast<const char16_t*>(section.text.utf16());
        const qsizetype size = section.text.size();
        qsizetype at = 0;
        while (at < size && units[at] < 0x80) ++at;
        if (at == size) {
            splitWords(units, int32_t(size), true, words);
        } else {
            const QString folded = fold(section.text);
            splitWords(reinterpret_cast<const char16_t*>(folded.utf16()), int32_t(folded.size()), false, words);
        }
        // The pairs, one per word at most; the words and n-grams follow.
        counter.begin(words.spans.size());
        collect(words, padded, starts, distinct, counter);
        counter.finish([&](const FeatureCount& feature) {
            const int64_t base = (static_cast<int64_t>(classWeight(FeatureClass(feature.kind))) * section.weight >> 16) * feature.shortness >> 16;
            const int64_t weight = (base * EmbeddingMath::logWeight(feature.count)) >> 16;
            const int bucket = static_cast<int>(feature.key % EmbeddingMath::dimension);
            sums[bucket] += (feature.key >> 63) ? -weight : weight;
        });
        if (words.bytes.capacity() > keptBytes) words = SectionWords{};
    }
    return sums;
}

// The leading number counts changes to the algorithm itself; raise it with
// any change that moves a vector (the pinned-vector tests notice).
QByteArray BuiltinTextEmbedder::signature() {
    return QByteArrayLiteral("text hashing 2; fnv1a64+murmur3 seed ") + EmbeddingMath::hex(hashSeed)
        + " weights body/title/context " + QByteArray::number(bodyWeight) + '/' + QByteArray::number(titleWeight) + '/'
        + QByteArray::number(contextWeight) + " word/pair/gram " + QByteArray::number(wordWeight) + '/'
        + QByteArray::number(pairWeight) + '/' + QByteArray::number(gramWeight) + " grams " + QByteArray::number(minGram)
        + '-' + QByteArray::number(maxGram) + " words " + QByteArray::number(minGramWordLength) + " to "
        + QByteArray::number(maxGramWord) + " short words " + QByteArray::number(tinyWordWeight) + '/'
        + QByteArray::number(shortWordWeight) + " max text "
        + QByteArray::number(maxTextLength) + " nfkc-casefold, accents U+0300-U+036F, han/kana single; 1+ln tf q16";
}
