// Preparing, binding, stepping and reading one statement. See Statement.h.
#include "index/Statement.h"

#include "extract/TextUnits.h"

#include <sqlite3.h>
#include <limits>

Statement::Statement(std::shared_ptr<Database> db, const QString& sql) : m_db(std::move(db)) { prepare(sql, 0); }

Statement::Statement(std::shared_ptr<Database> db, const QString& sql, Cached) : m_db(std::move(db)) {
    m_statement = m_db->takeCached(sql);
    if (!m_statement) prepare(sql, SQLITE_PREPARE_PERSISTENT);
    m_cachedSQL = sql;
}

void Statement::prepare(const QString& sql, unsigned flags) {
    const QByteArray utf8 = sql.toUtf8();
    const int status =
        sqlite3_prepare_v3(m_db->handle(), utf8.constData(), int(utf8.size()), flags, &m_statement, nullptr);
    if (status != SQLITE_OK || !m_statement) {
        const QString message = status != SQLITE_OK ? m_db->errorMessage() : QStringLiteral("not an SQL statement");
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw Database::Failure(message + QStringLiteral(" (in: ") + TextUnits::left(sql, 160) + QStringLiteral(")"));
    }
}

Statement::~Statement() {
    if (!m_cachedSQL.isEmpty() && m_statement)
        m_db->giveBack(m_cachedSQL, m_statement);
    else
        sqlite3_finalize(m_statement);
}

void Statement::bind(const std::vector<SQLValue>& values) {
    int index = 1;
    for (const SQLValue& value : values) {
        int status = SQLITE_OK;
        switch (value.type()) {
        case SQLValue::Type::int_: status = sqlite3_bind_int64(m_statement, index, value.asInt()); break;
        case SQLValue::Type::double_: status = sqlite3_bind_double(m_statement, index, value.asDouble()); break;
        case SQLValue::Type::text: {
            const QByteArray utf8 = value.asText().toUtf8();
            // The byte length, not -1: a NUL inside the text must not cut it.
            status = sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case SQLValue::Type::blob: {
            const QByteArray& bytes = value.asBlob();
            if (bytes.size() >= std::numeric_limits<int>::max())
                throw Database::Failure(QStringLiteral("a value of %1 bytes is too large to store").arg(bytes.size()));
            // Empty bytes are a zero-length blob, never NULL.
            status = bytes.isEmpty() ? sqlite3_bind_zeroblob(m_statement, index, 0)
                                     : sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()),
                                                         SQLITE_TRANSIENT);
            break;
        }
        case SQLValue::Type::null: status = sqlite3_bind_null(m_statement, index); break;
        }
        if (status != SQLITE_OK) throw Database::Failure(m_db->errorMessage());
        ++index;
    }
}

bool Statement::step() {
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW) return true;
    if (status == SQLITE_DONE) return false;
    throw Database::Failure(m_db->errorMessage());
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(m_statement, column); }

double Statement::real(int column) const { return sqlite3_column_double(m_statement, column); }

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

bool Statement::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
