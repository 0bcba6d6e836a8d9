// Preparing, binding, stepping and reading one statement. See Statement.h.
#include "index/Statement.h"

#include "extract/TextUnits.h"

#include <sqlite3.h>
#include <limits>
#include <span>

// Not cached: m_cachedSQL stays empty, which makes the destructor finalize the statement. m_db is
// read from m_owner because `db` has been moved from by then, so m_owner must stay declared before
// m_db.
Statement::Statement(std::shared_ptr<Database> db, const QString& sql) : m_owner(std::move(db)), m_db(m_owner.get()) {
    prepare(sql, 0);
}

Statement::Statement(std::shared_ptr<Database> db, const QString& sql, Cached)
    : m_owner(std::move(db)), m_db(m_owner.get()) {
    takeOrPrepare(sql);
}

Statement::Statement(Database& db, const QString& sql, Cached) : m_db(&db) { takeOrPrepare(sql); }

// The SQL is noted on a hit and on a miss, so a newly prepared statement also goes to the cache at
// the end, then with a null m_entry.
void Statement::takeOrPrepare(const QString& sql) {
    m_entry = m_db->takeCached(sql);
    if (m_entry) m_statement = m_entry->handle;
    else prepare(sql, SQLITE_PREPARE_PERSISTENT);
    m_cachedSQL = sql;
}

// Text after the first statement is ignored, as no tail pointer is passed.
void Statement::prepare(const QString& sql, unsigned flags) {
    const QByteArray utf8 = sql.toUtf8();
    const int status =
        sqlite3_prepare_v3(m_db->handle(), utf8.constData(), int(utf8.size()), flags, &m_statement, nullptr);
    // Empty or comment-only SQL gives SQLITE_OK with no statement, hence the second test. The
    // cleanup happens here because a constructor that throws never runs the destructor.
    if (status != SQLITE_OK || !m_statement) {
        const QString message = status != SQLITE_OK ? m_db->errorMessage() : QStringLiteral("not an SQL statement");
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw Database::Failure(message + QStringLiteral(" (in: ") + TextUnits::left(sql, 160) + QStringLiteral(")"));
    }
}

// m_bound and m_owner are destroyed after this body, so the bound bytes and the connection outlast
// the finalize or giveBack.
Statement::~Statement() {
    if (!m_cachedSQL.isEmpty() && m_statement)
        m_db->giveBack(m_cachedSQL, m_statement, m_entry);
    else
        sqlite3_finalize(m_statement);
}

// `index` counts from 1 as SQLite's parameters do: index 3 on an empty list makes three slots and
// fills the last. Growing the list moves the byte arrays but not their buffers, so pointers
// already bound stay valid.
void Statement::keep(int index, QByteArray bytes) {
    std::vector<QByteArray>& bound = m_entry ? m_entry->bound : m_bound;
    if (bound.size() < size_t(index)) bound.resize(size_t(index));
    bound[size_t(index - 1)] = std::move(bytes);
}

// SQLite refuses a bind after a step until the statement is reset, and no method here resets it. A
// value too many fails as well: with two parameters, the third value gets SQLITE_RANGE and throws.
void Statement::bind(const SQLValue* values, std::size_t count) {
    int index = 1;
    for (const SQLValue& value : std::span(values, count)) {
        int status = SQLITE_OK;
        switch (value.type()) {
        case SQLValue::Type::int_: status = sqlite3_bind_int64(m_statement, index, value.asInt()); break;
        case SQLValue::Type::double_: status = sqlite3_bind_double(m_statement, index, value.asDouble()); break;
        case SQLValue::Type::text:
        case SQLValue::Type::utf8: {
            QByteArray utf8 = value.type() == SQLValue::Type::text ? value.asText().toUtf8() : value.asUtf8();
            // Taken before the move below, which hands over the buffer without relocating it.
            const char* bytes = utf8.constData();
            const auto size = sqlite3_uint64(utf8.size());
            // SQLite reads the bytes where they are: the statement holds them
            // until it is bound again or given back (after its bindings are
            // cleared). The byte length, not -1: a NUL inside must not cut it.
            // Bytes the value does not own (raw data, which has no allocation
            // of its own) are copied.
            const bool owned = utf8.capacity() > 0 || utf8.isEmpty();
            if (owned) keep(index, std::move(utf8));
            status = sqlite3_bind_text64(m_statement, index, bytes, size, owned ? SQLITE_STATIC : SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            break;
        }
        case SQLValue::Type::blob: {
            const QByteArray& bytes = value.asBlob();
            // The size is passed as an int: 2147483648 bytes would turn negative in the cast.
            if (bytes.size() >= std::numeric_limits<int>::max())
                throw Database::Failure(QStringLiteral("a value of %1 bytes is too large to store").arg(bytes.size()));
            // Empty bytes are a zero-length blob, never NULL.
            if (bytes.isEmpty()) {
                status = sqlite3_bind_zeroblob(m_statement, index, 0);
            } else if (bytes.capacity() > 0) {
                // The kept copy shares the buffer of `bytes`, so the pointer bound next is the one
                // held.
                keep(index, bytes);
                status = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            } else {
                status = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        case SQLValue::Type::null: status = sqlite3_bind_null(m_statement, index); break;
        }
        if (status != SQLITE_OK) throw Database::Failure(m_db->errorMessage());
        ++index;
    }
}

// Anything but a row or the end throws, a busy database or a broken constraint included.
bool Statement::step() {
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW) return true;
    if (status == SQLITE_DONE) return false;
    throw Database::Failure(m_db->errorMessage());
}

// Columns count from 0, unlike parameters. NULL reads as 0 here and in real(); isNull() tells them
// apart.
std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(m_statement, column); }

double Statement::real(int column) const { return sqlite3_column_double(m_statement, column); }

// The text is fetched before its length, since fetching may convert the value and the length must
// be that of the UTF-8 form. The result is a copy, so it survives the next step(); an empty text
// gives an empty string, not an absent one.
std::optional<QString> Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

std::optional<QByteArray> Statement::blob(int column) const {
    const void* bytes = sqlite3_column_blob(m_statement, column);
    if (!bytes) return std::nullopt;
    return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column));
}

// Ask before text() or blob() reads the same column: after a conversion SQLite leaves the reported
// type undefined.
bool Statement::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
