// The indexing helper as the application runs it (`furrow index-service`).
// It syncs the chosen folders (and the code folders) with their indexes, reads
// what is pending, reads on in long files, and then waits for commands on
// standard input ("sync", "sync code", "stop", "backfill on", "backfill off");
// end of input ends it like "stop". Standard output carries one JSON event per
// line; standard error is a human log.
//
// Threads: the main thread runs every sync, pass and index write (run());
// ServiceCommands reads standard input on its own thread; StallWatchdog
// watches the reading marker on another. run() ends both before it returns,
// so neither acts on the indexers, the events or the log as they go.
#pragma once

#include "service/ServiceArguments.h"
#include "service/ServiceCommands.h"
#include "service/ServiceEvents.h"
#include "service/ServiceLog.h"
#include "service/StallWatchdog.h"

#include "index/FileRecord.h"

#include <QSet>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class IndexStore;
class Indexer;

class IndexService {
public:
    // A worker that fails to start (it ended, hung or timed out before its
    // ready line) is started again after 5, 10, 20 and 40 seconds (times
    // FURROW_WORKER_TIME_SCALE), each announced by a "retry" event; after the
    // fifth failure an "error" event names it and the helper waits for a
    // command.
    static constexpr int workerStartAttempts = 5;
    static constexpr double firstRetrySeconds = 5;

    explicit IndexService(ServiceArguments arguments);
    ~IndexService();

    // Runs until "stop", end of input or a fatal error; the exit status.
    int run();

private:
    void apply(const ServiceCommands::Command& command);
    void handleCommands(bool wait);
    // Waits up to `seconds` for a command, then takes every waiting one.
    void handleCommandsWithin(double seconds);
    // After a worker that failed to start: true when it is to be tried again
    // (a "retry" event said when, and the wait is over), false when the
    // attempts are spent (an "error" event said so).
    bool retryWorkerStart(const QString& failure, int failures);
    bool shouldStop() const { return m_stop || m_syncWanted || m_codeSyncWanted; }
    nlohmann::json counts(bool code);
    void syncMain();
    void syncCode();
    void pass(bool newFiles, const std::optional<QSet<std::int64_t>>& only);
    void rest();
    bool runGuarded(const std::function<void()>& body, bool code);

    ServiceArguments m_args;
    ServiceEvents m_events;
    ServiceLog m_log;
    ServiceCommands m_commands;
    StallWatchdog m_watchdog;
    std::shared_ptr<IndexStore> m_mainStore, m_codeStore;
    std::unique_ptr<Indexer> m_main, m_code;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_syncWanted{true};
    std::atomic<bool> m_codeSyncWanted{false};
    std::atomic<bool> m_backfill{false};
    std::optional<QSet<std::int64_t>> m_newFiles;
    // Asked to prune: the rows under none of the chosen folders (of the code
    // folders), until the store's first sync has moved in those it finds
    // again and the rest are pruned.
    std::optional<std::vector<FileRecord>> m_leaving, m_codeLeaving;
    bool m_waitingForModel = false;
    std::optional<QString> m_workerStartFailure;
    bool m_fatal = false;
};
