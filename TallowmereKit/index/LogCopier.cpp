// The log copier: a write-ahead-log hook on the writer's connection wakes a
// thread that runs passive checkpoints on its own connection. See LogCopier.h.
#include "index/LogCopier.h"

#include "index/Database.h"

#include <sqlite3.h>

LogCopier::LogCopier(std::shared_ptr<Database> writer, const QString& path, int threshold)
    : m_writer(std::move(writer)), m_own(Database::open(path)), m_threshold(threshold) {
    m_thread = std::thread([this] { run(); });
    // Replaces the writer's automatic checkpoint (itself such a hook).
    sqlite3_wal_hook(m_writer->handle(), &LogCopier::committed, this);
}

LogCopier::~LogCopier() {
    sqlite3_wal_autocheckpoint(m_writer->handle(), defaultThreshold);
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    m_own.reset();
}

int LogCopier::copies() const {
    std::lock_guard guard(m_lock);
    return m_copies;
}

// Runs on the writer's thread inside its COMMIT, after the commit is durable
// in the log: it wakes the copier. A writer that never pauses leaves the
// copier no moment in which all of the log is copied, and SQLite starts a log
// over only then: past twice the copier's size the writer waits for the
// copier's copy under way, if any, and copies what is left itself (little),
// so that its next transaction writes the log from its beginning again.
int LogCopier::committed(void* self, sqlite3* db, const char* name, int pages) {
    auto* copier = static_cast<LogCopier*>(self);
    if (pages < copier->m_threshold) return SQLITE_OK;
    if (pages >= 2 * copier->m_threshold) {
        // After the copier's copy under way, if any: then little is left.
        const std::lock_guard copying(copier->m_copying);
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    {
        std::lock_guard guard(copier->m_lock);
        copier->m_wanted = true;
    }
    copier->m_wake.notify_one();
    return SQLITE_OK;
}

void LogCopier::copySoon() {
    {
        std::lock_guard guard(m_lock);
        m_wanted = true;
    }
    m_wake.notify_one();
}

void LogCopier::run() {
    for (;;) {
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_wanted || m_stopping; });
            if (m_stopping) return;
            m_wanted = false;
        }
        int logged = 0, copied = 0;
        // Busy (another checkpoint under way) or failed: the next commit
        // wakes the copier again, and the writer's close copies the rest.
        const std::unique_lock copying(m_copying);
        if (sqlite3_wal_checkpoint_v2(m_own->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK
            && copied > 0) {
            std::lock_guard guard(m_lock);
            ++m_copies;
        }
    }
}
