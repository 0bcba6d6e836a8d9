// One open SQLite connection to an index file, in write-ahead journal mode with
// foreign keys on. The index store owns one per index file; the pipeline and
// the searcher run their own SQL through the store's connection. A connection
// is used by one thread at a time; between processes SQLite's file locks, the
// write-ahead journal and the busy timeout set here do all the coordination.
#pragma once

#include "Platform/Error.h"
#include "index/SQLValue.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct fts5_api;
struct sqlite3;
struct sqlite3_stmt;
class Statement;

class Database : public std::enable_shared_from_this<Database> {
public:
    // The one error of the SQLite layer and of the index store.
    struct Failure : TallowmereError {
        explicit Failure(QString message) : TallowmereError(std::move(message)) {}
    };

    enum class Access { readWrite, readOnly };

    // Opens (creating when asked for read-write) the file at `path`. A
    // read-write connection gets busy timeout 5 s, WAL, synchronous NORMAL
    // and foreign keys; a read-only one only the busy timeout and is for
    // looking without touching the file (in a folder this user may not write,
    // a file with no write-ahead journal beside it is read as immutable).
    static std::shared_ptr<Database> open(const QString& path, Access access = Access::readWrite);
    // The first `bytes` bytes of the file at `path`, read without opening it
    // as a database and without a descriptor of the caller's own (closing
    // one would drop the locks of this process's connections to the file);
    // none when the file is shorter or can't be read.
    static QByteArray fileHeader(const QString& path, int bytes);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a script of parameterless statements, rows ignored.
    void execute(const QString& sql);
    // Prepares one statement, binds `values` in order and steps it to the end.
    void run(const QString& sql, const std::vector<SQLValue>& values);
    // As above, for a list written at the call (or none): no vector is made
    // for it.
    void run(const QString& sql, std::initializer_list<SQLValue> values = {});
    // As run(), calling `row` with the statement positioned on every result row.
    void query(const QString& sql, const std::vector<SQLValue>& values,
               const std::function<void(Statement&)>& row);
    void query(const QString& sql, std::initializer_list<SQLValue> values,
               const std::function<void(Statement&)>& row);
    // Calls `slice` with the bounds [from, to) of consecutive runs of about
    // `rows` rows of `table` by rowid, from the first to past the last. A
    // change to every row of a large table made one run per statement keeps
    // each statement's journal (the old pages it changes, held in memory and
    // freed as it ends) small, while a transaction around the runs still
    // commits or undoes the whole change at once. Under a savepoint (inside a
    // group) the pages are kept until the savepoint ends all the same.
    void forEachSlice(const QString& table, int rows, const std::function<void(std::int64_t, std::int64_t)>& slice);
    // Runs `body` inside BEGIN IMMEDIATE ... COMMIT; rolls back and rethrows
    // when the body or the commit fails. Inside a group (below) the body runs
    // under a savepoint instead: its writes are all kept or all undone as
    // always, and they reach the file with the group's COMMIT.
    template <typename Body>
    auto transaction(Body&& body) -> decltype(body());
    // As transaction(), but inside a group without a savepoint of its own,
    // for the writes of one whole small file (once per file of a group). A
    // savepoint copies every page its writes touch first, which was a third
    // of such a file's writing. The body must do whatever may refuse it (the
    // check that the file is still unread, the checks of its values) before
    // its first write, and throw then. Should it throw after it wrote
    // anything (a failing statement: a full disk, an I/O error), its writes
    // can't be undone alone: the group is spoiled, and commitGroup() undoes
    // all of it and throws. Outside a group it is transaction().
    template <typename Body>
    auto transactionInGroup(Body&& body) -> decltype(body());

    // A group of transactions made durable together: BEGIN IMMEDIATE now,
    // one COMMIT for all of them. A process that dies inside a group loses
    // the group's writes and nothing committed before it. Groups do not nest.
    void beginGroup();
    // Throws a Failure when the group's transaction is gone (SQLite rolled
    // it back after an I/O error), a write inside it failed halfway
    // (transactionInGroup; the group is undone), or the COMMIT fails; the
    // group is over either way.
    void commitGroup();
    // Undoes the group's writes; never throws.
    void rollbackGroup();
    bool inGroup() const { return m_inGroup; }
    // As run(), but inside a group the statement waits for the group's
    // COMMIT and runs just before it, once every transaction's savepoint is
    // released, and only if the transaction that asked for it kept its
    // writes. For full-text rows: FTS5 writes its pending terms out as a
    // segment of its own at every savepoint, so a group of many small
    // transactions would leave as many small segments, each merged again
    // later; held to the end, they are written out once. Nothing in the
    // group may read or delete such a row before its COMMIT.
    void runAtGroupEnd(const QString& sql, std::vector<SQLValue> values);

    // Turns this connection's triggers off or on again (other connections
    // keep theirs); every statement it has prepared is prepared again on its
    // next use. For a writer that does the triggers' work itself, once for
    // many rows: the sync moves the index's stamps once (IndexerSync).
    void setTriggersEnabled(bool enabled);

    // Makes every transaction committed so far durable, through this
    // connection or any other: writes the write-ahead log out to the disk
    // (under synchronous NORMAL a COMMIT leaves that to the next checkpoint,
    // which a close makes only when no other connection has the file open).
    // Throws a Failure when the log cannot be written out. Nothing to do
    // without a log.
    void syncLog();
    // From now on the close of this connection leaves the write-ahead log as
    // it is (for the next connection that opens the file) instead of copying
    // it into the file and removing it: the copy writes and syncs the index
    // file and the removal frees the log's blocks, tens of milliseconds that
    // keeping nothing more safe. A log left behind is the index's state as
    // much as the file is: every reader and writer reads the two together,
    // and the next writer's checkpoints copy it as they go. For a writer that
    // has called syncLog() after its last transaction.
    void leaveLogOnClose();
    // Copies the write-ahead log into the index file and empties it, so that
    // the next process that opens the index (a search) has no log to read.
    // False when a reader still holds a part of the log (it stays, and a
    // later checkpoint copies it); nothing to do without a log.
    bool foldLog();

    std::int64_t lastInsertID() const;
    // Rows inserted, changed or deleted through this connection since it
    // opened, those of triggers included.
    std::int64_t totalChanges() const;
    // Rows the last finished INSERT, UPDATE or DELETE changed (not those of
    // its triggers).
    std::int64_t changes() const;
    sqlite3* handle() const { return m_handle; }
    // The connection's full-text module, for custom functions and its
    // tokenizers; null when the module is missing.
    fts5_api* fullTextApi() const;
    // The connection's current error text.
    QString errorMessage() const;

private:
    friend class Statement;
    // Prepared statements of run() and query() kept by their SQL for the
    // next call with the same text, at most `cachedStatements` of them. A
    // statement in use (a query run inside another's row callback) is
    // prepared anew.
    static constexpr std::size_t cachedStatements = 64;
    // Longer texts (long inlined id lists) are not kept.
    static constexpr qsizetype cachedSQLLength = 2000;
    struct CachedStatement {
        sqlite3_stmt* handle = nullptr;
        bool inUse = false;
        // The UTF-8 of the texts and the blobs bound to it, by parameter:
        // SQLite reads them in place until the statement is given back.
        std::vector<QByteArray> bound;
    };
    // A text of static storage (a QStringLiteral) never changes or goes
    // away, so its address names it: its entry is found without hashing or
    // comparing the text, once per statement run. A text with no allocation
    // of its own is taken for such a one, so SQL is never passed as
    // QString::fromRawData over a buffer that changes.
    struct LiteralEntry {
        qsizetype size = 0;
        CachedStatement* entry = nullptr;
    };

    explicit Database(sqlite3* handle) : m_handle(handle) {}
    void rollbackQuietly();
    // Undoes and ends the innermost savepoint of a grouped transaction, when
    // the group's transaction is still open.
    void rollbackToSavepointQuietly();
    // The cache's entry for `sql`, marked in use, or null when there is none
    // or it is in use.
    CachedStatement* takeCached(const QString& sql);
    // Returns a statement taken (`entry`) or prepared (`entry` null) for
    // `sql`: reset, unbound and kept when there is room, otherwise finalized.
    void giveBack(const QString& sql, sqlite3_stmt* statement, CachedStatement* entry);

    // run() and query(): `row` is null for run().
    template <typename Values>
    void runStatement(const QString& sql, const Values& values, const std::function<void(Statement&)>* row);
    // Runs the statements held for the group's end (runAtGroupEnd).
    void runGroupEnd();

    sqlite3* m_handle;
    std::unordered_map<QString, CachedStatement> m_cache; // entries stay in place until erased
    std::unordered_map<const void*, LiteralEntry> m_literals;
    bool m_inGroup = false;
    // Why the open group can't be committed (transactionInGroup), if it can't.
    std::optional<QString> m_groupSpoiled;
    std::vector<std::pair<QString, std::vector<SQLValue>>> m_groupEnd;
};

template <typename Body>
auto Database::transactionInGroup(Body&& body) -> decltype(body()) {
    if (!m_inGroup) return transaction(std::forward<Body>(body));
    const size_t held = m_groupEnd.size();
    const std::int64_t changesBefore = totalChanges();
    try {
        return body();
    } catch (const std::exception& error) {
        m_groupEnd.resize(held);
        if (totalChanges() != changesBefore && !m_groupSpoiled) m_groupSpoiled = QString::fromUtf8(error.what());
        throw;
    } catch (...) {
        m_groupEnd.resize(held);
        if (totalChanges() != changesBefore && !m_groupSpoiled) m_groupSpoiled = QStringLiteral("a write failed");
        throw;
    }
}

template <typename Body>
auto Database::transaction(Body&& body) -> decltype(body()) {
    if (m_inGroup) {
        // What this transaction holds for the group's end goes with its writes.
        const size_t held = m_groupEnd.size();
        // Prepared once and kept (run), as a group holds many of these.
        run(QStringLiteral("SAVEPOINT grouped"));
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                run(QStringLiteral("RELEASE grouped"));
                return;
            } else {
                auto result = body();
                run(QStringLiteral("RELEASE grouped"));
                return result;
            }
        } catch (...) {
            rollbackToSavepointQuietly();
            m_groupEnd.resize(held);
            throw;
        }
    }
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            execute(QStringLiteral("COMMIT"));
        } else {
            auto result = body();
            execute(QStringLiteral("COMMIT"));
            return result;
        }
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}
