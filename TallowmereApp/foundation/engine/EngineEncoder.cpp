// Engine: the query encoder, the helper in its "worker" mode, which turns
// typed queries and pictures into vectors. Text-only until a picture needs
// the full worker; stopped after `encoderIdleSeconds` without requests, which
// also releases the searchers' vector matrices. All state here belongs to the
// encoder queue; requests are served strictly in order.
#include "engine/Engine.h"

#include "Platform/MemoryRelief.h"
#include "index/IndexStore.h"
#include "index/ModelFiles.h"
#include "index/SafeSpecManager.h"
#include "index/Worker.h"
#include "search/Searcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <cerrno>

// Returns the running worker or starts one, blocking the encoder queue while the model loads. A
// full worker serves text as well, so a change of worker is needed only when a picture meets a
// text-only one. The pointer is owned by m_encoder and is gone after stopEncoder(), so it must not
// be kept between requests.
EmbeddingWorker* Engine::runningEncoder(bool needsMedia) {
    if (m_encoder) {
        if (!needsMedia || !m_encoder->info().textOnly) return m_encoder.get();
        log(QStringLiteral("encoder: upgrading worker to multimodal for media embedding"));
        // This clears the vector cache too, so text queries embedded earlier are computed again by
        // the new worker.
        stopEncoder();
    }
    // Set when a worker could not be started, so that each further keystroke doesn't repeat a slow
    // failing start. modelArrived() clears it.
    if (m_encoderFailed) return nullptr;
    std::optional<WorkerConfig> development;
    try {
        // An environment that can't be read as a configuration counts as none, and the helper
        // executable is used.
        development = WorkerConfig::fromEnvironment();
    } catch (const std::exception&) {
    }
    // A model file not yet there is no failure: the latch stays clear, and the next request looks
    // again. A development configuration or the built-in embedder skips the check.
    if (!development && !m_builtInEmbedder
        && !QFileInfo::exists(m_modelsDirectory + QLatin1Char('/') + ModelFiles::text().name))
        return nullptr;
    update([](EngineStatus& s) { s.encoder = EngineStatus::Encoder::starting; });
    QElapsedTimer timer;
    timer.start();
    WorkerConfig config = development ? *development : WorkerConfig::helper(m_helperExecutable);
    config.environment.insert(QStringLiteral("FURROW_MODELS"), m_modelsDirectory);
    config.log = m_indexDirectory + QStringLiteral("/worker-query.log");
    config.qos = QualityOfService::userInitiated;
    try {
        m_encoder = std::make_unique<EmbeddingWorker>(config, !needsMedia, m_host.encoderTimeouts);
    } catch (const std::exception& error) {
        m_encoderFailed = true;
        log(QStringLiteral("encoder: can't start: ") + QString::fromUtf8(error.what()));
        update([](EngineStatus& s) { s.encoder = EngineStatus::Encoder::unavailable; });
        return nullptr;
    }
    log(QStringLiteral("encoder (textOnly: %1): ready in %2 ms (model load and warm-up %3 s)")
            .arg(m_encoder->info().textOnly ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 0)
            .arg(m_encoder->info().loadSeconds.value_or(0)));
    update([](EngineStatus& s) { s.encoder = EngineStatus::Encoder::ready; });
    return m_encoder.get();
}

// Goes from cache to worker to cache. The key covers the text and the code flag, because the two
// kinds of query get different prompts and so different vectors. A cached answer needs no worker
// and doesn't push back the idle exit.
std::optional<Engine::QueryVector> Engine::vectorFor(const QString& text, bool code) {
    const QString key = QueryVectorCache::textKey(text, code);
    if (const auto cached = m_vectorCache.value(key)) return QueryVector{cached->values, cached->source};
    EmbeddingWorker* worker = runningEncoder(false);
    if (!worker) return std::nullopt;
    try {
        const std::vector<std::vector<float>> vectors
            = worker->embedTexts({code ? Prompts::codeQuery(text) : Prompts::query(text)});
        QueryVector vector{vectors.empty() ? std::vector<float>() : vectors.front(), worker->info().vectorSource()};
        m_vectorCache.store(key, CachedQueryVector{vector.values, vector.source});
        scheduleIdleExit();
        return vector;
    } catch (const std::exception& error) {
        log(QStringLiteral("encoder: ") + QString::fromUtf8(error.what()));
        // After an error the worker is discarded rather than reused. The failure latch isn't set,
        // so the next uncached request starts a new one.
        stopEncoder();
        scheduleIdleExit();
        return std::nullopt;
    }
}

void Engine::stopEncoder() {
    if (m_encoder) {
        m_encoder->close();
        m_encoder.reset();
    }
    // Vectors don't outlive the worker that made them, so a later worker with another source can't
    // be mixed with old values.
    m_vectorCache.clear();
    m_encoderIdleExit.cancel();
    m_encoderIdleExit = {};
    update([](EngineStatus& s) { s.encoder = EngineStatus::Encoder::stopped; });
}

void Engine::scheduleIdleExit() {
    // Each embedding attempt replaces the previous timer, so the delay counts from the latest one.
    // With 60 s and attempts at 0 s and 50 s, the exit falls due at 110 s.
    m_encoderIdleExit.cancel();
    m_encoderIdleExit = dispatch(
        Queue::encoder,
        [this] {
            if (!m_encoder) return;
            log(QStringLiteral("encoder: idle for %1 s, stopping").arg(qint64(m_encoderIdleSeconds)));
            stopEncoder();
            // The searchers belong to the search queue, so their matrices are released there,
            // after searches already queued. Free memory is handed back last, once those matrices
            // are gone.
            dispatch(Queue::search, [this] {
                if (m_searcher) m_searcher->releaseVectors();
                if (m_codeSearcher) m_codeSearcher->releaseVectors();
                MemoryRelief::releaseFreeMemory();
            });
        },
        m_encoderIdleSeconds);
}

// Warms the cache while the user types. The newest key is recorded at once on the caller's thread,
// but compared only when the encoder gets to the work: after "ca" and then "cat", a waiting "ca"
// is skipped and only "cat" is embedded.
void Engine::embedAhead(const QString& text, bool code) {
    const QString key = QueryVectorCache::textKey(text, code);
    {
        std::lock_guard guard(m_lock);
        m_newestTyped = key;
    }
    dispatch(Queue::encoder, [this, text, code, key] {
        {
            std::lock_guard guard(m_lock);
            if (!m_newestTyped || *m_newestTyped != key) return;
        }
        vectorFor(text, code);
    });
}

void Engine::embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket,
                        std::function<void(std::optional<QueryVector>)> reply) {
    const QString key = QueryVectorCache::textKey(text, code);
    dispatch(Queue::encoder, [this, text, code, auxiliary, key, ticket, reply] {
        // A query overtaken by newer typing is answered with no vector instead of costing an
        // embedding. Cached text is still answered, and auxiliary requests are exempt, since their
        // text needn't be what was typed last.
        if (!auxiliary && !m_vectorCache.contains(key)) {
            std::lock_guard guard(m_lock);
            if (m_newestTyped && *m_newestTyped != key) {
                answer<std::optional<QueryVector>>(ticket, reply, std::nullopt);
                return;
            }
        }
        answer(ticket, reply, vectorFor(text, code));
    });
}

// Unlike vectorFor(), re-arms the idle timer in one place after success or failure. That comes
// after stopEncoder(), which cancels the timer.
std::optional<Engine::QueryVector> Engine::imageVector(const QString& path, const QString& key) {
    if (const auto cached = m_vectorCache.value(key)) return QueryVector{cached->values, cached->source};
    EmbeddingWorker* worker = runningEncoder(true);
    if (!worker) return std::nullopt;
    std::optional<QueryVector> vector;
    try {
        const std::vector<float> values = worker->embedImage(path, 280);
        vector = QueryVector{values, worker->info().vectorSource()};
        m_vectorCache.store(key, CachedQueryVector{vector->values, vector->source});
    } catch (const std::exception& error) {
        log(QStringLiteral("image encoder failed for %1: %2").arg(QFileInfo(path).fileName(), QString::fromUtf8(error.what())));
        stopEncoder();
    }
    scheduleIdleExit();
    return vector;
}

void Engine::embedImage(const QString& path, ResultTicket ticket, std::function<void(std::optional<QueryVector>)> reply) {
    const QFileInfo info(path);
    // Modification time and size are part of the key, so a picture edited in place gets a new
    // vector. A missing file uses 0 for both.
    const QString key = QueryVectorCache::pictureKey(
        path, info.exists() ? double(info.lastModified().toMSecsSinceEpoch()) / 1000.0 : 0, info.exists() ? info.size() : 0);
    dispatch(Queue::encoder, [this, path, key, ticket, reply] { answer(ticket, reply, imageVector(path, key)); });
}

// Picture data goes to a file of mode 0600 in the application's private
// scratch folder (never a shared temporary folder), removed after the attempt.
void Engine::embedImageData(const QByteArray& data, ResultTicket ticket,
                            std::function<void(std::optional<QueryVector>)> reply) {
    const QString folder = SafeSpecManager::shared().scratchDirectory();
    const QString path = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(".png");
    // O_EXCL makes the call fail if the name already exists, and O_NOFOLLOW refuses a symbolic
    // link, so the data goes only to a file created here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = fd >= 0;
    QString error = fd >= 0 ? QString() : QString::fromLocal8Bit(strerror(errno));
    for (qsizetype offset = 0; written && offset < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + offset, size_t(data.size() - offset));
        // A signal before any byte was written is retried. A short write isn't an error either:
        // 4096 of 10000 bytes moves the offset on, and the next round writes the remaining 5904.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            error = QString::fromLocal8Bit(strerror(errno));
            break;
        }
        offset += n;
    }
    if (fd >= 0) ::close(fd);
    if (!written) {
        // Removed only if the open succeeded; otherwise whatever has that name was not created
        // here.
        if (fd >= 0) QFile::remove(path);
        log(QStringLiteral("failed to write temp image: ") + error);
        answer<std::optional<QueryVector>>(ticket, reply, std::nullopt);
        return;
    }
    const QString key = QueryVectorCache::pictureKey(path, 0, data.size());
    dispatch(Queue::encoder, [this, path, key, ticket, reply] {
        std::optional<QueryVector> vector = imageVector(path, key);
        // The worker reads the picture by path, so the file has to last until imageVector()
        // returns. It is removed before the answer, whether or not there is a vector.
        QFile::remove(path);
        answer(ticket, reply, std::move(vector));
    });
}
