// The embedder of `furrow index` when texts are embedded by feature hashing
// alone (no sentence encoder found): texts are hashed in this process, spread
// over the process's threads (ScanPool), which is what `furrow worker` does
// with them, without the second process, the pipe and the JSON between them.
// Pictures and sound still go to the worker, a process of its own so that a
// file that crashes its reader ends only the worker; it is started when the
// first of them comes. The info is the worker's, so the index's fingerprint
// is the same either way, and so are the vectors, bit for bit.
// Used by one thread at a time (the indexer's writer or its embedding flight).
#pragma once

#include "index/Worker.h"

#include <functional>
#include <memory>

class WorkerBackend;

class HashingEmbedder final : public Embedder {
public:
    using StartWorker = std::function<std::unique_ptr<Embedder>()>;

    // Throws WorkerError (failed) when the text embedder can't be built.
    explicit HashingEmbedder(StartWorker startWorker);
    ~HashingEmbedder() override;

    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override;
    std::vector<Embedding> embedImages(const QStringList& paths, int budget) override;
    std::vector<Embedding> embedAudio(const QStringList& paths) override;
    void close() override;

    // Whether the worker for pictures and sound has been started.
    bool workerStarted() const { return m_worker != nullptr; }

private:
    Embedder& worker();

    std::unique_ptr<WorkerBackend> m_backend;
    WorkerInfo m_info;
    StartWorker m_startWorker;
    std::unique_ptr<Embedder> m_worker;
};
