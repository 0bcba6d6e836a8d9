// The built-in model inside the calling process. See InProcessEmbedder.h.
#include "worker/InProcessEmbedder.h"

#include "worker/BuiltinTextBackend.h"
#include "worker/TextModelFiles.h"

#include <cmath>

namespace {

// The worker's reply rules: a failed input, a vector of the wrong size or one
// with a value that is not finite gives no vector.
Embedding toEmbedding(WorkerBackend::Result result, int dim) {
    Embedding embedding;
    // A failed input carries its message in the result; the embedding's vector then stays unset,
    // which is how embedTexts recognises a failure.
    if (auto* error = std::get_if<QString>(&result)) {
        embedding.error = *error;
        return embedding;
    }
    auto& vector = std::get<std::vector<float>>(result);
    // With dim 4, a result of 3 floats is refused with "model gave 3 floats instead of 4".
    if (vector.size() != size_t(dim)) {
        embedding.error = QStringLiteral("model gave %1 floats instead of %2").arg(vector.size()).arg(dim);
        return embedding;
    }
    // A single NaN or infinity discards the whole vector, since it would spoil any distance or dot
    // product computed from it.
    for (const float value : vector) {
        if (!std::isfinite(value)) {
            embedding.error = QStringLiteral("the worker gave a vector with non-finite values");
            return embedding;
        }
    }
    embedding.vector = std::move(vector);
    return embedding;
}

} // namespace

InProcessEmbedder::InProcessEmbedder() {
    // Locating the model files sits inside the try too, so a failure there also reaches the caller
    // as a WorkerError.
    try {
        m_backend = std::make_unique<BuiltinTextBackend>(TextModelFiles::locate());
    } catch (const std::exception& error) {
        throw WorkerError(WorkerError::Case::failed,
                          QStringLiteral("can't start the embedder: ") + QString::fromUtf8(error.what()));
    }
    m_info = WorkerInfo::fromJson(QByteArray::fromStdString(m_backend->info().dump()));
}

InProcessEmbedder::~InProcessEmbedder() = default;

// Gives one vector per text, in order. A failed text leaves an empty vector in its place, and its
// error message is dropped.
std::vector<std::vector<float>> InProcessEmbedder::embedTexts(const QStringList& texts) {
    std::vector<std::vector<float>> vectors;
    vectors.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        Embedding embedding = toEmbedding(m_backend->embedText(text), m_backend->dim());
        vectors.push_back(embedding.vector ? std::move(*embedding.vector) : std::vector<float>());
    }
    return vectors;
}

std::vector<Embedding> InProcessEmbedder::embedImages(const QStringList& paths, int budget) {
    std::vector<Embedding> embeddings;
    // A picture that fails keeps its place in the list, with the error set, so results still match
    // paths by index.
    for (const QString& path : paths) embeddings.push_back(toEmbedding(m_backend->embedImage(path, budget), m_backend->dim()));
    return embeddings;
}

std::vector<Embedding> InProcessEmbedder::embedAudio(const QStringList& paths) {
    std::vector<Embedding> embeddings;
    for (const QString& path : paths) {
        WorkerBackend::Heard heard = m_backend->embedAudio(path);
        embeddings.push_back(toEmbedding(std::move(heard.vector), m_backend->dim()));
        // The transcript is kept even when the vector was refused; an empty one leaves the text
        // field untouched.
        if (!heard.transcript.isEmpty()) embeddings.back().text = heard.transcript;
    }
    return embeddings;
}
