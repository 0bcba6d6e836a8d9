// Copies an index's write-ahead log into the index file on a thread of its
// own while one connection writes. SQLite's own copying (the automatic
// checkpoint) runs inside the COMMIT that fills the log, and a copy waits for
// the disk twice; with a writer that commits often, those waits were the
// writer's. Here each COMMIT that leaves more than `threshold` pages in the
// log wakes the copier, which copies what no reader still needs on a
// connection of its own (a passive checkpoint: the writer never waits for it).
// Past twice `threshold` the writer copies the little that is left itself, so
// that the log starts over instead of growing by everything the run writes.
// The connection is closed when the copier ends, so that the writer's
// connection, closed after it, copies the rest and removes the log as before
// (the index file then stands alone), or leaves the log for the next writer
// when it is told to (Database::leaveLogOnClose). Crash safety is SQLite's: a copy cut
// short leaves the log and the file as consistent as an interrupted checkpoint.
#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class Database;

class LogCopier {
public:
    static constexpr int defaultThreshold = 1000;  // pages, SQLite's own default

    // Watches the commits of `writer` (a read-write connection to `path`);
    // throws Database::Failure when the copier's connection can't be opened.
    LogCopier(std::shared_ptr<Database> writer, const QString& path, int threshold = defaultThreshold);
    // Stops the copier, closes its connection and hands the log back to the
    // writer's own automatic copying (at SQLite's default size).
    ~LogCopier();
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // Copies made so far (each a passive checkpoint that copied something).
    int copies() const;

    // Wakes the copier now, whatever the log holds: for a writer near its
    // end, so that its close finds most of the log copied.
    void copySoon();

private:
    static int committed(void* self, struct sqlite3*, const char*, int pages);
    void run();

    std::shared_ptr<Database> m_writer;
    std::shared_ptr<Database> m_own;
    const int m_threshold;
    mutable std::mutex m_lock;
    std::mutex m_copying;  // held by whoever copies the log
    std::condition_variable m_wake;
    bool m_wanted = false;
    bool m_stopping = false;
    int m_copies = 0;
    std::thread m_thread;
};
