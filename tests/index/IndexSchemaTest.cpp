/*
 * Checks that opening an index file brings it to the current SQLite schema, whatever older version
 * it had, and keeps the rows that should stay. Most tests make a file in a temporary folder, fill
 * it through a raw connection, close that, then open an IndexStore, whose constructor creates or
 * upgrades the file. The result is compared with the golden schema text and with single values
 * read by SQL. Later tests cover progress reports, two processes opening one file, and the
 * generation stamps that triggers keep in the meta table.
 */
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/SchemaUpgrade.h"
#include "index/Statement.h"
#include "index/Vectors.h"
#include "search/Searcher.h"
#include "support/OldIndex.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The schema a new index must have, as SQLite records it (with the vector,
// files and segments stamps' triggers, made on every writer's open; those of
// the vector and segments stamps stand aside while a transaction holds them).
const char* const goldenSchema = R"(index|files_active_kind_mtime|files|CREATE INDEX files_active_kind_mtime ON files(kind, mtime DESC) WHERE browsable = 1
index|files_active_mtime|files|CREATE INDEX files_active_mtime ON files(mtime DESC) WHERE browsable = 1
index|files_inode|files|CREATE INDEX files_inode ON files(device, inode)
index|files_state|files|CREATE INDEX files_state ON files(state, kind)
index|segments_file|segments|CREATE INDEX segments_file ON segments(file)
index|sqlite_autoindex_files_1|files|
index|sqlite_autoindex_meta_1|meta|
table|files|files|CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, size INTEGER NOT NULL, mtime REAL NOT NULL, inode INTEGER NOT NULL, device INTEGER NOT NULL, state TEXT NOT NULL DEFAULT 'pending', detail TEXT, info TEXT, indexed_at REAL, browsable INTEGER NOT NULL DEFAULT 1 CHECK (browsable = (state = 'done' OR state = 'partial' OR state = 'pending')))
table|fts|fts|CREATE VIRTUAL TABLE fts USING fts5(name, body, original UNINDEXED, tokenize = "porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'")
table|fts_config|fts_config|CREATE TABLE 'fts_config'(k PRIMARY KEY, v) WITHOUT ROWID
table|fts_content|fts_content|CREATE TABLE 'fts_content'(id INTEGER PRIMARY KEY, c0, c1, c2)
table|fts_data|fts_data|CREATE TABLE 'fts_data'(id INTEGER PRIMARY KEY, block BLOB)
table|fts_docsize|fts_docsize|CREATE TABLE 'fts_docsize'(id INTEGER PRIMARY KEY, sz BLOB)
table|fts_idx|fts_idx|CREATE TABLE 'fts_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID
table|meta|meta|CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)
table|picture_prints|picture_prints|CREATE TABLE picture_prints(file INTEGER PRIMARY KEY REFERENCES files(id) ON DELETE CASCADE, size INTEGER NOT NULL, mtime REAL NOT NULL, print BLOB NOT NULL)
table|segments|segments|CREATE TABLE segments(id INTEGER PRIMARY KEY, file INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE, kind TEXT NOT NULL, modality TEXT NOT NULL, loc REAL, loc_end REAL, excerpt TEXT, vec BLOB)
trigger|files_stamp_delete|files|CREATE TRIGGER files_stamp_delete AFTER DELETE ON files BEGIN UPDATE meta SET value = value + 1 WHERE key = 'files_generation'; END
trigger|files_stamp_insert|files|CREATE TRIGGER files_stamp_insert AFTER INSERT ON files BEGIN UPDATE meta SET value = value + 1 WHERE key = 'files_generation'; END
trigger|files_stamp_update|files|CREATE TRIGGER files_stamp_update AFTER UPDATE OF id, path, kind, size, mtime ON files BEGIN UPDATE meta SET value = value + 1 WHERE key = 'files_generation'; END
trigger|segments_stamp_delete|segments|CREATE TRIGGER segments_stamp_delete AFTER DELETE ON segments WHEN NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'segments_generation'; END
trigger|segments_stamp_insert|segments|CREATE TRIGGER segments_stamp_insert AFTER INSERT ON segments WHEN NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'segments_generation'; END
trigger|segments_stamp_update|segments|CREATE TRIGGER segments_stamp_update AFTER UPDATE OF id ON segments WHEN NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'segments_generation'; END
trigger|vector_stamp_delete|segments|CREATE TRIGGER vector_stamp_delete AFTER DELETE ON segments WHEN old.vec IS NOT NULL AND NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'vector_generation'; END
trigger|vector_stamp_files|files|CREATE TRIGGER vector_stamp_files AFTER UPDATE OF kind, info ON files WHEN NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'vector_generation'; END
trigger|vector_stamp_insert|segments|CREATE TRIGGER vector_stamp_insert AFTER INSERT ON segments WHEN new.vec IS NOT NULL AND NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'vector_generation'; END
trigger|vector_stamp_update|segments|CREATE TRIGGER vector_stamp_update AFTER UPDATE ON segments WHEN (old.vec IS NOT NULL OR new.vec IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM meta WHERE key = 'stamps_held') BEGIN UPDATE meta SET value = value + 1 WHERE key = 'vector_generation'; END
)";

// Writes the schema as one line per object. Sorting by type and name makes the order independent
// of when the objects were made, so a new file and an upgraded one can be compared as text.
QString schemaDump(Database& db) {
    QString dump;
    // SQLite stores no SQL for the indexes it makes itself, such as sqlite_autoindex_files_1. The
    // coalesce keeps the whole concatenation from turning null, which the unchecked dereference of
    // the text below relies on.
    db.query(QStringLiteral("SELECT type || '|' || name || '|' || tbl_name || '|' || coalesce(sql, '') FROM "
                            "sqlite_master ORDER BY type, name"),
             {}, [&](Statement& s) { dump += *s.text(0) + QLatin1Char('\n'); });
    return dump;
}

// SQLite quotes the names of a renamed table; an upgraded file equals a new
// one apart from that.
QString unquoted(QString dump) {
    dump.replace(QStringLiteral("VIRTUAL TABLE \"fts\""), QStringLiteral("VIRTUAL TABLE fts"));
    dump.replace(QStringLiteral("CREATE TABLE \"files\""), QStringLiteral("CREATE TABLE files"));
    // The shadow tables of a new fts5 table are recorded in single quotes, but in double quotes
    // after a rename, so the replacement puts single quotes back rather than none.
    static const QRegularExpression shadow(QStringLiteral("TABLE \"(fts_\\w+)\""));
    return dump.replace(shadow, QStringLiteral("TABLE '\\1'"));
}

// Takes the first column of each row as text, with the word NULL standing for a null value. Tests
// that need several columns join them with || in the SQL and wrap nullable ones in coalesce, since
// one null would make the whole string null.
QStringList rows(Database& db, const QString& sql) {
    QStringList out;
    db.query(sql, {}, [&](Statement& s) { out << s.text(0).value_or(QStringLiteral("NULL")); });
    return out;
}

// An empty result gives a null string, which differs from the word NULL that a null value gives.
QString firstValue(Database& db, const QString& sql) { return rows(db, sql).value(0); }

QByteArray aVector() { return Vectors::half(std::vector<float>(Vectors::dimension, 0.5f)); }

// Leaves `browsable` out so that the same insert works on old files without that column. On the
// current schema it defaults to 1, so only the states done, partial and pending pass the table's
// CHECK there. Size, mtime, inode and device are all 1.
void addFile(Database& db, int id, const QString& path, const QString& kind, const QString& state,
             const SQLValue& info = SQLValue()) {
    db.run(QStringLiteral("INSERT INTO files(id, path, kind, size, mtime, inode, device, state, info) VALUES(?, ?, ?, "
                          "1, 1, 1, 1, ?, ?)"),
           {id, path, kind, state, info});
}

// The segment and its full-text row share one id, so tests can look up either by the same number.
// The modality follows the vector: none without one, text with one.
void addSegment(Database& db, int id, int file, const QString& kind, const SQLValue& vec, const QString& name,
                const QString& body, bool withOriginal) {
    db.run(QStringLiteral("INSERT INTO segments(id, file, kind, modality, vec) VALUES(?, ?, ?, ?, ?)"),
           {id, file, kind, vec.type() == SQLValue::Type::null ? QStringLiteral("none") : QStringLiteral("text"), vec});
    if (withOriginal)
        db.run(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)"), {id, name, body});
    else
        db.run(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)"), {id, name, body});
}

} // namespace

TEST(IndexSchema, NewIndexInAMissingFolderHasExactlyTheCurrentSchema) {
    TempFolder folder;
    const QString directory = folder.file("deep/er/index.noindex");
    IndexStore store(directory, IndexStore::mainFile);
    EXPECT_EQ(store.file(), directory + "/index.sqlite");
    EXPECT_TRUE(QFileInfo(store.file()).isFile());
    EXPECT_EQ(IndexSchema::storedVersion(store.db()), IndexSchema::version);
    // A new file never had a table renamed, so the dump must match as it stands, without
    // unquoted().
    EXPECT_EQ(schemaDump(store.db()), QString::fromUtf8(goldenSchema));
    EXPECT_EQ(firstValue(store.db(), "PRAGMA busy_timeout"), "5000");
}

TEST(IndexSchema, Version1UpgradesThroughEveryStep) {
    TempFolder folder;
    const QString path = folder.file("index.sqlite");
    OldIndex::make(path, 1);
    {
        auto db = Database::open(path);
        db->run(QStringLiteral("INSERT INTO meta VALUES('fingerprint', 'model llama.cpp-b11461-metal f16 | photo140')"));
        db->run(QStringLiteral("INSERT INTO meta VALUES('vector_source', 'model llama.cpp-b11461-metal f16')"));
        // The upgrade rewrites the values of fingerprint and vector_source. This key carries the
        // same engine name to show that other entries are left alone.
        db->run(QStringLiteral("INSERT INTO meta VALUES('other', 'x llama.cpp-b11461-metal y')"));
        // A PDF whose page text has Arabic placeholders: read again.
        addFile(*db, 1, "/d/broken.pdf", "pdf", "done", QStringLiteral("{\"pages\":\"2\"}"));
        // The name holds a soft hyphen (U+00AD), which the upgrade removes, so row 10 ends as
        // broken.pdf.
        addSegment(*db, 10, 1, "name", SQLValue(), QStringLiteral("bro\u00ADken.pdf"), "d", false);
        addSegment(*db, 11, 1, "page", aVector(), "", QStringLiteral("\u0627?\u0628\u062A \u0627?\u0628\u062A"), false);
        addSegment(*db, 12, 1, "page_image", aVector(), "", "x", false);
        // A sound PDF keeps its segments, except the vector of a page without words.
        addFile(*db, 2, "/d/fine.pdf", "pdf", "done");
        addSegment(*db, 20, 2, "name", SQLValue(), "fine.pdf", "d", false);
        addSegment(*db, 21, 2, "page", aVector(), "", QStringLiteral("Hello world\u200Bagain"), false);
        addSegment(*db, 22, 2, "page", aVector(), "", "12 34 56 78 90 -- 11", false);
        // Recognised text loses its vector.
        addFile(*db, 3, "/d/shot.png", "image", "done");
        addSegment(*db, 30, 3, "ocr", aVector(), "", "words on screen", false);
    }
    IndexStore store(folder.path(), "index.sqlite");
    Database& db = store.db();
    EXPECT_EQ(IndexSchema::storedVersion(db), IndexSchema::version);
    EXPECT_EQ(unquoted(schemaDump(db)), QString::fromUtf8(goldenSchema));
    EXPECT_EQ(store.meta("fingerprint"), "model llama.cpp-vectors1 f16 | photo140");
    EXPECT_EQ(store.meta("vector_source"), "model llama.cpp-vectors1 f16");
    EXPECT_EQ(store.meta("other"), "x llama.cpp-b11461-metal y");

    // The file goes back to pending with its detail and info cleared. Its page and page_image
    // segments go, while the name segment stays, so the file keeps its name in the full-text table
    // while it waits to be read again.
    EXPECT_EQ(firstValue(db, "SELECT state || '|' || coalesce(detail, 'NULL') || '|' || coalesce(info, 'NULL') FROM files "
                      "WHERE id = 1"),
              "pending|NULL|NULL");
    EXPECT_EQ(rows(db, "SELECT id FROM segments WHERE file = 1"), QStringList{"10"});
    EXPECT_EQ(rows(db, "SELECT name FROM fts WHERE rowid = 10"), QStringList{"broken.pdf"});
    // The full-text table is virtual and no foreign key reaches it, so rows 11 and 12 must be
    // removed there separately from their segments.
    EXPECT_EQ(rows(db, "SELECT rowid FROM fts WHERE rowid IN (11, 12)"), QStringList{});

    EXPECT_EQ(firstValue(db, "SELECT state FROM files WHERE id = 2"), "done");
    // Search text and text as read part ways here: body has the zero-width space turned into an
    // ordinary one, original keeps it. Row 20 needed no change, so its original is null.
    EXPECT_EQ(firstValue(db, "SELECT body || '|' || original FROM fts WHERE rowid = 21"),
              QStringLiteral("Hello world again|Hello world\u200Bagain"));
    EXPECT_EQ(firstValue(db, "SELECT coalesce(original, 'NULL') FROM fts WHERE rowid = 20"), "NULL");
    // The blob's length and the modality run together: 1536 bytes, then text. A segment that loses
    // its vector must also change its modality to none, as rows 22 and 30 show.
    EXPECT_EQ(firstValue(db, "SELECT length(vec) || modality FROM segments WHERE id = 21"), "1536text");
    EXPECT_EQ(firstValue(db, "SELECT coalesce(vec, 'NULL') || modality FROM segments WHERE id = 22"), "NULLnone");
    EXPECT_EQ(firstValue(db, "SELECT coalesce(vec, 'NULL') || modality FROM segments WHERE id = 30"), "NULLnone");
    // The new full-text table answers queries.
    EXPECT_EQ(rows(db, "SELECT rowid FROM fts WHERE fts MATCH 'again'"), QStringList{"21"});
}

// The stored info gains read_to, how far reading came, and read_end, how far it is to go. The
// 100000-character file with 40 chunks turns from done to partial, at 40 of 63; the
// 10000-character one gets 41, one past what was read; the 12000-page PDF gets 30 of 5000. A file
// with 12 chunks stays done, and files without usable info keep their rows as they were.
TEST(IndexSchema, Version4LongFilesBecomeStepwise) {
    TempFolder folder;
    const QString path = folder.file("index.sqlite");
    OldIndex::make(path, 4);
    {
        auto db = Database::open(path);
        addFile(*db, 1, "/d/long.txt", "doc", "done", QStringLiteral("{\"chunks\":\"40\",\"chars\":\"100000\"}"));
        addFile(*db, 2, "/d/short.txt", "doc", "done", QStringLiteral("{\"chunks\":\"40\",\"chars\":\"10000\"}"));
        addFile(*db, 3, "/d/big.pdf", "pdf", "partial", QStringLiteral("{\"pages\":\"12000\"}"));
        addFile(*db, 4, "/d/noinfo.pdf", "pdf", "partial");
        addFile(*db, 5, "/d/other.txt", "doc", "done", QStringLiteral("{\"chunks\":\"12\",\"chars\":\"100000\"}"));
        addFile(*db, 6, "/d/small.pdf", "pdf", "partial", QStringLiteral("{\"pages\":\"60\"}"));
        // Unreadable info must not block the upgrade on every open.
        addFile(*db, 7, "/d/garbled.txt", "doc", "done", QStringLiteral("{chunks: 40"));
        addFile(*db, 8, "/d/garbled.pdf", "pdf", "partial", QStringLiteral("not json"));
    }
    IndexStore store(folder.path(), "index.sqlite");
    Database& db = store.db();
    EXPECT_EQ(IndexSchema::storedVersion(db), IndexSchema::version);
    const QString row = "SELECT state || '|' || coalesce(detail, 'NULL') || '|' || coalesce(info, 'NULL') FROM files "
                        "WHERE id = %1";
    EXPECT_EQ(firstValue(db, row.arg(1)), "partial|read to chunk 40|{\"chunks\":\"40\",\"chars\":\"100000\",\"read_to\":\"40\","
                                   "\"read_end\":\"63\"}");
    EXPECT_EQ(store.info(2).value("read_end"), "41");
    EXPECT_EQ(firstValue(db, row.arg(3)), "partial|read to page 30|{\"pages\":\"12000\",\"read_to\":\"30\",\"read_end\":\"5000\"}");
    EXPECT_EQ(firstValue(db, row.arg(4)), "partial|NULL|NULL");
    EXPECT_EQ(firstValue(db, row.arg(5)), "done|NULL|{\"chunks\":\"12\",\"chars\":\"100000\"}");
    EXPECT_EQ(store.info(6).value("read_end"), "60");
    // SQLite's JSON functions raise an error on malformed text, so a step that passed these rows
    // to them unguarded would fail again at each open.
    EXPECT_EQ(firstValue(db, row.arg(7)), "done|NULL|{chunks: 40");
    EXPECT_EQ(firstValue(db, row.arg(8)), "partial|NULL|not json");
    // Six files are partial: 1, 2, 3, 4, 6 and 8. Their remainders are 63 - 40, 41 - 40, 5000 - 30
    // and 60 - 30, and the two without readable info add nothing.
    EXPECT_EQ(store.unfinishedCount(), (IndexStore::UnfinishedCount{6, 23 + 1 + 4970 + 30}));
}

TEST(IndexSchema, Versions2And3RunOnlyTheirRemainingSteps) {
    for (int version : {2, 3}) {
        TempFolder folder;
        OldIndex::make(folder.file("index.sqlite"), version);
        {
            auto db = Database::open(folder.file("index.sqlite"));
            db->run(QStringLiteral("INSERT INTO meta VALUES('vector_source', 'm llama.cpp-b11461-metal f16')"));
            addFile(*db, 1, "/d/shot.png", "image", "done");
            addSegment(*db, 30, 1, "ocr", aVector(), "", "words", true);
        }
        IndexStore store(folder.path(), "index.sqlite");
        EXPECT_EQ(IndexSchema::storedVersion(store.db()), IndexSchema::version);
        // The engine name changes for version 3 too, so this rewrite cannot hang on step 2→3.
        EXPECT_EQ(store.meta("vector_source"), "m llama.cpp-vectors1 f16");
        // Step 2→3 runs only from version 2.
        EXPECT_EQ(firstValue(store.db(), "SELECT coalesce(length(vec), 'NULL') FROM segments WHERE id = 30"),
                  version == 2 ? "NULL" : "1536")
            << version;
    }
}

TEST(IndexSchema, NewerSchemaIsRefusedAndTheFileLeftUntouched) {
    TempFolder folder;
    const QString path = folder.file("index.sqlite");
    {
        auto db = Database::open(path);
        // Rollback journal mode keeps everything in the one file, so comparing its bytes covers
        // the whole database. The version is one above the current 7; it and the expected message
        // have to be raised together with the schema.
        db->execute(QStringLiteral("PRAGMA journal_mode = DELETE; CREATE TABLE future(x); PRAGMA user_version = 8;"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        IndexStore store(folder.path(), "index.sqlite");
        FAIL() << "expected a failure";
    } catch (const Database::Failure& failure) {
        EXPECT_EQ(failure.message(), "this index was made by a newer Tallow (schema 8)");
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No side files may appear either. The version has to be checked before the connection is
    // switched to write-ahead logging, since that switch alters the file's header.
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(path + "-shm"));
}

TEST(IndexSchema, FailedUpgradeLeavesTheOldVersion) {
    TempFolder folder;
    const QString path = folder.file("index.sqlite");
    OldIndex::make(path, 1);
    QString dumpBefore;
    {
        auto db = Database::open(path);
        // Without its full-text table step 1→2 cannot run.
        db->execute(QStringLiteral("DROP TABLE fts"));
        dumpBefore = schemaDump(*db);
    }
    EXPECT_THROW(IndexStore(folder.path(), "index.sqlite"), Database::Failure);
    auto db = Database::open(path);
    // The version and the tables must stay in step: a raised number without its changes, or
    // changes under the old number, would make the next open run the wrong steps on this file.
    EXPECT_EQ(IndexSchema::storedVersion(*db), 1);
    EXPECT_EQ(schemaDump(*db), dumpBefore);
    EXPECT_EQ(firstValue(*db, "PRAGMA busy_timeout"), "5000");
}

TEST(IndexSchema, MissingBrowseIndexIsCreatedOnOpen) {
    TempFolder folder;
    {
        IndexStore store(folder.path(), "index.sqlite");
        store.setMeta("kept", QStringLiteral("yes"));
        // The version number stays current, so no numbered step runs on the next open. The index
        // can come back only if the open also checks for missing indexes apart from those steps.
        store.db().execute(QStringLiteral("DROP INDEX files_active_kind_mtime"));
    }
    IndexStore store(folder.path(), "index.sqlite");
    EXPECT_EQ(schemaDump(store.db()), QString::fromUtf8(goldenSchema));
    EXPECT_EQ(store.meta("kept"), "yes");
}

// Writing a file's state builds no temporary table for the browse indexes'
// condition, and reading a pending file (to done or partial, as nearly every
// file read does) leaves both browse indexes alone: only a file that enters or
// leaves the browsable set (failed, skipped, requeued) rewrites its entries.
TEST(IndexSchema, AFileReadLeavesTheBrowseIndexesAlone) {
    struct Case {
        const char* name;
        const char* update;
        bool rewritesBrowseIndexes;
    };
    // The first two statements change state, detail, info and indexed_at, none of which is in the
    // browse indexes' columns or condition. The last two set browsable, which is the condition
    // itself, so both indexes have to be opened for writing.
    const Case cases[] = {
        {"pending to done", "UPDATE files SET state = 'done', detail = NULL, info = '{}', indexed_at = 1 WHERE id = 1 "
                            "AND state = 'pending'", false},
        {"pending to partial", "UPDATE files SET state = 'partial', detail = NULL, info = '{}', indexed_at = 1 WHERE "
                               "id = 1 AND state = 'pending'", false},
        {"to failed", "UPDATE files SET state = 'failed', browsable = 0, detail = NULL, info = NULL, indexed_at = 1 "
                      "WHERE id = 1", true},
        {"requeued", "UPDATE files SET kind = 'doc', size = 1, mtime = 1, inode = 1, device = 1, state = 'pending', "
                     "browsable = 1, detail = NULL, info = NULL, indexed_at = NULL WHERE id = 1", true},
    };
    TempFolder folder;
    IndexStore store(folder.path(), "index.sqlite");
    QStringList browseRoots;
    store.db().query("SELECT rootpage FROM sqlite_master WHERE name IN ('files_active_mtime', 'files_active_kind_mtime')",
                     {}, [&](Statement& s) { browseRoots << s.text(0).value_or(QString()); });
    ASSERT_EQ(browseRoots.size(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0, temporary = 0, browseWrites = 0;
        // EXPLAIN compiles the statement and returns its program without running it, so the empty
        // files table does not matter. Column 1 is the opcode and column 3 is the operand p2,
        // which for OpenWrite is the root page of the table or index.
        store.db().query(QStringLiteral("EXPLAIN ") + QLatin1String(c.update), {}, [&](Statement& s) {
            ++steps;
            if (s.text(1) == QStringLiteral("OpenEphemeral")) ++temporary;
            if (s.text(1) == QStringLiteral("OpenWrite") && browseRoots.contains(s.text(3).value_or(QString())))
                ++browseWrites;
        });
        // Guards against a program that was never read, for which the zero counts below would hold
        // without proving anything.
        EXPECT_GT(steps, 0);
        EXPECT_EQ(temporary, 0);
        EXPECT_EQ(browseWrites, c.rewritesBrowseIndexes ? 2 : 0);
    }
}

// A file's `browsable` must agree with its state: a write that leaves them
// apart is refused, and nothing of it is kept.
TEST(IndexSchema, AStateAndBrowsableThatDisagreeAreRefused) {
    TempFolder folder;
    IndexStore store(folder.path(), "index.sqlite");
    Database& db = store.db();
    addFile(db, 1, "/d/a.txt", "doc", "pending");
    // Each write breaks the CHECK in its own way: a failed state with browsable still 1, a pending
    // one with 0, and an insert of a skipped file that takes the default 1.
    for (const char* write : {"UPDATE files SET state = 'failed' WHERE id = 1", "UPDATE files SET browsable = 0 WHERE id = 1",
                              "INSERT INTO files(path, kind, size, mtime, inode, device, state) VALUES('/d/b.txt', 'doc', "
                              "1, 1, 1, 1, 'skipped')"}) {
        SCOPED_TRACE(write);
        EXPECT_THROW(db.run(QString::fromLatin1(write)), Database::Failure);
    }
    EXPECT_EQ(rows(db, "SELECT path || '|' || state || '|' || browsable FROM files"), QStringList{"/d/a.txt|pending|1"});
    // A state change that crosses the browsable boundary has to set both columns in one statement,
    // because the CHECK is tested for each row as it is written. Through the calls below, file 1
    // goes from pending|1 to skipped|0, back to pending|1, then to failed|0.
    store.finish(1, "skipped", std::nullopt, {});
    EXPECT_EQ(firstValue(db, "SELECT state || '|' || browsable FROM files WHERE id = 1"), "skipped|0");
    store.requeue(1, Candidate{"/d/a.txt", FileKind::doc, 2, 2, 1, 1});
    EXPECT_EQ(firstValue(db, "SELECT state || '|' || browsable FROM files WHERE id = 1"), "pending|1");
    // No file has id 2, so nothing is pending under it and the call reports false. File 1 was
    // requeued just before, so its call succeeds.
    EXPECT_FALSE(store.finishPending(2, "done", std::nullopt, {}));
    EXPECT_TRUE(store.finishPending(1, "failed", QStringLiteral("unreadable"), {}));
    EXPECT_EQ(firstValue(db, "SELECT state || '|' || browsable FROM files WHERE id = 1"), "failed|0");
}

// A version 5 file becomes version 6 on a writer's open: every row is kept
// with its id (no segment goes with the old table), `browsable` follows each
// state, the browse indexes serve the recent files' query with their new
// condition, the triggers on the files table and the stamps' values are
// kept, and foreign keys are on again. A step that fails leaves version 5.
TEST(IndexSchema, Version5FilesGainBrowsableWithEveryRowKept) {
    struct Case {
        const char* name;
        bool blocked;  // a table in the way of the step's new one
    };
    for (const Case& c : {Case{"converted", false}, Case{"the step fails", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file("index.sqlite");
        OldIndex::make(path, 5);
        const QStringList states{"done", "partial", "pending", "failed", "skipped"};
        QString stamp;
        {
            auto db = Database::open(path);
            for (int i = 0; i < states.size(); ++i) {
                // The mtimes run from 10 for done up to 14 for skipped. Failed and skipped are
                // thus the newest files and would head the recent list if the browsable condition
                // let them in.
                db->run(QStringLiteral("INSERT INTO files(id, path, kind, size, mtime, inode, device, state) VALUES(?, "
                                       "?, 'doc', 1, ?, 1, 1, ?)"),
                        {i + 1, QStringLiteral("/d/%1.txt").arg(states[i]), 10 + i, states[i]});
                addSegment(*db, 10 * (i + 1), i + 1, "name", SQLValue(), states[i], "d", true);
                addSegment(*db, 10 * (i + 1) + 1, i + 1, "chunk", aVector(), "", "words", true);
            }
            // Read after all the inserts, so a copy into the new table that moved the files stamp
            // would show as a different value after the upgrade.
            stamp = firstValue(*db, "SELECT value FROM meta WHERE key = 'files_generation'");
            if (c.blocked) db->execute(QStringLiteral("CREATE TABLE files_new(x)"));
        }
        if (c.blocked) {
            EXPECT_THROW(IndexStore(folder.path(), "index.sqlite"), Database::Failure);
            auto db = Database::open(path);
            EXPECT_EQ(IndexSchema::storedVersion(*db), 5);
            EXPECT_EQ(firstValue(*db, "SELECT count(*) FROM segments"), "10");
            EXPECT_EQ(rows(*db, "SELECT name FROM pragma_table_info('files') WHERE name = 'browsable'"), QStringList{});
            continue;
        }
        IndexStore store(folder.path(), "index.sqlite");
        Database& db = store.db();
        EXPECT_EQ(IndexSchema::storedVersion(db), IndexSchema::version);
        EXPECT_EQ(unquoted(schemaDump(db)), QString::fromUtf8(goldenSchema));
        EXPECT_EQ(rows(db, "SELECT id || state || browsable FROM files ORDER BY id"),
                  (QStringList{"1done1", "2partial1", "3pending1", "4failed0", "5skipped0"}));
        // Dropping a parent table with foreign keys on makes SQLite delete its rows first, which
        // would cascade to the segments. Two segments for each of five files make ten, so none was
        // lost that way.
        EXPECT_EQ(firstValue(db, "SELECT count(*) FROM segments"), "10");
        EXPECT_EQ(firstValue(db, "SELECT count(*) FROM fts"), "10");
        // SQLite ignores this switch inside a transaction, so turning foreign keys back on has to
        // wait until the step's transaction has ended.
        EXPECT_EQ(firstValue(db, "PRAGMA foreign_keys"), "1");
        EXPECT_EQ(store.meta(IndexSchema::filesStampKey), stamp);
        const Searcher::RecentFilesQuery query =
            Searcher::recentFilesQuery(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5, 0);
        QStringList recent;
        db.query(query.sql, query.values, [&](Statement& s) { recent << s.text(1).value_or(QString()); });
        EXPECT_EQ(recent, (QStringList{"/d/pending.txt", "/d/partial.txt", "/d/done.txt"}));
        // The rows still belong to their files: a file's removal takes its segments.
        store.deleteFile(1);
        EXPECT_EQ(firstValue(db, "SELECT count(*) FROM segments"), "8");
        addFile(db, 9, "/d/new.txt", "doc", "pending");
        // One removal and one insert move the stamp by one each, which shows that the triggers sit
        // on the new table and fire once per row.
        EXPECT_EQ(store.meta(IndexSchema::filesStampKey), QString::number(stamp.toLongLong() + 2));
    }
}

// A writer's open that converts an older file reports it to its caller: the
// start (from which version to which), reports of how far it is that never
// go back, and the end once it is committed; a conversion that fails reports
// that instead of an end, naming the version the file keeps, and the open
// throws the same message. A file made new or already current reports
// nothing. Every chance to report is taken here (interval 0).
TEST(IndexSchema, AConversionReportsItsStartProgressAndEnd) {
    using Stage = SchemaUpgrade::Report::Stage;
    struct Case {
        const char* name;
        int version;   // 0: no file yet
        bool blocked;  // a table in the way of the 5->6 step's new one
        bool converts;
    };
    const Case cases[] = {
        {"version 5, converted", 5, false, true},
        {"version 3, through three steps", 3, false, true},
        {"version 5, the step fails", 5, true, true},
        {"a new file", 0, false, false},
        {"a current file", IndexSchema::version, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file("index.sqlite");
        if (c.version == IndexSchema::version) IndexStore(folder.path(), "index.sqlite");
        if (c.version > 0 && c.version < 6) {
            OldIndex::make(path, c.version);
            // Several runs of the 5->6 step's copy.
            OldIndex::addFiles(path, 20000);
        }
        if (c.blocked) Database::open(path)->execute(QStringLiteral("CREATE TABLE files_new(x)"));
        std::vector<SchemaUpgrade::Report> reports;
        QString thrown;
        {
            auto db = Database::open(path);
            try {
                // The upgrade is called directly, so that the reports can be collected and the
                // interval set to 0. The failure is caught here to compare its message with the
                // last report.
                IndexSchema::migrate(*db, [&](const SchemaUpgrade::Report& r) { reports.push_back(r); },
                                     std::chrono::milliseconds(0));
            } catch (const Database::Failure& failure) {
                thrown = failure.message();
            }
            EXPECT_EQ(IndexSchema::storedVersion(*db), c.blocked ? 5 : IndexSchema::version);
        }
        if (!c.converts) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        // Asserted rather than expected, because front() and back() below need a list that is not
        // empty. A start, at least one progress report and an end make three.
        ASSERT_GE(reports.size(), 3u);
        EXPECT_EQ(reports.front().stage, Stage::started);
        EXPECT_EQ(reports.front().fraction, 0.0);
        // The versions span the whole conversion: each report on a version 3 file names 3 and the
        // current version, not the single step it is in.
        for (const SchemaUpgrade::Report& r : reports) {
            EXPECT_EQ(r.from, c.version);
            EXPECT_EQ(r.to, IndexSchema::version);
        }
        int between = 0;
        for (size_t i = 1; i + 1 < reports.size(); ++i) {
            EXPECT_EQ(reports[i].stage, Stage::progressed);
            EXPECT_GE(reports[i].fraction, reports[i - 1].fraction);
            EXPECT_GE(reports[i].seconds, reports[i - 1].seconds);
            if (reports[i].fraction > 0 && reports[i].fraction < 1) ++between;
        }
        // A blocked step can fail before it has copied anything, so partial progress is demanded
        // of finished conversions only.
        if (!c.blocked) EXPECT_GE(between, 2) << "how far the conversion is was never told";
        const SchemaUpgrade::Report& last = reports.back();
        if (c.blocked) {
            EXPECT_EQ(last.stage, Stage::failed);
            EXPECT_TRUE(last.message.contains(QStringLiteral("stays at version 5"))) << last.message.toStdString();
            EXPECT_EQ(thrown, last.message);
        } else {
            EXPECT_EQ(last.stage, Stage::finished);
            EXPECT_EQ(last.fraction, 1.0);
            EXPECT_TRUE(thrown.isEmpty()) << thrown.toStdString();
        }
    }
}

TEST(IndexSchema, TwoProcessesOpeningOneOldFileBothSucceed) {
    TempFolder folder;
    const QString path = folder.file("index.sqlite");
    OldIndex::make(path, 1);
    {
        // The scope closes this connection before the fork, as an SQLite connection must not be
        // carried into a child process. One transaction holds all 6000 inserts, which saves a
        // commit for each.
        auto db = Database::open(path);
        db->transaction([&] {
            for (int i = 1; i <= 2000; ++i) {
                addFile(*db, i, QStringLiteral("/d/file%1.txt").arg(i), "doc", "done");
                addSegment(*db, i, i, "name", SQLValue(), QStringLiteral("file%1.txt").arg(i), "d", false);
            }
        });
    }
    // The pipe is a starting gate: both children block in read, and since nothing is ever written,
    // read returns at end of file once every copy of the write end is closed.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child must close its own copy of the write end, or its read would wait for ever
            // on itself.
            close(gate[1]);
            char byte;
            (void)!read(gate[0], &byte, 1); // released together when the parent closes the pipe
            int status = 1;
            try {
                IndexStore store(folder.path(), "index.sqlite");
                status = IndexSchema::storedVersion(store.db()) == IndexSchema::version ? 0 : 2;
            } catch (...) {
                status = 1;
            }
            // _exit skips destructors and exit handlers, so the child neither cleans up the
            // objects it shares with the parent, such as the temporary folder, nor carries on with
            // the rest of the test run.
            _exit(status);
        }
        children.push_back(pid);
    }
    // Closing the parent's ends after both forks lets the children go at about the same moment, so
    // that they compete for the upgrade.
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child exit status " << status;
    }
    IndexStore store(folder.path(), "index.sqlite");
    EXPECT_EQ(IndexSchema::storedVersion(store.db()), IndexSchema::version);
    // Upgraded exactly once: every name row is there once.
    EXPECT_EQ(firstValue(store.db(), "SELECT COUNT(*) FROM fts"), "2000");
    EXPECT_EQ(unquoted(schemaDump(store.db())), QString::fromUtf8(goldenSchema));
}

namespace {

// A missing key reads as 0, since an empty string converts to 0.
std::int64_t stampOf(IndexStore& store, const QString& key) { return store.meta(key).value_or(QString()).toLongLong(); }

} // namespace

// The writes of one transaction, held or not: three segments with vectors,
// one without, a file's info and a file's time. A hold keeps the vector and
// segments stamps still until its release moves each once; the files stamp
// moves as always. A release after no change moves nothing.
TEST(IndexSchema, AHoldMovesTheVectorAndSegmentsStampsOnceAtItsRelease) {
    struct Case {
        const char* name;
        bool held;
        bool writes;
        std::int64_t vector, segments, files;
    };
    // Not held, the vector stamp moves for each of the three inserts with a vector and once for
    // the info update, giving 4. The segments stamp moves for all four inserts. The files stamp
    // moves for the mtime alone, since state and info are not among the columns its trigger
    // watches.
    const Case cases[] = {
        {"not held", false, true, 4, 4, 1},
        {"held", true, true, 1, 1, 1},
        {"held, nothing written", true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        IndexStore store(folder.path(), "index.sqlite");
        Database& db = store.db();
        addFile(db, 1, "/a.txt", "doc", "pending");
        const std::int64_t vector = stampOf(store, IndexSchema::vectorStampKey);
        const std::int64_t segments = stampOf(store, IndexSchema::segmentsStampKey);
        const std::int64_t files = stampOf(store, IndexSchema::filesStampKey);
        db.transaction([&] {
            if (c.held) IndexSchema::holdStamps(db);
            // Taken after the hold is placed, so that writes made by holdStamps itself do not
            // count as changes; otherwise the case with nothing written could move the stamps.
            const std::int64_t changes = db.totalChanges();
            if (c.writes) {
                for (int id = 10; id < 13; ++id) addSegment(db, id, 1, "chunk", aVector(), "", "text", false);
                addSegment(db, 13, 1, "chunk", SQLValue(), "", "text", false);
                db.run(QStringLiteral("UPDATE files SET state = 'done', info = '{}' WHERE id = 1"));
                db.run(QStringLiteral("UPDATE files SET mtime = 2 WHERE id = 1"));
            }
            if (c.held) {
                // Read on the same connection inside the open transaction, so the values include
                // uncommitted writes: the stamps stand still despite the inserts above.
                EXPECT_EQ(stampOf(store, IndexSchema::vectorStampKey), vector);
                EXPECT_EQ(stampOf(store, IndexSchema::segmentsStampKey), segments);
                // The flag says whether anything was written under the hold. With false the
                // release moves no stamp but still ends the hold.
                IndexSchema::releaseStamps(db, db.totalChanges() != changes);
            }
        });
        EXPECT_EQ(stampOf(store, IndexSchema::vectorStampKey) - vector, c.vector);
        EXPECT_EQ(stampOf(store, IndexSchema::segmentsStampKey) - segments, c.segments);
        EXPECT_EQ(stampOf(store, IndexSchema::filesStampKey) - files, c.files);
        // A stamps_held row left behind would keep these triggers silent in later transactions,
        // and a stamp that stands still looks as if nothing had changed.
        EXPECT_EQ(store.meta(IndexSchema::stampsHeldKey), std::nullopt);
    }
}

// The stamp triggers an older version made (no hold test) are replaced on a
// writer's open, keeping the stamps' values; a hold that was ever committed
// is removed then, moving the stamps it kept still.
TEST(IndexSchema, OlderStampTriggersAreReplacedAndALeftHoldRemovedOnOpen) {
    TempFolder folder;
    std::int64_t vector = 0, segments = 0;
    {
        IndexStore store(folder.path(), "index.sqlite");
        Database& db = store.db();
        db.execute(QStringLiteral(
            "DROP TRIGGER vector_stamp_files; DROP TRIGGER segments_stamp_insert;"
            "CREATE TRIGGER vector_stamp_files AFTER UPDATE OF kind, info ON files BEGIN UPDATE meta SET value = "
            "value + 1 WHERE key = 'vector_generation'; END;"
            "CREATE TRIGGER segments_stamp_insert AFTER INSERT ON segments BEGIN UPDATE meta SET value = value + 1 "
            "WHERE key = 'segments_generation'; END;"));
        store.setMeta(IndexSchema::stampsHeldKey, QStringLiteral("1"));
        vector = stampOf(store, IndexSchema::vectorStampKey);
        segments = stampOf(store, IndexSchema::segmentsStampKey);
    }
    IndexStore store(folder.path(), "index.sqlite");
    EXPECT_EQ(schemaDump(store.db()), QString::fromUtf8(goldenSchema));
    EXPECT_EQ(store.meta(IndexSchema::stampsHeldKey), std::nullopt);
    // While the mark stood, writes may have gone uncounted, so its removal moves both stamps by
    // one to be on the cautious side.
    EXPECT_EQ(stampOf(store, IndexSchema::vectorStampKey), vector + 1);
    EXPECT_EQ(stampOf(store, IndexSchema::segmentsStampKey), segments + 1);
    addFile(store.db(), 1, "/a.txt", "doc", "pending");
    store.db().run(QStringLiteral("UPDATE files SET info = '{}' WHERE id = 1"));
    // One for the removed hold and one for the info update. Inserting the file adds none, as
    // vector_stamp_files watches updates only, and a trigger still held back would leave the
    // difference at 1.
    EXPECT_EQ(stampOf(store, IndexSchema::vectorStampKey), vector + 2);
}

TEST(IndexSchema, MetaValuesAndSizeOnDisk) {
    TempFolder folder;
    {
        IndexStore store(folder.path(), "index.sqlite");
        EXPECT_EQ(store.meta("fingerprint"), std::nullopt);
        store.setMeta("fingerprint", QStringLiteral("a"));
        // A second write to a key replaces its value, and writing no value removes the entry. The
        // value column is NOT NULL, so a missing value can only be a missing row.
        store.setMeta("fingerprint", QStringLiteral("b"));
        EXPECT_EQ(store.meta("fingerprint"), "b");
        store.setMeta("fingerprint", std::nullopt);
        EXPECT_EQ(store.meta("fingerprint"), std::nullopt);
    }
    EXPECT_EQ(IndexStore::size(folder.file("missing.sqlite")), 0);
    folder.write("sized.sqlite", QByteArray(4096, 'x'));
    EXPECT_EQ(IndexStore::size(folder.file("sized.sqlite")), 4096);
    folder.write("sized.sqlite-wal", QByteArray(1000, 'x'));
    folder.write("sized.sqlite-shm", QByteArray(32768, 'x'));
    // The size is the main file plus its write-ahead log, 4096 + 1000. The 32768 bytes of the
    // shared-memory file are not counted.
    EXPECT_EQ(IndexStore::size(folder.file("sized.sqlite")), 5096);
}

// Step 6→7: a file of version 6 gains the pictures' print table and keeps
// its rows; its pictures have no prints until they are read again or the
// look-alike scan makes theirs.
TEST(IndexSchema, Version6GainsThePicturePrintTable) {
    TempFolder folder;
    {
        IndexStore store(folder.path(), "index.sqlite");
        addFile(store.db(), 1, "/d/photo.jpg", "image", "done");
        // The rest of the schema already matches, so dropping this table and setting the number
        // back is enough to make the next open run step 6→7.
        store.db().execute(QStringLiteral("DROP TABLE picture_prints; PRAGMA user_version = 6;"));
    }
    IndexStore store(folder.path(), "index.sqlite");
    // Written as a number, unlike in the other tests, so it has to be changed when the current
    // version is raised.
    EXPECT_EQ(IndexSchema::storedVersion(store.db()), 7);
    EXPECT_EQ(unquoted(schemaDump(store.db())), QString::fromUtf8(goldenSchema));
    EXPECT_EQ(firstValue(store.db(), "SELECT path FROM files"), "/d/photo.jpg");
    EXPECT_EQ(firstValue(store.db(), "SELECT count(*) FROM picture_prints"), "0");
}
