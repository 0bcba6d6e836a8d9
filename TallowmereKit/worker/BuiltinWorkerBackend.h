// The model behind `furrow worker` on this platform: texts through the
// sentence encoder plus the feature hash (NeuralTextEmbedder) when the
// encoder's files are installed, else through the feature hash alone; pictures
// through the built-in picture embedder. No runtime library. Built once when
// the worker starts (loading and the warm-up are timed as its load time).
// Texts may be embedded on several threads at once; pictures on one.
#pragma once

#include "BuiltinImageEmbedder.h"
#include "BuiltinTextEmbedder.h"
#include "NeuralTextEmbedder.h"
#include "WorkerBackend.h"

#include <memory>
#include <optional>

class BuiltinWorkerBackend : public WorkerBackend {
public:
    // `textModel`: the sentence encoder's folder, or none for hashing alone.
    // Throws TallowmereError when the text embedders can't be built (the
    // encoder's files damaged or unreadable).
    BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel);

    nlohmann::json info() const override;
    int dim() const override;
    bool textOnly() const override { return m_textOnly; }
    bool concurrentText() const override { return true; }

    Result embedText(const QString& text) override;
    Result embedImage(const QString& path, int budget) override;
    Result embedAudio(const QString& path) override;

    bool neural() const { return m_neural != nullptr; }
    QString modelName() const;
    // Changes whenever an algorithm or a constant of an embedder changes, and
    // with the encoder's weights: a hash of their signatures and checksum.
    QString revision() const;

    // The name and revision without the sentence encoder.
    static QString hashModelName();
    static QString hashRevision();
    static QString neuralModelName();

private:
    bool m_textOnly;
    BuiltinTextEmbedder m_text;
    std::unique_ptr<NeuralTextEmbedder> m_neural;
    BuiltinImageEmbedder m_image;
    double m_loadSeconds = 0.0;
};
