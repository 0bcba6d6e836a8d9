#include "NeuralTextEmbedder.h"

#include <cmath>

NeuralTextEmbedder::NeuralTextEmbedder(const QString& modelFolder, SentenceEncoder::Matrices matrices)
    : m_encoder(std::make_unique<SentenceEncoder>(modelFolder, matrices)) {}

QString NeuralTextEmbedder::encoderText(const QString& wrapped) {
    QString text;
    for (const BuiltinTextEmbedder::Section& section : BuiltinTextEmbedder::sections(wrapped.left(BuiltinTextEmbedder::maxTextLength))) {
        // The context line ("Page 3", a chapter) says where, not what.
        if (wrapped.startsWith(QLatin1String("title: ")) && section.weight != 65536 && section.weight != 32768) continue;
        if (!text.isEmpty()) text += QStringLiteral(". ");
        text += section.text.trimmed();
    }
    return text;
}

NeuralTextEmbedder::Parts NeuralTextEmbedder::parts(const QString& wrapped, int windowLimit) const {
    Parts parts;
    parts.lexical = m_hashing.lexical(wrapped);
    const std::vector<int32_t> ids = m_encoder->tokenizer().encode(encoderText(wrapped));
    const size_t window = SentenceEncoder::maxTokens;
    std::vector<double> sum(SentenceEncoder::outputSize, 0.0);
    int windows = 0;
    for (size_t start = 0; start < ids.size() && windows < windowLimit; start += window) {
        // A last window of a few tokens says little on its own; it is skipped
        // unless it is the only one.
        const size_t length = std::min(window, ids.size() - start);
        if (windows > 0 && length < window / 4) break;
        const auto vector = m_encoder->encode(std::span(ids).subspan(start, length));
        if (!vector) break;
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += (*vector)[i];
        ++windows;
    }
    if (windows == 0) return parts;
    double squares = 0.0;
    for (const double value : sum) squares += value * value;
    if (squares <= 0.0) return parts;
    const double length = std::sqrt(squares);
    std::vector<float> neural(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) neural[i] = float(sum[i] / length);
    parts.neural = std::move(neural);
    return parts;
}

std::vector<float> NeuralTextEmbedder::combine(const Parts& parts, double share) {
    std::vector<float> vector(size_t(EmbeddingMath::dimension), 0.0f);
    const double neuralWeight = std::sqrt(1.0 - share);
    const double lexicalWeight = std::sqrt(share);
    double squares = 0.0;
    std::vector<double> values(vector.size(), 0.0);
    if (parts.neural)
        for (size_t i = 0; i < parts.neural->size(); ++i) values[i] = neuralWeight * (*parts.neural)[i];
    for (size_t i = 0; i < parts.lexical.size(); ++i) values[SentenceEncoder::outputSize + i] = lexicalWeight * parts.lexical[i];
    for (const double value : values) squares += value * value;
    if (squares <= 0.0) return vector;
    const double length = std::sqrt(squares);
    for (size_t i = 0; i < vector.size(); ++i) vector[i] = float(values[i] / length);
    return vector;
}

std::vector<float> NeuralTextEmbedder::embed(const QString& wrapped) const { return combine(parts(wrapped)); }

QByteArray NeuralTextEmbedder::signature() const {
    return QByteArrayLiteral("neural text 1; ") + SentenceEncoder::signature() + "; model sha256 " + m_encoder->checksum()
        + "; lexical share " + QByteArray::number(lexicalShare, 'g', 17) + "; windows " + QByteArray::number(maxWindows)
        + " (last under a quarter skipped); encoder text title. body; lexical " + BuiltinTextEmbedder::signature();
}
