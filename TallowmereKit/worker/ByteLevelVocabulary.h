// The vocabulary of a byte-level BPE model (the speech recogniser's): every
// piece is a run of bytes spelt as text, each byte as one printable
// character (printable ASCII and Latin-1 stand for themselves, the other 68
// bytes for U+0100 onwards), read from the model's vocab.json; the special
// tokens (start of transcript, languages, tasks, timestamps) from
// added_tokens.json, and any piece of vocab.json spelt <|name|> (the end of
// text). Turns the decoder's token ids back into text: the
// bytes of the ordinary pieces in order, read as UTF-8. Only decoding is
// needed, so the merges are never read. Immutable after construction; any
// thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <span>
#include <vector>

class ByteLevelVocabulary {
public:
    // Throws TallowmereError when a file can't be read, isn't a JSON object
    // of pieces to ids, or a piece holds a character that stands for no byte.
    ByteLevelVocabulary(const QByteArray& vocabularyJson, const QByteArray& addedTokensJson);

    // The id of a special token ("<|endoftext|>"), if there is one.
    std::optional<int> specialId(const QString& name) const;
    bool isSpecial(int id) const { return id >= 0 && size_t(id) < m_special.size() && m_special[size_t(id)]; }
    // Ids below this are pieces or special tokens.
    int size() const { return int(m_pieces.size()); }

    // The text of the ordinary pieces among `ids` (special tokens and ids
    // outside the vocabulary are left out), bytes that are no UTF-8 replaced.
    QString decode(std::span<const int> ids) const;
    // The bytes of one piece (empty for a special token).
    const QByteArray& bytes(int id) const;

private:
    std::vector<QByteArray> m_pieces;
    std::vector<bool> m_special;
    QHash<QString, int> m_specialIds;
};
