// The batch run of the Indexer: pending files grouped into jobs, each job read
// on the preparation queue one job ahead, then embedded and written on the
// caller's thread; per-file outcomes, events, cost measurements, the reading
// marker and the count of attempts that keeps one hard file from stopping
// indexing for good. Runs on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "extract/ExtractError.h"
#include "extract/ReadCancellation.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/CPUPriority.h"
#include "Platform/IOPolicy.h"
#include "Platform/SerialQueue.h"
#include "search/SearchText.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <future>
#include <mutex>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// The two places a file can be held up: being read on the preparation queue,
// or being embedded and written by the commit. Both are kept so a watchdog
// always names the file that is stuck, not the one prepared ahead of it.
struct Marker {
    std::mutex lock;
    std::optional<Indexer::Reading> reading;
    std::optional<Indexer::Reading> committing;
    std::function<void(const QString&)> readHook;
};

Marker& marker() {
    static Marker shared;
    return shared;
}

thread_local QString t_indexFile;

void setReading(const std::optional<QString>& path) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (path) m.reading = Indexer::Reading{*path, now(), t_indexFile};
    else m.reading.reset();
}

void setCommitting(const std::optional<QString>& path, const QString& index) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (path) m.committing = Indexer::Reading{*path, now(), index};
    else m.committing.reset();
}

void removeFolder(const QString& folder) {
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
}

// The private scratch folder of one indexer: a fresh UUID folder inside the
// process's own folder in the user's runtime (or cache) folder, both 0700.
QString makeScratch() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = qEnvironmentVariable("XDG_CACHE_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.cache");
        base += QStringLiteral("/Tallowmere");
    }
    QDir().mkpath(base);
    // A helper that was ended by force (a file that held it up) leaves its
    // folder behind; the folders of processes that are gone are removed.
    const QStringList left = QDir(base).entryList({QStringLiteral("Tallowmere-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : left) {
        bool ok = false;
        const qint64 pid = name.mid(11).toLongLong(&ok);
        if (ok && pid > 0 && pid != getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(base + QLatin1Char('/') + name).removeRecursively();
    }
    const QString process = base + QStringLiteral("/Tallowmere-") + QString::number(getpid());
    const QString folder = process + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(process).constData(), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

int attemptsOf(const QMap<QString, QString>& info) {
    bool ok = false;
    const int n = info.value(QStringLiteral("attempts")).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

IndexerError IndexerError::fingerprintMismatch(const QString& index, const QString& now) {
    return IndexerError(QStringLiteral("this index was built with different settings or model:\n  index: ") + index
                        + QStringLiteral("\n  now:   ") + now
                        + QStringLiteral("\nre-run with --reindex (vectors from different settings can't be compared)"));
}

struct Indexer::PendingBatch {
    std::future<Prepared> ready;
    QString folder;
    Job job;
    // Set when the run ends before this job's turn: its reading is abandoned.
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
};

class Indexer::PrepareQueue : public SerialQueue {
public:
    PrepareQueue() : SerialQueue(QStringLiteral("Tallowmere.prepare")) {}
};

Indexer::Indexer(std::shared_ptr<IndexStore> store, IndexOptions options, MakeEmbedder makeEmbedder)
    : m_store(std::move(store)), m_options(std::move(options)), m_makeEmbedder(std::move(makeEmbedder)),
      m_scratch(makeScratch()) {}

Indexer::~Indexer() { finish(); }

void Indexer::finish() {
    closeWorker();
    removeFolder(m_scratch);
}

Indexer::SyncSummary Indexer::sync(const QStringList& folders) { return IndexerSync::sync(*m_store, folders, m_options); }

std::optional<Indexer::Reading> Indexer::nowReading() {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (m.reading && m.committing) return m.reading->since <= m.committing->since ? m.reading : m.committing;
    return m.reading ? m.reading : m.committing;
}

void Indexer::markReading(const std::optional<QString>& path) { setReading(path); }

void Indexer::setReadHook(std::function<void(const QString&)> hook) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    m.readHook = std::move(hook);
}

// --- grouping and the run

std::vector<std::vector<FileRecord>> Indexer::batches(const std::vector<FileRecord>& pending) {
    std::vector<std::vector<FileRecord>> jobs;
    for (size_t i = 0; i < pending.size();) {
        std::vector<FileRecord> job{pending[i]};
        const FileKind kind = pending[i].kind;
        ++i;
        if (kind == FileKind::screenshot || kind == FileKind::image) {
            while (i < pending.size() && pending[i].kind == kind && job.size() < 8) job.push_back(pending[i++]);
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::map<QString, int> Indexer::run(std::optional<std::int64_t> limit, const std::optional<QSet<std::int64_t>>& only,
                                    const std::function<bool()>& shouldStop,
                                    const std::function<void(const Event&)>& onEvent) {
    if (!IOPolicy::applyBackgroundIOThrottle()) IOPolicy::applyPassiveIOThrottle();
    struct Restore {
        ~Restore() { IOPolicy::restoreDefaultIOPriority(); }
    } restore;

    const std::vector<FileRecord> pending = m_store->pending(limit, only);
    std::vector<Job> jobs;
    for (auto& files : batches(pending)) jobs.push_back(Job{std::move(files), std::nullopt});

    std::map<QString, int> counts;
    int handled = 0;
    const int total = int(pending.size());
    process(jobs, shouldStop, [&](int, const Job& job, const std::vector<Result>& results, double seconds) {
        for (size_t i = 0; i < job.files.size(); ++i) {
            const Result& result = results[i];
            ++counts[result.state];
            if (onEvent)
                onEvent(Event{handled + int(i) + 1, total, job.files[i].path, job.files[i].kind, result.state, seconds,
                              result.note});
        }
        handled += int(job.files.size());
    });
    return counts;
}

// --- attempts

void Indexer::recordAttempt(const Job& job, std::map<int, Outcome>& decided) {
    Database& db = m_store->db();
    db.transaction([&] {
        for (size_t slot = 0; slot < job.files.size(); ++slot) {
            const FileRecord& file = job.files[slot];
            QMap<QString, QString> info = m_store->info(file.id);
            const int attempts = attemptsOf(info);
            if (attempts >= maximumAttempts) {
                decided[int(slot)] = Outcome{QStringLiteral("failed"),
                                             QStringLiteral("left out: reading it stopped the indexer %1 times")
                                                 .arg(attempts)};
                continue;
            }
            info.insert(QStringLiteral("attempts"), QString::number(attempts + 1));
            db.run(QStringLiteral("UPDATE files SET info = json_set(coalesce(info, '{}'), '$.attempts', ?) WHERE id = ?"),
                   {QString::number(attempts + 1), file.id});
        }
    });
}

void Indexer::forgetAttempt(const Job& job) {
    try {
        Database& db = m_store->db();
        db.transaction([&] {
            for (const FileRecord& file : job.files) {
                const int attempts = attemptsOf(m_store->info(file.id));
                if (attempts <= 1)
                    db.run(QStringLiteral("UPDATE files SET info = nullif(json_remove(info, '$.attempts'), '{}') "
                                          "WHERE id = ? AND info IS NOT NULL"),
                           {file.id});
                else
                    db.run(QStringLiteral("UPDATE files SET info = json_set(info, '$.attempts', ?) WHERE id = ?"),
                           {QString::number(attempts - 1), file.id});
            }
        });
    } catch (const std::exception&) {
        // An attempt left counted only brings a file nearer its limit.
    }
}

// --- the job loop

namespace {

// The next step of a plain text starts where the step just read ended, so
// that it reads only its own part of the file.
Indexer::Job withPlace(const Indexer::Job& next, const Indexer::Prepared& previous) {
    const auto* doc = std::get_if<Indexer::Payload::Doc>(&previous.payload.value);
    if (!doc || !doc->next || !next.step) return next;
    if (next.files.front().id != previous.batch.front().id || next.step->lower != doc->read.upper) return next;
    Indexer::Job placed = next;
    placed.from = doc->next;
    return placed;
}

} // namespace

std::shared_ptr<Indexer::PendingBatch> Indexer::prepare(const Job& job) {
    std::map<int, Outcome> decided;
    recordAttempt(job, decided);
    auto pending = std::make_shared<PendingBatch>();
    ++m_jobsPrepared;
    pending->folder = m_scratch + QStringLiteral("/batch-") + QString::number(m_jobsPrepared);
    pending->job = job;
    auto task = std::make_shared<std::packaged_task<Prepared()>>(
        [job, options = m_options, folder = pending->folder, decided, index = m_store->file(),
         cancelled = m_cancelled, abandoned = pending->abandoned] {
            t_indexFile = index;
            CPUPriority::lowerCallingThread();
            const ReadCancellation::Scope cancellation(cancelled.get(), abandoned.get());
            Prepared prepared;
            if (decided.size() == job.files.size()) {
                prepared = Prepared{job.files, job.step, folder, decided, {}};
            } else {
                Job rest = job;
                prepared = prepare(rest, options, folder);
                for (const auto& [slot, outcome] : decided) prepared.outcomes[slot] = outcome;
                // A decided file must not also be written from the payload.
                if (decided.count(0) && job.files.size() == 1) prepared.payload = {};
                if (auto* images = std::get_if<Payload::Images>(&prepared.payload.value)) {
                    std::erase_if(images->ready, [&](const ReadyImage& r) { return decided.count(r.slot) > 0; });
                }
            }
            return prepared;
        });
    pending->ready = task->get_future();
    m_preparing->async([task] { (*task)(); });
    return pending;
}

Indexer::Prepared Indexer::prepare(const Job& job, const IndexOptions& options, const QString& folder) {
    Prepared prepared{job.files, job.step, folder, {}, {}};
    setReading(job.files.front().path);
    std::function<void(const QString&)> hook;
    {
        std::lock_guard guard(marker().lock);
        hook = marker().readHook;
    }
    try {
        if (hook) hook(job.files.front().path);
        if (!QDir().mkpath(folder)) throw ExtractError::unreadable(QStringLiteral("can't make the batch folder"));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        switch (job.files.front().kind) {
        case FileKind::screenshot:
        case FileKind::image: prepareImages(job, options, folder, prepared); break;
        case FileKind::pdf: preparePdf(job, options, folder, prepared); break;
        case FileKind::doc: prepareDoc(job, options, prepared); break;
        case FileKind::audio: prepareAudio(job, prepared); break;
        case FileKind::video: prepareVideo(job, options, folder, prepared); break;
        case FileKind::code: prepareCode(job, options, prepared); break;
        }
    } catch (const ReadCancelled&) {
        prepared.outcomes.clear();
        prepared.payload = {};
        prepared.cancelled = true;
    } catch (const ExtractError& error) {
        if (error.errorCase() == ExtractError::Case::leftOut) {
            prepared.outcomes[0] = Outcome{QStringLiteral("skipped"), error.detail()};
        } else {
            for (size_t slot = 0; slot < job.files.size(); ++slot)
                if (!prepared.outcomes.count(int(slot)))
                    prepared.outcomes[int(slot)] = Outcome{QStringLiteral("failed"), error.description()};
        }
        prepared.payload = {};
    } catch (const std::exception& error) {
        for (size_t slot = 0; slot < job.files.size(); ++slot)
            if (!prepared.outcomes.count(int(slot)))
                prepared.outcomes[int(slot)] = Outcome{QStringLiteral("failed"), QString::fromUtf8(error.what())};
        prepared.payload = {};
    }
    setReading(std::nullopt);
    return prepared;
}

void Indexer::process(const std::vector<Job>& jobs, const std::function<bool()>& shouldStop,
                      const Committed& committed, const std::function<bool(const Prepared&)>& skip) {
    // The run works on threads of its own, at a lowered priority that ends
    // with them: the preparation queue's, made for this run, and one for
    // embedding and writing (the embedding worker it starts inherits it).
    // The caller's thread keeps its priority.
    m_preparing = std::make_unique<PrepareQueue>();
    struct EndQueue {
        std::unique_ptr<PrepareQueue>& queue;
        ~EndQueue() { queue.reset(); }
    } endQueue{m_preparing};
    CPUPriority::runLowered([&] { processJobs(jobs, shouldStop, committed, skip); });
}

void Indexer::processJobs(const std::vector<Job>& jobs, const std::function<bool()>& shouldStop,
                          const Committed& committed, const std::function<bool(const Prepared&)>& skip) {
    std::shared_ptr<PendingBatch> ahead;
    auto cleanUp = [&] {
        if (ahead) {
            *ahead->abandoned = true;
            Prepared unused = ahead->ready.get();
            removeFolder(unused.folder);
            forgetAttempt(ahead->job);
            ahead.reset();
        }
        if (costsFolder && !m_measured.isEmpty()) {
            MeasuredCosts::merge(m_measured, *costsFolder);
            m_measured = MeasuredCosts();
        }
    };
    try {
        for (size_t e = 0; e < jobs.size(); ++e) {
            if (shouldStop && shouldStop()) break;
            // Heat and Low Power Mode pace the run, and stop it before the
            // next job when the machine is hot or saving power.
            const PowerConditions conditions = power ? power() : PowerState::shared().conditions();
            if (conditions.isLowPowerMode || conditions.thermalState == ThermalState::serious
                || conditions.thermalState == ThermalState::critical)
                break;
            const double wait = conditions.thermalState == ThermalState::fair ? std::max(pause, warmPause) : pause;
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            const double start = now();
            std::shared_ptr<PendingBatch> current = ahead ? std::move(ahead) : prepare(jobs[e]);
            ahead.reset();
            Prepared prepared = current->ready.get();
            if (prepared.cancelled) {
                // Nothing of the file was read: it stays as it was, uncharged.
                removeFolder(prepared.folder);
                forgetAttempt(jobs[e]);
                break;
            }
            if (e + 1 < jobs.size()) ahead = prepare(withPlace(jobs[e + 1], prepared));
            if (skip && skip(prepared)) {
                removeFolder(prepared.folder);
                forgetAttempt(jobs[e]);
                continue;
            }
            const bool wasRunning = workerIsRunning();
            std::vector<Result> results;
            try {
                results = commit(prepared);
            } catch (...) {
                setCommitting(std::nullopt, {});
                removeFolder(prepared.folder);
                throw;
            }
            const double elapsed = now() - start;
            if (wasRunning) measure(prepared, elapsed);
            committed(int(e), jobs[e], results, elapsed / double(jobs[e].files.size()));
            removeFolder(prepared.folder);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// --- commit

void Indexer::markFailed(std::int64_t id, const QString& state, const std::optional<QString>& detail) {
    m_store->db().run(QStringLiteral("UPDATE files SET state = ?, detail = ?, info = ?, indexed_at = ? WHERE id = ?"),
                      {state, SQLValue::optional(detail), SQLValue(), now(), id});
}

std::vector<Indexer::Result> Indexer::commit(const Prepared& prepared) {
    const FileRecord& first = prepared.batch.front();
    if (prepared.step && prepared.outcomes.count(0)) {
        const Outcome& outcome = prepared.outcomes.at(0);
        setCommitting(first.path, m_store->file());
        std::vector<Result> closed{stopReading(first, prepared.step->lower, outcome.detail.value_or(outcome.state))};
        setCommitting(std::nullopt, {});
        return closed;
    }
    std::vector<Result> results(prepared.batch.size(), Result{QStringLiteral("failed"), std::nullopt});
    for (const auto& [slot, outcome] : prepared.outcomes) {
        markFailed(prepared.batch[size_t(slot)].id, outcome.state, outcome.detail);
        results[size_t(slot)] = Result{outcome.state, outcome.detail};
    }
    // The marker covers embedding and writing: a worker that hangs on this
    // file must be blamed on it, not on the job being read ahead.
    setCommitting(first.path, m_store->file());
    try {
        std::visit(
            [&](const auto& payload) {
                using T = std::decay_t<decltype(payload)>;
                const bool later = prepared.step.has_value();
                if constexpr (std::is_same_v<T, Payload::Images>) {
                    images(prepared.batch, payload.screenshot, payload.ready, results);
                } else if constexpr (std::is_same_v<T, Payload::Pdf>) {
                    results[0] = pdf(first, payload.pages, payload.read, payload.total, payload.title, later);
                } else if constexpr (std::is_same_v<T, Payload::Doc>) {
                    results[0] = doc(first, payload.chunks, payload.read, payload.total, payload.characters, later, payload.next);
                } else if constexpr (std::is_same_v<T, Payload::Audio>) {
                    results[0] = audio(first, payload.pieces, payload.duration, payload.metadata);
                } else if constexpr (std::is_same_v<T, Payload::Video>) {
                    results[0] = video(first, payload.frames, payload.sound, payload.duration);
                } else if constexpr (std::is_same_v<T, Payload::Code>) {
                    results[0] = code(first, payload);
                }
            },
            prepared.payload.value);
    } catch (const WorkerError&) {
        throw;
    } catch (const IndexerError&) {
        throw;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (prepared.step) {
            results = {stopReading(first, prepared.step->lower, text)};
        } else {
            for (size_t slot = 0; slot < prepared.batch.size(); ++slot) {
                if (prepared.outcomes.count(int(slot))) continue;
                m_store->finish(prepared.batch[slot].id, QStringLiteral("failed"), text, {});
                results[slot] = Result{QStringLiteral("failed"), text};
            }
        }
    }
    setCommitting(std::nullopt, {});
    return results;
}

void Indexer::measure(const Prepared& prepared, double seconds) {
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, Payload::Images>) {
                m_measured.add(payload.screenshot ? QStringLiteral("screenshot") : QStringLiteral("image"),
                               double(payload.ready.size()), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Pdf>) {
                m_measured.add(QStringLiteral("pdfPage"), double(payload.pages.size()), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Doc>) {
                int withWords = 0;
                for (const QString& chunk : payload.chunks) withWords += SearchText::hasWords(chunk) ? 1 : 0;
                if (withWords > 0) m_measured.add(QStringLiteral("docChunk"), double(withWords), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Audio>) {
                m_measured.add(QStringLiteral("audioSecond"), payload.duration, seconds);
            } else if constexpr (std::is_same_v<T, Payload::Video>) {
                m_measured.add(QStringLiteral("videoSecond"), payload.duration, seconds);
            } else if constexpr (std::is_same_v<T, Payload::Code>) {
                m_measured.add(QStringLiteral("codeStretch"), double(payload.pieces.size()), seconds);
            }
        },
        prepared.payload.value);
}

Indexer::Result Indexer::stopReading(const FileRecord& file, int place, const QString& reason) {
    QMap<QString, QString> info = m_store->info(file.id);
    info.remove(QStringLiteral("read_to"));
    info.remove(QStringLiteral("read_end"));
    info.remove(QStringLiteral("read_byte"));
    info.remove(QStringLiteral("read_codec"));
    info.remove(QStringLiteral("attempts"));
    const QString unit = file.kind == FileKind::pdf ? QStringLiteral("page") : QStringLiteral("chunk");
    m_store->finish(file.id, QStringLiteral("done"),
                    QStringLiteral("read to ") + unit + QLatin1Char(' ') + QString::number(place)
                        + QStringLiteral(", not after: ") + reason,
                    info);
    return Result{QStringLiteral("done"), QStringLiteral("stopped before ") + unit + QLatin1Char(' ')
                                               + QString::number(place + 1) + QStringLiteral(": ") + reason};
}
