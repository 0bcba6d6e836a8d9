/*
 * Answers the worker's text requests with one of two embedders, chosen once in the constructor:
 * when a model folder is given, m_neural is set and takes every text, otherwise m_text does. The
 * same pointer decides the reported name and revision, so the vectors and their description can't
 * disagree. Pictures and audio get a reason instead of a vector.
 */
#include "BuiltinTextBackend.h"

#include "DetectorModelFiles.h"
#include "EmbeddingMath.h"
#include "PictureEmbedder.h"
#include "SceneModelFiles.h"

#include <QElapsedTimer>
#include <cmath>

BuiltinTextBackend::BuiltinTextBackend(const std::optional<QString>& textModel)
    : BuiltinTextBackend(textModel, true, false) {}

// Delegated to by the public constructor too. An exception from the encoder leaves here uncaught,
// so a damaged model never falls back to hashing silently.
BuiltinTextBackend::BuiltinTextBackend(const std::optional<QString>& textModel, bool textOnly, bool warmUp)
    : m_textOnly(textOnly) {
    QElapsedTimer clock;
    clock.start();
    if (textModel) m_neural = std::make_unique<NeuralTextEmbedder>(*textModel);
    // Warm-up: the first call loads ICU's normalisation data, so the first
    // real request pays nothing extra.
    if (warmUp) (void)embedText(QStringLiteral("task: search result | query: warm up"));
    m_loadSeconds = double(clock.nsecsElapsed()) / 1e9;
}

QString BuiltinTextBackend::hashModelName() { return QStringLiteral("tallowmere-hash-768"); }

QString BuiltinTextBackend::neuralModelName() { return QStringLiteral("tallowmere-minilm-l6-768"); }

QString BuiltinTextBackend::hashRevision() { return hashRevision(DetectorModelFiles::locatedChecksum()); }

// Only the detector's checksum is the caller's choice; the scene model's is still looked up here.
QString BuiltinTextBackend::hashRevision(const std::optional<QByteArray>& detectorChecksum) {
    const QByteArray all = BuiltinTextEmbedder::signature() + '\n' + PictureEmbedder::signature(detectorChecksum, SceneModelFiles::locatedChecksum())
        + "\ndim " + QByteArray::number(EmbeddingMath::dimension);
    return QString::fromLatin1(EmbeddingMath::hex(EmbeddingMath::hash(all)));
}

QString BuiltinTextBackend::modelName() const { return m_neural ? neuralModelName() : hashModelName(); }

QString BuiltinTextBackend::revision() const {
    if (!m_neural) return hashRevision();
    // Same layout as hashRevision(), with the encoder's signature in place of the hash embedder's,
    // so installing the encoder changes the revision even if the picture models stay the same.
    const QByteArray all = m_neural->signature() + '\n' + PictureEmbedder::signature(DetectorModelFiles::locatedChecksum(), SceneModelFiles::locatedChecksum())
        + "\ndim " + QByteArray::number(EmbeddingMath::dimension);
    return QString::fromLatin1(EmbeddingMath::hex(EmbeddingMath::hash(all)));
}

// Rounds the load time through whole milliseconds: 0.0123456 s becomes 12.3456, then 12, then
// 0.012.
nlohmann::json BuiltinTextBackend::info() const {
    return {
        {"model", modelName().toStdString()},
        {"revision", revision().toStdString()},
        {"runtime", "builtin"},
        {"dtype", "f32"},
        {"dim", EmbeddingMath::dimension},
        {"textOnly", m_textOnly},
        // Milliseconds are plenty, and keep the ready line short.
        {"loadSeconds", std::round(m_loadSeconds * 1000.0) / 1000.0},
    };
}

int BuiltinTextBackend::dim() const { return EmbeddingMath::dimension; }

std::vector<float> BuiltinTextBackend::textVector(const QString& text) const {
    return m_neural ? m_neural->embed(text) : m_text.embed(text);
}

WorkerBackend::Result BuiltinTextBackend::embedText(const QString& text) { return textVector(text); }

std::vector<WorkerBackend::Result> BuiltinTextBackend::embedTexts(std::span<const QString> texts, const ParallelRun& parallel) {
    if (!m_neural) return WorkerBackend::embedTexts(texts, parallel);
    std::vector<Result> results;
    results.reserve(texts.size());
    // The returned list lives until the loop ends, so each vector can be moved into its result
    // instead of copied.
    for (std::vector<float>& vector : m_neural->embedMany(texts, parallel)) results.emplace_back(std::move(vector));
    return results;
}

// A Result holding a string is a failure with its reason; nothing is thrown.
WorkerBackend::Result BuiltinTextBackend::embedImage(const QString&, int) { return QStringLiteral("this worker embeds texts only"); }

WorkerBackend::Heard BuiltinTextBackend::embedAudio(const QString&) { return {QStringLiteral("not supported"), {}}; }
