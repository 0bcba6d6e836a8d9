// The built-in embedding model run inside the calling process, for a caller
// that needs a few text vectors at once and would otherwise start `furrow
// worker --text-only` (a second process loading the same program) for them:
// `furrow search` embeds its query with it. Gives the same vectors as that
// worker, and the same info; failures of single texts come back as empty
// vectors, as from the worker. Texts only, so it links no picture code.
// Used by one thread at a time.
#pragma once

#include "index/Worker.h"

#include <memory>

class WorkerBackend;

class InProcessEmbedder final : public Embedder {
public:
    // Builds the backend `furrow worker --text-only` would build (the
    // sentence encoder where its files are found). Throws WorkerError
    // (failed) when it can't be built, as a worker that never becomes ready.
    InProcessEmbedder();
    ~InProcessEmbedder() override;

    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override;
    std::vector<Embedding> embedImages(const QStringList& paths, int budget) override;
    std::vector<Embedding> embedAudio(const QStringList& paths) override;
    void close() override {}

private:
    std::unique_ptr<WorkerBackend> m_backend;
    WorkerInfo m_info;
};
