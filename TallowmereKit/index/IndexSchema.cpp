// Schema creation and the upgrade steps 1→2 to 6→7. See IndexSchema.h.
#include "index/IndexSchema.h"

#include "index/SchemaUpgrade.h"
#include "index/Statement.h"
#include "search/PageTextProblem.h"
#include "search/SearchText.h"

#include <QRandomGenerator>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

const char* const ftsColumns =
    "(name, body, original UNINDEXED, tokenize = \"porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'\")";

using IndexSchema::browseCondition;
using IndexSchema::browsableStates;

// The files table, named `name`: a new file's, and the one step 5→6 copies
// the rows into.
QString filesTable(const QString& name) {
    return QStringLiteral("CREATE TABLE ") + name
        + QStringLiteral("(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, size INTEGER NOT "
                         "NULL, mtime REAL NOT NULL, inode INTEGER NOT NULL, device INTEGER NOT NULL, state TEXT NOT "
                         "NULL DEFAULT 'pending', detail TEXT, info TEXT, indexed_at REAL, browsable INTEGER NOT NULL "
                         "DEFAULT 1 CHECK (browsable = (")
        + browsableStates + QStringLiteral(")))");
}

// The indexes of the files table other than the browse indexes.
const char* const filesIndexes = "CREATE INDEX files_inode ON files(device, inode);\n"
                                 "CREATE INDEX files_state ON files(state, kind);\n";

QString browseIndexes() {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS files_active_mtime ON files(mtime DESC) WHERE ") + browseCondition
        + QStringLiteral(";\nCREATE INDEX IF NOT EXISTS files_active_kind_mtime ON files(kind, mtime DESC) WHERE ")
        + browseCondition + u';';
}

void setBusyTimeoutQuietly(Database& db, int milliseconds) {
    try {
        db.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
    } catch (const Database::Failure&) {
        // Only the wait for another process changes; nothing to undo.
    }
}

// Step 1→2: the full-text table gains normalized text and the `original`
// column; PDFs whose page text shows script damage are read again.
void migrateKeywordSearch(Database& db) {
    db.execute(QStringLiteral("CREATE VIRTUAL TABLE fts_new USING fts5") + QLatin1String(ftsColumns));
    struct Row {
        std::int64_t rowid;
        QString name, body;
    };
    std::vector<Row> rows;
    db.query(QStringLiteral("SELECT rowid, name, body FROM fts"), {}, [&](Statement& s) {
        rows.push_back({s.int64(0), s.text(1).value_or(QString()), s.text(2).value_or(QString())});
    });
    for (const Row& row : rows) {
        const QString body = SearchText::normalized(row.body);
        db.run(QStringLiteral("INSERT INTO fts_new(rowid, name, body, original) VALUES(?, ?, ?, ?)"),
               {row.rowid, SearchText::normalized(row.name), body, body != row.body ? SQLValue(row.body) : SQLValue()});
    }
    std::set<std::int64_t> damaged;
    db.query(QStringLiteral("SELECT s.file, fts.body FROM fts JOIN segments s ON s.id = fts.rowid "
                            "JOIN files f ON f.id = s.file WHERE f.kind = 'pdf' AND s.kind IN ('page', 'page_image')"),
             {}, [&](Statement& s) {
                 if (PageTextProblem::check(s.text(1).value_or(QString()))) damaged.insert(s.int64(0));
             });
    db.execute(QStringLiteral("DROP TABLE fts; ALTER TABLE fts_new RENAME TO fts; PRAGMA user_version = 2;"));
    for (std::int64_t file : damaged) {
        IndexSchema::deleteSegments(db, file, true);
        db.run(QStringLiteral("UPDATE files SET state = 'pending', detail = NULL, info = NULL, indexed_at = NULL "
                              "WHERE id = ?"),
               {file});
    }
}

// Step 4→5: long files are read in steps. Rows whose info is not valid JSON
// are left alone rather than failing the whole upgrade on every open.
void migrateLongFiles(Database& db) {
    std::vector<std::int64_t> wordless;
    db.query(QStringLiteral("SELECT s.id, coalesce(fts.original, fts.body) FROM segments s JOIN fts ON fts.rowid = s.id "
                            "WHERE s.kind IN ('page', 'chunk') AND s.vec IS NOT NULL"),
             {}, [&](Statement& s) {
                 if (!SearchText::hasWords(s.text(1).value_or(QString()))) wordless.push_back(s.int64(0));
             });
    for (std::int64_t id : wordless)
        db.run(QStringLiteral("UPDATE segments SET vec = NULL, modality = 'none' WHERE id = ?"), {id});
    db.execute(QStringLiteral(
        "UPDATE files SET detail = 'read to page 30', info = json_set(info, '$.read_to', '30', '$.read_end', "
        "CAST(min(coalesce(CAST(json_extract(info, '$.pages') AS INTEGER), 0), 5000) AS TEXT)) "
        "WHERE kind = 'pdf' AND state = 'partial' AND info IS NOT NULL AND json_valid(info);\n"
        "UPDATE files SET state = 'partial', detail = 'read to chunk 40', info = json_set(info, '$.read_to', '40', "
        "'$.read_end', CAST(min(5000, max(41, (coalesce(CAST(json_extract(info, '$.chars') AS INTEGER), 0) + 1599) "
        "/ 1600)) AS TEXT)) "
        "WHERE kind = 'doc' AND state = 'done' AND CASE WHEN json_valid(info) THEN json_extract(info, '$.chunks') = '40' "
        "ELSE 0 END;\n"
        "PRAGMA user_version = 5;"));
}

// Step 5→6: the files table gains `browsable`, which the browse indexes'
// condition names instead of `state`. A column with a check that other rows
// fail cannot be added in place, so the rows are copied into a new table with
// their ids; its indexes and the triggers on it are made again as they were.
// Runs with foreign keys off (migrate): dropping the old table must not
// delete the segments that refer to its rows. The rows are copied in runs of
// ids so that the copy can say how far it is; each run is a statement of the
// one transaction, and the rows and their order are those of one statement.
void migrateBrowsable(Database& db, SchemaUpgrade& progress) {
    // Shares of the step measured at 100,000 files: the copy two fifths,
    // dropping the old table a sixth, the indexes the rest (the COMMIT after
    // the step, a third as long again, writes the log).
    constexpr double copyShare = 0.4;
    constexpr int rowsPerRun = 8192;
    QStringList triggers;
    db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'files' AND sql IS NOT "
                            "NULL ORDER BY name"),
             {}, [&](Statement& s) { triggers << s.text(0).value_or(QString()); });
    std::int64_t rows = 0;
    db.query(QStringLiteral("SELECT count(*) FROM files"), {}, [&](Statement& s) { rows = s.int64(0); });
    db.execute(filesTable(QStringLiteral("files_new")));
    const QString copy = QStringLiteral("INSERT INTO files_new(id, path, kind, size, mtime, inode, device, state, "
                                        "detail, info, indexed_at, browsable) SELECT id, path, kind, size, mtime, "
                                        "inode, device, state, detail, info, indexed_at, (")
        + browsableStates + QStringLiteral(") FROM files WHERE id >= ? AND id < ? ORDER BY id");
    std::int64_t copied = 0;
    db.forEachSlice(QStringLiteral("files"), rowsPerRun, [&](std::int64_t from, std::int64_t to) {
        db.run(copy, {from, to});
        copied += db.changes();
        progress.advance(copyShare * double(copied) / double(std::max<std::int64_t>(rows, 1)));
    });
    db.execute(QStringLiteral("DROP TABLE files;\nALTER TABLE files_new RENAME TO files;"));
    progress.advance(0.55);
    db.execute(QLatin1String(filesIndexes));
    progress.advance(0.78);
    db.execute(browseIndexes());
    progress.advance(0.98);
    for (const QString& trigger : triggers) db.execute(trigger);
    db.execute(QStringLiteral("PRAGMA user_version = 6;"));
}

// The pictures' feature prints for the look-alike scan, each with the size
// and modification time of the file it was made from (a print of an older
// content of the file is never read), gone with the file's row.
const char* const picturePrintsTable =
    "CREATE TABLE picture_prints(file INTEGER PRIMARY KEY REFERENCES files(id) ON DELETE CASCADE, size INTEGER NOT NULL, "
    "mtime REAL NOT NULL, print BLOB NOT NULL)";

void upgrade(Database& db, int from, SchemaUpgrade& progress) {
    if (from == 0) {
        db.execute(IndexSchema::createScript());
        return;
    }
    if (from <= 1) {
        progress.beginStep(2);
        migrateKeywordSearch(db);
    }
    if (from <= 2) {
        progress.beginStep(3);
        db.execute(QStringLiteral(
            "UPDATE segments SET vec = NULL, modality = 'none' WHERE kind = 'ocr'; PRAGMA user_version = 3;"));
    }
    if (from <= 3) {
        progress.beginStep(4);
        db.execute(QStringLiteral(
            "UPDATE meta SET value = replace(value, ' llama.cpp-b11461-metal ', ' llama.cpp-vectors1 ') "
            "WHERE key IN ('fingerprint', 'vector_source'); PRAGMA user_version = 4;"));
    }
    if (from <= 4) {
        progress.beginStep(5);
        migrateLongFiles(db);
    }
    if (from <= 5) {
        progress.beginStep(6);
        migrateBrowsable(db, progress);
    }
    if (from <= 6) {
        // Step 6→7: pictures keep their feature prints; those read before
        // have none, and the look-alike scan makes theirs when it needs them.
        progress.beginStep(7);
        db.execute(QLatin1String(picturePrintsTable) + QStringLiteral(";\nPRAGMA user_version = 7;"));
    }
}

} // namespace

namespace IndexSchema {

QString createScript() {
    return QStringLiteral("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);\n")
        + filesTable(QStringLiteral("files")) + QStringLiteral(";\n") + QLatin1String(filesIndexes)
        + browseIndexes()
        + QStringLiteral("\nCREATE TABLE segments(id INTEGER PRIMARY KEY, file INTEGER NOT NULL REFERENCES files(id) ON DELETE "
               "CASCADE, kind TEXT NOT NULL, modality TEXT NOT NULL, loc REAL, loc_end REAL, excerpt TEXT, vec BLOB);\n"
               "CREATE INDEX segments_file ON segments(file);\n"
               "CREATE VIRTUAL TABLE fts USING fts5")
        + QLatin1String(ftsColumns) + QStringLiteral(";\n") + QLatin1String(picturePrintsTable)
        + QStringLiteral(";\nPRAGMA user_version = 7;");
}

int storedVersion(Database& db) {
    int stored = 0;
    db.query(QStringLiteral("PRAGMA user_version"), {}, [&](Statement& s) { stored = int(s.int64(0)); });
    return stored;
}

QString newerSchemaMessage(int stored) {
    return QStringLiteral("this index was made by a newer Tallow (schema %1)").arg(stored);
}

void migrate(Database& db, const SchemaUpgrade::Listener& onUpgrade, std::chrono::milliseconds interval) {
    const int stored = storedVersion(db);
    if (stored > version) throw Database::Failure(newerSchemaMessage(stored));
    if (stored == version) {
        ensureBrowseIndexes(db);
        ensureVectorStamp(db);
        ensureFilesStamp(db);
        ensureSegmentsStamp(db);
        clearLeftHold(db);
        return;
    }
    db.execute(QStringLiteral("PRAGMA busy_timeout = 60000"));
    // Off for the upgrade (step 5→6 replaces the files table); it can only
    // change outside a transaction, and is on again after it either way.
    bool foreignKeys = false;
    db.query(QStringLiteral("PRAGMA foreign_keys"), {}, [&](Statement& s) { foreignKeys = s.int64(0) != 0; });
    const auto restoreForeignKeys = [&] {
        if (!foreignKeys) return;
        try {
            db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (const Database::Failure&) {
            // Outside a transaction this cannot fail; the upgrade's own outcome is what counts.
        }
    };
    try {
        if (foreignKeys) db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const Database::Failure&) {
        restoreForeignKeys();
        setBusyTimeoutQuietly(db, 5000);
        throw;
    }
    try {
        // Another process may have upgraded the file while we waited for the lock.
        const int locked = storedVersion(db);
        if (locked > version) throw Database::Failure(newerSchemaMessage(locked));
        if (locked < version) {
            // A new file (version 0) is made, not converted: nothing to report.
            SchemaUpgrade progress(db, locked, version, locked > 0 ? onUpgrade : SchemaUpgrade::Listener(), interval);
            try {
                upgrade(db, locked, progress);
                db.execute(QStringLiteral("COMMIT"));
            } catch (const Database::Failure& failure) {
                if (locked == 0) throw;
                const QString message = QStringLiteral("can't upgrade the index from version %1 to %2, it stays at "
                                                       "version %1: %3")
                                            .arg(locked)
                                            .arg(version)
                                            .arg(failure.message());
                // Rolled back first, so that the report is true when it is made.
                try {
                    db.execute(QStringLiteral("ROLLBACK"));
                } catch (const Database::Failure&) {
                    // Already gone with the failure.
                }
                progress.failed(message);
                throw Database::Failure(message);
            }
            progress.finished();
        } else {
            db.execute(QStringLiteral("COMMIT"));
        }
    } catch (...) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const Database::Failure&) {
            // The transaction may already be gone; the first failure is what counts.
        }
        restoreForeignKeys();
        setBusyTimeoutQuietly(db, 5000);
        throw;
    }
    restoreForeignKeys();
    try {
        ensureBrowseIndexes(db);
        ensureVectorStamp(db);
        ensureFilesStamp(db);
        ensureSegmentsStamp(db);
        clearLeftHold(db);
    } catch (...) {
        setBusyTimeoutQuietly(db, 5000);
        throw;
    }
    setBusyTimeoutQuietly(db, 5000);
}

bool isBrowsable(const QString& state) {
    return state == QLatin1String("done") || state == QLatin1String("partial") || state == QLatin1String("pending");
}

void ensureBrowseIndexes(Database& db) {
    int current = 0;
    QStringList older;
    db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND name IN ('files_active_mtime', "
                            "'files_active_kind_mtime')"),
             {}, [&](Statement& s) {
                 if (s.text(1).value_or(QString()).endsWith(QStringLiteral(" WHERE ") + browseCondition)) ++current;
                 else older << s.text(0).value_or(QString());
             });
    if (current >= 2) return;
    QString script;
    for (const QString& name : older) script += QStringLiteral("DROP INDEX ") + name + QStringLiteral(";\n");
    script += browseIndexes();
    db.execute(QStringLiteral("PRAGMA busy_timeout = 60000"));
    try {
        db.transaction([&] { db.execute(script); });
    } catch (...) {
        setBusyTimeoutQuietly(db, 5000);
        throw;
    }
    setBusyTimeoutQuietly(db, 5000);
}

namespace {

// One trigger of a stamp: its name, the event it follows, and the condition
// on the row (empty: every row).
struct StampTrigger {
    QString name, event, condition;
};

// The test a held stamp's triggers add to their own: no hold row in this
// transaction (holdStamps).
QString notHeld() {
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM meta WHERE key = '") + stampsHeldKey + QStringLiteral("')");
}

// What SQLite keeps of the trigger's CREATE TRIGGER, which is how a current
// trigger is told from an older version's.
QString triggerSQL(const QString& key, const StampTrigger& trigger, bool holdable) {
    QString condition = trigger.condition;
    if (holdable) condition = condition.isEmpty() ? notHeld() : condition + QStringLiteral(" AND ") + notHeld();
    return QStringLiteral("CREATE TRIGGER ") + trigger.name + u' ' + trigger.event
        + (condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition)
        + QStringLiteral(" BEGIN UPDATE meta SET value = value + 1 WHERE key = '") + key + QStringLiteral("'; END");
}

// Creates a stamp's triggers and its meta value when any is missing, and
// replaces triggers an older version made (without the hold test): each
// trigger moves the value on by one. A replaced trigger keeps the value.
void ensureStamp(Database& db, const QString& key, const std::vector<StampTrigger>& triggers, bool holdable) {
    QStringList names;
    std::vector<SQLValue> values;
    for (const StampTrigger& trigger : triggers) {
        names << QStringLiteral("?");
        values.emplace_back(trigger.name);
    }
    std::map<QString, QString> present;
    db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name IN (") + names.join(u',')
                 + u')',
             values, [&](Statement& s) { present[s.text(0).value_or(QString())] = s.text(1).value_or(QString()); });
    bool stamped = false;
    db.query(QStringLiteral("SELECT 1 FROM meta WHERE key = ?"), {SQLValue(key)}, [&](Statement&) { stamped = true; });
    bool current = true;
    for (const StampTrigger& trigger : triggers) {
        const auto found = present.find(trigger.name);
        current = current && found != present.end() && found->second == triggerSQL(key, trigger, holdable);
    }
    if (current && stamped) return;
    // A random start: an index made again from nothing never meets the
    // stamp of the one it replaced.
    const quint64 start = (quint64(1) << 40) + QRandomGenerator::system()->bounded(quint64(1) << 50);
    db.execute(QStringLiteral("PRAGMA busy_timeout = 60000"));
    try {
        db.transaction([&] {
            // Read again under the lock: another writer may have made them meanwhile.
            for (const StampTrigger& trigger : triggers) {
                const QString sql = triggerSQL(key, trigger, holdable);
                std::optional<QString> now;
                db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                         {SQLValue(trigger.name)}, [&](Statement& s) { now = s.text(0); });
                if (now == sql) continue;
                if (now) db.execute(QStringLiteral("DROP TRIGGER ") + trigger.name);
                db.execute(sql);
            }
            db.run(QStringLiteral("INSERT OR IGNORE INTO meta(key, value) VALUES(?, ?)"),
                   {SQLValue(key), SQLValue(QString::number(start))});
        });
    } catch (...) {
        setBusyTimeoutQuietly(db, 5000);
        throw;
    }
    setBusyTimeoutQuietly(db, 5000);
}

} // namespace

void ensureVectorStamp(Database& db) {
    ensureStamp(db, vectorStampKey,
                {{QStringLiteral("vector_stamp_insert"), QStringLiteral("AFTER INSERT ON segments"), QStringLiteral("new.vec IS NOT NULL")},
                 {QStringLiteral("vector_stamp_delete"), QStringLiteral("AFTER DELETE ON segments"), QStringLiteral("old.vec IS NOT NULL")},
                 {QStringLiteral("vector_stamp_update"), QStringLiteral("AFTER UPDATE ON segments"),
                  QStringLiteral("(old.vec IS NOT NULL OR new.vec IS NOT NULL)")},
                 {QStringLiteral("vector_stamp_files"), QStringLiteral("AFTER UPDATE OF kind, info ON files"), QString()}},
                true);
}

void ensureFilesStamp(Database& db) {
    ensureStamp(db, filesStampKey,
                {{QStringLiteral("files_stamp_insert"), QStringLiteral("AFTER INSERT ON files"), QString()},
                 {QStringLiteral("files_stamp_delete"), QStringLiteral("AFTER DELETE ON files"), QString()},
                 {QStringLiteral("files_stamp_update"), QStringLiteral("AFTER UPDATE OF id, path, kind, size, mtime ON files"),
                  QString()}},
                false);
}

void ensureSegmentsStamp(Database& db) {
    ensureStamp(db, segmentsStampKey,
                {{QStringLiteral("segments_stamp_insert"), QStringLiteral("AFTER INSERT ON segments"), QString()},
                 {QStringLiteral("segments_stamp_delete"), QStringLiteral("AFTER DELETE ON segments"), QString()},
                 {QStringLiteral("segments_stamp_update"), QStringLiteral("AFTER UPDATE OF id ON segments"), QString()}},
                true);
}

void holdStamps(Database& db) {
    db.run(QStringLiteral("INSERT INTO meta(key, value) VALUES(?, '1')"), {stampsHeldKey});
}

void releaseStamps(Database& db, bool changed) {
    db.run(QStringLiteral("DELETE FROM meta WHERE key = ?"), {stampsHeldKey});
    if (changed) moveStamps(db, {vectorStampKey, segmentsStampKey});
}

void clearLeftHold(Database& db) {
    bool held = false;
    db.query(QStringLiteral("SELECT 1 FROM meta WHERE key = ?"), {stampsHeldKey}, [&](Statement&) { held = true; });
    if (!held) return;
    db.transaction([&] {
        db.run(QStringLiteral("DELETE FROM meta WHERE key = ?"), {stampsHeldKey});
        moveStamps(db, {vectorStampKey, segmentsStampKey});
    });
}

void moveStamps(Database& db, const QStringList& keys) {
    for (const QString& key : keys) db.run(QStringLiteral("UPDATE meta SET value = value + 1 WHERE key = ?"), {key});
}

void deleteSegments(Database& db, std::int64_t file, bool keepingName) {
    const QString condition = keepingName ? QStringLiteral("AND kind != 'name'") : QString();
    db.run(QStringLiteral("DELETE FROM fts WHERE rowid IN (SELECT id FROM segments WHERE file = ? ") + condition
               + QStringLiteral(")"),
           {file});
    db.run(QStringLiteral("DELETE FROM segments WHERE file = ? ") + condition, {file});
}

} // namespace IndexSchema
