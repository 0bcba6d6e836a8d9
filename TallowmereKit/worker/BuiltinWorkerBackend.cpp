#include "BuiltinWorkerBackend.h"

#include "ObjectDetector.h"

#include <QImage>
#include <QImageReader>

#include <chrono>

BuiltinWorkerBackend::BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel)
    : BuiltinTextBackend(textModel, textOnly) {
    if (textOnly) return;
    // The picture side (the detector's weights, the image plug-ins and a
    // first pass through both) takes seconds to build. It is built beside the
    // texts rather than before the ready line: a run of documents never waits
    // for it, and the first picture waits only for what is left of it.
    m_pictures = std::async(std::launch::async, [this] {
        auto pictures = std::make_shared<const PictureEmbedder>(
            [this](const QString& wrapped) { return textVector(wrapped); }, ObjectDetector::shared());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        (void)pictures->embed(picture);
        pictures->prepare();
        (void)QImageReader::supportedImageFormats(); // loads the image plug-ins
        return pictures;
    }).share();
}

BuiltinWorkerBackend::~BuiltinWorkerBackend() {
    if (m_pictures.valid()) m_pictures.wait();
}

bool BuiltinWorkerBackend::picturesBuilt() const {
    return !m_pictures.valid() || m_pictures.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The budget only reaches the log: a photo indexed with budget 140 must meet
// the same photo searched for with budget 280, so the vector never depends on it.
WorkerBackend::Result BuiltinWorkerBackend::embedImage(const QString& path, int budget) {
    if (!m_pictures.valid()) return BuiltinTextBackend::embedImage(path, budget);
    auto result = m_pictures.get()->embed(path);
    if (auto* vector = std::get_if<std::vector<float>>(&result)) return std::move(*vector);
    return std::get<QString>(result);
}
