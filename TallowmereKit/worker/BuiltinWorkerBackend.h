// The model behind `furrow worker` on this platform: the built-in text and
// picture embedders, no model files, no runtime library. Built once when the
// worker starts (the warm-up is timed as its load time) and used on the
// worker's one thread.
#pragma once

#include "BuiltinImageEmbedder.h"
#include "BuiltinTextEmbedder.h"
#include "WorkerBackend.h"

class BuiltinWorkerBackend : public WorkerBackend {
public:
    // Throws TallowmereError when the text embedder can't be built.
    explicit BuiltinWorkerBackend(bool textOnly);

    nlohmann::json info() const override;
    int dim() const override;
    bool textOnly() const override { return m_textOnly; }

    Result embedText(const QString& text) override;
    Result embedImage(const QString& path, int budget) override;
    Result embedAudio(const QString& path) override;

    static QString modelName();
    // Changes whenever an algorithm or a constant of either embedder changes:
    // a hash of their signatures.
    static QString revision();

private:
    bool m_textOnly;
    BuiltinTextEmbedder m_text;
    BuiltinImageEmbedder m_image;
    double m_loadSeconds = 0.0;
};
