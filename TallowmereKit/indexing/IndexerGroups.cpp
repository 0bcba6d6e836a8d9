// Groups of small documents in the batch run: which jobs form them, and the
// embedding of a group's texts ahead of its writers, several files per worker
// request, while the preparation queue reads the files after them. The
// grouped commit itself is in the job loop (Indexer.cpp). Runs on the
// indexing helper's thread.
#include "indexing/Indexer.h"

#include <chrono>
#include <future>

bool Indexer::isSmallDocument(const Job& job) {
    const FileKind kind = job.files.front().kind;
    return !job.step && (kind == FileKind::doc || kind == FileKind::code);
}

QStringList Indexer::textsToEmbed(const Prepared& prepared) {
    if (const auto* doc = std::get_if<Payload::Doc>(&prepared.payload.value))
        return doc->total < 1 ? QStringList() : docPrompts(prepared.batch.front(), doc->chunks, nullptr);
    if (const auto* code = std::get_if<Payload::Code>(&prepared.payload.value)) return codePrompts(*code, nullptr);
    return {};
}

void Indexer::embedAhead(const Prepared& prepared, const std::vector<std::shared_ptr<PendingBatch>>& ahead) {
    if (m_embedAheadHeld > 0) {
        --m_embedAheadHeld;
        return;
    }
    QStringList texts = textsToEmbed(prepared);
    bool known = true;
    for (const QString& text : texts) known = known && m_embeddedAhead.contains(text);
    if (known) return;  // embedded with an earlier job of the group
    m_embeddedAhead.clear();
    // The jobs after this one that are read already, in order, up to the
    // first that is not.
    for (const auto& pending : ahead) {
        if (!isSmallDocument(pending->job)
            || pending->ready.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            break;
        const Prepared& next = pending->ready.get();
        if (next.cancelled) break;
        texts += textsToEmbed(next);
    }
    texts.removeDuplicates();
    if (texts.isEmpty()) return;
    try {
        const std::vector<std::vector<float>> vectors = embedTexts(texts);
        for (qsizetype i = 0; i < texts.size() && size_t(i) < vectors.size(); ++i)
            m_embeddedAhead.insert(texts[i], vectors[size_t(i)]);
    } catch (const WorkerError& error) {
        // A worker that cannot start fails every job alike. One that dies
        // on a text of the group is started again by the writers, which send
        // their own texts, so that the file it died on is the one charged; the
        // jobs that were in the failed run are written without embedding ahead.
        if (error.kind() == WorkerError::Case::notFound) throw;
        m_embeddedAhead.clear();
        closeWorker();
        m_embedAheadHeld = int(ahead.size()) + 1;
    }
}
