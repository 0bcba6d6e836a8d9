// The text vectors of `furrow worker` when its sentence encoder is present:
// 768 values, the encoder's (384 for the shipped model; meaning: paraphrases
// land close), then the built-in feature hash folded to 256 (shared words,
// names, numbers), each block a unit vector scaled by its weight, the whole
// then normalised; the values past both blocks are zeros, so cosines are
// those of the blocks alone. With all-MiniLM-L6-v2 the hash's block weighs
// nothing: shared words are the word search's to find, and the block only
// pulled descriptions down on the tuning half of the everyday library (the
// figures are beside its meaning gate in search/MeaningGate.cpp;
// bench_TextQuality prints the development set's). A document's title and
// text go to the encoder (not its context line); a text longer than one
// window is embedded as the mean of its first windows. Immutable after
// construction: `embed` may run on many threads at once.
#pragma once

#include "BuiltinTextEmbedder.h"
#include "SentenceEncoder.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class NeuralTextEmbedder {
public:
    // Share of the lexical block in the squared length of a vector whose
    // blocks both hold something: cosines mix as (1-s)·neural + s·lexical
    // (the benchmarks measure other shares through combine()).
    static constexpr double lexicalShare = 0.0;
    // Windows of 128 tokens averaged for a long text.
    static constexpr int maxWindows = 2;

    // Throws TallowmereError when the model in `modelFolder` can't be read.
    explicit NeuralTextEmbedder(const QString& modelFolder);

    // A unit vector of 768 floats; zeros for a text without words or tokens.
    std::vector<float> embed(const QString& wrapped) const;
    // The vectors of many texts, the same bits as embed() of each: their
    // words hashed and tokenised text by text on the threads of `parallel`,
    // their windows through the encoder together (SentenceEncoder::encodeMany).
    std::vector<std::vector<float>> embedMany(std::span<const QString> texts, const ParallelRun& parallel) const;

    struct Parts {
        std::optional<std::vector<float>> neural; // the encoder's width, unit; none without tokens
        std::vector<float> lexical;               // 256, unit or zeros
        size_t neuralSize = 0;                    // the encoder's width: where the lexical block starts
    };
    // `windows`: how many windows of a long text to average (the development
    // figures compare counts).
    Parts parts(const QString& wrapped, int windows = maxWindows) const;
    std::vector<Parts> partsMany(std::span<const QString> texts, const ParallelRun& parallel, int windows = maxWindows) const;
    static std::vector<float> combine(const Parts& parts, double share = lexicalShare);

    // The text the encoder sees for a wrapped query or document.
    static QString encoderText(const QString& wrapped);

    const SentenceEncoder& encoder() const { return *m_encoder; }
    const BuiltinTextEmbedder& hashing() const { return m_hashing; }

    // Every constant and the model's checksum, as text; part of the revision.
    QByteArray signature() const;

private:
    std::unique_ptr<SentenceEncoder> m_encoder;
    BuiltinTextEmbedder m_hashing;
};
