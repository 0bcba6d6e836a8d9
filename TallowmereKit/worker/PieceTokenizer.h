// The tokenizer of the worker's sentence encoder: NFKC, a "▁" before the text
// and in place of every space, then the unigram segmentation of highest total
// score over the encoder's SentencePiece vocabulary. Ties, unknown characters
// (id 0, a run of them kept as one) and the walk back through the best path
// follow the JavaScript tokenizer shipped with the model exactly, so token ids
// equal the reference's. Immutable after construction; safe to share between
// threads.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class PieceTokenizer {
public:
    // Reads vocab.json (an array of [piece, score]). Throws TallowmereError
    // when the file can't be read or isn't such an array, or when ICU's
    // normalisation data is missing.
    explicit PieceTokenizer(const QString& vocabularyPath);
    // The same from the file's bytes (tests).
    static PieceTokenizer fromJson(const QByteArray& json);
    // The trie as compact bytes, read back by `fromCompact` without parsing
    // the vocabulary again (kept between processes in the packed model file). None
    // from bytes that are not such a trie.
    QByteArray compact() const;
    // From a copy of the bytes.
    static std::optional<PieceTokenizer> fromCompact(QByteArrayView bytes);
    // From the bytes in place, which `owner` keeps (a mapped file): nothing
    // is copied. Bytes not aligned for the trie's values are copied.
    static std::optional<PieceTokenizer> fromCompact(QByteArrayView bytes, std::shared_ptr<const void> owner);

    std::vector<int32_t> encode(const QString& text) const;

    int vocabularySize() const { return int(m_pieceLength.size()); }

    // The first ids are control symbols that never come out of a text.
    static constexpr int reservedSymbols = 6;

private:
    PieceTokenizer() = default;
    void load(const QByteArray& json);

    // The child of `node` along `c`; 0 (the root, never a child) when none.
    uint32_t child(uint32_t node, char32_t c) const;

    // Trie over code points, node 0 the root. Per node the score and id of
    // the piece ending there (id -1: an inner node, no piece ends here); per
    // edge, ascending by key (node << 21 | code point), the child node.
    // The arrays are views of what m_owner keeps: the vectors the vocabulary
    // was read into, or the compact trie's bytes.
    std::span<const double> m_scores;
    std::span<const int32_t> m_ids;
    std::span<const uint64_t> m_keys;
    std::span<const uint32_t> m_children;
    std::span<const int32_t> m_pieceLength;  // per id, in UTF-16 units, as the walk back counts
    std::shared_ptr<const void> m_owner;
};
