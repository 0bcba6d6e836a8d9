// The tokenizer of the worker's sentence encoder, a BERT-class model's
// WordPiece vocabulary (vocab.txt, one piece a line, the line number its id):
// the text cleaned (control characters dropped, every kind of space made a
// plain one), CJK ideographs set apart as words, accents stripped (NFD, then
// the non-spacing marks dropped) and lower-cased when the model is uncased,
// split at spaces and around every punctuation mark, then each word cut into
// the longest pieces of the vocabulary from its start ("##" before every
// piece but the first); a word longer than 100 characters, or one that can't
// be cut, is the unknown piece. The ids are the model's reference
// tokenizer's. Immutable after construction; safe to share between threads.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class WordPieceTokenizer {
public:
    // From the bytes of vocab.txt; `lowerCase`: an uncased model's
    // vocabulary (accents stripped too). Throws TallowmereError when the
    // vocabulary lacks one of the special pieces ([UNK], [CLS], [SEP]) or
    // has a piece twice.
    WordPieceTokenizer(const QByteArray& vocabulary, bool lowerCase);

    // The pieces of a text, without the special ones around it.
    std::vector<int32_t> encode(const QString& text) const;

    int vocabularySize() const { return m_size; }
    int unknownId() const { return m_unknown; }
    int classId() const { return m_class; }
    int separatorId() const { return m_separator; }
    bool lowerCase() const { return m_lowerCase; }
    // The vocabulary as it was read (kept in the encoder's packed file).
    const QByteArray& vocabulary() const { return m_vocabulary; }

    // Characters beyond which a word is the unknown piece.
    static constexpr int maxWordCharacters = 100;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    int find(std::string_view piece) const;
    void cut(const std::u32string& word, std::vector<int32_t>& ids) const;

    QByteArray m_vocabulary;
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> m_ids;
    int m_size = 0;
    int m_unknown = -1;
    int m_class = -1;
    int m_separator = -1;
    bool m_lowerCase = true;
};
