// The SQLite connection: opening with the journal-mode retry, scripts,
// one-shot statements and immediate transactions. See Database.h.
#include "index/Database.h"

#include "extract/TextUnits.h"
#include "index/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <sqlite3.h>
#include <algorithm>
#include <cstddef>
#include <vector>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

namespace {

constexpr int openScriptRetries = 50;
constexpr auto openScriptPause = std::chrono::milliseconds(100);

} // namespace

namespace {

QString scriptFailure(sqlite3* handle, char* libraryMessage, const QString& sql) {
    QString message = libraryMessage ? QString::fromUtf8(libraryMessage) : QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_free(libraryMessage);
    return message + QStringLiteral(" (in: ") + TextUnits::left(sql, 120) + QStringLiteral(")");
}

// The index's partial indexes test `state IN (...)` with three values, which
// SQLite evaluates through a small temporary b-tree on every row written.
// Each such b-tree gets a page cache whose up-front bulk allocation, freed a
// moment later, made every row write cost a heap grow and trim (hundreds of
// microseconds). Without the bulk allocation pages are taken as needed.
void configureLibraryOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); // refused harmlessly once the library runs
        // A statement or savepoint inside a transaction keeps the pages it
        // changes in a journal of its own, which went to a temporary file
        // beyond 64 KiB and stayed there for the rest of the transaction: a
        // group of small documents then wrote each page it touched to that
        // file too, tens of thousands of writes for a few thousand files.
        // Held in memory, however large: this library's move of a journal
        // held in memory to a file fails ("database or disk is full") for any
        // limit above 128 KiB, and statements that change the whole index
        // (the schema's conversion on open, a reset for another model) go past
        // any limit on a large index. Their journal then costs memory: a
        // reset runs in bounded runs of rows (forEachSlice) for that reason;
        // the conversion holds about 250 bytes per file.
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
        // The library's count of the memory it holds (for sqlite3_memory_used
        // and a heap limit, neither of which is used here) takes a lock of
        // its own around every allocation and release: a tenth of the time
        // the sync spent writing the rows of thousands of new files.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

sqlite3* openHandle(const QByteArray& name, int flags, const QString& path) {
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (status != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("cannot open ") + path;
        sqlite3_close_v2(handle);
        throw Database::Failure(message);
    }
    sqlite3_extended_result_codes(handle, 0);
    sqlite3_busy_timeout(handle, 5000);
    return handle;
}

// A read-only connection to a file in WAL mode needs its -shm file, which it
// creates when missing. In a folder this user may not write, that fails
// ("attempt to write a readonly database") although nothing is to be written.
// Without a -wal file every committed page is in the file itself (no writer
// is at work), so the file is then read as immutable: no locks, no -shm.
bool readableInPlace(sqlite3* handle) {
    return sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray immutableURI(const QString& path) {
    return QByteArrayLiteral("file:") + QFile::encodeName(path).toPercentEncoding("/") + QByteArrayLiteral("?immutable=1");
}

} // namespace

std::shared_ptr<Database> Database::open(const QString& path, Access access) {
    configureLibraryOnce();
    const QByteArray file = path.toUtf8();
    if (access == Access::readOnly) {
        sqlite3* handle = openHandle(file, SQLITE_OPEN_READONLY, path);
        if (!readableInPlace(handle) && (sqlite3_errcode(handle) & 0xff) == SQLITE_READONLY
            && !QFileInfo::exists(path + QStringLiteral("-wal"))) {
            sqlite3_close_v2(handle);
            handle = openHandle(immutableURI(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
        }
        return std::shared_ptr<Database>(new Database(handle));
    }
    std::shared_ptr<Database> db(new Database(openHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path)));
    sqlite3* handle = db->handle();

    const QString script = QStringLiteral(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    const QByteArray utf8 = script.toUtf8();
    for (int attempt = 0;; ++attempt) {
        char* error = nullptr;
        if (sqlite3_exec(handle, utf8.constData(), nullptr, nullptr, &error) == SQLITE_OK) break;
        // Another process may hold the file exclusively for a moment (a
        // checkpoint, a journal-mode change of its own): wait and try again.
        if ((sqlite3_errcode(handle) & 0xff) == SQLITE_BUSY && attempt < openScriptRetries) {
            sqlite3_free(error);
            std::this_thread::sleep_for(openScriptPause);
            continue;
        }
        throw Failure(scriptFailure(handle, error, script)); // db's destructor closes the handle
    }
    return db;
}

// Through SQLite's own file layer: closing any descriptor of the file drops
// every lock this process holds on it, those of its open connections too. A
// writer in another process that ends then finds itself alone, folds the log
// and removes the -shm file this process still maps, and every connection
// here goes on reading the index as it was, blind to what the next writer
// commits. SQLite's layer keeps its descriptor open while the process holds
// locks on the file, and closes it with the last of them.
QByteArray Database::fileHeader(const QString& path, int bytes) {
    configureLibraryOnce();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || bytes <= 0) return {};
    const QByteArray name = QFile::encodeName(path);
    // A main database's name as the layer expects it: with its (empty) list
    // of URI parameters after it.
    const char* filename = sqlite3_create_filename(name.constData(), "", "", 0, nullptr);
    if (!filename) return {};
    std::vector<std::max_align_t> storage(std::size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    int opened = 0;
    QByteArray header(bytes, '\0');
    int status = SQLITE_CANTOPEN;
    const bool open = vfs->xOpen(vfs, filename, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &opened) == SQLITE_OK;
    // Set even by an open that failed, which then wants its close too.
    if (file->pMethods) {
        if (open) status = file->pMethods->xRead(file, header.data(), bytes, 0);
        file->pMethods->xClose(file);
    }
    sqlite3_free_filename(filename);
    if (status != SQLITE_OK) header.clear();  // a short read among them
    return header;
}

Database::~Database() {
    for (auto& [sql, cached] : m_cache) sqlite3_finalize(cached.handle);
    sqlite3_close_v2(m_handle);
}

namespace {

// The address of a text's characters when they are of static storage (a
// literal, which has no allocation of its own): such a text never changes
// while the program runs.
const void* literalAddress(const QString& text) {
    return text.isEmpty() || text.capacity() > 0 ? nullptr : static_cast<const void*>(text.constData());
}

} // namespace

Database::CachedStatement* Database::takeCached(const QString& sql) {
    CachedStatement* entry = nullptr;
    const void* literal = literalAddress(sql);
    if (literal) {
        if (const auto it = m_literals.find(literal); it != m_literals.end() && it->second.size == sql.size())
            entry = it->second.entry;
    }
    if (!entry) {
        const auto it = m_cache.find(sql);
        if (it == m_cache.end()) return nullptr;
        entry = &it->second;
        if (literal) m_literals.try_emplace(literal, LiteralEntry{sql.size(), entry});
    }
    if (entry->inUse) return nullptr;
    entry->inUse = true;
    return entry;
}

void Database::giveBack(const QString& sql, sqlite3_stmt* statement, CachedStatement* entry) {
    // Reset ends the statement's read of the file; its error, if any, was
    // reported by the step that failed.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (entry) {
        entry->bound.clear();
        entry->inUse = false;
        return;
    }
    if (const auto it = m_cache.find(sql); it != m_cache.end()) {
        // Prepared anew while the kept one was in use.
        sqlite3_finalize(statement);
        return;
    }
    if (sql.size() > cachedSQLLength) {
        sqlite3_finalize(statement);
        return;
    }
    if (m_cache.size() >= cachedStatements) {
        // Full: the first entry not in use makes room. Statements with
        // inlined lists come and go here; the fixed texts stay hot enough.
        auto victim = std::find_if(m_cache.begin(), m_cache.end(), [](const auto& entry) { return !entry.second.inUse; });
        if (victim == m_cache.end()) {
            sqlite3_finalize(statement);
            return;
        }
        std::erase_if(m_literals, [&](const auto& literal) { return literal.second.entry == &victim->second; });
        sqlite3_finalize(victim->second.handle);
        m_cache.erase(victim);
    }
    m_cache.emplace(sql, CachedStatement{statement, false, {}});
}

void Database::execute(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(m_handle, utf8.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        throw Failure(scriptFailure(m_handle, error, sql));
}

template <typename Values>
void Database::runStatement(const QString& sql, const Values& values, const std::function<void(Statement&)>* row) {
    Statement statement(*this, sql, Statement::cached);
    statement.bind(values);
    while (statement.step())
        if (row) (*row)(statement);
}

void Database::run(const QString& sql, const std::vector<SQLValue>& values) { runStatement(sql, values, nullptr); }

void Database::run(const QString& sql, std::initializer_list<SQLValue> values) { runStatement(sql, values, nullptr); }

void Database::query(const QString& sql, const std::vector<SQLValue>& values,
                     const std::function<void(Statement&)>& row) {
    runStatement(sql, values, &row);
}

void Database::query(const QString& sql, std::initializer_list<SQLValue> values,
                     const std::function<void(Statement&)>& row) {
    runStatement(sql, values, &row);
}

void Database::forEachSlice(const QString& table, int rows,
                            const std::function<void(std::int64_t, std::int64_t)>& slice) {
    std::optional<std::int64_t> from;
    query(QStringLiteral("SELECT min(rowid) FROM ") + table, {}, [&](Statement& s) {
        if (!s.isNull(0)) from = s.int64(0);
    });
    while (from) {
        // The next run's first rowid, looked up before this run changes the table.
        std::optional<std::int64_t> next;
        query(QStringLiteral("SELECT rowid FROM ") + table + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid LIMIT 1 OFFSET ?"),
              {*from, std::int64_t(std::max(rows, 1))}, [&](Statement& s) { next = s.int64(0); });
        slice(*from, next.value_or(std::numeric_limits<std::int64_t>::max()));
        from = next;
    }
}

void Database::syncLog() {
    // SQLite's own handle on the log: the sync reaches the log's descriptor
    // as a checkpoint's does, with the connection's sync settings.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log
        || !log->pMethods)
        return;
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK)
        throw Failure(QStringLiteral("can't write the index's log out to the disk"));
}

void Database::leaveLogOnClose() {
    int now = 0;
    if (sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &now) != SQLITE_OK || now != 1)
        throw Failure(QStringLiteral("can't keep the index's log on close: ") + errorMessage());
}

bool Database::foldLog() {
    int logged = 0, copied = 0;
    const int result = sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &copied);
    return result == SQLITE_OK && logged <= 0;
}

std::int64_t Database::lastInsertID() const { return sqlite3_last_insert_rowid(m_handle); }

std::int64_t Database::totalChanges() const { return sqlite3_total_changes64(m_handle); }

std::int64_t Database::changes() const { return sqlite3_changes64(m_handle); }

fts5_api* Database::fullTextApi() const
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

QString Database::errorMessage() const { return QString::fromUtf8(sqlite3_errmsg(m_handle)); }

void Database::rollbackQuietly() {
    // Only when a transaction is still open: a failed COMMIT of a deferred
    // conflict may already have ended it.
    if (!sqlite3_get_autocommit(m_handle)) sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::rollbackToSavepointQuietly() {
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK TO grouped; RELEASE grouped", nullptr, nullptr, nullptr);
}

void Database::setTriggersEnabled(bool enabled) {
    int now = -1;
    if (sqlite3_db_config(m_handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, enabled ? 1 : 0, &now) != SQLITE_OK
        || now != (enabled ? 1 : 0))
        throw Failure(QStringLiteral("can't turn the index's triggers %1: ")
                          .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"))
                      + errorMessage());
}

void Database::beginGroup() {
    if (m_inGroup) throw Failure(QStringLiteral("a group of transactions is already open"));
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_inGroup = true;
    m_groupSpoiled.reset();
    m_groupEnd.clear();
}

void Database::runAtGroupEnd(const QString& sql, std::vector<SQLValue> values) {
    if (!m_inGroup) {
        run(sql, values);
        return;
    }
    m_groupEnd.emplace_back(sql, std::move(values));
}

void Database::runGroupEnd() {
    std::vector<std::pair<QString, std::vector<SQLValue>>> held = std::move(m_groupEnd);
    m_groupEnd.clear();
    for (const auto& [sql, values] : held) run(sql, values);
}

void Database::commitGroup() {
    if (!m_inGroup) return;
    m_inGroup = false;
    if (sqlite3_get_autocommit(m_handle)) {
        m_groupEnd.clear();
        throw Failure(QStringLiteral("the group's transaction was rolled back: ") + errorMessage());
    }
    if (m_groupSpoiled) {
        m_groupEnd.clear();
        rollbackQuietly();
        throw Failure(QStringLiteral("a file's writes failed halfway, so none of its group was kept: ") + *m_groupSpoiled);
    }
    try {
        runGroupEnd();
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        m_groupEnd.clear();
        rollbackQuietly();
        throw;
    }
}

void Database::rollbackGroup() {
    if (!m_inGroup) return;
    m_inGroup = false;
    m_groupEnd.clear();
    rollbackQuietly();
}
