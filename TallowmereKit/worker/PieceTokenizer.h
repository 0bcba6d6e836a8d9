// The tokenizer of the worker's sentence encoder: NFKC, a "▁" before the text
// and in place of every space, then the unigram segmentation of highest total
// score over the encoder's SentencePiece vocabulary. Ties, unknown characters
// (id 0, a run of them kept as one) and the walk back through the best path
// follow the JavaScript tokenizer shipped with the model exactly, so token ids
// equal the reference's. Immutable after construction; safe to share between
// threads.
#pragma once

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class PieceTokenizer {
public:
    // Reads vocab.json (an array of [piece, score]). Throws TallowmereError
    // when the file can't be read or isn't such an array, or when ICU's
    // normalisation data is missing.
    explicit PieceTokenizer(const QString& vocabularyPath);
    // The same from the file's bytes (tests).
    static PieceTokenizer fromJson(const QByteArray& json);

    std::vector<int32_t> encode(const QString& text) const;

    int vocabularySize() const { return int(m_pieceLength.size()); }

    // The first ids are control symbols that never come out of a text.
    static constexpr int reservedSymbols = 6;

private:
    PieceTokenizer() = default;
    void load(const QByteArray& json);

    struct Piece {
        double score = 0.0;
        int32_t id = -1; // -1: an inner node, no piece ends here
    };
    // Trie over code points: (node << 21 | code point) -> child node.
    std::unordered_map<uint64_t, uint32_t> m_children;
    std::vector<Piece> m_nodes;              // node 0 is the root
    std::vector<int32_t> m_pieceLength;      // per id, in UTF-16 units, as the walk back counts
};
