#include "BuiltinWorkerBackend.h"

#include "ObjectDetector.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>

BuiltinWorkerBackend::BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel)
    : BuiltinTextBackend(textModel, textOnly) {
    if (textOnly) return;
    QElapsedTimer clock;
    clock.start();
    m_pictures = std::make_unique<PictureEmbedder>([this](const QString& wrapped) { return textVector(wrapped); },
                                                   ObjectDetector::shared());
    // Warm-up: the image plug-ins and the detector's first pass, so the
    // first real request pays nothing extra.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    (void)m_pictures->embed(picture);
    m_pictures->prepare();
    (void)QImageReader::supportedImageFormats(); // loads the image plug-ins
    m_loadSeconds += double(clock.nsecsElapsed()) / 1e9;
}

// The budget only reaches the log: a photo indexed with budget 140 must meet
// the same photo searched for with budget 280, so the vector never depends on it.
WorkerBackend::Result BuiltinWorkerBackend::embedImage(const QString& path, int budget) {
    if (!m_pictures) return BuiltinTextBackend::embedImage(path, budget);
    auto result = m_pictures->embed(path);
    if (auto* vector = std::get_if<std::vector<float>>(&result)) return std::move(*vector);
    return std::get<QString>(result);
}
