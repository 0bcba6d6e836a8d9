// `furrow index-service --index DIR [options] ROOT...`: the indexing helper as
// the application runs it. It syncs the chosen folders (and the code folders)
// with their indexes, reads what is pending, reads on in long files, and then
// waits for commands on standard input ("sync", "sync code", "stop",
// "backfill on", "backfill off"); end of input ends it like "stop". Standard
// output carries one JSON event per line, flushed per line; standard error is
// a human log. A file that holds the helper up longer than the stall limit is
// named in a "stopped" event, marked failed, and the helper exits with 75.
//
// Threads: the main thread runs every sync, pass and index write; one thread
// reads standard input; one watchdog thread watches the reading marker.
#include "IndexingSupport.h"
#include "Verb.h"

#include "index/IndexStore.h"
#include "indexing/Indexer.h"

#include <QDir>
#include <QTextStream>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

using nlohmann::json;
using namespace IndexingSupport;

namespace {

constexpr int exitStoppedOnFile = 75;
const char* const usage
    = "usage: furrow index-service --index DIR [--backfill] [--prune] [--exclude PATH]... [--exclude-ext EXT]... "
      "[--code-root PATH]... [--code-exclude PATH]... [--stall-seconds N] [ROOT...]\n";

struct Arguments {
    QString index;
    bool backfill = false;
    bool prune = false;
    QStringList excluded, excludedTypes, codeRoots, codeExcluded, roots;
    double stallSeconds = 300;
};

std::optional<Arguments> parse(const QStringList& args) {
    Arguments a;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        std::optional<QString> v;
        if (arg == QLatin1String("--backfill")) a.backfill = true;
        else if (arg == QLatin1String("--prune")) a.prune = true;
        else if (arg == QLatin1String("--index")) { if (!(v = value())) return std::nullopt; a.index = *v; }
        else if (arg == QLatin1String("--exclude")) { if (!(v = value())) return std::nullopt; a.excluded << *v; }
        else if (arg == QLatin1String("--exclude-ext")) { if (!(v = value())) return std::nullopt; a.excludedTypes << *v; }
        else if (arg == QLatin1String("--code-root")) { if (!(v = value())) return std::nullopt; a.codeRoots << *v; }
        else if (arg == QLatin1String("--code-exclude")) { if (!(v = value())) return std::nullopt; a.codeExcluded << *v; }
        else if (arg == QLatin1String("--stall-seconds")) {
            bool ok = false;
            if (!(v = value())) return std::nullopt;
            a.stallSeconds = v->toDouble(&ok);
            if (!ok || a.stallSeconds <= 0) return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--"))) return std::nullopt;
        else a.roots << arg;
    }
    if (a.index.isEmpty()) return std::nullopt;
    return a;
}

// One JSON object per line on standard output, whole lines only, from any thread.
class Events {
public:
    void write(const json& event) {
        const std::string line = event.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
        std::lock_guard guard(m_lock);
        if (m_broken) return;
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0)
            m_broken = true;  // the application is gone; the log still shows what happened
    }
    std::mutex& lock() { return m_lock; }

private:
    std::mutex m_lock;
    bool m_broken = false;
};

class Log {
public:
    void line(const QString& text) {
        std::lock_guard guard(m_lock);
        QTextStream(stderr) << "furrow: " << text << '\n';
    }

private:
    std::mutex m_lock;
};

// Stands for the end of standard input in the command queue (a line holding
// only this control character stops the helper too, which is harmless).
QString endOfInput() { return QString(QChar(4)); }

// Commands from standard input, read on their own thread.
class Commands {
public:
    void start() {
        m_reader = std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line)) {
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
                push(QString::fromStdString(line).trimmed());
            }
            push(endOfInput());
        });
        m_reader.detach();
    }
    void push(const QString& command) {
        {
            std::lock_guard guard(m_lock);
            m_queue.push_back(command);
        }
        m_wake.notify_all();
    }
    std::optional<QString> take(bool wait) {
        std::unique_lock guard(m_lock);
        if (wait) m_wake.wait(guard, [&] { return !m_queue.empty(); });
        if (m_queue.empty()) return std::nullopt;
        QString command = m_queue.front();
        m_queue.pop_front();
        return command;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<QString> m_queue;
    std::thread m_reader;
};

class Service {
public:
    explicit Service(Arguments arguments) : m_args(std::move(arguments)) {}

    int run();

private:
    void handleCommands(bool wait);
    bool shouldStop() const { return m_stop || m_syncWanted || m_codeSyncWanted; }
    void startWatchdog();
    json counts(bool code);
    void syncMain();
    void syncCode();
    void pass(bool newFiles, const std::optional<QSet<std::int64_t>>& only);
    void rest();
    bool runGuarded(const std::function<void()>& body, bool code);

    Arguments m_args;
    Events m_events;
    Log m_log;
    Commands m_commands;
    std::shared_ptr<IndexStore> m_mainStore, m_codeStore;
    std::unique_ptr<Indexer> m_main, m_code;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_syncWanted{true};
    std::atomic<bool> m_codeSyncWanted{false};
    std::atomic<bool> m_backfill{false};
    std::optional<QSet<std::int64_t>> m_newFiles;
    bool m_waitingForModel = false;
    bool m_fatal = false;
};

json Service::counts(bool code) {
    json event = json::object();
    if (m_mainStore) addCounts(event, *m_mainStore, "");
    if (m_codeStore) addCounts(event, *m_codeStore, "code_");
    if (code) event["code"] = true;
    return event;
}

void Service::handleCommands(bool wait) {
    while (std::optional<QString> command = m_commands.take(wait)) {
        wait = false;
        if (*command == QLatin1String("sync")) m_syncWanted = true;
        else if (*command == QLatin1String("sync code")) m_codeSyncWanted = !m_args.codeRoots.isEmpty();
        else if (*command == QLatin1String("backfill on")) m_backfill = true;
        else if (*command == QLatin1String("backfill off")) m_backfill = false;
        else if (*command == QLatin1String("stop") || *command == endOfInput()) m_stop = true;
        else if (!command->isEmpty()) m_log.line(QStringLiteral("unknown command \"%1\" ignored").arg(*command));
    }
}

void Service::startWatchdog() {
    const double limit = m_args.stallSeconds;
    std::thread([this, limit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::optional<Indexer::Reading> reading = Indexer::nowReading();
            if (!reading || now() - reading->since <= limit) continue;
            const QString why = QStringLiteral("took longer than %1 s to read").arg(limit);
            m_log.line(QStringLiteral("stopped on %1: it %2").arg(reading->path, why));
            const bool code = m_codeStore && reading->index == m_codeStore->file();
            try {
                // A connection of its own: the main thread may be stuck anywhere.
                const QFileInfo file(reading->index);
                IndexStore store(file.absolutePath(), file.fileName());
                store.markStopped(reading->path, why);
            } catch (const std::exception& error) {
                m_log.line(QStringLiteral("couldn't mark %1: %2").arg(reading->path, QString::fromUtf8(error.what())));
            }
            json event{{"event", "stopped"}, {"path", utf8(reading->path)}, {"why", utf8(why)}};
            if (code) event["code"] = true;
            m_events.write(event);
            std::fflush(stderr);
            ::_exit(exitStoppedOnFile);
        }
    }).detach();
}

// Runs one step of work; a worker that cannot start makes the helper wait for
// the model, a worker that fails mid-run ends the step (the file that caused
// it has its attempt counted), a database failure is fatal.
bool Service::runGuarded(const std::function<void()>& body, bool code) {
    try {
        body();
        return true;
    } catch (const WorkerError& error) {
        Indexer* indexer = code ? m_code.get() : m_main.get();
        const bool running = indexer && indexer->workerIsRunning();
        if (indexer) indexer->closeWorker();
        m_log.line(QStringLiteral("embedding worker: ") + error.message());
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

void Service::syncMain() {
    m_syncWanted = false;
    const double started = now();
    const RootCheck roots = checkRoots(m_args.roots);
    m_events.write(json{{"event", "missing"},
                        {"folders", [&] { json a = json::array(); for (auto& r : roots.missing) a.push_back(utf8(r)); return a; }()},
                        {"unreadable", [&] { json a = json::array(); for (auto& r : roots.unreadable) a.push_back(utf8(r)); return a; }()}});
    const Indexer::SyncSummary summary = m_main->sync(m_args.roots);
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
    event["unchanged"] = summary.unchanged;
    event["ms"] = std::int64_t((now() - started) * 1000);
    m_events.write(event);
}

void Service::pass(bool newFiles, const std::optional<QSet<std::int64_t>>& only) {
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

void Service::rest() {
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

void Service::syncCode() {
    m_codeSyncWanted = false;
    const double started = now();
    const RootCheck roots = checkRoots(m_args.codeRoots);
    json missing{{"event", "missing"}, {"code", true}, {"folders", json::array()}, {"unreadable", json::array()}};
    for (auto& r : roots.missing) missing["folders"].push_back(utf8(r));
    for (auto& r : roots.unreadable) missing["unreadable"].push_back(utf8(r));
    m_events.write(missing);
    const Indexer::SyncSummary summary = m_code->sync(m_args.codeRoots);
    json event = counts(true);
    event["event"] = "sync";
    event["new"] = summary.queued.size();
    event["added"] = summary.added;
    event["changed"] = summary.changed;
    event["moved"] = summary.moved;
    event["removed"] = summary.removed;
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

int Service::run() {
    m_backfill = m_args.backfill;
    m_codeSyncWanted = !m_args.codeRoots.isEmpty();
    try {
        QDir().mkpath(m_args.index);
        m_mainStore = std::make_shared<IndexStore>(m_args.index, IndexStore::mainFile);
        if (!m_args.codeRoots.isEmpty() || QFileInfo::exists(m_args.index + QLatin1Char('/') + IndexStore::codeFile))
            m_codeStore = std::make_shared<IndexStore>(m_args.index, IndexStore::codeFile);
        // The indexers hold the writer locks: a second helper on the same
        // index stops here, naming the one that writes it.
        m_main = std::make_unique<Indexer>(m_mainStore, options(false, m_args.excluded, m_args.excludedTypes),
                                           embedderFactory(false));
        if (m_codeStore)
            m_code = std::make_unique<Indexer>(m_codeStore, options(true, m_args.codeExcluded, {}),
                                               embedderFactory(true));
    } catch (const std::exception& error) {
        m_log.line(QStringLiteral("can't open the index in %1: %2").arg(m_args.index, QString::fromUtf8(error.what())));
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
    startWatchdog();
    m_commands.start();
    m_log.line(QStringLiteral("index service on %1 (%2 folders, %3 code folders)")
                   .arg(m_args.index)
                   .arg(m_args.roots.size())
                   .arg(m_args.codeRoots.size()));

    if (m_args.prune) {
        runGuarded([&] {
            const int pruned = m_mainStore->prune(m_args.roots, IndexStore::EmptyFolderList::dropEverything);
            if (pruned > 0) m_events.write(json{{"event", "pruned"}, {"files", pruned}});
            if (m_codeStore) {
                const int code = m_codeStore->prune(m_args.codeRoots, IndexStore::EmptyFolderList::dropEverything);
                if (code > 0) m_events.write(json{{"event", "pruned"}, {"code", true}, {"files", code}});
            }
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
        if (m_stop) break;
        if (m_syncWanted || m_codeSyncWanted) continue;
        (void)worked;
        json idle = counts(false);
        idle["event"] = "idle";
        m_events.write(idle);
        handleCommands(true);
    }
    m_main->finish();
    if (m_code) m_code->finish();
    m_log.line(m_fatal ? QStringLiteral("stopped on an error") : QStringLiteral("stopped"));
    return m_fatal ? 1 : 0;
}

int runVerb(const QStringList& args) {
    std::optional<Arguments> arguments = parse(args);
    if (!arguments) {
        QTextStream(stderr) << usage;
        return 2;
    }
    if (const QByteArray hang = qgetenv("FURROW_TEST_HANG_ON"); !hang.isEmpty()) {
        // Test hook: a reader that never returns on files of this name.
        const QString name = QString::fromUtf8(hang);
        Indexer::setReadHook([name](const QString& path) {
            if (path.endsWith(QLatin1Char('/') + name))
                for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        });
    }
    Service service(std::move(*arguments));
    return service.run();
}

const VerbRegistration registration{Verb{
    QStringLiteral("index-service"),
    QStringLiteral("--index DIR [--backfill] [--prune] [--exclude P] [--exclude-ext E] [--code-root P] "
                   "[--code-exclude P] [ROOT...]"),
    QStringLiteral("the indexing helper as the application runs it: JSON events on stdout, commands on stdin"),
    runVerb}};

} // namespace
