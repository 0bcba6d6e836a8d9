// The index service's main loop: syncs, passes, the rest of long files and
// the commands taken between them. Runs on the main thread.
#include "service/IndexService.h"

#include "IndexingSupport.h"

#include "extract/LibraryLog.h"
#include "index/IndexStore.h"
#include "indexing/Indexer.h"
#include "Platform/TerminalText.h"

#include <QDir>

using nlohmann::json;
using namespace IndexingSupport;

namespace {

// An unknown command is echoed into the log only this far.
constexpr qsizetype loggedCommandLength = 120;

// The path bytes of one "moved" event: far below the application's longest
// line (1 MiB) even when every byte needs a six-byte escape.
constexpr qsizetype movedEventPathBytes = 150 * 1024;

// The files the sync moved, as "moved" events of (old, new) pairs, before
// the "sync" event that counts them; a long list is cut into several.
void writeMoves(ServiceEvents& events, const std::vector<std::pair<QString, QString>>& moves, bool code) {
    json pairs = json::array();
    qsizetype bytes = 0;
    const auto flush = [&] {
        if (pairs.empty()) return;
        json event{{"event", "moved"}, {"moves", std::move(pairs)}};
        if (code) event["code"] = true;
        events.write(event);
        pairs = json::array();
        bytes = 0;
    };
    for (const auto& [from, to] : moves) {
        const std::string old = utf8(from), now = utf8(to);
        if (bytes > 0 && bytes + qsizetype(old.size() + now.size()) > movedEventPathBytes) flush();
        bytes += qsizetype(old.size() + now.size());
        pairs.push_back(json::array({old, now}));
    }
    flush();
}

void writePruned(ServiceEvents& events, int pruned, bool code) {
    if (pruned <= 0) return;
    json event{{"event", "pruned"}, {"files", pruned}};
    if (code) event["code"] = true;
    events.write(event);
}

// Before the first sync of a service asked to prune: the rows of `store`
// under none of `roots`, kept for that sync to move in where it finds them
// again (a folder renamed outside and located at its new place). With no
// folders there is nothing to find them in, and they go at once.
std::optional<std::vector<FileRecord>> keepLeaving(ServiceEvents& events, IndexStore& store, const QStringList& roots,
                                                   bool code) {
    if (!roots.isEmpty()) return store.filesOutside(roots);
    writePruned(events, store.prune(roots, IndexStore::EmptyFolderList::dropEverything), code);
    return std::nullopt;
}

// One store's sync, for the main index and the code index alike: the files
// it moved go out as "moved" events; the rows `leaving` it did not move in
// are pruned (once: `leaving` is spent), all before the caller's counts.
Indexer::SyncSummary syncFolders(ServiceEvents& events, Indexer& indexer, IndexStore& store, const QStringList& roots,
                                 std::optional<std::vector<FileRecord>>& leaving, bool code) {
    static const std::vector<FileRecord> none;
    Indexer::SyncSummary summary = indexer.sync(roots, leaving ? *leaving : none);
    writeMoves(events, summary.moves, code);
    if (leaving) {
        const bool any = !leaving->empty();
        leaving.reset();
        if (any) writePruned(events, store.prune(roots, IndexStore::EmptyFolderList::dropEverything), code);
    }
    return summary;
}

// "upgrade" events while an index of an older version is converted as it
// opens: "stage" "started", then "progress" every so often, then "finished"
// or "failed" (with its "message", which names the version the index stays
// at; the open's fatal error follows); "done" is the fraction converted.
SchemaUpgrade::Listener upgradeEvents(ServiceEvents& events, ServiceLog& log, bool code) {
    return [&events, &log, code](const SchemaUpgrade::Report& report) {
        using Stage = SchemaUpgrade::Report::Stage;
        const char* const stages[] = {"started", "progress", "finished", "failed"};
        json event{{"event", "upgrade"}, {"stage", stages[int(report.stage)]}, {"from", report.from},
                   {"to", report.to},    {"done", report.fraction},           {"seconds", report.seconds}};
        if (report.stage == Stage::failed) event["message"] = utf8(report.message);
        if (code) event["code"] = true;
        events.write(event);
        const QString which = code ? QStringLiteral("the code index") : QStringLiteral("the index");
        if (report.stage == Stage::started)
            log.line(QStringLiteral("converting %1 from version %2 to %3").arg(which).arg(report.from).arg(report.to));
        else if (report.stage == Stage::finished)
            log.line(QStringLiteral("converted %1 to version %2 in %3 s").arg(which).arg(report.to).arg(report.seconds, 0, 'f', 1));
    };
}

} // namespace

IndexService::IndexService(ServiceArguments arguments) : m_args(std::move(arguments)) {}

IndexService::~IndexService() {
    // Before the indexers go (a run() cut short by an exception).
    m_commands.stop();
    m_watchdog.stop();
}

json IndexService::counts(bool code) {
    json event = json::object();
    if (m_mainStore) addCounts(event, *m_mainStore, "");
    if (m_codeStore) addCounts(event, *m_codeStore, "code_");
    if (code) event["code"] = true;
    return event;
}

// On the command thread: the flags change at once, so a pass ends after the
// file in hand, and "stop" also abandons a long reading.
void IndexService::apply(const ServiceCommands::Command& command) {
    const QString& text = command.text;
    if (text == QLatin1String("sync")) m_syncWanted = true;
    else if (text == QLatin1String("sync code")) m_codeSyncWanted = !m_args.codeRoots.isEmpty();
    else if (text == QLatin1String("backfill on")) m_backfill = true;
    else if (text == QLatin1String("backfill off")) m_backfill = false;
    else if (text == QLatin1String("stop") || text == ServiceCommands::endOfInput()) {
        m_stop = true;
        if (m_main) m_main->cancelReading();
        if (m_code) m_code->cancelReading();
    } else if (!text.isEmpty()) {
        m_log.line(QStringLiteral("unknown command \"%1\" ignored")
                       .arg(TerminalText::excerpt(text, loggedCommandLength, command.bytes)));
    }
}

// On the main thread: waits (when asked) until a command has come; the
// command thread has already acted on it.
void IndexService::handleCommands(bool wait) {
    while (m_commands.take(wait)) wait = false;
}

// Runs one step of work; a worker that cannot start makes the helper wait for
// the model, a worker that fails mid-run ends the step (the file that caused
// it has its attempt counted), a database failure is fatal.
bool IndexService::runGuarded(const std::function<void()>& body, bool code) {
    try {
        body();
        return true;
    } catch (const WorkerError& error) {
        Indexer* indexer = code ? m_code.get() : m_main.get();
        const bool running = indexer && indexer->workerIsRunning();
        if (indexer) indexer->closeWorker();
        m_log.line(QStringLiteral("embedding worker: ") + error.message());
        if (error.atStart() && error.kind() != WorkerError::Case::notFound) {
            // It was found but did not start: tried again after a pause.
            m_workerStartFailure = error.message();
            return false;
        }
        if (!running) {
            // The worker could not start: wait for a command (a model change
            // or a new sync) rather than fail.
            m_waitingForModel = true;
            return false;
        }
        json event{{"event", "error"}, {"message", utf8(error.message())}, {"fatal", false}};
        if (code) event["code"] = true;
        m_events.write(event);
        return false;
    } catch (const IndexerError& error) {
        json event{{"event", "error"}, {"message", utf8(error.message())}, {"fatal", true}};
        if (code) event["code"] = true;
        m_events.write(event);
        m_fatal = true;
        return false;
    } catch (const std::exception& error) {
        m_log.line(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
        json event{{"event", "error"}, {"message", error.what()}, {"fatal", true}};
        if (code) event["code"] = true;
        m_events.write(event);
        m_fatal = true;
        return false;
    }
}

void IndexService::handleCommandsWithin(double seconds) {
    if (m_commands.takeWithin(seconds)) handleCommands(false);
}

bool IndexService::retryWorkerStart(const QString& failure, int failures) {
    if (failures >= workerStartAttempts) {
        const QString message = QStringLiteral("the embedding worker did not start (%1 attempts); the files waiting for it "
                                               "stay pending until the next sync: %2")
                                    .arg(failures)
                                    .arg(failure);
        m_log.line(message);
        m_events.write(json{{"event", "error"}, {"message", utf8(message)}, {"fatal", false}});
        return false;
    }
    const double seconds = firstRetrySeconds * double(1 << (failures - 1)) * WorkerTimeouts::defaultScale();
    m_log.line(QStringLiteral("embedding worker: starting it again in %1 s (attempt %2 of %3)")
                   .arg(seconds, 0, 'f', 1)
                   .arg(failures + 1)
                   .arg(workerStartAttempts));
    json event = counts(false);
    event["event"] = "retry";
    event["attempt"] = failures + 1;
    event["attempts"] = workerStartAttempts;
    event["seconds"] = seconds;
    event["message"] = utf8(failure);
    m_events.write(event);
    handleCommandsWithin(seconds);
    return true;
}

void IndexService::syncMain() {
    m_syncWanted = false;
    const double started = now();
    const RootCheck roots = checkRoots(m_args.roots);
    m_events.write(json{{"event", "missing"},
                        {"folders", [&] { json a = json::array(); for (auto& r : roots.missing) a.push_back(utf8(r)); return a; }()},
                        {"unreadable", [&] { json a = json::array(); for (auto& r : roots.unreadable) a.push_back(utf8(r)); return a; }()}});
    const Indexer::SyncSummary summary = syncFolders(m_events, *m_main, *m_mainStore, m_args.roots, m_leaving, false);
    // Files queued by an earlier sync whose pass was cut short stay new.
    QSet<std::int64_t> queued = m_newFiles.value_or(QSet<std::int64_t>());
    for (std::int64_t id : summary.queued) queued.insert(id);
    m_newFiles = queued;
    m_mainStore->setNewFiles(queued);  // survives a helper that is killed before its pass ends
    json event = counts(false);
    event["event"] = "sync";
    event["started"] = started;
    event["new"] = queued.size();
    event["added"] = summary.added;
    event["changed"] = summary.changed;
    event["moved"] = summary.moved;
    event["removed"] = summary.removed;
    event["unavailable"] = summary.unavailable;
    event["unchanged"] = summary.unchanged;
    event["ms"] = std::int64_t((now() - started) * 1000);
    m_events.write(event);
}

void IndexService::pass(bool newFiles, const std::optional<QSet<std::int64_t>>& only) {
    const double started = now();
    std::map<QString, int> states;
    bool any = false;
    states = m_main->run(std::nullopt, only, [this] { return shouldStop(); }, [&](const Indexer::Event& e) {
        any = true;
        json event{{"event", "file"},   {"done", e.done},   {"total", e.total},
                   {"new", newFiles},   {"path", utf8(e.path)}, {"kind", utf8(toText(e.kind))},
                   {"state", utf8(e.state)}, {"seconds", e.seconds}};
        if (e.note) event["note"] = utf8(*e.note);
        m_events.write(event);
    });
    if (!any) return;
    json summary{{"event", "summary"}, {"rest", false}, {"new", newFiles},
                 {"ms", std::int64_t((now() - started) * 1000)}};
    summary["states"] = json::object();
    for (const auto& [state, n] : states) summary["states"][utf8(state)] = n;
    m_events.write(summary);
}

void IndexService::rest() {
    const double started = now();
    bool any = false;
    const std::map<QString, int> states
        = m_main->finishLongFiles([this] { return shouldStop(); }, [&](const Indexer::Step& s) {
              any = true;
              json event{{"event", "rest"},  {"done", s.done},       {"total", s.total},
                         {"files", s.files}, {"path", utf8(s.path)}, {"kind", utf8(toText(s.kind))},
                         {"state", utf8(s.state)}, {"seconds", s.seconds}};
              if (s.note) event["note"] = utf8(*s.note);
              m_events.write(event);
          });
    if (!any) return;
    json summary{{"event", "summary"}, {"rest", true}, {"new", false}, {"ms", std::int64_t((now() - started) * 1000)}};
    summary["states"] = json::object();
    for (const auto& [state, n] : states) summary["states"][utf8(state)] = n;
    m_events.write(summary);
}

void IndexService::syncCode() {
    m_codeSyncWanted = false;
    const double started = now();
    const RootCheck roots = checkRoots(m_args.codeRoots);
    json missing{{"event", "missing"}, {"code", true}, {"folders", json::array()}, {"unreadable", json::array()}};
    for (auto& r : roots.missing) missing["folders"].push_back(utf8(r));
    for (auto& r : roots.unreadable) missing["unreadable"].push_back(utf8(r));
    m_events.write(missing);
    const Indexer::SyncSummary summary
        = syncFolders(m_events, *m_code, *m_codeStore, m_args.codeRoots, m_codeLeaving, true);
    json event = counts(true);
    event["event"] = "sync";
    event["new"] = summary.queued.size();
    event["added"] = summary.added;
    event["changed"] = summary.changed;
    event["moved"] = summary.moved;
    event["removed"] = summary.removed;
    event["unavailable"] = summary.unavailable;
    event["unchanged"] = summary.unchanged;
    event["pending"] = m_codeStore->pendingCount();
    event["ms"] = std::int64_t((now() - started) * 1000);
    m_events.write(event);

    const double passStarted = now();
    bool any = false;
    const std::map<QString, int> states
        = m_code->run(std::nullopt, std::nullopt, [this] { return m_stop.load(); }, [&](const Indexer::Event& e) {
              any = true;
              json file{{"event", "file"}, {"code", true}, {"done", e.done}, {"total", e.total},
                        {"path", utf8(e.path)}, {"state", utf8(e.state)}, {"seconds", e.seconds}};
              if (e.note) file["note"] = utf8(*e.note);
              m_events.write(file);
          });
    if (!any) return;
    json ended{{"event", "summary"}, {"code", true}, {"ms", std::int64_t((now() - passStarted) * 1000)}};
    ended["states"] = json::object();
    for (const auto& [state, n] : states) ended["states"][utf8(state)] = n;
    m_events.write(ended);
}

int IndexService::run() {
    m_backfill = m_args.backfill;
    m_codeSyncWanted = !m_args.codeRoots.isEmpty();
    try {
        m_mainStore = std::make_shared<IndexStore>(m_args.index, IndexStore::mainFile, Database::Access::readWrite,
                                                   upgradeEvents(m_events, m_log, false));
        if (!m_args.codeRoots.isEmpty() || QFileInfo::exists(m_args.index + QLatin1Char('/') + IndexStore::codeFile))
            m_codeStore = std::make_shared<IndexStore>(m_args.index, IndexStore::codeFile, Database::Access::readWrite,
                                                       upgradeEvents(m_events, m_log, true));
        // The decoders' complaints about damaged files join the helper's
        // log beside the index (the application's file for this program's
        // standard error), whoever started it.
        LibraryLog::writeTo(QDir(m_args.index).absoluteFilePath(QStringLiteral("indexer.log")));
        // The indexers hold the writer locks: a second helper on the same
        // index stops here, naming the one that writes it.
        m_main = std::make_unique<Indexer>(m_mainStore, options(false, m_args.excluded, m_args.excludedTypes),
                                           embedderFactory(false));
        if (m_codeStore)
            m_code = std::make_unique<Indexer>(m_codeStore, options(true, m_args.codeExcluded, {}),
                                               embedderFactory(true));
    } catch (const std::exception& error) {
        m_log.line(QStringLiteral("can't open the index in %1: %2").arg(TerminalText::printable(m_args.index), QString::fromUtf8(error.what())));
        m_events.write(json{{"event", "error"}, {"message", error.what()}, {"fatal", true}});
        return 1;
    }
    m_main->costsFolder = m_args.index;
    m_main->resetOnModelChange = [this](const QString& old, const QString&) {
        m_events.write(json{{"event", "reindex"}, {"from", utf8(old)}});
    };
    if (m_code) {
        m_code->resetOnModelChange = [this](const QString&, const QString&) {
            m_events.write(json{{"event", "reindex"}, {"code", true}});
        };
    }
    m_watchdog.start(m_args.stallSeconds, m_codeStore ? m_codeStore->file() : QString(), m_events, m_log);
    m_commands.start([this](const ServiceCommands::Command& command) { apply(command); });
    m_log.line(QStringLiteral("index service on %1 (%2 folders, %3 code folders)")
                   .arg(m_args.index)
                   .arg(m_args.roots.size())
                   .arg(m_args.codeRoots.size()));

    if (m_args.prune) {
        runGuarded([&] {
            // The rows under folders no longer chosen go after each store's
            // first sync, which moves in those of files it finds again in the
            // chosen ones (a folder moved outside and located at its new place).
            m_leaving = keepLeaving(m_events, *m_mainStore, m_args.roots, false);
            if (m_codeStore) m_codeLeaving = keepLeaving(m_events, *m_codeStore, m_args.codeRoots, true);
        }, false);
    }

    runGuarded([&] {
        // New files an earlier helper did not finish are still new.
        m_newFiles = m_mainStore->newFiles();
    }, false);
    runGuarded([&] {
        // Files an older reader read poorly (scans, drawings) are queued once.
        const int again = m_mainStore->readAgainOnce();
        if (again > 0) m_events.write(json{{"event", "rescan"}, {"files", again}});
    }, false);

    int workerFailures = 0;
    int workerStartFailures = 0;
    while (!m_stop && !m_fatal) {
        handleCommands(false);
        if (m_stop) break;
        bool worked = false;
        if (m_syncWanted) {
            worked = true;
            runGuarded([&] { syncMain(); }, false);
        }
        bool ok = true;
        if (!m_fatal && !m_stop && !m_syncWanted && m_newFiles) {
            ok = runGuarded([&] { m_main->checkModel(); pass(true, m_newFiles); }, false);
            if (ok && !shouldStop()) ok = runGuarded([&] { m_newFiles.reset(); m_mainStore->setNewFiles(std::nullopt); }, false);
            worked = true;
        }
        if (ok && !m_fatal && !m_stop && !m_syncWanted && m_backfill) {
            ok = runGuarded([&] {
                if (m_mainStore->pendingCount() > 0) pass(false, std::nullopt);
                if (!shouldStop()) rest();
            }, false);
        }
        if (ok && !m_fatal && !m_stop && m_code && m_codeSyncWanted) {
            ok = runGuarded([&] { syncCode(); }, true);
            worked = true;
        }
        if (m_fatal) break;
        if (!ok && m_workerStartFailure) {
            const QString failure = *std::exchange(m_workerStartFailure, std::nullopt);
            if (retryWorkerStart(failure, ++workerStartFailures)) continue;
            workerStartFailures = 0;
            json event = counts(false);
            event["event"] = "idle";
            m_events.write(event);
            handleCommands(true);
            continue;
        }
        if (!ok) {
            // A worker that died on a file is tried again a few times (each
            // try counts against the file that was being read), then the
            // helper waits for a command.
            if (m_waitingForModel || ++workerFailures >= Indexer::maximumAttempts + 1) {
                json event = counts(false);
                event["event"] = m_waitingForModel ? "waiting" : "idle";
                m_events.write(event);
                m_waitingForModel = false;
                workerFailures = 0;
                handleCommands(true);
            }
            continue;
        }
        workerFailures = 0;
        workerStartFailures = 0;
        if (m_stop) break;
        // New files whose pass a wish for a sync cut short (the code folders'
        // first sync, say) are read before the service says it is idle.
        if (m_syncWanted || m_codeSyncWanted || m_newFiles) continue;
        (void)worked;
        // Idle: the log goes into the index file, so that searches meanwhile
        // open the file alone.
        for (IndexStore* store : {m_mainStore.get(), m_codeStore.get()})
            if (store) (void)store->db().foldLog();
        json idle = counts(false);
        idle["event"] = "idle";
        m_events.write(idle);
        handleCommands(true);
    }
    // No command is handled and no reading judged from here: a command that
    // comes now would act on indexers being finished and destroyed, and a
    // reading abandoned by "stop" is not a stall.
    m_commands.stop();
    m_watchdog.stop();
    m_main->finish();
    if (m_code) m_code->finish();
    // The application waits for this end as it quits: the log is left for
    // the next writer (the next service, the index verb) rather than copied.
    for (IndexStore* store : {m_mainStore.get(), m_codeStore.get()}) {
        if (!store) continue;
        try {
            leaveLogForTheNextWriter(*store);
        } catch (const std::exception& error) {
            m_log.line(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
        }
    }
    m_log.line(m_fatal ? QStringLiteral("stopped on an error") : QStringLiteral("stopped"));
    return m_fatal ? 1 : 0;
}
