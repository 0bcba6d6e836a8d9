// The batch run of the Indexer: pending files grouped into jobs, each job read
// on the preparation queue one job ahead, then embedded and written on the
// caller's thread; per-file outcomes, events, cost measurements, the reading
// marker (kept in a file beside the index too), the writer lock, and the count
// of attempts that keeps one hard file from stopping indexing for good. Runs
// on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "extract/ExtractError.h"
#include "extract/ReadCancellation.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/CPUPriority.h"
#include "Platform/FileSystem.h"
#include "Platform/IOPolicy.h"
#include "Platform/LockFile.h"
#include "Platform/MarkerFile.h"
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
// The marker file of the index whose job this thread is reading.
thread_local MarkerFile* t_markerFile = nullptr;

void setReading(const std::optional<QString>& path) {
    Marker& m = marker();
    std::lock_guard guard(m.lock);
    if (path) m.reading = Indexer::Reading{*path, now(), t_indexFile};
    else m.reading.reset();
    if (t_markerFile) {
        if (path) t_markerFile->set(QFile::encodeName(*path));
        else t_markerFile->clear();
    }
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

std::unique_ptr<LockFile> takeWriterLock(const QString& indexFile) {
    auto taken = LockFile::acquire(Indexer::writerLockPath(indexFile));
    if (auto* held = std::get_if<LockFile::Held>(&taken)) throw IndexerError::anotherWriter(indexFile, held->pid);
    return std::move(std::get<std::unique_ptr<LockFile>>(taken));
}

} // namespace

IndexerError IndexerError::fingerprintMismatch(const QString& index, const QString& now) {
    return IndexerError(QStringLiteral("this index was built with different settings or model:\n  index: ") + index
                        + QStringLiteral("\n  now:   ") + now
                        + QStringLiteral("\nre-run with --reindex (vectors from different settings can't be compared)"));
}

IndexerError IndexerError::anotherWriter(const QString& index, std::optional<qint64> pid) {
    const QString who = pid ? QStringLiteral("another process (pid %1)").arg(*pid) : QStringLiteral("another process");
    return IndexerError(QStringLiteral("%1 is being written by %2; only one writer at a time may index it")
                            .arg(index, who));
}

QString Indexer::writerLockPath(const QString& indexFile) { return indexFile + QStringLiteral(".lock"); }

QString Indexer::readingMarkerPath(const QString& indexFile) { return indexFile + QStringLiteral(".reading"); }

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
    : m_store(std::move(store)), m_writerLock(takeWriterLock(m_store->file())),
      m_readingMarker(std::make_shared<MarkerFile>(readingMarkerPath(m_store->file()))),
      m_options(std::move(options)), m_makeEmbedder(std::move(makeEmbedder)), m_scratch(makeScratch()) {
    chargeLeftBehindReading();
}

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

void Indexer::startReading(const QString& path) {
    setReading(path);
    std::function<void(const QString&)> hook;
    {
        std::lock_guard guard(marker().lock);
        hook = marker().readHook;
    }
    if (hook) hook(path);
}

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

// Attempts are counted only when the helper ended on a file: it died while
// the reading marker named the file (counted by the next helper, from the
// marker file), or the embedding worker died on it. A stop request or SIGTERM
// ends reading in order and empties the marker, so it never counts; neither
// does preparing a job, nor a job read ahead and never committed.
void Indexer::chargeAttempt(std::int64_t id) {
    const int attempts = attemptsOf(m_store->info(id));
    m_store->db().run(QStringLiteral("UPDATE files SET info = json_set(CASE WHEN json_valid(info) THEN info ELSE '{}' "
                                     "END, '$.attempts', ?) WHERE id = ? AND state IN ('pending', 'partial')"),
                      {QString::number(attempts + 1), id});
}

void Indexer::chargeLeftBehindReading() {
    const std::optional<QByteArray>& left = m_readingMarker->leftBehind();
    if (!left) return;
    std::optional<std::int64_t> id;
    m_store->db().query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {QFile::decodeName(*left)},
                        [&](Statement& s) { id = s.int64(0); });
    if (id) chargeAttempt(*id);
    m_readingMarker->clear();
}

std::map<int, Indexer::Outcome> Indexer::leftOut(const Job& job) const {
    std::map<int, Outcome> decided;
    for (size_t slot = 0; slot < job.files.size(); ++slot) {
        const int attempts = attemptsOf(m_store->info(job.files[slot].id));
        if (attempts >= maximumAttempts)
            decided[int(slot)] = Outcome{QStringLiteral("failed"),
                                         QStringLiteral("left out: reading it stopped the indexer %1 times").arg(attempts)};
    }
    return decided;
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
    const std::map<int, Outcome> decided = leftOut(job);
    auto pending = std::make_shared<PendingBatch>();
    ++m_jobsPrepared;
    pending->folder = m_scratch + QStringLiteral("/batch-") + QString::number(m_jobsPrepared);
    pending->job = job;
    auto task = std::make_shared<std::packaged_task<Prepared()>>(
        [job, options = m_options, folder = pending->folder, decided, index = m_store->file(),
         cancelled = m_cancelled, abandoned = pending->abandoned, markerFile = m_readingMarker] {
            t_indexFile = index;
            t_markerFile = markerFile.get();
            CPUPriority::lowerCallingThread();
            const ReadCancellation::Scope cancellation(cancelled.get(), abandoned.get());
            Prepared prepared = decided.size() == job.files.size() ? Prepared{job.files, job.step, folder, decided, {}}
                                                                   : prepare(job, options, folder, decided);
            t_markerFile = nullptr;
            return prepared;
        });
    pending->ready = task->get_future();
    m_preparing->async([task] { (*task)(); });
    return pending;
}

Indexer::Prepared Indexer::prepare(const Job& job, const IndexOptions& options, const QString& folder,
                                   const std::map<int, Outcome>& decided) {
    // Files already decided are never read again: one of them may be the
    // file that keeps ending the helper.
    Prepared prepared{job.files, job.step, folder, decided, {}};
    size_t firstOpen = 0;
    while (firstOpen < job.files.size() && decided.count(int(firstOpen))) ++firstOpen;
    if (firstOpen == job.files.size()) return prepared;
    const FileKind kind = job.files.front().kind;
    const bool pictures = kind == FileKind::screenshot || kind == FileKind::image;
    setReading(job.files[firstOpen].path);
    try {
        if (!pictures) startReading(job.files[firstOpen].path);  // the picture branch starts each picture itself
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
            prepared.outcomes[int(firstOpen)] = Outcome{QStringLiteral("skipped"), error.detail()};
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
                break;
            }
            if (e + 1 < jobs.size()) ahead = prepare(withPlace(jobs[e + 1], prepared));
            if (skip && skip(prepared)) {
                removeFolder(prepared.folder);
                continue;
            }
            const bool wasRunning = workerIsRunning();
            std::vector<Result> results;
            try {
                results = commit(prepared);
            } catch (const WorkerError& error) {
                setCommitting(std::nullopt, {});
                removeFolder(prepared.folder);
                // A worker that died on this job's inputs counts against the
                // files it was given; one that could not start blames nobody.
                if (error.kind() != WorkerError::Case::notFound) {
                    for (size_t slot = 0; slot < prepared.batch.size(); ++slot)
                        if (!prepared.outcomes.count(int(slot))) chargeAttempt(prepared.batch[slot].id);
                }
                throw;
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

std::optional<QString> Indexer::readMeanwhile(const FileRecord& file, std::optional<int> stepLower) {
    std::optional<QString> state;
    std::optional<QString> readTo;
    m_store->db().query(QStringLiteral("SELECT state, CASE WHEN json_valid(info) THEN json_extract(info, '$.read_to') "
                                       "END FROM files WHERE id = ?"),
                        {file.id}, [&](Statement& s) {
                            state = s.text(0).value_or(QString());
                            readTo = s.text(1);
                        });
    if (!state) return QStringLiteral("removed");
    if (!stepLower) return *state == QLatin1String("pending") ? std::nullopt : state;
    // A step is unread while the file's reading has not gone past its start.
    if (*state != QLatin1String("partial") && *state != QLatin1String("pending")) return state;
    if (readTo && readTo->toInt() > *stepLower) return state;
    return std::nullopt;
}

void Indexer::ensureUnread(const FileRecord& file, std::optional<int> stepLower) {
    if (std::optional<QString> state = readMeanwhile(file, stepLower)) throw AlreadyRead{*state};
}

void Indexer::markFailed(std::int64_t id, const QString& state, const std::optional<QString>& detail) {
    m_store->db().run(QStringLiteral("UPDATE files SET state = ?, detail = ?, info = ?, indexed_at = ? WHERE id = ?"),
                      {state, SQLValue::optional(detail), SQLValue(), now(), id});
}

std::optional<Indexer::Result> Indexer::leftAsItWas(const FileRecord& file, const Outcome& outcome) {
    if (outcome.state != QLatin1String("failed") || !FileSystem::isMissingWithItsFolder(file.path, file.device))
        return std::nullopt;
    return Result{file.state.isEmpty() ? QStringLiteral("pending") : file.state,
                  QStringLiteral("left as it was: its folder is missing")};
}

std::vector<Indexer::Result> Indexer::commit(const Prepared& prepared) {
    const FileRecord& first = prepared.batch.front();
    if (prepared.step && prepared.outcomes.count(0)) {
        const Outcome& outcome = prepared.outcomes.at(0);
        // A root or folder that went away (moved, unmounted) may come back:
        // its files are read when it does, not closed or failed for good.
        if (std::optional<Result> kept = leftAsItWas(first, outcome)) return {*kept};
        setCommitting(first.path, m_store->file());
        std::vector<Result> closed{stopReading(first, prepared.step->lower, outcome.detail.value_or(outcome.state))};
        setCommitting(std::nullopt, {});
        return closed;
    }
    std::vector<Result> results(prepared.batch.size(), Result{QStringLiteral("failed"), std::nullopt});
    for (const auto& [slot, outcome] : prepared.outcomes) {
        if (std::optional<Result> kept = leftAsItWas(prepared.batch[size_t(slot)], outcome)) {
            results[size_t(slot)] = *kept;
            continue;
        }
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
    } catch (const AlreadyRead& read) {
        // Another writer got there first: what it wrote stands, nothing is added.
        results = std::vector<Result>(prepared.batch.size(), Result{read.state, QStringLiteral("read meanwhile by another writer")});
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
