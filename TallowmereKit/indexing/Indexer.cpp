// The batch run of the Indexer: pending files grouped into jobs, each job read
// on the preparation queue one job ahead, then committed on the caller's
// thread (IndexerCommit.cpp); per-file outcomes, events, cost measurements and
// the writer lock. The reading marker is in IndexerMarker, the attempts in
// IndexerAttempts.cpp. Runs on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "indexing/IndexerMarker.h"

#include "extract/ExtractError.h"
#include "extract/ReadCancellation.h"
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/CPUPriority.h"
#include "Platform/FileSystem.h"
#include "Platform/IOPolicy.h"
#include "Platform/LockFile.h"
#include "Platform/MarkerFile.h"
#include "Platform/SerialQueue.h"
#include "search/SearchText.h"
#include "Platform/AppPaths.h"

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

using IndexerMarker::now;
using IndexerMarker::setCommitting;
using IndexerMarker::setReading;

// Only the readers of pictures, PDFs and video make a batch folder; the
// prepared jobs of the others name none, and nothing is removed for them.
void removeFolder(const QString& folder) {
    if (!folder.isEmpty()) FileSystem::tryRemoveTree(folder);
}

// The private scratch folder of one indexer: a fresh UUID folder inside the
// process's own folder in the user's runtime (or cache) folder, both 0700.
QString makeScratch() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = qEnvironmentVariable("XDG_CACHE_HOME");
        if (base.isEmpty()) base = AppPaths::home() + QStringLiteral("/.cache");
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
            FileSystem::tryRemoveTree(base + QLatin1Char('/') + name);
    }
    const QString process = base + QStringLiteral("/Tallowmere-") + QString::number(getpid());
    const QString folder = process + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(process).constData(), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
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

class Indexer::PrepareQueue : public SerialQueue {
public:
    PrepareQueue() : SerialQueue(QStringLiteral("Tallowmere.prepare")) {}
};

class Indexer::FlightQueue : public SerialQueue {
public:
    FlightQueue() : SerialQueue(QStringLiteral("Tallowmere.embed-ahead")) {}
};

void Indexer::startFlight(std::function<void()> flight) {
    // Made with the run's first flight: a run that embeds nothing ahead starts no thread for it.
    if (!m_flights) m_flights = std::make_unique<FlightQueue>();
    m_flights->async(std::move(flight));
}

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

Indexer::SyncSummary Indexer::sync(const QStringList& folders, const std::vector<FileRecord>& leaving) {
    return IndexerSync::sync(*m_store, folders, m_options, {}, leaving);
}

Indexer::SyncSummary Indexer::sync(const QStringList& folders, CrawlReport crawled) {
    return IndexerSync::sync(*m_store, folders, std::move(crawled));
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
    if (background && !IOPolicy::applyBackgroundIOThrottle()) IOPolicy::applyPassiveIOThrottle();
    struct Restore {
        bool throttled;
        ~Restore() {
            if (throttled) IOPolicy::restoreDefaultIOPriority();
        }
    } restore{background};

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

bool Indexer::usesBatchFolder(FileKind kind) {
    // Only the readers that extract pictures, pages, frames or windows of
    // sound use the batch folder; text and code are read without one.
    return kind == FileKind::screenshot || kind == FileKind::image || kind == FileKind::pdf || kind == FileKind::video
        || kind == FileKind::audio;
}

std::shared_ptr<Indexer::PendingBatch> Indexer::prepare(const Job& job) {
    const std::map<int, Outcome> decided = leftOut(job);
    auto pending = std::make_shared<PendingBatch>();
    ++m_jobsPrepared;
    // Named only for the readers that use one (the numbering counts every job).
    if (usesBatchFolder(job.files.front().kind))
        pending->folder = m_scratch + QStringLiteral("/batch-") + QString::number(m_jobsPrepared);
    pending->job = job;
    auto task = std::make_shared<std::packaged_task<Prepared()>>(
        [job, options = m_options, folder = pending->folder, decided, index = m_store->file(),
         cancelled = m_cancelled, abandoned = pending->abandoned, markerFile = m_readingMarker,
         lowered = background] {
            IndexerMarker::bindThread(index, markerFile.get());
            if (lowered) CPUPriority::lowerCallingThread();
            const ReadCancellation::Scope cancellation(cancelled.get(), abandoned.get());
            Prepared prepared = decided.size() == job.files.size() ? Prepared{job.files, job.step, folder, decided, {}}
                                                                   : prepare(job, options, folder, decided);
            IndexerMarker::bindThread(index, nullptr);
            return prepared;
        });
    pending->ready = task->get_future().share();
    m_preparing->async([task] { (*task)(); });
    return pending;
}

Indexer::Prepared Indexer::prepare(const Job& job, const IndexOptions& options, const QString& folder,
                                   const std::map<int, Outcome>& decided) {
    // Files already decided are never read again: one of them may be the
    // file that keeps ending the helper.
    const FileKind kind = job.files.front().kind;
    const bool pictures = kind == FileKind::screenshot || kind == FileKind::image;
    const bool withFolder = usesBatchFolder(kind);
    Prepared prepared{job.files, job.step, withFolder ? folder : QString(), decided, {}};
    size_t firstOpen = 0;
    while (firstOpen < job.files.size() && decided.count(int(firstOpen))) ++firstOpen;
    if (firstOpen == job.files.size()) return prepared;
    setReading(job.files[firstOpen].path);
    try {
        if (!pictures) startReading(job.files[firstOpen].path);  // the picture branch starts each picture itself
        if (withFolder) {
            if (!QDir().mkpath(folder)) throw ExtractError::unreadable(QStringLiteral("can't make the batch folder"));
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        }
        switch (job.files.front().kind) {
        case FileKind::screenshot:
        case FileKind::image: prepareImages(job, options, folder, prepared); break;
        case FileKind::pdf: preparePdf(job, options, folder, prepared); break;
        case FileKind::doc: prepareDoc(job, options, prepared); break;
        case FileKind::audio: prepareAudio(job, folder, prepared); break;
        case FileKind::video: prepareVideo(job, options, folder, prepared); break;
        case FileKind::code: prepareCode(job, options, prepared); break;
        }
        prepared.prompts = promptsOf(prepared);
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
    // A foreground run keeps the caller's priority and runs on its thread.
    m_preparing = std::make_unique<PrepareQueue>();
    readAttempts(jobs);
    // The flight queue goes with the run; its flights are settled or
    // abandoned by then (processJobs' clean-up).
    struct EndQueue {
        std::unique_ptr<PrepareQueue>& queue;
        std::unique_ptr<FlightQueue>& flights;
        ~EndQueue() {
            queue.reset();
            flights.reset();
        }
    } endQueue{m_preparing, m_flights};
    if (background)
        CPUPriority::runLowered([&] { processJobs(jobs, shouldStop, committed, skip); });
    else
        processJobs(jobs, shouldStop, committed, skip);
}

void Indexer::processJobs(const std::vector<Job>& jobs, const std::function<bool()>& shouldStop,
                          const Committed& committed, const std::function<bool(const Prepared&)>& skip) {
    // Jobs handed to the preparation queue after the current one: the next
    // job always, and small documents up to two flights' length ahead.
    std::deque<std::shared_ptr<PendingBatch>> ahead;
    size_t handed = 0;
    // Jobs written in a group, freed with the next refill (see below).
    std::vector<std::shared_ptr<PendingBatch>> spent;
    // Two flights' worth while grouping, so that the texts of the next
    // embedding flight are read by the time the one before returns.
    const size_t readAhead = groupJobs > 1 ? 2 * size_t(textsPerFlight) : 1;
    // The jobs of the open group, reported once the group is committed.
    struct Written {
        int index;
        std::vector<Result> results;
        double secondsPerFile;
    };
    std::vector<Written> written;
    double groupStart = 0;
    // The rows changed when the group held the stamps: a group that changed
    // none leaves them where they are.
    std::int64_t changesAtHold = 0;
    Database& db = m_store->db();
    // Groups run with this connection's triggers off: the only stamps their
    // writes move are the two a group holds (a small document's segments,
    // its info; never a file's path, kind, size or modification time), and
    // the group moves those once as it ends. A held trigger still ran for
    // every row, to find the hold. They go off once for a run of groups and
    // on again before any other job is written and when the run ends, as
    // switching them prepares every statement again. Between two groups
    // (their jobs reported, the next jobs handed to the preparation queue)
    // nothing is written to the index.
    bool triggersOff = false;
    auto triggersOn = [&] {
        if (!triggersOff) return;
        db.setTriggersEnabled(true);
        triggersOff = false;
    };
    auto endGroup = [&] {
        if (!db.inGroup()) return;
        std::vector<Written> done = std::move(written);
        written.clear();
        const double committing = now();
        IndexSchema::releaseStamps(db, db.totalChanges() != changesAtHold);
        db.commitGroup();
        m_timings.committing += now() - committing;
        for (const Written& job : done) committed(job.index, jobs[size_t(job.index)], job.results, job.secondsPerFile);
    };
    // On the way out with an error: what the group wrote before the error
    // stands when it can be committed; the error that ended the run is the
    // one the caller gets.
    auto endGroupQuietly = [&] {
        try {
            endGroup();
        } catch (...) {
            db.rollbackGroup();
            written.clear();
        }
    };
    auto cleanUp = [&] {
        for (const auto& pending : ahead) {
            *pending->abandoned = true;
            const Prepared& unused = pending->ready.get();
            removeFolder(unused.folder);
        }
        ahead.clear();
        abandonEmbedding();
        m_embeddedAhead.clear();
        m_embeddedUpTo = 0;
        m_embedAheadHeld = 0;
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
            std::shared_ptr<PendingBatch> current;
            if (ahead.empty()) {
                current = prepare(jobs[e]);
                current->order = e;
                handed = e + 1;
            } else {
                current = std::move(ahead.front());
                ahead.pop_front();
            }
            const double waiting = now();
            // Read where it was made, not copied: the job is the only one
            // that looks at its reading from here on.
            const Prepared& prepared = current->ready.get();
            m_timings.waitingForReading += now() - waiting;
            if (prepared.cancelled) {
                // Nothing of the file was read: it stays as it was, uncharged.
                removeFolder(prepared.folder);
                break;
            }
            if (handed == e + 1 && handed < jobs.size()) {
                ahead.push_back(prepare(withPlace(jobs[handed], prepared)));
                ahead.back()->order = handed;
                ++handed;
            }
            // Topped up once an eighth of the jobs read ahead are taken, not
            // job by job: the preparation thread, idle once it is ahead, is
            // woken once per refill instead of once per job written, and
            // the jobs ahead never fall far below their count.
            const size_t refillStep = std::max<size_t>(1, readAhead / 8);
            const bool refill = handed + refillStep <= e + readAhead + 1;
            if (refill && !spent.empty()) {
                // The jobs written since the last refill are freed on the
                // preparation thread, which has time to spare, with the
                // same wake-up.
                m_preparing->async([done = std::move(spent)]() mutable { done.clear(); });
                spent.clear();
            }
            while (refill && handed < jobs.size() && handed <= e + readAhead && isSmallDocument(jobs[handed - 1])
                   && isSmallDocument(jobs[handed])) {
                ahead.push_back(prepare(jobs[handed]));
                ahead.back()->order = handed;
                ++handed;
            }
            if (skip && skip(prepared)) {
                removeFolder(prepared.folder);
                continue;
            }
            const bool grouped = groupJobs > 1 && isSmallDocument(jobs[e]);
            if (!grouped) {
                endGroup();
                triggersOn();
            } else if (!db.inGroup()) {
                db.beginGroup();
                if (!triggersOff) {
                    db.setTriggersEnabled(false);
                    triggersOff = true;
                }
                // Each file's rows would move the vector and segments stamps
                // through their triggers; the group moves them once instead.
                IndexSchema::holdStamps(db);
                changesAtHold = db.totalChanges();
                groupStart = now();
            }
            const bool wasRunning = workerIsRunning();
            std::vector<Result> results;
            const double writing = now();
            const double elsewhere = m_timings.embedding + m_timings.startingWorker;
            try {
                if (grouped) embedAhead(prepared, ahead);
                results = commit(prepared);
                m_timings.writing += now() - writing - (m_timings.embedding + m_timings.startingWorker - elsewhere);
            } catch (const WorkerError& error) {
                setCommitting(std::nullopt, {});
                removeFolder(prepared.folder);
                endGroupQuietly();
                triggersOn();
                // A worker that died on this job's inputs counts against the
                // files it was given; one that could not start blames nobody.
                if (!error.blamesNoInput()) {
                    for (size_t slot = 0; slot < prepared.batch.size(); ++slot)
                        if (!prepared.outcomes.count(int(slot))) chargeAttempt(prepared.batch[slot].id);
                }
                throw;
            } catch (...) {
                setCommitting(std::nullopt, {});
                removeFolder(prepared.folder);
                endGroupQuietly();
                triggersOn();
                throw;
            }
            const double elapsed = now() - start;
            if (wasRunning) measure(prepared, elapsed);
            removeFolder(prepared.folder);
            const double secondsPerFile = elapsed / double(jobs[e].files.size());
            if (!db.inGroup()) {
                committed(int(e), jobs[e], results, secondsPerFile);
                continue;
            }
            written.push_back(Written{int(e), std::move(results), secondsPerFile});
            spent.push_back(std::move(current));
            if (e + 1 == jobs.size() || !isSmallDocument(jobs[e + 1]) || written.size() >= size_t(groupJobs)
                || now() - groupStart >= groupSeconds)
                endGroup();
        }
        endGroup();
        triggersOn();
    } catch (...) {
        endGroupQuietly();
        triggersOn();
        cleanUp();
        throw;
    }
    cleanUp();
}
