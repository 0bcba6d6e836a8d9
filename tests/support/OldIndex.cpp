// Old index files for the conversion checks. See OldIndex.h.
#include "support/OldIndex.h"

#include "index/Database.h"

namespace OldIndex {

// The statements build on one another: `meta` and `files` must exist before the trigger that joins
// them, and the version stamp comes last. The plain CREATE TABLE statements fail on tables that
// already exist, so `path` must not hold an index yet.
void make(const QString& path, int version) {
    auto db = Database::open(path);
    db->execute(QStringLiteral(
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, size INTEGER NOT "
        "NULL, mtime REAL NOT NULL, inode INTEGER NOT NULL, device INTEGER NOT NULL, state TEXT NOT NULL DEFAULT "
        "'pending', detail TEXT, info TEXT, indexed_at REAL);"
        "CREATE INDEX files_inode ON files(device, inode);"
        "CREATE INDEX files_state ON files(state, kind);"
        "CREATE TABLE segments(id INTEGER PRIMARY KEY, file INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE, "
        "kind TEXT NOT NULL, modality TEXT NOT NULL, loc REAL, loc_end REAL, excerpt TEXT, vec BLOB);"
        "CREATE INDEX segments_file ON segments(file);"));
    // FTS5 fixes its columns when the table is created, so the version picks a whole statement.
    // UNINDEXED keeps `original` stored but out of matching.
    db->execute(version == 1
                    ? QStringLiteral("CREATE VIRTUAL TABLE fts USING fts5(name, body, tokenize = \"porter unicode61 "
                                     "remove_diacritics 2 categories 'L* N* Co M*'\")")
                    : QStringLiteral("CREATE VIRTUAL TABLE fts USING fts5(name, body, original UNINDEXED, tokenize = "
                                     "\"porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'\")"));
    // The counter starts at 1000 and the trigger adds one for each row inserted into `files`, so
    // three inserts leave 1003. SQLite reads the text as a number for the sum.
    if (version == 5)
        db->execute(QStringLiteral(
            "CREATE INDEX files_active_mtime ON files(mtime DESC) WHERE state = 'done' OR state = 'partial' OR state = "
            "'pending';"
            "CREATE INDEX files_active_kind_mtime ON files(kind, mtime DESC) WHERE state = 'done' OR state = 'partial' "
            "OR state = 'pending';"
            "CREATE TRIGGER files_stamp_insert AFTER INSERT ON files BEGIN UPDATE meta SET value = value + 1 WHERE key "
            "= 'files_generation'; END;"
            "INSERT INTO meta VALUES('files_generation', '1000');"));
    db->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void addFiles(const QString& path, int count) {
    auto db = Database::open(path);
    db->transaction([&] {
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("file%1.txt").arg(i);
            // `i` serves as id, mtime and inode, which keeps the (device, inode) pairs distinct
            // and makes later files newer.
            db->run(QStringLiteral("INSERT INTO files(id, path, kind, size, mtime, inode, device, state) VALUES(?, ?, "
                                   "'doc', 1, ?, ?, 1, 'done')"),
                    {i, QStringLiteral("/d/") + name, i, i});
            db->run(QStringLiteral("INSERT INTO segments(id, file, kind, modality) VALUES(?, ?, 'name', 'none')"), {i, i});
            // The rowid equals the segment's id, which ties the full-text row to its segment and
            // file.
            db->run(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, 'd')"), {i, name});
        }
    });
}

} // namespace OldIndex
