#include "PieceTokenizer.h"

#include "Platform/Error.h"

#include <QFile>
#include <algorithm>
#include <nlohmann/json.hpp>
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
    m_nodes.assign(1, Piece{});
    m_pieceLength.reserve(vocabulary.size());
    for (size_t id = 0; id < vocabulary.size(); ++id) {
        const nlohmann::json& entry = vocabulary[id];
        // A few pieces (":", "://") have a null score, which the reference adds as 0.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !(entry[1].is_number() || entry[1].is_null()))
            throw TallowmereError(QStringLiteral("vocabulary entry %1 is not [piece, score]").arg(id));
        const QString piece = QString::fromStdString(entry[0].get<std::string>());
        m_pieceLength.push_back(int32_t(piece.size()));
        if (id < size_t(reservedSymbols) || piece.isEmpty()) continue;
        uint32_t node = 0;
        const auto* units = reinterpret_cast<const UChar*>(piece.utf16());
        const int32_t length = int32_t(piece.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U16_NEXT(units, i, length, c);
            auto [child, added] = m_children.try_emplace(childKey(node, char32_t(c)), uint32_t(m_nodes.size()));
            if (added) m_nodes.push_back(Piece{});
            node = child->second;
        }
        // A piece listed twice keeps its last score and id, as the reference's trie does.
        m_nodes[node] = Piece{entry[1].is_null() ? 0.0 : entry[1].get<double>(), int32_t(id)};
    }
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
            const auto child = m_children.find(childKey(node, symbols[end]));
            if (child == m_children.end()) break;
            node = child->second;
            if (m_nodes[node].id >= 0) {
                ending[end + 1].push_back({uint32_t(start), m_nodes[node].score, m_nodes[node].id});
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
