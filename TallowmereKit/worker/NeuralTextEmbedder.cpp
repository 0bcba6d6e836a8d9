/*
 * Turns texts into vectors from two sources, the sentence encoder and the word hash. partsMany
 * does the main work: it hashes and tokenises, cuts the tokens into windows, sends the windows of
 * all texts to the encoder in one batch and averages the results back per text. parts is the same
 * call for a single text. combine weighs the two blocks and joins them, and embed and embedMany
 * chain these steps, so both go through the same arithmetic.
 */
#include "NeuralTextEmbedder.h"

#include "EmbeddingMath.h"

#include "Platform/Error.h"

#include <atomic>
#include <cmath>

NeuralTextEmbedder::NeuralTextEmbedder(const QString& modelFolder)
    : m_encoder(std::make_unique<SentenceEncoder>(modelFolder)) {
    // combine writes the lexical block from the encoder's width onwards without a check of its
    // own; this bound keeps it inside the vector. Widths of 384 and 256 take 640 of the 768
    // values.
    if (m_encoder->outputSize() + BuiltinTextEmbedder::lexicalSize > EmbeddingMath::dimension)
        throw TallowmereError(QStringLiteral("the sentence encoder's %1 values and the word hash's %2 don't fit in %3")
                                  .arg(m_encoder->outputSize())
                                  .arg(BuiltinTextEmbedder::lexicalSize)
                                  .arg(EmbeddingMath::dimension));
}

QString NeuralTextEmbedder::encoderText(const QString& wrapped) {
    QString text;
    for (const BuiltinTextEmbedder::Section& section : BuiltinTextEmbedder::sections(wrapped.left(BuiltinTextEmbedder::maxTextLength))) {
        // The context line ("Page 3", a chapter) says where, not what.
        if (wrapped.startsWith(QLatin1String("title: ")) && section.weight != 65536 && section.weight != 32768) continue;
        QString piece = section.text.trimmed();
        // A title is most often a file name: its words joined by dashes or
        // underscores ("fish-tank", "tax_return") reach the encoder as words.
        if (wrapped.startsWith(QLatin1String("title: ")) && section.weight == 32768)
            for (QChar& c : piece)
                if (c == u'-' || c == u'_') c = u' ';
        // The pieces "fish tank" and "blue water" become "fish tank. blue water".
        if (!text.isEmpty()) text += QStringLiteral(". ");
        text += piece;
    }
    return text;
}

NeuralTextEmbedder::Parts NeuralTextEmbedder::parts(const QString& wrapped, int windowLimit) const {
    return std::move(partsMany(std::span(&wrapped, 1), {}, windowLimit).front());
}

std::vector<NeuralTextEmbedder::Parts> NeuralTextEmbedder::partsMany(std::span<const QString> texts, const ParallelRun& parallel,
                                                                     int windowLimit) const {
    std::vector<Parts> parts(texts.size());
    std::vector<std::vector<int32_t>> ids(texts.size());
    // Words and tokens, text by text on the threads.
    std::atomic<size_t> next{0};
    parallel(unsigned(std::min<size_t>(texts.size(), parallel.threads())), [&](unsigned) {
        // The shared counter gives each index to one thread only, so the entries of parts and ids
        // are written without a lock.
        for (size_t i = next.fetch_add(1); i < texts.size(); i = next.fetch_add(1)) {
            parts[i].lexical = m_hashing.lexical(texts[i]);
            parts[i].neuralSize = size_t(m_encoder->outputSize());
            ids[i] = m_encoder->tokenizer().encode(encoderText(texts[i]));
        }
    });
    // Every text's windows, then all of them through the encoder together.
    const size_t window = SentenceEncoder::windowPieces;
    std::vector<std::span<const int32_t>> windows;
    std::vector<size_t> owners;
    for (size_t t = 0; t < texts.size(); ++t) {
        int count = 0;
        for (size_t start = 0; start < ids[t].size() && count < windowLimit; start += window) {
            // A last window of a few tokens says little on its own; it is
            // skipped unless it is the only one.
            const size_t length = std::min(window, ids[t].size() - start);
            // With windows of 128 tokens, a text of 150 leaves 22 for a second window, under 32,
            // and they are dropped; a text of 160 leaves 32, which are kept.
            if (count > 0 && length < window / 4) break;
            // The spans point into ids, which has to stay unchanged until encodeMany has returned.
            windows.push_back(std::span(ids[t]).subspan(start, length));
            owners.push_back(t);
            ++count;
        }
    }
    const auto vectors = m_encoder->encodeMany(windows, parallel);
    // The mean of each text's windows, in their order.
    for (size_t t = 0, w = 0; t < texts.size(); ++t) {
        std::vector<double> sum(size_t(m_encoder->outputSize()), 0.0);
        int count = 0;
        // owners never decreases, since windows were added text by text, so w runs through them
        // once for all texts; a text without windows leaves it where it is.
        for (; w < windows.size() && owners[w] == t; ++w) {
            if (!vectors[w]) continue;
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += (*vectors[w])[i];
            ++count;
        }
        // neural stays empty for this text, and combine then leaves the encoder's block at zero.
        if (count == 0) continue;
        double squares = 0.0;
        for (const double value : sum) squares += value * value;
        if (squares <= 0.0) continue;
        // The sum is not divided by count: scaling it to length 1 cancels any such factor.
        const double length = std::sqrt(squares);
        std::vector<float> neural(sum.size());
        for (size_t i = 0; i < sum.size(); ++i) neural[i] = float(sum[i] / length);
        parts[t].neural = std::move(neural);
    }
    return parts;
}

std::vector<float> NeuralTextEmbedder::combine(const Parts& parts, double share) {
    std::vector<float> vector(size_t(EmbeddingMath::dimension), 0.0f);
    // Square roots, because the share is one of squared length: 0.25 gives weights of about 0.866
    // and 0.5, and two unit blocks then add up to 0.75 + 0.25 = 1. share has to lie between 0 and
    // 1, or one of the roots is not a number.
    const double neuralWeight = std::sqrt(1.0 - share);
    const double lexicalWeight = std::sqrt(share);
    double squares = 0.0;
    std::vector<double> values(vector.size(), 0.0);
    // The lexical block starts where the encoder's width ends, whether or
    // not this text had tokens for it.
    const size_t lexicalStart = parts.neuralSize;
    if (parts.neural)
        for (size_t i = 0; i < parts.neural->size(); ++i) values[i] = neuralWeight * (*parts.neural)[i];
    for (size_t i = 0; i < parts.lexical.size(); ++i) values[lexicalStart + i] = lexicalWeight * parts.lexical[i];
    for (const double value : values) squares += value * value;
    // A share of 0 also brings a text here that has lexical values but no encoder vector, as those
    // values were multiplied by 0.
    if (squares <= 0.0) return vector;
    const double length = std::sqrt(squares);
    // When only one block holds something, the division brings it back to length 1 whatever its
    // weight was.
    for (size_t i = 0; i < vector.size(); ++i) vector[i] = float(values[i] / length);
    return vector;
}

std::vector<float> NeuralTextEmbedder::embed(const QString& wrapped) const { return combine(parts(wrapped)); }

std::vector<std::vector<float>> NeuralTextEmbedder::embedMany(std::span<const QString> texts, const ParallelRun& parallel) const {
    std::vector<std::vector<float>> vectors;
    vectors.reserve(texts.size());
    for (const Parts& one : partsMany(texts, parallel)) vectors.push_back(combine(one));
    return vectors;
}

QByteArray NeuralTextEmbedder::signature() const {
    // 17 significant digits tell any two doubles apart, so even the smallest change of
    // lexicalShare shows in the signature.
    return QByteArrayLiteral("neural text 1; ") + SentenceEncoder::signature() + "; model sha256 " + m_encoder->checksum()
        + "; lexical share " + QByteArray::number(lexicalShare, 'g', 17) + "; windows " + QByteArray::number(maxWindows)
        + " (last under a quarter skipped); encoder text title words. body; lexical " + BuiltinTextEmbedder::signature();
}
