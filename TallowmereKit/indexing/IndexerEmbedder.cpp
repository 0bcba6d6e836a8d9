// The Indexer's embedding worker and the index's fingerprint: the worker is
// started when a job first needs vectors, and its vector source together with
// the indexing settings must match what the index was built with, else the
// index is reset (when the owner allows it) or the run stops. Requests are cut
// into short ones so that no single request can outlast the client's time-out.
// Runs on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "Platform/CPUPriority.h"
#include "indexing/IndexerMarker.h"

#include "index/IndexStore.h"

#include <future>

void Indexer::adopt(const QString& fingerprint) {
    const std::optional<QString> stored = m_store->meta(QStringLiteral("fingerprint"));
    if (!stored || *stored == fingerprint) return;
    if (!resetOnModelChange) throw IndexerError::fingerprintMismatch(*stored, fingerprint);
    m_store->resetAll();
    resetOnModelChange(*stored, fingerprint);
}

void Indexer::startWorkerEarly() {
    if (m_worker || m_starting.valid()) return;
    m_starting = startEmbedder(m_makeEmbedder, background);
}

void Indexer::startWorkerEarly(std::future<std::unique_ptr<Embedder>> starting) {
    if (m_worker || m_starting.valid()) return;
    m_starting = std::move(starting);
}

std::future<std::unique_ptr<Embedder>> Indexer::startEmbedder(MakeEmbedder make, bool lowered) {
    // The worker process does the heaviest indexing work: in the background
    // it starts from a lowered thread, so it runs at the indexing priority
    // from the start.
    return std::async(std::launch::async, [make = std::move(make), lowered] {
        if (lowered) CPUPriority::lowerCallingThread();
        return make();
    });
}

Embedder& Indexer::fullWorker() {
    // Nothing else is asked of the worker while flights are in the air: they end first.
    while (!m_embedding.empty()) settleEmbedding(0);
    if (m_worker) return *m_worker;
    const double starting = IndexerMarker::now();
    std::unique_ptr<Embedder> started;
    if (m_starting.valid()) {
        // Taken once: a start that failed is tried again by the next job.
        std::future<std::unique_ptr<Embedder>> early = std::move(m_starting);
        started = early.get();
    } else if (background) {
        CPUPriority::runLowered([&] { started = m_makeEmbedder(); });
    } else {
        started = m_makeEmbedder();
    }
    m_timings.startingWorker += IndexerMarker::now() - starting;
    const QString source = started->info().vectorSource();
    const QString fingerprint = source + QStringLiteral(" | ") + m_options.fingerprint();
    try {
        adopt(fingerprint);
        m_store->setMeta(QStringLiteral("fingerprint"), fingerprint);
        m_store->setMeta(QStringLiteral("vector_source"), source);
    } catch (...) {
        started->close();
        throw;
    }
    m_worker = std::move(started);
    return *m_worker;
}

void Indexer::checkModel() {
    if (embedderSource) adopt(*embedderSource + QStringLiteral(" | ") + m_options.fingerprint());
}

void Indexer::closeWorker() {
    abandonEmbedding();
    if (m_starting.valid()) {
        // Started early and never used: closed as soon as it is up.
        try {
            std::future<std::unique_ptr<Embedder>> early = std::move(m_starting);
            if (std::unique_ptr<Embedder> unused = early.get()) unused->close();
        } catch (...) {
            // A worker that never came up needs no closing.
        }
    }
    if (m_worker) m_worker->close();
    m_worker.reset();
}

std::vector<std::vector<float>> Indexer::embedTexts(const QStringList& texts) {
    std::vector<std::vector<float>> vectors;
    if (texts.isEmpty()) return vectors;
    vectors.reserve(size_t(texts.size()));
    Embedder& worker = fullWorker();
    const double start = IndexerMarker::now();
    for (qsizetype at = 0; at < texts.size(); at += textsPerRequest)
        for (auto& vector : worker.embedTexts(texts.mid(at, textsPerRequest))) vectors.push_back(std::move(vector));
    // One vector (or none, empty) for each text asked for.
    vectors.resize(size_t(texts.size()));
    m_timings.embedding += IndexerMarker::now() - start;
    m_timings.embeddingInAll += IndexerMarker::now() - start;
    return vectors;
}

std::vector<std::vector<float>> Indexer::embedTexts(std::int64_t file, const PiecePrompts& prompts) {
    // Pieces embedded ahead (a group of small documents) are not sent again.
    std::vector<std::vector<float>> vectors(size_t(prompts.texts.size()));
    QStringList missing;
    std::vector<size_t> places;
    for (qsizetype i = 0; i < prompts.texts.size(); ++i) {
        // Taken out once used: the table holds only what is still to be written.
        const auto found = m_embeddedAhead.find(AheadKey{file, prompts.pieces[size_t(i)]});
        if (found != m_embeddedAhead.end()) {
            vectors[size_t(i)] = std::move(*found);
            m_embeddedAhead.erase(found);
        } else {
            missing << prompts.texts[i];
            places.push_back(size_t(i));
        }
    }
    std::vector<std::vector<float>> made = embedTexts(missing);
    for (size_t k = 0; k < places.size() && k < made.size(); ++k) vectors[places[k]] = std::move(made[k]);
    return vectors;
}

std::vector<Embedding> Indexer::embedImages(const QStringList& paths, int budget) {
    std::vector<Embedding> embeddings;
    if (paths.isEmpty()) return embeddings;
    Embedder& worker = fullWorker();
    const double start = IndexerMarker::now();
    struct Timed {
        double start;
        double& total;
        double& all;
        ~Timed() { total += IndexerMarker::now() - start; all += IndexerMarker::now() - start; }
    } timed{start, m_timings.embedding, m_timings.embeddingInAll};
    embeddings.reserve(size_t(paths.size()));
    for (qsizetype at = 0; at < paths.size(); at += imagesPerRequest) {
        std::vector<Embedding> part = worker.embedImages(paths.mid(at, imagesPerRequest), budget);
        for (auto& embedding : part) embeddings.push_back(std::move(embedding));
    }
    return embeddings;
}
