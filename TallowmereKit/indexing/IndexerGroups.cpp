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
                             std::vector<AheadKey>& keys, qsizetype limit, Await await) const {
    // The jobs ahead are in the run's order: those before m_embeddedUpTo
    // have nothing left to send, and are passed over without a look.
    auto from = std::partition_point(ahead.begin(), ahead.end(),
                                     [&](const auto& pending) { return pending->order < m_embeddedUpTo; });
    size_t upTo = 0;
    // Reading that lags (or a file whose reading hangs) holds the gathering
    // up for a moment at most.
    const auto readBy = std::chrono::steady_clock::now() + firstRequestReading;
    for (bool first = true; from != ahead.end(); ++from, first = false) {
        const auto& pending = *from;
        if (texts.size() >= limit || !isSmallDocument(pending->job)) break;
        const bool isRead = await == Await::first && first ? true
            : await == Await::all ? pending->ready.wait_until(readBy) == std::future_status::ready
                                  : pending->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!isRead) break;
        const Prepared& read = pending->ready.get();
        if (read.cancelled) break;
        addNotEmbedded(read, texts, keys);
        upTo = pending->order + 1;
    }
    return upTo;
}

bool Indexer::inFlight(const Prepared& prepared) const {
    const std::int64_t file = prepared.batch.front().id;
    for (const Flight& flight : m_embedding)
        for (int piece : prepared.prompts.pieces)
            if (flight.keys.contains(AheadKey{file, piece})) return true;
    return false;
}

void Indexer::embedAhead(const Prepared& prepared, const std::deque<std::shared_ptr<PendingBatch>>& ahead) {
    if (m_embedAheadHeld > 0) {
        --m_embedAheadHeld;
        return;
    }
    // Finished flights are taken at once, so that the next can start.
    while (!m_embedding.empty() && m_embedding.front().vectors.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        settleEmbedding(ahead.size());
        if (m_embedAheadHeld > 0) {
            --m_embedAheadHeld;
            return;
        }
    }
    const std::int64_t file = prepared.batch.front().id;
    const PiecePrompts& own = prepared.prompts;
    if (inFlight(prepared)) {
        // This writer is about to wait for the worker: the texts read after
        // the flights in the air go to it first (at least the next job's,
        // whose reading, a small document's, takes far less than a flight),
        // so that it starts on them as it finishes the flight waited for.
        if (m_embedding.size() < flightsInTheAir) launchFlight(ahead, Await::first);
        while (inFlight(prepared)) {
            settleEmbedding(ahead.size());
            if (m_embedAheadHeld > 0) {
                --m_embedAheadHeld;
                return;
            }
        }
    }
    bool known = true;
    for (int piece : own.pieces) known = known && m_embeddedAhead.contains(AheadKey{file, piece});
    if (!known) {
        while (!m_embedding.empty()) {
            settleEmbedding(ahead.size());
            if (m_embedAheadHeld > 0) {
                --m_embedAheadHeld;
                return;
            }
        }
        // This job's own texts and those of the jobs after it, up to a
        // request's worth (the run's first request, or the first after a
        // worker failed), go out as a flight, and the texts read after them
        // as a second flight right behind it: the worker gets a full matrix
        // from the start and has the next in hand as it answers the first.
        // Sent and waited for here, the first request left every core idle
        // from its last vector until this job was written and the next
        // texts had been sent and parsed.
        QStringList texts;
        std::vector<AheadKey> keys;
        try {
            // A worker still starting is waited for before the texts are
            // gathered: the jobs read meanwhile join the request. The reading
            // of the jobs up to a request's worth is waited for too (small
            // documents, read in a moment): gathered as soon as the worker
            // was up, the run's first request held only the texts read by
            // then, a matrix too small to keep the cores busy.
            if (!m_worker && m_starting.valid()) fullWorker();
            addNotEmbedded(prepared, texts, keys);
            const size_t upTo = addReadAhead(ahead, texts, keys, textsPerRequest, Await::all);
            sendFlight(texts, std::move(keys), upTo);
            // The worker is busy with those for far longer than the reading
            // of the next flight's worth takes: that is waited for as well.
            launchFlight(ahead, Await::all);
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
        // A flight that fails is settled as any other: the writers of the
        // jobs it covered, this one among them, send their own texts.
        while (inFlight(prepared)) {
            settleEmbedding(ahead.size());
            if (m_embedAheadHeld > 0) {
                --m_embedAheadHeld;
                return;
            }
        }
    }
    // The jobs after this one that are read already, in order, up to the
    // first that is not and up to a flight's worth: their texts are
    // embedded while this job and those before them are written, and the
    // jobs after them are read meanwhile for the next request. Started with
    // what is read, while the jobs before them are still being written:
    // where reading keeps only a few jobs ahead (small texts and a fast
    // embedder), waiting for a full request left the worker idle and the
    // writer sending its own texts. Where the worker is the slower side, a
    // full flight's worth is read by the time the flight before ends: it is
    // submitted behind the one in the air as soon as it is read, or with
    // what is read as a writer comes to wait for that one (above).
    if (m_embedding.empty() || (m_embedding.size() < flightsInTheAir && flightIsRead(ahead))) launchFlight(ahead, Await::none);
}

bool Indexer::flightIsRead(const std::deque<std::shared_ptr<PendingBatch>>& ahead) const {
    // The preparation queue reads in the run's order: the job a flight's
    // worth after the last one sent (a job has a text or more) is read only
    // once all before it are. One look per job written.
    if (ahead.empty() || m_embeddedUpTo + textsPerFlight <= ahead.front()->order + 1) return false;
    const size_t last = m_embeddedUpTo + textsPerFlight - 1 - ahead.front()->order;
    if (last >= ahead.size()) return false;
    const auto& pending = ahead[last];
    return isSmallDocument(pending->job) && pending->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Indexer::launchFlight(const std::deque<std::shared_ptr<PendingBatch>>& ahead, Await await) {
    if (m_embedding.size() >= flightsInTheAir) return;
    QStringList next;
    std::vector<AheadKey> keys;
    const size_t upTo = addReadAhead(ahead, next, keys, textsPerFlight, await);
    sendFlight(next, std::move(keys), upTo);
}

void Indexer::sendFlight(const QStringList& next, std::vector<AheadKey> keys, size_t upTo) {
    if (next.isEmpty()) return;
    // With flights in the air the worker is running (and must not be
    // settled first, as fullWorker() does).
    Embedder& worker = m_embedding.empty() ? fullWorker() : *m_worker;
    Flight flight;
    for (const AheadKey& key : keys) flight.keys.insert(key);
    // Their vectors are kept when the flight is settled; a flight that fails
    // starts the search for texts again from the front.
    m_embeddedUpTo = std::max(m_embeddedUpTo, upTo);
    worker.submitTexts(next);
    using Vectors = std::pair<std::vector<AheadKey>, std::vector<std::vector<float>>>;
    auto collect = std::make_shared<std::packaged_task<Vectors()>>([&worker, keys = std::move(keys), lowered = background,
                                                                   &all = m_timings.embeddingInAll] {
        if (lowered) CPUPriority::lowerCallingThread();
        const double start = IndexerMarker::now();
        struct Timed {
            double start;
            double& all;
            ~Timed() { all += IndexerMarker::now() - start; }  // read once the flight is settled
        } timed{start, all};
        return std::make_pair(keys, worker.collectTexts());
    });
    flight.vectors = collect->get_future();
    m_embedding.push_back(std::move(flight));
    startFlight([collect] { (*collect)(); });
}

void Indexer::settleEmbedding(size_t jobsAhead) {
    if (m_embedding.empty()) return;
    Flight flight = std::move(m_embedding.front());
    m_embedding.pop_front();
    const double start = IndexerMarker::now();
    try {
        auto [keys, vectors] = flight.vectors.get();
        m_timings.embedding += IndexerMarker::now() - start;
        for (size_t i = 0; i < keys.size() && i < vectors.size(); ++i)
            m_embeddedAhead.insert(keys[i], std::move(vectors[i]));
    } catch (const WorkerError& error) {
        // As in a failed embedding of this job's own texts: the writers of
        // the jobs it covered (and those of the flights after it, dropped
        // with the worker) send their own texts to a new worker.
        if (error.blamesNoInput()) throw;
        closeWorker();
        m_embeddedUpTo = 0;
        m_embedAheadHeld = int(jobsAhead) + 1;
    }
}

void Indexer::abandonEmbedding() {
    while (!m_embedding.empty()) {
        Flight flight = std::move(m_embedding.front());
        m_embedding.pop_front();
        try {
            flight.vectors.get();
        } catch (...) {
            // Nobody waits for these vectors any more.
        }
    }
}
