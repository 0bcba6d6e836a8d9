// The model behind `furrow worker` on this platform: texts through the
// sentence encoder plus the feature hash (NeuralTextEmbedder) when the
// encoder's files are installed, else through the feature hash alone; pictures
// through PictureEmbedder: the text vector of what the object detector finds
// in them (when its model is installed) with their looks from the built-in
// picture embedder. No runtime library. Built once when the worker starts
// (loading and the warm-up are timed as its load time). Texts may be embedded
// on several threads at once; pictures on one.
#pragma once

#include "BuiltinImageEmbedder.h"
#include "BuiltinTextEmbedder.h"
#include "NeuralTextEmbedder.h"
#include "PictureEmbedder.h"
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
    // with the encoder's and the detector's weights (or whether the detector
    // is installed at all): a hash of their signatures and checksums. The
    // query encoder (text only) names the same detector without loading it,
    // so both report one revision.
    QString revision() const;

    // The name and revision without the sentence encoder.
    static QString hashModelName();
    static QString hashRevision();
    static QString neuralModelName();

private:
    bool m_textOnly;
    BuiltinTextEmbedder m_text;
    std::unique_ptr<NeuralTextEmbedder> m_neural;
    std::unique_ptr<PictureEmbedder> m_pictures; // none when text only
    double m_loadSeconds = 0.0;
};
