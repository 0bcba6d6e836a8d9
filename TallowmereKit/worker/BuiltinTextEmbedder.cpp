#include "BuiltinTextEmbedder.h"

#include "EmbeddingMath.h"
#include "Platform/Error.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <algorithm>
#include <cmath>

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

enum FeatureClass : uint8_t { wordClass, pairClass, gramClass };

struct Feature {
    uint64_t key;
    FeatureClass kind;
    int32_t shortness; // 16.16 factor for short words, always the same for one key
};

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

void collect(const std::vector<QString>& words, std::vector<Feature>& features) {
    QByteArray previous;
    int32_t previousShortness = 0;
    QByteArray padded;
    std::vector<qsizetype> starts; // byte offset of each code point in `padded`
    for (const QString& word : words) {
        const QByteArray utf8 = word.toUtf8();
        // Code points of the word, from the UTF-8 lead bytes.
        starts.clear();
        padded.clear();
        padded.append('<').append(utf8).append('>');
        for (qsizetype i = 0; i < padded.size(); ++i)
            if ((static_cast<unsigned char>(padded[i]) & 0xC0) != 0x80) starts.push_back(i);
        const qsizetype length = qsizetype(starts.size()) - 2;
        const bool ideograph = length == 1 && isSingleCharacterWord(word.size() == 2 ? QChar::surrogateToUcs4(word[0], word[1]) : word[0].unicode());
        const int32_t shortness = ideograph || length >= minGramWordLength ? 65536
            : length <= 2                                                  ? tinyWordWeight
                                                                           : shortWordWeight;

        features.push_back({EmbeddingMath::Hasher(hashSeed).add('w').add(utf8.constData(), utf8.size()).finish(), wordClass, shortness});
        if (!previous.isEmpty()) {
            EmbeddingMath::Hasher pair(hashSeed);
            pair.add('b').add(previous.constData(), previous.size()).add('\x1f').add(utf8.constData(), utf8.size());
            features.push_back({pair.finish(), pairClass, std::min(shortness, previousShortness)});
        }
        previous = utf8;
        previousShortness = shortness;

        // Character n-grams over the code points of "<word>".
        if (length < minGramWordLength || length > maxGramWord) continue;
        const qsizetype points = qsizetype(starts.size());
        starts.push_back(padded.size());
        for (int n = minGram; n <= maxGram; ++n) {
            for (qsizetype first = 0; first + n <= points; ++first) {
                const qsizetype from = starts[size_t(first)];
                const qsizetype to = starts[size_t(first + n)];
                features.push_back(
                    {EmbeddingMath::Hasher(hashSeed).add('c').add(padded.constData() + from, to - from).finish(), gramClass, 65536});
            }
        }
    }
}

// One distinct feature (key and class) of a text and how often it occurs.
struct FeatureCount {
    uint64_t key = 0;
    uint32_t count = 0;  // 0: a free slot
    int32_t shortness = 0;
    FeatureClass kind = wordClass;
};

// Counts equal features (the same key and class) in an open-addressed table
// twice their number or more; their count is the term frequency. Cheaper
// than sorting the thousands of features of one text, and the integer sums
// do not depend on the order. The table and the features' list are kept
// from section to section and text to text on each thread: only the slots
// a section took are read and freed again, so a short text does not pay
// for clearing and scanning a table sized for a long one.
class FeatureCounter {
public:
    std::vector<Feature>& features() { return m_features; }

    // Counts the features collected, then calls `each` once per distinct
    // one; the table is free again afterwards, the features' list empty.
    template <typename Each>
    void count(Each each) {
        size_t capacity = 16;
        while (capacity < 2 * m_features.size()) capacity <<= 1;
        // Larger than needed counts the same; a table grown past a usual
        // chunk's needs is not kept for the texts after it.
        if (m_table.size() < capacity || (m_table.size() > keptSlots && capacity < m_table.size()))
            m_table.assign(capacity, FeatureCount{});
        const size_t mask = m_table.size() - 1;
        m_used.clear();
        for (const Feature& feature : m_features) {
            // The keys are hashes already: their low bits pick the slot.
            size_t at = size_t(feature.key) & mask;
            while (m_table[at].count != 0 && (m_table[at].key != feature.key || m_table[at].kind != feature.kind))
                at = (at + 1) & mask;
            FeatureCount& slot = m_table[at];
            if (slot.count == 0) {
                slot = FeatureCount{feature.key, 0, feature.shortness, feature.kind};
                m_used.push_back(uint32_t(at));
            }
            ++slot.count;
        }
        for (const uint32_t at : m_used) {
            each(m_table[at]);
            m_table[at] = FeatureCount{};
        }
        m_features.clear();
        if (m_features.capacity() > keptFeatures) m_features = std::vector<Feature>();
    }

private:
    static constexpr size_t keptSlots = size_t(1) << 16;
    static constexpr size_t keptFeatures = size_t(1) << 15;
    std::vector<Feature> m_features;
    std::vector<FeatureCount> m_table;  // every slot free between sections
    std::vector<uint32_t> m_used;       // the slots the section being counted took
};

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
    thread_local FeatureCounter counter;
    for (const Section& section : sections(text.left(maxTextLength))) {
        std::vector<Feature>& features = counter.features();
        // About 3 n-grams per character and sizes 3 to 5, plus words and pairs.
        features.reserve(size_t(section.text.size()) * 10 + 16);
        collect(words(fold(section.text)), features);
        counter.count([&](const FeatureCount& feature) {
            const int64_t base = (static_cast<int64_t>(classWeight(feature.kind)) * section.weight >> 16) * feature.shortness >> 16;
            const int64_t weight = (base * EmbeddingMath::logWeight(feature.count)) >> 16;
            const int bucket = static_cast<int>(feature.key % EmbeddingMath::dimension);
            sums[bucket] += (feature.key >> 63) ? -weight : weight;
        });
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
