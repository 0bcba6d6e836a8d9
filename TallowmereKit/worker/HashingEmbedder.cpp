// Texts hashed here, pictures and sound by the worker. See HashingEmbedder.h.
#include "worker/HashingEmbedder.h"

#include "index/ScanPool.h"
#include "worker/BuiltinTextBackend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype textsWorthThePool = 8;

// The client's rules for a reply: a failed input, a vector of the wrong size
// or one with a value that is not finite gives no vector.
std::vector<float> checked(WorkerBackend::Result result, int dim) {
    auto* vector = std::get_if<std::vector<float>>(&result);
    if (!vector || vector->size() != size_t(dim)) return {};
    for (const float value : *vector)
        if (!std::isfinite(value)) return {};
    return std::move(*vector);
}

} // namespace

HashingEmbedder::HashingEmbedder(StartWorker startWorker) : m_startWorker(std::move(startWorker)) {
    try {
        m_backend = std::make_unique<BuiltinTextBackend>(std::nullopt);
    } catch (const std::exception& error) {
        throw WorkerError(WorkerError::Case::failed,
                          QStringLiteral("can't start the embedder: ") + QString::fromUtf8(error.what()));
    }
    m_info = WorkerInfo::fromJson(QByteArray::fromStdString(m_backend->info().dump()));
    // Pictures and sound are embedded too, by the worker.
    m_info.textOnly = false;
}

HashingEmbedder::~HashingEmbedder() { close(); }

std::vector<std::vector<float>> HashingEmbedder::embedTexts(const QStringList& texts) {
    std::vector<std::vector<float>> vectors(size_t(texts.size()));
    const int dim = m_backend->dim();
    auto embed = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            WorkerBackend::Result result;
            try {
                result = m_backend->embedText(texts[i]);
            } catch (const std::exception& error) {
                result = QString::fromUtf8(error.what());
            }
            vectors[size_t(i)] = checked(std::move(result), dim);
        }
    };
    // A few texts cost less than waking the pool's threads for them.
    if (texts.size() < textsWorthThePool) {
        embed(0, texts.size());
        return vectors;
    }
    ScanPool& pool = ScanPool::shared();
    // A few parts per thread: the texts of a group differ in length.
    const unsigned parts = unsigned(std::min<qsizetype>(texts.size(), qsizetype(pool.size()) * 4));
    const qsizetype perPart = (texts.size() + parts - 1) / parts;
    pool.run(parts, [&](unsigned part) {
        const qsizetype from = qsizetype(part) * perPart;
        embed(from, std::min(texts.size(), from + perPart));
    });
    return vectors;
}

Embedder& HashingEmbedder::worker() {
    if (m_worker) return *m_worker;
    std::unique_ptr<Embedder> started = m_startWorker();
    // The vectors of one index come from one model: a worker that describes
    // another (its files changed since this run began) embeds nothing here.
    if (started->info().vectorSource() != m_info.vectorSource()) {
        const QString theirs = started->info().vectorSource();
        started->close();
        throw WorkerError(WorkerError::Case::failed,
                          QStringLiteral("the worker's model (%1) is not the one this run began with (%2)")
                              .arg(theirs, m_info.vectorSource()),
                          true);
    }
    m_worker = std::move(started);
    return *m_worker;
}

std::vector<Embedding> HashingEmbedder::embedImages(const QStringList& paths, int budget) {
    if (paths.isEmpty()) return {};
    return worker().embedImages(paths, budget);
}

std::vector<Embedding> HashingEmbedder::embedAudio(const QStringList& paths) {
    if (paths.isEmpty()) return {};
    return worker().embedAudio(paths);
}

void HashingEmbedder::close() {
    if (m_worker) m_worker->close();
    m_worker.reset();
}
