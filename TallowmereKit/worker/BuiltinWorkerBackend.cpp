#include "BuiltinWorkerBackend.h"

#include "EmbeddingMath.h"
#include "ObjectDetector.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <cmath>

BuiltinWorkerBackend::BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel) : m_textOnly(textOnly) {
    QElapsedTimer clock;
    clock.start();
    if (textModel) m_neural = std::make_unique<NeuralTextEmbedder>(*textModel);
    if (!m_textOnly)
        m_pictures = std::make_unique<PictureEmbedder>([this](const QString& wrapped) {
            return m_neural ? m_neural->embed(wrapped) : m_text.embed(wrapped);
        },
                                                       ObjectDetector::shared());
    // Warm-up: the first call loads ICU's normalisation data and, for pictures,
    // the image plug-ins and the detector's first pass, so the first real
    // request pays nothing extra.
    (void)embedText(QStringLiteral("task: search result | query: warm up"));
    if (m_pictures) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        (void)m_pictures->embed(picture);
        (void)QImageReader::supportedImageFormats(); // loads the image plug-ins
    }
    m_loadSeconds = double(clock.nsecsElapsed()) / 1e9;
}

QString BuiltinWorkerBackend::hashModelName() { return QStringLiteral("tallowmere-hash-768"); }

QString BuiltinWorkerBackend::neuralModelName() { return QStringLiteral("tallowmere-use-lite-768"); }

QString BuiltinWorkerBackend::hashRevision() {
    const QByteArray all = BuiltinTextEmbedder::signature() + '\n' + PictureEmbedder::signature(ObjectDetector::locatedChecksum())
        + "\ndim " + QByteArray::number(EmbeddingMath::dimension);
    return QString::fromLatin1(EmbeddingMath::hex(EmbeddingMath::hash(all)));
}

QString BuiltinWorkerBackend::modelName() const { return m_neural ? neuralModelName() : hashModelName(); }

QString BuiltinWorkerBackend::revision() const {
    if (!m_neural) return hashRevision();
    const QByteArray all = m_neural->signature() + '\n' + PictureEmbedder::signature(ObjectDetector::locatedChecksum())
        + "\ndim " + QByteArray::number(EmbeddingMath::dimension);
    return QString::fromLatin1(EmbeddingMath::hex(EmbeddingMath::hash(all)));
}

nlohmann::json BuiltinWorkerBackend::info() const {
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

int BuiltinWorkerBackend::dim() const { return EmbeddingMath::dimension; }

WorkerBackend::Result BuiltinWorkerBackend::embedText(const QString& text) {
    return m_neural ? m_neural->embed(text) : m_text.embed(text);
}

// The budget only reaches the log: a photo indexed with budget 140 must meet
// the same photo searched for with budget 280, so the vector never depends on it.
WorkerBackend::Result BuiltinWorkerBackend::embedImage(const QString& path, int) {
    if (!m_pictures) return QStringLiteral("this worker embeds texts only");
    auto result = m_pictures->embed(path);
    if (auto* vector = std::get_if<std::vector<float>>(&result)) return std::move(*vector);
    return std::get<QString>(result);
}

WorkerBackend::Result BuiltinWorkerBackend::embedAudio(const QString&) { return QStringLiteral("not supported"); }
