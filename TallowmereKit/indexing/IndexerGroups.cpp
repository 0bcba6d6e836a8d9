// Groups of small documents in the batch run: which jobs form them, and the
// embedding of a group's texts ahead of its writers, several files per worker
// request, while the preparation queue reads the files after them. The
// grouped commit itself is in the job loop (Indexer.cpp). Runs on the
// indexing helper's thread.
#include "indexing/Indexer.h"

#include "Platform/CPUPriority.h"
#include "indexing/IndexerMarker.h"

#include <algorithm>
#include <chrono>
#include <future>

bool Indexer::isSmallDocument(const Job& job) {
    const FileKind kind = job.files.front().kind;
    return !job.step && (kind == FileKind::doc || kind == FileKind::code);
}

Indexer::PiecePrompts Indexer::promptsOf(const Prepared& prepared) {
    if (const auto* doc = std::get_if<Payload::Doc>(&prepared.payload.value))
        return doc->total < 1 ? PiecePrompts() : docPrompts(prepared.batch.front(), doc->chunks);
    if (const auto* code = std::get_if<Payload::Code>(&prepared.payload.value)) return codePrompts(*code);
    return {};
}

void Indexer::addNotEmbedded(const Prepared& read, QStringList& texts, std::vector<AheadKey>& keys) const {
    const std::int64_t file = read.batch.front().id;
    for (size_t i = 0; i < read.prompts.pieces.size(); ++i) {
        const AheadKey key{file, read.prompts.pieces[i]};
        if (m_embeddedAhead.contains(key)) continue;
        keys.push_back(key);
        texts << read.prompts.texts[qsizetype(i)];
    }
}

size_t Indexer::addReadAhead(const std::deque<std::shared_ptr<PendingBatch>>& ahead, QStringList& texts,
                             std::vector<AheadKey>& keys, qsizetype limit) const {
    // The jobs ahead are in the run's order: those before m_embeddedUpTo
    // have nothing left to send, and are passed over without a look.
    auto from = std::partition_point(ahead.begin(), ahead.end(),
                                     [&](const auto& pending) { return pending->order < m_embeddedUpTo; });
    size_t upTo = 0;
    for (; from != ahead.end(); ++from) {
        const auto& pending = *from;
        if (texts.size() >= limit || !isSmallDocument(pending->job)
            || pending->ready.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            break;
        const Prepared& read = pending->ready.get();
        if (read.cancelled) break;
        addNotEmbedded(read, texts, keys);
        upTo = pending->order + 1;
    }
    return upTo;
}

void Indexer::embedAhead(const Prepared& prepared, const std::deque<std::shared_ptr<PendingBatch>>& ahead) {
    if (m_embedAheadHeld > 0) {
        --m_embedAheadHeld;
        return;
    }
    // A finished embedding is taken at once, so that the next can start.
    if (m_embedding.valid() && m_embedding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        settleEmbedding(ahead.size());
        if (m_embedAheadHeld > 0) {
            --m_embedAheadHeld;
            return;
        }
    }
    const std::int64_t file = prepared.batch.front().id;
    const PiecePrompts& own = prepared.prompts;
    bool inFlight = false;
    for (int piece : own.pieces) inFlight = inFlight || m_embeddingKeys.contains(AheadKey{file, piece});
    if (inFlight) {
        settleEmbedding(ahead.size());
        if (m_embedAheadHeld > 0) {
            --m_embedAheadHeld;
            return;
        }
    }
    bool known = true;
    for (int piece : own.pieces) known = known && m_embeddedAhead.contains(AheadKey{file, piece});
    if (!known) {
        settleEmbedding(ahead.size());
        if (m_embedAheadHeld > 0) {
            --m_embedAheadHeld;
            return;
        }
        // Embedded here, with this job's own texts and those of the jobs
        // after it that are read already, up to a request's worth (the run's
        // first request, or the first after a worker failed): the worker
        // gets a full matrix from the start. The jobs after those go to the
        // embedding that overlaps this job's writing.
        QStringList texts;
        std::vector<AheadKey> keys;
        addNotEmbedded(prepared, texts, keys);
        const size_t upTo = addReadAhead(ahead, texts, keys, textsPerRequest);
        try {
            std::vector<std::vector<float>> vectors = embedTexts(texts);
            for (size_t i = 0; i < keys.size() && i < vectors.size(); ++i)
                m_embeddedAhead.insert(keys[i], std::move(vectors[i]));
            m_embeddedUpTo = std::max(m_embeddedUpTo, upTo);
        } catch (const WorkerError& error) {
            // A worker that cannot start fails every job alike. One that
            // dies on a text of this job is started again by its writer,
            // which sends its texts again, so the file it died on is charged.
            if (error.blamesNoInput()) throw;
            m_embeddedAhead.clear();
            m_embeddedUpTo = 0;
            closeWorker();
            return;
        }
    }
    if (m_embedding.valid()) return;
    // The jobs after this one that are read already, in order, up to the
    // first that is not and up to a flight's worth: their texts are
    // embedded while this job and those before them are written, and the
    // jobs after them are read meanwhile for the next request.
    QStringList next;
    std::vector<AheadKey> keys;
    const size_t upTo = addReadAhead(ahead, next, keys, textsPerFlight);
    // Started with what is read, up to a flight's worth, while the jobs
    // before them are still being written: where reading keeps only a few
    // jobs ahead (small texts and a fast embedder), waiting for a full
    // request left the worker idle and the writer sending its own texts.
    // Where the worker is the slower side, a full flight's worth is read
    // by the time the flight before ends.
    if (next.isEmpty()) return;
    Embedder& worker = fullWorker();
    for (const AheadKey& key : keys) m_embeddingKeys.insert(key);
    // Their vectors are kept when the flight is settled; a flight that fails
    // starts the search for texts again from the front.
    m_embeddedUpTo = std::max(m_embeddedUpTo, upTo);
    using Flight = std::pair<std::vector<AheadKey>, std::vector<std::vector<float>>>;
    auto flight = std::make_shared<std::packaged_task<Flight()>>([&worker, next, keys = std::move(keys), lowered = background,
                                                                 &all = m_timings.embeddingInAll] {
        if (lowered) CPUPriority::lowerCallingThread();
        const double start = IndexerMarker::now();
        struct Timed {
            double start;
            double& all;
            ~Timed() { all += IndexerMarker::now() - start; }  // read once the flight is settled
        } timed{start, all};
        std::vector<std::vector<float>> vectors;
        vectors.reserve(size_t(next.size()));
        for (qsizetype at = 0; at < next.size(); at += textsPerFlight)
            for (auto& vector : worker.embedTexts(next.mid(at, textsPerFlight))) vectors.push_back(std::move(vector));
        return std::make_pair(keys, std::move(vectors));
    });
    m_embedding = flight->get_future();
    startFlight([flight] { (*flight)(); });
}

void Indexer::settleEmbedding(size_t jobsAhead) {
    if (!m_embedding.valid()) return;
    auto flight = std::move(m_embedding);
    m_embeddingKeys.clear();
    const double start = IndexerMarker::now();
    try {
        auto [keys, vectors] = flight.get();
        m_timings.embedding += IndexerMarker::now() - start;
        for (size_t i = 0; i < keys.size() && i < vectors.size(); ++i)
            m_embeddedAhead.insert(keys[i], std::move(vectors[i]));
    } catch (const WorkerError& error) {
        // As in a failed embedding of this job's own texts: the writers of
        // the jobs it covered send their own texts to a new worker.
        if (error.blamesNoInput()) throw;
        closeWorker();
        m_embeddedUpTo = 0;
        m_embedAheadHeld = int(jobsAhead) + 1;
    }
}

void Indexer::abandonEmbedding() {
    if (!m_embedding.valid()) return;
    auto flight = std::move(m_embedding);
    m_embeddingKeys.clear();
    try {
        flight.get();
    } catch (...) {
        // Nobody waits for these vectors any more.
    }
}
