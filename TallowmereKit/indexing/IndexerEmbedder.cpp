// The Indexer's embedding worker and the index's fingerprint: the worker is
// started when a job first needs vectors, and its vector source together with
// the indexing settings must match what the index was built with, else the
// index is reset (when the owner allows it) or the run stops. Requests are cut
// into short ones so that no single request can outlast the client's time-out.
// Runs on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "Platform/CPUPriority.h"

#include "index/IndexStore.h"

void Indexer::adopt(const QString& fingerprint) {
    const std::optional<QString> stored = m_store->meta(QStringLiteral("fingerprint"));
    if (!stored || *stored == fingerprint) return;
    if (!resetOnModelChange) throw IndexerError::fingerprintMismatch(*stored, fingerprint);
    Database& db = m_store->db();
    db.transaction([&] {
        db.execute(QStringLiteral("DELETE FROM fts WHERE rowid IN (SELECT id FROM segments WHERE kind != 'name')"));
        db.execute(QStringLiteral("DELETE FROM segments WHERE kind != 'name'"));
        db.execute(QStringLiteral("UPDATE files SET state = 'pending', detail = NULL, info = NULL, indexed_at = NULL"));
        db.execute(QStringLiteral("DELETE FROM meta WHERE key = 'fingerprint'"));
    });
    resetOnModelChange(*stored, fingerprint);
}

Embedder& Indexer::fullWorker() {
    if (m_worker) return *m_worker;
    // The worker process does the heaviest indexing work: it starts from a
    // lowered thread, so it runs at the indexing priority from the start.
    std::unique_ptr<Embedder> started;
    CPUPriority::runLowered([&] { started = m_makeEmbedder(); });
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
    if (m_worker) m_worker->close();
    m_worker.reset();
}

std::vector<std::vector<float>> Indexer::embedTexts(const QStringList& texts) {
    std::vector<std::vector<float>> vectors;
    if (texts.isEmpty()) return vectors;
    // Texts embedded ahead (a group of small documents) are not sent again.
    QStringList missing;
    std::vector<size_t> places;
    vectors.resize(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto found = m_embeddedAhead.constFind(texts[i]);
        if (found != m_embeddedAhead.constEnd()) {
            vectors[size_t(i)] = *found;
        } else {
            missing << texts[i];
            places.push_back(size_t(i));
        }
    }
    if (missing.isEmpty()) return vectors;
    Embedder& worker = fullWorker();
    size_t next = 0;
    for (qsizetype at = 0; at < missing.size(); at += textsPerRequest) {
        std::vector<std::vector<float>> part = worker.embedTexts(missing.mid(at, textsPerRequest));
        for (auto& vector : part) {
            if (next < places.size()) vectors[places[next]] = std::move(vector);
            ++next;
        }
    }
    return vectors;
}

std::vector<Embedding> Indexer::embedImages(const QStringList& paths, int budget) {
    std::vector<Embedding> embeddings;
    if (paths.isEmpty()) return embeddings;
    Embedder& worker = fullWorker();
    embeddings.reserve(size_t(paths.size()));
    for (qsizetype at = 0; at < paths.size(); at += imagesPerRequest) {
        std::vector<Embedding> part = worker.embedImages(paths.mid(at, imagesPerRequest), budget);
        for (auto& embedding : part) embeddings.push_back(std::move(embedding));
    }
    return embeddings;
}
