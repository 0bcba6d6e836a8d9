// Engine: the index service process. Everything here runs on the index queue;
// the process's watching thread only hops onto it.
#include "engine/Engine.h"

#include "Platform/FileSystem.h"
#include "Platform/MemoryRelief.h"
#include "engine/SupervisedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <future>

namespace {

// indexer.log is kept below this size: a longer one moves to indexer.log.1
// (replacing the older one) before the next launch appends to a fresh file.
constexpr qint64 helperLogLimit = 8 * 1024 * 1024;

// The helper's standard error: indexer.log in the index folder, appended to;
// none (the null device) when it cannot be written.
std::optional<QString> prepareHelperLog(const QString& indexDirectory) {
    // A folder that can't be made only costs the log: the caller gets nullopt and the helper still
    // starts, without an error log.
    try {
        FileSystem::createPrivateFolder(indexDirectory);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const QString path = indexDirectory + QStringLiteral("/indexer.log");
    // A missing file has size 0, so a first launch skips this. The size is checked only here, so a
    // running helper can push the log past the limit until the next launch.
    if (QFileInfo(path).size() > helperLogLimit) {
        // QFile::rename won't replace an existing file, so the older copy has to go first.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    // Opened and closed at once: this creates the file readable by its owner only and proves that
    // it can be appended to before the path is handed to the launch.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return path;
}

} // namespace

// Options come first, then the development words, and the indexed folders last as bare arguments.
// With backfill on, /a excluded and /b as root, the result is: index-service --index <folder>
// --backfill --exclude /a /b. Each excluded path, type or code folder repeats its own flag.
QStringList Engine::helperArguments(bool backfill, const QStringList& roots, const QStringList& excluded,
                                    const QStringList& excludedTypes, const QStringList& codeRoots,
                                    const QStringList& codeExcluded) const {
    QStringList arguments{QStringLiteral("index-service"), QStringLiteral("--index"), m_indexDirectory};
    if (backfill) arguments << QStringLiteral("--backfill");
    if (m_pruneWanted) arguments << QStringLiteral("--prune");
    for (const QString& path : excluded) arguments << QStringLiteral("--exclude") << path;
    for (const QString& type : excludedTypes) arguments << QStringLiteral("--exclude-ext") << type;
    for (const QString& path : codeRoots) arguments << QStringLiteral("--code-root") << path;
    for (const QString& path : codeExcluded) arguments << QStringLiteral("--code-exclude") << path;
    for (const QString& word : m_developmentWords)
        if (!word.isEmpty()) arguments << word;
    arguments << roots;
    return arguments;
}

// Starts the helper if one is wanted and possible. It returns quietly while quitting, while a
// helper is still held or before the index is opened, so callers may call it without checking, and
// there is at most one helper.
void Engine::startHelper() {
    if (m_quitting) return;
    QStringList roots, excluded, excludedTypes, codeRoots, codeExcluded;
    bool blocked = false, backfill = false;
    {
        // The settings are copied under the lock, so the launch below works without holding it.
        std::lock_guard guard(m_lock);
        roots = m_roots;
        excluded = m_excluded;
        excludedTypes = m_excludedTypes;
        blocked = m_paused || m_heldUntil.has_value();
        backfill = !m_backfillBlocker.has_value();
    }
    {
        std::lock_guard guard(m_lock);
        codeRoots = m_codeRoots;
        codeExcluded = m_codeExcluded;
    }
    if (m_helper || !m_indexOpened) return;
    if (blocked) {
        // No helper will come to report progress, so "starting" would stay on show; other
        // activities are left alone.
        update([](EngineStatus& s) {
            if (s.activity.is(EngineStatus::Activity::Case::starting)) s.activity = EngineStatus::Activity::idle();
        });
        return;
    }
    // A wanted prune is reason enough to launch, even with no folders left to index.
    if (roots.isEmpty() && codeRoots.isEmpty() && !m_pruneWanted) {
        update([](EngineStatus& s) { s.activity = EngineStatus::Activity::idle(); });
        return;
    }

    ChildProcess::Options options;
    options.executable = m_helperExecutable;
    options.arguments = helperArguments(backfill, roots, excluded, excludedTypes, codeRoots, codeExcluded);
    options.environment.insert(QStringLiteral("FURROW_MODELS"), m_modelsDirectory);
    options.errorLog = prepareHelperLog(m_indexDirectory);
    options.appendErrorLog = true;
    options.niceness = 5;  // utility work

    SupervisedProcess::Callbacks callbacks;
    // The callbacks hold the link instead of the engine, since the process may report after the
    // engine is gone; a null engine drops the report. The identity travels along so that a late
    // report can be told from one of a newer helper.
    callbacks.output = [link = m_link](quint64 identity, const QByteArray& chunk) {
        std::lock_guard guard(link->lock);
        if (Engine* engine = link->engine)
            engine->dispatch(Queue::index, [engine, identity, chunk] { engine->received(identity, chunk); });
    };
    callbacks.exited = [link = m_link](quint64 identity, int status) {
        std::lock_guard guard(link->lock);
        if (Engine* engine = link->engine)
            engine->dispatch(Queue::index, [engine, identity, status] { engine->helperExited(status, identity); });
    };
    try {
        // If the launch throws, m_helper stays empty and m_pruneWanted stays set, so a later start
        // tries again with the prune.
        m_helper = std::make_shared<SupervisedProcess>(options, std::move(callbacks));
    } catch (const std::exception& error) {
        log(QStringLiteral("indexer: can't start ")
            + (m_helperExecutable.isEmpty() ? QStringLiteral("the helper") : m_helperExecutable)
            + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        update([](EngineStatus& s) { s.activity = EngineStatus::Activity::failed(QStringLiteral("Can't start indexing")); });
        return;
    }
    // State of the previous helper is dropped: a leftover stop mark, and an unfinished output line
    // that would otherwise be joined to this helper's first one.
    m_stoppingHelperID.reset();
    m_helperStarted = now();
    m_helperOutput.clear();
    m_pruneWanted = false;
    // A helper's first work is a sync: idle again only once that sync is
    // reported, its rows committed (a restart for new folders included).
    update([](EngineStatus& s) {
        if (s.activity.is(EngineStatus::Activity::Case::starting) || s.activity.is(EngineStatus::Activity::Case::idle))
            s.activity = EngineStatus::Activity::syncing();
        s.missingRoots.clear();
        s.unreadableRoots.clear();
        s.code.missingRoots.clear();
        s.code.unreadableRoots.clear();
    });
    log(QStringLiteral("indexer: started (pid %1)").arg(m_helper->pid()));
}

// Commands are single lines ended by a newline. Without a helper nothing happens, and a failed
// write is only logged, so callers can't tell whether the command arrived.
void Engine::send(const QString& command) {
    if (!m_helper) return;
    QString error;
    if (!m_helper->write(command.toUtf8() + '\n', &error))
        log(QStringLiteral("indexer: couldn't send \"%1\": %2").arg(command, error));
}

void Engine::requestSync() {
    // Noted even when a helper is running: if that one exits with status 0 while the wish still
    // stands, helperExited starts another.
    m_syncWantedAt = now();
    if (m_helper) send(QStringLiteral("sync"));
    else startHelper();
}

// Asks first and sends SIGTERM only after the given seconds, without blocking the queue in
// between. It goes no further than SIGTERM.
void Engine::stopHelper(double within) {
    // Marked before the command goes out, so that helperExited doesn't count a nonzero exit as a
    // crash.
    if (m_helper) m_stoppingHelperID = m_helper->identity();
    send(QStringLiteral("stop"));
    if (!m_helper) return;
    const quint64 identity = m_helper->identity();
    dispatch(
        Queue::index,
        [this, identity, within] {
            // The helper may have been replaced during the wait: if 7 was asked to stop and 8 now
            // runs, the identities differ and 8 is left alone.
            if (!m_helper || m_helper->identity() != identity || !m_helper->isRunning()) return;
            log(QStringLiteral("indexer: still running %1 s after stop; ending it").arg(qint64(within)));
            m_helper->sendSignal(SIGTERM);
        },
        within);
}

void Engine::received(quint64 identity, const QByteArray& chunk) {
    // Output still queued from an earlier helper is dropped here.
    if (!m_helper || m_helper->identity() != identity) return;
    for (const QByteArray& line : m_helperOutput.append(chunk)) {
        if (line.isEmpty()) continue;
        // Parsing without exceptions turns a malformed line into a discarded value, which is no
        // object, so stray text is skipped and later lines still count.
        const nlohmann::json value = nlohmann::json::parse(line.constData(), line.constData() + line.size(), nullptr,
                                                           false);
        if (value.is_object()) handle(value);
    }
}

// Takes the same path as received but without the identity check, so it needs no running helper.
void Engine::feedHelperOutputForTesting(const QByteArray& bytes) {
    dispatch(Queue::index, [this, bytes] {
        for (const QByteArray& line : m_helperOutput.append(bytes)) {
            const nlohmann::json value
                = nlohmann::json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
            if (value.is_object()) handle(value);
        }
    });
}

void Engine::beginQuit() {
    // Only the first call logs. The flag bars new starts; it doesn't stop a helper that is already
    // running.
    if (m_quitting.exchange(true)) return;
    log(QStringLiteral("indexer: the application is quitting; the helper is not restarted"));
}

void Engine::helperExited(int status, quint64 identity) {
    // Read before the mark is cleared on the next line.
    const bool askedFor = m_stoppingHelperID && *m_stoppingHelperID == identity;
    m_stoppingHelperID.reset();
    // Must be empty before any restart below, as startHelper returns while a helper is held.
    m_helper.reset();
    m_indexingPassStarted.reset();
    m_indexingPassDone = 0;
    log(QStringLiteral("indexer: exited (%1) after %2 ms").arg(status).arg((now() - m_helperStarted) * 1000, 0, 'f', 0));
    update([](EngineStatus& s) {
        using Case = EngineStatus::Activity::Case;
        if (s.activity.is(Case::indexing) || s.activity.is(Case::finishing) || s.activity.is(Case::starting)
            || s.activity.is(Case::syncing) || s.activity.is(Case::upgrading))
            s.activity = EngineStatus::Activity::idle();
        s.estimatedSecondsRemaining.reset();
        s.code.indexing.reset();
    });
    refreshSearcher(true);
    refreshCodeSearcher(true);
    MemoryRelief::releaseFreeMemory();
    removeCodeIndexIfAsked();

    if (m_quitting) {
        m_restartHelper = false;
        return;
    }
    // A wanted restart comes before the status checks, so whatever the exit status, it doesn't
    // count towards the limits below.
    if (m_restartHelper) {
        m_restartHelper = false;
        startHelper();
        return;
    }
    const double moment = now();
    // Up to three such stops within 600 seconds restart the helper; the fourth doesn't. After
    // stops at 0, 100 and 200, one at 300 makes four and ends it, while one at 650 first drops the
    // stop at 0, leaving three, and restarts.
    if (status == 75) {
        while (!m_watchdogStops.empty() && moment - m_watchdogStops.front() >= 600) m_watchdogStops.pop_front();
        m_watchdogStops.push_back(moment);
        if (m_watchdogStops.size() < 4) startHelper();
        else log(QStringLiteral("indexer: stopped on files 4 times in 10 min"));
        return;
    }
    // Crashes have their own 600-second window, with the same three restarts; the fourth shows a
    // failure instead.
    if (status != 0 && !askedFor) {
        while (!m_crashStops.empty() && moment - m_crashStops.front() >= 600) m_crashStops.pop_front();
        m_crashStops.push_back(moment);
        if (m_crashStops.size() <= 3) {
            log(QStringLiteral("indexer: unexpected exit (%1); restarting").arg(status));
            startHelper();
        } else {
            log(QStringLiteral("indexer: stopped unexpectedly %1 times in 10 min (%2)").arg(m_crashStops.size()).arg(status));
            update([status](EngineStatus& s) {
                s.activity = EngineStatus::Activity::failed(
                    QStringLiteral("Indexing stopped unexpectedly (exit %1)").arg(status));
            });
        }
        return;
    }
    // Reached after a clean or requested exit. A sync asked for while the helper was on its way
    // out is served by a new one, but only after status 0.
    if (m_syncWantedAt && status == 0) startHelper();
}

std::optional<pid_t> Engine::helperPidForTesting() {
    std::promise<std::optional<pid_t>> result;
    auto future = result.get_future();
    // The promise is captured by reference, which holds because get() below waits for this work.
    // Called from the index queue itself, it would wait forever.
    dispatch(Queue::index, [this, &result] {
        result.set_value(m_helper ? std::optional<pid_t>(m_helper->pid()) : std::nullopt);
    });
    return future.get();
}
