// What a writer's open tells its caller while it converts an index file to
// the current schema: a report as the conversion starts, one every so often
// while it runs (how far along it is, how long it has taken), and one once it
// is committed or has failed (rolled back: the file keeps its version). A conversion of a large index takes seconds, during which the
// opener would otherwise print or show nothing. IndexSchema::migrate makes one
// for every conversion, whichever steps it runs; a step says how far it is
// with advance(), a step that says nothing is counted whole as it ends.
//
// Runs on the opener's thread. The "every so often" reports come from inside
// SQLite's statements (a progress handler on the converting connection), so a
// listener must not use that connection; it prints a line or writes an event.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

struct sqlite3;
class Database;

class SchemaUpgrade {
public:
    struct Report {
        enum class Stage { started, progressed, finished, failed };
        Stage stage = Stage::started;
        int from = 0;
        int to = 0;
        double fraction = 0;  // of the whole conversion, 0 to 1
        double seconds = 0;   // since it started
        QString message;      // failed: why, naming the version the file keeps
    };
    using Listener = std::function<void(const Report&)>;

    // A report at most once a second between the first and the last.
    static constexpr std::chrono::milliseconds defaultInterval{1000};

    // Reports "started" now. `interval` 0: a report at every chance (tests).
    SchemaUpgrade(Database& db, int from, int to, Listener listener,
                  std::chrono::milliseconds interval = defaultInterval);
    ~SchemaUpgrade();
    SchemaUpgrade(const SchemaUpgrade&) = delete;
    SchemaUpgrade& operator=(const SchemaUpgrade&) = delete;

    // The step that brings the file to `version` begins (steps run in order
    // from `from` + 1 to `to`).
    void beginStep(int version);
    // The share of the current step done so far, 0 to 1; a report follows
    // when one is due.
    void advance(double share);
    // Reports "finished"; call once the conversion is committed.
    void finished();
    // Reports "failed" with `message`; call once the conversion is rolled back.
    void failed(const QString& message);

private:
    static int tick(void* self);
    double fraction() const;
    void report(Report::Stage stage, const QString& message = {});
    void reportWhenDue();

    sqlite3* m_handle;
    const int m_from, m_to;
    const Listener m_listener;
    const std::chrono::milliseconds m_interval;
    const std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastReport;
    int m_step = 0;       // steps begun
    double m_share = 0;   // of the current one
    bool m_finished = false;
};
