#include "BuiltinWorkerBackend.h"

#include "ObjectDetector.h"
#include "SceneClassifier.h"
#include "SpeechModelFiles.h"
#include "SpokenWindows.h"

#include "Platform/Error.h"
#include "index/Model.h"
#include "index/ScanPool.h"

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

const SpeechRecognizer* BuiltinWorkerBackend::speech() {
    std::call_once(m_speechMade, [this] {
        const std::optional<QString> folder = SpeechModelFiles::locate();
        if (!folder) {
            m_speechMissing = QStringLiteral("no speech model installed");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        try {
            m_speech = std::make_unique<SpeechRecognizer>(*folder);
            std::fprintf(stderr, "worker: speech ready in %lld ms\n", static_cast<long long>(clock.elapsed()));
        } catch (const TallowmereError& error) {
            m_speechMissing = QStringLiteral("the speech model can't be read: ") + error.message();
            std::fprintf(stderr, "worker: %s\n", m_speechMissing.toLocal8Bit().constData());
        }
    });
    return m_speech.get();
}

// The input is one window of a track (the indexer cuts them): its first
// window's words. A window in which nothing is said has no vector.
WorkerBackend::Heard BuiltinWorkerBackend::embedAudio(const QString& path) {
    if (textOnly()) return BuiltinTextBackend::embedAudio(path);
    const SpeechRecognizer* recognizer = speech();
    if (!recognizer) return {m_speechMissing, {}};
    const ParallelRun pool(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    std::vector<SpokenWindows::Window> windows;
    try {
        windows = SpokenWindows::transcribe(*recognizer, path, pool, nullptr, 1);
    } catch (const TallowmereError& error) {
        return {error.message(), {}};
    }
    const QString words = windows.empty() ? QString() : windows.front().text;
    if (words.isEmpty()) return {QStringLiteral("no words heard"), {}};
    return {textVector(Prompts::document(std::nullopt, words)), words};
}
