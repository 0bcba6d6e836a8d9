// The built-in text embedder of `furrow worker`: signed feature hashing of
// words, word pairs and character n-grams into 768 values. It stands in for a
// neural text model, so query and document of the same words land close and
// unrelated texts land near zero. Called once per text input, on several
// threads at once (the worker's, or furrow index's through HashingEmbedder;
// each thread keeps its own counting table); well under a millisecond for a
// chunk of a thousand characters.
#pragma once

#include "EmbeddingMath.h"

#include <QByteArray>
#include <QString>
#include <unicode/normalizer2.h>
#include <vector>

class BuiltinTextEmbedder {
public:
    // One stretch of a wrapped input and its weight (16.16 fixed point).
    struct Section {
        QString text;
        int weight = 0;
        bool operator==(const Section&) const = default;
    };

    // Throws TallowmereError when ICU's normalisation data is missing.
    BuiltinTextEmbedder();

    // A unit vector of 768 floats; the zero vector for a text without words.
    std::vector<float> embed(const QString& text) const;
    // The same features hashed into 256 values (the lexical block of the
    // worker's neural text vectors); a unit vector, or zeros without words.
    std::vector<float> lexical(const QString& text) const;
    static constexpr int lexicalSize = 256;

    // The query and document wrappers taken off: the query or the body at full
    // weight, a document's title and context at lower weights ("none" stands
    // for a missing title and is dropped).
    static std::vector<Section> sections(const QString& wrapped);

    // NFKC, case folding and the common accents removed: the form words are
    // compared in.
    QString fold(const QString& text) const;

    // The words of a folded text: runs of letters, digits and marks; each
    // Han, Hiragana or Katakana character is a word of its own.
    static std::vector<QString> words(const QString& folded);

    // Every constant that shapes the vectors, as text; part of the revision.
    static QByteArray signature();

    // Longest text looked at, in UTF-16 units (a chunk is far shorter).
    static constexpr qsizetype maxTextLength = 200'000;

private:
    EmbeddingMath::Accumulator accumulate(const QString& text) const;

    const icu::Normalizer2* m_casefold = nullptr;
    const icu::Normalizer2* m_decompose = nullptr;
    const icu::Normalizer2* m_compose = nullptr;
};
