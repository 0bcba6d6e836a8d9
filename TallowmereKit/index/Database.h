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
#include <memory>
#include <unordered_map>
#include <vector>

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
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a script of parameterless statements, rows ignored.
    void execute(const QString& sql);
    // Prepares one statement, binds `values` in order and steps it to the end.
    void run(const QString& sql, const std::vector<SQLValue>& values = {});
    // As run(), calling `row` with the statement positioned on every result row.
    void query(const QString& sql, const std::vector<SQLValue>& values,
               const std::function<void(Statement&)>& row);
    // Runs `body` inside BEGIN IMMEDIATE ... COMMIT; rolls back and rethrows
    // when the body or the commit fails.
    template <typename Body>
    auto transaction(Body&& body) -> decltype(body());

    std::int64_t lastInsertID() const;
    sqlite3* handle() const { return m_handle; }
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
    };

    explicit Database(sqlite3* handle) : m_handle(handle) {}
    void rollbackQuietly();
    // A prepared statement for `sql` from the cache (marked in use), or null.
    sqlite3_stmt* takeCached(const QString& sql);
    // Returns a statement taken or prepared for `sql`: reset, unbound and
    // kept when there is room, otherwise finalized.
    void giveBack(const QString& sql, sqlite3_stmt* statement);

    sqlite3* m_handle;
    std::unordered_map<QString, CachedStatement> m_cache;
};

template <typename Body>
auto Database::transaction(Body&& body) -> decltype(body()) {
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
