#include "BuiltinWorkerBackend.h"

#include "ObjectDetector.h"
#include "SceneClassifier.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <cstdio>

BuiltinWorkerBackend::BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel)
    : BuiltinTextBackend(textModel, textOnly), m_withPictures(!textOnly) {}

// Made when the first picture comes: a run of texts alone (most folders
// indexed) never reads the detector's model or the image plug-ins.
PictureEmbedder& BuiltinWorkerBackend::pictures() {
    std::call_once(m_picturesMade, [this] {
        QElapsedTimer clock;
        clock.start();
        m_pictures = std::make_unique<PictureEmbedder>([this](const QString& wrapped) { return textVector(wrapped); },
                                                       ObjectDetector::shared(), SceneClassifier::shared());
        m_pictures->prepare();
        (void)QImageReader::supportedImageFormats(); // loads the image plug-ins
        std::fprintf(stderr, "worker: pictures ready in %lld ms\n", static_cast<long long>(clock.elapsed()));
    });
    return *m_pictures;
}

// The budget only reaches the log: a photo indexed with budget 140 must meet
// the same photo searched for with budget 280, so the vector never depends on it.
WorkerBackend::Result BuiltinWorkerBackend::embedImage(const QString& path, int budget) {
    if (!m_withPictures) return BuiltinTextBackend::embedImage(path, budget);
    auto result = pictures().embed(path);
    if (auto* vector = std::get_if<std::vector<float>>(&result)) return std::move(*vector);
    return std::get<QString>(result);
}
