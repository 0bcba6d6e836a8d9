// One prepared SQLite statement with its bound values, made for one call; it
// keeps its connection alive until it is finalized. A statement made with
// `cached` comes from, and goes back to, its connection's statement cache.
#pragma once

#include "index/Database.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

struct sqlite3_stmt;

class Statement {
public:
    // Prepares the first statement of `sql`; a failure carries the error text
    // and the first 160 characters of the SQL.
    Statement(std::shared_ptr<Database> db, const QString& sql);
    struct Cached {};
    static constexpr Cached cached{};
    Statement(std::shared_ptr<Database> db, const QString& sql, Cached);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds values to parameters 1, 2, ... in order. Texts are bound with
    // their UTF-8 byte length, so an embedded NUL does not cut them. The
    // statement keeps what it binds (a text's UTF-8, a blob's bytes, shared)
    // until it is bound again or ends, so `values` may go right after.
    void bind(const std::vector<SQLValue>& values) { bind(values.data(), values.size()); }
    // As above, for a list written at the call: no vector is made for it.
    void bind(std::initializer_list<SQLValue> values) { bind(values.begin(), values.size()); }
    // Steps once: true on a row, false when done, a Failure otherwise.
    bool step();

    std::int64_t int64(int column) const;
    double real(int column) const;
    // Absent for NULL. Reads the column's full byte length as UTF-8.
    std::optional<QString> text(int column) const;
    // Absent for NULL and for a zero-length blob.
    std::optional<QByteArray> blob(int column) const;
    bool isNull(int column) const;

    sqlite3_stmt* handle() const { return m_statement; }

private:
    friend class Database;
    // For the connection's own run() and query(), which outlive the
    // statement: no hold on the connection is taken.
    Statement(Database& db, const QString& sql, Cached);
    void takeOrPrepare(const QString& sql);
    void prepare(const QString& sql, unsigned flags);
    void keep(int index, QByteArray bytes);
    void bind(const SQLValue* values, std::size_t count);

    sqlite3_stmt* m_statement = nullptr;
    std::shared_ptr<Database> m_owner; // empty for run() and query()
    Database* m_db;
    // The SQL the statement is cached under; empty when not cached.
    QString m_cachedSQL;
    // The cache's entry it was taken from, when it was.
    Database::CachedStatement* m_entry = nullptr;
    // What the statement is bound to when it is not from the cache's entry.
    std::vector<QByteArray> m_bound;
};
