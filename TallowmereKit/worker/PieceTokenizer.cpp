#include "PieceTokenizer.h"

#include "Platform/Error.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unicode/normalizer2.h>
#include <unicode/utf16.h>

namespace {

constexpr char32_t separator = U'\u2581';

uint64_t childKey(uint32_t node, char32_t c) { return (uint64_t(node) << 21) | uint64_t(c); }

const icu::Normalizer2& nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status) || !normalizer)
        throw TallowmereError(QStringLiteral("Unicode normalisation data is missing: ") + QString::fromLatin1(u_errorName(status)));
    return *normalizer;
}

// The code points of the normalised text with "▁" in front and for every space.
std::vector<char32_t> prepared(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    const icu::UnicodeString normal = nfkc().normalize(source, status);
    std::vector<char32_t> points;
    if (U_FAILURE(status) || normal.isEmpty()) return points;
    points.reserve(size_t(normal.length()) + 1);
    points.push_back(separator);
    const UChar* units = normal.getBuffer();
    const int32_t length = normal.length();
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units, i, length, c);
        points.push_back(c == U' ' ? separator : char32_t(c));
    }
    return points;
}

} // namespace

PieceTokenizer::PieceTokenizer(const QString& vocabularyPath) {
    QFile file(vocabularyPath);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the vocabulary %1: %2").arg(vocabularyPath, file.errorString()));
    load(file.readAll());
}

PieceTokenizer PieceTokenizer::fromJson(const QByteArray& json) {
    PieceTokenizer tokenizer;
    tokenizer.load(json);
    return tokenizer;
}

void PieceTokenizer::load(const QByteArray& json) {
    (void)nfkc(); // fails here, not on the first text, when ICU's data is missing
    const nlohmann::json vocabulary = nlohmann::json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!vocabulary.is_array() || vocabulary.size() <= size_t(reservedSymbols) || vocabulary.size() > 1'000'000)
        throw TallowmereError(QStringLiteral("the vocabulary is not a list of pieces"));
    struct Arrays {
        std::vector<double> scores{0.0};
        std::vector<int32_t> ids{-1};
        std::vector<uint64_t> keys;
        std::vector<uint32_t> children;
        std::vector<int32_t> pieceLength;
    };
    auto arrays = std::make_shared<Arrays>();
    std::vector<double>& scores = arrays->scores;
    std::vector<int32_t>& ids = arrays->ids;
    std::vector<int32_t>& pieceLength = arrays->pieceLength;
    std::unordered_map<uint64_t, uint32_t> childOf;
    pieceLength.reserve(vocabulary.size());
    for (size_t id = 0; id < vocabulary.size(); ++id) {
        const nlohmann::json& entry = vocabulary[id];
        // A few pieces (":", "://") have a null score, which the reference adds as 0.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !(entry[1].is_number() || entry[1].is_null()))
            throw TallowmereError(QStringLiteral("vocabulary entry %1 is not [piece, score]").arg(id));
        const QString piece = QString::fromStdString(entry[0].get<std::string>());
        pieceLength.push_back(int32_t(piece.size()));
        if (id < size_t(reservedSymbols) || piece.isEmpty()) continue;
        uint32_t node = 0;
        const auto* units = reinterpret_cast<const UChar*>(piece.utf16());
        const int32_t length = int32_t(piece.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U16_NEXT(units, i, length, c);
            auto [child, added] = childOf.try_emplace(childKey(node, char32_t(c)), uint32_t(ids.size()));
            if (added) {
                scores.push_back(0.0);
                ids.push_back(-1);
            }
            node = child->second;
        }
        // A piece listed twice keeps its last score and id, as the reference's trie does.
        scores[node] = entry[1].is_null() ? 0.0 : entry[1].get<double>();
        ids[node] = int32_t(id);
    }
    // The edges sorted by key, searched by halving.
    std::vector<std::pair<uint64_t, uint32_t>> edges(childOf.begin(), childOf.end());
    std::sort(edges.begin(), edges.end());
    arrays->keys.reserve(edges.size());
    arrays->children.reserve(edges.size());
    for (const auto& [key, child] : edges) {
        arrays->keys.push_back(key);
        arrays->children.push_back(child);
    }
    m_scores = scores;
    m_ids = ids;
    m_keys = arrays->keys;
    m_children = arrays->children;
    m_pieceLength = pieceLength;
    m_owner = std::move(arrays);
}

uint32_t PieceTokenizer::child(uint32_t node, char32_t c) const {
    const uint64_t key = childKey(node, c);
    const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    return found == m_keys.end() || *found != key ? 0 : m_children[size_t(found - m_keys.begin())];
}

namespace {

// The compact trie: counts of nodes, children and ids, then per node its
// score and id, per child its key and node, per id its piece's length, all
// little-endian as this machine holds them.
constexpr char compactTag[8] = {'T', 'R', 'I', 'E', 0, 0, 0, 1};
// The arrays are read in place after the tag and the three counts: the tag
// keeps them on eight-byte boundaries.
static_assert(sizeof compactTag % alignof(uint64_t) == 0);

template <typename T>
void appendArray(QByteArray& out, const T* values, size_t count) {
    out.append(reinterpret_cast<const char*>(values), qsizetype(count * sizeof(T)));
}

// The next `count` values of `in`, in place (the caller has checked the
// sizes and the alignment).
template <typename T>
std::span<const T> takeArray(QByteArrayView& in, size_t count) {
    const std::span<const T> values(reinterpret_cast<const T*>(in.data()), count);
    in = in.sliced(qsizetype(count * sizeof(T)));
    return values;
}

} // namespace

QByteArray PieceTokenizer::compact() const {
    QByteArray out(compactTag, sizeof compactTag);
    const uint64_t counts[3] = {m_ids.size(), m_keys.size(), m_pieceLength.size()};
    appendArray(out, counts, 3);
    // Eight-byte values first: each array stays aligned in the copy.
    appendArray(out, m_scores.data(), m_scores.size());
    appendArray(out, m_keys.data(), m_keys.size());
    appendArray(out, m_ids.data(), m_ids.size());
    appendArray(out, m_children.data(), m_children.size());
    appendArray(out, m_pieceLength.data(), m_pieceLength.size());
    return out;
}

std::optional<PieceTokenizer> PieceTokenizer::fromCompact(QByteArrayView bytes) {
    // Eight-byte words keep the copy aligned for every array.
    auto copy = std::make_shared<std::vector<uint64_t>>((size_t(bytes.size()) + 7) / 8);
    if (!bytes.isEmpty()) std::memcpy(copy->data(), bytes.data(), size_t(bytes.size()));
    const QByteArrayView view(reinterpret_cast<const char*>(copy->data()), bytes.size());
    return fromCompact(view, std::move(copy));
}

std::optional<PieceTokenizer> PieceTokenizer::fromCompact(QByteArrayView in, std::shared_ptr<const void> owner) {
    static_assert(std::endian::native == std::endian::little, "the compact trie is little-endian");
    if (reinterpret_cast<std::uintptr_t>(in.data()) % alignof(uint64_t) != 0) return fromCompact(in);
    (void)nfkc();
    if (in.size() < qsizetype(sizeof compactTag + 3 * sizeof(uint64_t))
        || std::memcmp(in.data(), compactTag, sizeof compactTag) != 0)
        return std::nullopt;
    in = in.sliced(sizeof compactTag);
    uint64_t counts[3];
    std::memcpy(counts, in.data(), sizeof counts);
    in = in.sliced(sizeof counts);
    const auto [nodes, edges, pieces] = counts;
    // Sizes the vocabulary's limits allow, and exactly the bytes they need.
    constexpr uint64_t most = 1u << 26;
    if (nodes < 1 || nodes > most || edges != nodes - 1 || pieces <= uint64_t(reservedSymbols) || pieces > 1'000'000
        || uint64_t(in.size()) != nodes * 12 + edges * 12 + pieces * 4)
        return std::nullopt;
    PieceTokenizer tokenizer;
    // The order compact() writes them in: eight-byte values first.
    tokenizer.m_scores = takeArray<double>(in, nodes);
    tokenizer.m_keys = takeArray<uint64_t>(in, edges);
    tokenizer.m_ids = takeArray<int32_t>(in, nodes);
    tokenizer.m_children = takeArray<uint32_t>(in, edges);
    tokenizer.m_pieceLength = takeArray<int32_t>(in, pieces);
    // Every id names a piece, every edge leaves a node for another, and the
    // keys ascend, as `child` needs.
    for (const int32_t id : tokenizer.m_ids)
        if (id < -1 || id >= int64_t(pieces)) return std::nullopt;
    for (size_t k = 0; k < edges; ++k) {
        const uint64_t key = tokenizer.m_keys[k];
        if (tokenizer.m_children[k] == 0 || tokenizer.m_children[k] >= nodes || (key >> 21) >= nodes
            || (k > 0 && key <= tokenizer.m_keys[k - 1]))
            return std::nullopt;
    }
    tokenizer.m_owner = std::move(owner);
    return tokenizer;
}

std::vector<int32_t> PieceTokenizer::encode(const QString& text) const {
    const std::vector<char32_t> symbols = prepared(text);
    const size_t count = symbols.size();
    if (count == 0) return {};

    // Every piece (or unknown character) from each start, grouped by where it
    // ends; starts are visited in increasing order, so each group is sorted by start.
    struct Edge {
        uint32_t start;
        double score;
        int32_t id;
    };
    std::vector<std::vector<Edge>> ending(count + 1);
    for (size_t start = 0; start < count; ++start) {
        bool matched = false;
        uint32_t node = 0;
        for (size_t end = start; end < count; ++end) {
            node = child(node, symbols[end]);
            if (node == 0) break;
            if (m_ids[node] >= 0) {
                ending[end + 1].push_back({uint32_t(start), m_scores[node], m_ids[node]});
                matched = true;
            }
        }
        if (!matched) ending[start + 1].push_back({uint32_t(start), 0.0, 0});
    }

    // Best total score to each position. As in the reference, a position whose
    // best is exactly 0 takes any candidate, and a later candidate wins a tie.
    std::vector<double> best(count + 1, 0.0);
    std::vector<int32_t> word(count + 1, 0);
    for (size_t end = 1; end <= count; ++end) {
        for (const Edge& edge : ending[end]) {
            const double score = edge.score + best[edge.start];
            if (best[end] == 0.0 || score >= best[end]) {
                best[end] = score;
                word[end] = edge.id;
            }
        }
    }

    // Walk back by each chosen piece's length (UTF-16 units of the piece's
    // text, the unknown symbol's for id 0), keeping one id 0 of a run.
    std::vector<int32_t> ids;
    bool previousUnknown = false;
    for (int64_t at = int64_t(count); at > 0;) {
        const int32_t id = word[size_t(at)];
        if (!(previousUnknown && id == 0)) ids.push_back(id);
        previousUnknown = id == 0;
        at -= std::max<int32_t>(1, m_pieceLength[size_t(id)]);
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}
