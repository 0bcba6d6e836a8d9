#include "index/Database.h"
#include "index/LogCopier.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <chrono>
#include <map>
#include <stdexcept>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

std::shared_ptr<Database> openIn(const TempFolder& folder, const QString& name = QStringLiteral("t.sqlite")) {
    return Database::open(folder.file(name));
}

QString pragma(Database& db, const QString& name) {
    QString value;
    db.query(QStringLiteral("PRAGMA ") + name, {}, [&](Statement& s) { value = s.text(0).value_or(QString()); });
    return value;
}

// Descriptors of this process open on SQLite's temporary files, which are
// removed as soon as they are made: only the descriptors show them.
int openTemporaryFiles() {
    int found = 0;
    const QString folder = QStringLiteral("/proc/self/fd");
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(folder + u'/' + name).constData(), target, sizeof target - 1);
        if (length > 0 && QByteArray(target, int(length)).contains("/etilqs_")) ++found;
    }
    return found;
}

} // namespace

TEST(Database, OpensInWriteAheadModeWithForeignKeysAndFiveSecondBusyTimeout) {
    TempFolder folder;
    auto db = openIn(folder);
    EXPECT_EQ(pragma(*db, "journal_mode"), "wal");
    EXPECT_EQ(pragma(*db, "synchronous"), "1");
    EXPECT_EQ(pragma(*db, "foreign_keys"), "1");
    EXPECT_EQ(pragma(*db, "busy_timeout"), "5000");
}

TEST(Database, FailureMessagesQuoteTheStartOfTheSql) {
    TempFolder folder;
    auto db = openIn(folder);
    // Multi-byte characters count as one each and are never split.
    const QString statement = QStringLiteral("SELEKT ") + QString(293, QChar(0x00E9));
    try {
        db->run(statement);
        FAIL() << "expected a failure";
    } catch (const Database::Failure& failure) {
        EXPECT_TRUE(failure.message().endsWith(QStringLiteral(" (in: ") + statement.left(160) + QStringLiteral(")")))
            << failure.message().toStdString();
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("near \"SELEKT\"")));
    }
    try {
        db->execute(statement);
        FAIL() << "expected a failure";
    } catch (const Database::Failure& failure) {
        EXPECT_TRUE(failure.message().endsWith(QStringLiteral(" (in: ") + statement.left(120) + QStringLiteral(")")));
    }
    try {
        Database::open(folder.file("missing/folder/x.sqlite"));
        FAIL() << "expected a failure";
    } catch (const Database::Failure& failure) {
        EXPECT_EQ(failure.message(), "unable to open database file");
    }
}

TEST(Database, ValuesRoundTripAndNullIsNotEmpty) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(i INTEGER, v)"));
    const QString withNul = QStringLiteral("before") + QChar(0) + QStringLiteral("after \u00E9");
    const std::vector<std::pair<int, SQLValue>> rows = {
        {1, SQLValue()},           {2, QString()},        {3, QByteArray()},        {4, withNul},
        {5, std::int64_t(-1)},     {6, 2.5},              {7, QByteArray("\0x", 2)},
    };
    for (const auto& [i, value] : rows) db->run(QStringLiteral("INSERT INTO t VALUES(?, ?)"), {i, value});
    std::map<int, std::tuple<bool, std::optional<QString>, std::optional<QByteArray>, QString>> read;
    db->query(QStringLiteral("SELECT i, v, typeof(v) FROM t"), {}, [&](Statement& s) {
        read[int(s.int64(0))] = {s.isNull(1), s.text(1), s.blob(1), *s.text(2)};
    });
    EXPECT_EQ(read[1], std::make_tuple(true, std::optional<QString>(), std::optional<QByteArray>(), QString("null")));
    // Empty text is text, not NULL.
    EXPECT_EQ(std::get<1>(read[2]), QString(""));
    EXPECT_EQ(std::get<3>(read[2]), "text");
    // Empty bytes are a zero-length blob: not NULL, but read back as no bytes.
    EXPECT_FALSE(std::get<0>(read[3]));
    EXPECT_EQ(std::get<2>(read[3]), std::nullopt);
    EXPECT_EQ(std::get<3>(read[3]), "blob");
    // A NUL inside a text does not cut it.
    EXPECT_EQ(std::get<1>(read[4]), withNul);
    EXPECT_EQ(std::get<2>(read[7]), QByteArray("\0x", 2));
    std::int64_t length = 0;
    db->query(QStringLiteral("SELECT length(CAST(v AS BLOB)) FROM t WHERE i = 4"), {},
              [&](Statement& s) { length = s.int64(0); });
    EXPECT_EQ(length, withNul.toUtf8().size());
}

TEST(Database, RunExecutesOnlyTheFirstStatement) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(x)"));
    db->run(QStringLiteral("INSERT INTO t VALUES(1); INSERT INTO t VALUES(2)"));
    std::int64_t count = 0;
    db->query(QStringLiteral("SELECT COUNT(*) FROM t"), {}, [&](Statement& s) { count = s.int64(0); });
    EXPECT_EQ(count, 1);
}

TEST(Database, TransactionRollsBackAndPassesTheBodysErrorOn) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(x)"));
    struct Mine : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    EXPECT_THROW(db->transaction([&] {
        db->run(QStringLiteral("INSERT INTO t VALUES(1)"));
        throw Mine("stop");
    }),
                 Mine);
    const int value = db->transaction([&] {
        db->run(QStringLiteral("INSERT INTO t VALUES(2)"));
        return 42;
    });
    EXPECT_EQ(value, 42);
    std::vector<std::int64_t> xs;
    db->query(QStringLiteral("SELECT x FROM t"), {}, [&](Statement& s) { xs.push_back(s.int64(0)); });
    EXPECT_EQ(xs, std::vector<std::int64_t>{2});
    // Transactions do not nest.
    EXPECT_THROW(db->transaction([&] { db->transaction([] {}); }), Database::Failure);
}

TEST(Database, SecondWriterWaitsForTheLockUpToTheBusyTimeout) {
    TempFolder folder;
    auto holder = openIn(folder);
    auto waiter = openIn(folder);
    holder->execute(QStringLiteral("CREATE TABLE t(x)"));
    holder->execute(QStringLiteral("BEGIN IMMEDIATE"));

    // With a short timeout the waiter gives up with the library's busy text.
    waiter->execute(QStringLiteral("PRAGMA busy_timeout = 150"));
    const auto started = std::chrono::steady_clock::now();
    try {
        waiter->transaction([] {});
        FAIL() << "expected a busy failure";
    } catch (const Database::Failure& failure) {
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("database is locked"))) << failure.what();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));

    // Readers are not blocked by the writer (write-ahead journal).
    std::int64_t count = -1;
    waiter->query(QStringLiteral("SELECT COUNT(*) FROM t"), {}, [&](Statement& s) { count = s.int64(0); });
    EXPECT_EQ(count, 0);

    // Within the timeout the waiter gets the lock once the holder commits.
    waiter->execute(QStringLiteral("PRAGMA busy_timeout = 20000"));
    std::promise<void> waiting;
    auto writer = std::async(std::launch::async, [&] {
        waiting.set_value();
        waiter->transaction([&] { waiter->run(QStringLiteral("INSERT INTO t VALUES(1)")); });
    });
    waiting.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the writer start waiting
    holder->execute(QStringLiteral("COMMIT"));
    EXPECT_NO_THROW(writer.get());
}

TEST(Database, OpenWaitsWhileAnotherConnectionHoldsTheFileExclusively) {
    TempFolder folder;
    const QString path = folder.file("x.sqlite");
    // A rollback-journal file held in exclusive locking mode blocks the
    // journal-mode switch of a new connection until it is released.
    auto holder = Database::open(path, Database::Access::readWrite);
    holder->execute(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA locking_mode = EXCLUSIVE; "
                                   "CREATE TABLE t(x); INSERT INTO t VALUES(1);"));
    auto opener = std::async(std::launch::async, [&] { return Database::open(path); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.reset(); // closing releases the lock
    std::shared_ptr<Database> db;
    ASSERT_NO_THROW(db = opener.get());
    EXPECT_EQ(pragma(*db, "journal_mode"), "wal");
}

// Kept statements are reused by their SQL: they run inside their own row
// callback, after a failure, across a schema change and beyond the cache's
// size, and hold no read open once a call returns.
TEST(Database, KeptStatementsBehaveAsFreshOnes) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(x INTEGER)"));
    for (int i = 0; i < 3; ++i) db->run(QStringLiteral("INSERT INTO t(x) VALUES(?)"), {SQLValue(i)});
    const QString all = QStringLiteral("SELECT x FROM t ORDER BY x");
    std::vector<std::int64_t> pairs;
    db->query(all, {}, [&](Statement& outer) {
        db->query(all, {}, [&](Statement& inner) { pairs.push_back(outer.int64(0) * 10 + inner.int64(0)); });
    });
    EXPECT_EQ(pairs, (std::vector<std::int64_t>{0, 1, 2, 10, 11, 12, 20, 21, 22}));

    // A bound value does not stay bound for the next call.
    db->execute(QStringLiteral("CREATE TABLE n(x NOT NULL)"));
    db->run(QStringLiteral("INSERT INTO n(x) VALUES(?)"), {SQLValue(5)});
    EXPECT_THROW(db->run(QStringLiteral("INSERT INTO n(x) VALUES(?)"), {}), Database::Failure);

    for (int i = 0; i < 200; ++i) {
        std::int64_t value = -1;
        db->query(QStringLiteral("SELECT %1 + count(*) FROM t").arg(i), {}, [&](Statement& s) { value = s.int64(0); });
        ASSERT_EQ(value, i + 3);
    }
    db->execute(QStringLiteral("DROP TABLE t; CREATE TABLE t(x INTEGER, y TEXT); INSERT INTO t VALUES(7, 'a')"));
    std::vector<std::int64_t> after;
    db->query(all, {}, [&](Statement& s) { after.push_back(s.int64(0)); });
    EXPECT_EQ(after, std::vector<std::int64_t>{7});

    // Another connection can take the write lock and check-point: no kept
    // statement holds a read.
    auto other = openIn(folder);
    other->execute(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO t VALUES(8, 'b'); COMMIT; PRAGMA wal_checkpoint(TRUNCATE)"));
    QString mode;
    other->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, [&](Statement& s) { mode = QString::number(s.int64(0)); });
    EXPECT_EQ(mode, QStringLiteral("0"));
}

namespace {

int preparedStatements(Database& db) {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) ++count;
    return count;
}

} // namespace

// A literal's kept statement is found by where its text lies, and the same
// text made at run time finds the same statement; when the cache turns over
// the literal is prepared again, never found at its old place.
TEST(Database, ALiteralFindsItsKeptStatementAcrossTheCachesTurnover) {
    TempFolder folder;
    auto db = openIn(folder);
    const auto join = [&](const QString& sql, const QString& value) {
        QString joined;
        db->query(sql, {value}, [&](Statement& s) { joined = *s.text(0); });
        return joined;
    };
    EXPECT_EQ(join(QStringLiteral("SELECT ?1 || '.'"), QStringLiteral("a")), QStringLiteral("a."));
    const int kept = preparedStatements(*db);
    EXPECT_EQ(join(QStringLiteral("SELECT ?1 || '.'"), QStringLiteral("b")), QStringLiteral("b."));
    QString made = QStringLiteral("SELECT ?1");
    made += QStringLiteral(" || '.'");
    EXPECT_EQ(join(made, QStringLiteral("c")), QStringLiteral("c."));
    EXPECT_EQ(preparedStatements(*db), kept);
    // Inside its own row callback the literal runs as a fresh statement.
    QString inner;
    db->query(QStringLiteral("SELECT ?1 || '.'"), {QStringLiteral("d")}, [&](Statement& s) {
        inner = *s.text(0) + join(QStringLiteral("SELECT ?1 || '.'"), QStringLiteral("e"));
    });
    EXPECT_EQ(inner, QStringLiteral("d.e."));

    for (int i = 0; i < 100; ++i) ASSERT_EQ(join(QStringLiteral("SELECT ?1 || '%1'").arg(i), QStringLiteral("x")),
                                             QStringLiteral("x%1").arg(i));
    EXPECT_EQ(join(QStringLiteral("SELECT ?1 || '.'"), QStringLiteral("f")), QStringLiteral("f."));
    EXPECT_EQ(join(QStringLiteral("SELECT ?1 || '.'"), QStringLiteral("g")), QStringLiteral("g."));
}

// SQLite reads bound texts and blobs where they lie: the statement holds
// them while they are bound, though the values they came from are gone, and
// a parameter not bound again keeps its value.
TEST(Database, BoundValuesOutliveTheirSourceUntilBoundAgain) {
    TempFolder folder;
    auto db = openIn(folder);
    const QString sql = QStringLiteral("SELECT ?1, ?2, hex(?3)");
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        auto statement = cached ? std::make_unique<Statement>(db, sql, Statement::cached)
                                : std::make_unique<Statement>(db, sql);
        const auto read = [&] {
            EXPECT_TRUE(statement->step());
            QStringList values = {*statement->text(0), *statement->text(1), *statement->text(2)};
            sqlite3_reset(statement->handle());
            return values;
        };
        statement->bind({QString(300, QChar(0x00E9)), SQLValue::utf8(QByteArray(200, 'u')), QByteArray(3, '\x01')});
        EXPECT_EQ(read(), (QStringList{QString(300, QChar(0x00E9)), QString(200, u'u'), QStringLiteral("010101")}));
        statement->bind({QStringLiteral("again")});
        EXPECT_EQ(read(), (QStringList{QStringLiteral("again"), QString(200, u'u'), QStringLiteral("010101")}));
    }
}

// Inside a group each transaction keeps its all-or-nothing rule, other
// connections see nothing before the group's COMMIT, and a group rolled back
// (a process that dies in it) leaves what was committed before it.
TEST(Database, GroupedTransactionsCommitTogether) {
    TempFolder folder;
    auto db = openIn(folder);
    auto reader = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(x INTEGER)"));
    const auto values = [](Database& connection) {
        std::vector<std::int64_t> found;
        connection.query(QStringLiteral("SELECT x FROM t ORDER BY x"), {}, [&](Statement& s) { found.push_back(s.int64(0)); });
        return found;
    };
    const auto insert = [&](std::int64_t x) { db->run(QStringLiteral("INSERT INTO t VALUES(?)"), {x}); };

    db->transaction([&] { insert(1); });
    db->beginGroup();
    EXPECT_TRUE(db->inGroup());
    db->transaction([&] { insert(2); });
    EXPECT_THROW(db->transaction([&] {
                     insert(3);
                     throw std::runtime_error("this file failed");
                 }),
                 std::runtime_error);
    EXPECT_EQ(db->transaction([&] {
                  insert(4);
                  return 4;
              }),
              4);
    EXPECT_EQ(values(*db), (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_EQ(values(*reader), (std::vector<std::int64_t>{1}));
    db->commitGroup();
    EXPECT_FALSE(db->inGroup());
    EXPECT_EQ(values(*reader), (std::vector<std::int64_t>{1, 2, 4}));

    db->beginGroup();
    db->transaction([&] { insert(5); });
    db->rollbackGroup();
    EXPECT_EQ(values(*db), (std::vector<std::int64_t>{1, 2, 4}));
    db->beginGroup();
    EXPECT_THROW(db->beginGroup(), Database::Failure);
    db->rollbackGroup();
}

// A file's writes inside a group without a savepoint (transactionInGroup):
// refused before its first write, the group goes on as if it never ran;
// failing after one, the whole group is undone at its COMMIT, which says why,
// and the next group starts clean. Outside a group it is a transaction.
TEST(Database, AGroupedFileWithoutASavepointIsKeptWhole) {
    struct Case {
        const char* name;
        bool grouped;
        bool writesBeforeFailing;
        std::vector<std::int64_t> kept;  // after the group (or the transaction)
    };
    const Case cases[] = {
        {"refused before writing", true, false, {1, 2, 4}},
        {"failed after writing", true, true, {1}},
        {"outside a group", false, true, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto db = openIn(folder);
        auto reader = openIn(folder);
        db->execute(QStringLiteral("CREATE TABLE t(x INTEGER); CREATE VIRTUAL TABLE words USING fts5(body)"));
        const auto values = [](Database& connection) {
            std::vector<std::int64_t> found;
            connection.query(QStringLiteral("SELECT x FROM t ORDER BY x"), {}, [&](Statement& s) { found.push_back(s.int64(0)); });
            return found;
        };
        const auto insert = [&](std::int64_t x) {
            db->run(QStringLiteral("INSERT INTO t VALUES(?)"), {x});
            db->runAtGroupEnd(QStringLiteral("INSERT INTO words(rowid, body) VALUES(?, 'word')"), {x});
        };
        db->transaction([&] { insert(1); });
        if (c.grouped) db->beginGroup();
        db->transactionInGroup([&] { insert(2); });
        EXPECT_THROW(db->transactionInGroup([&] {
                         if (c.writesBeforeFailing) insert(3);
                         throw std::runtime_error("the disk is full");
                     }),
                     std::runtime_error);
        EXPECT_EQ(db->transactionInGroup([&] {
                      insert(4);
                      return 4;
                  }),
                  4);
        if (c.grouped) {
            if (c.writesBeforeFailing) {
                try {
                    db->commitGroup();
                    ADD_FAILURE() << "a group with a file written halfway was committed";
                } catch (const Database::Failure& failure) {
                    EXPECT_TRUE(failure.message().contains(QStringLiteral("the disk is full"))) << failure.message().toStdString();
                }
            } else {
                db->commitGroup();
            }
            EXPECT_FALSE(db->inGroup());
        }
        EXPECT_EQ(values(*db), c.kept);
        EXPECT_EQ(values(*reader), c.kept);
        std::vector<std::int64_t> words;
        reader->query(QStringLiteral("SELECT rowid FROM words ORDER BY rowid"), {}, [&](Statement& s) { words.push_back(s.int64(0)); });
        EXPECT_EQ(words, c.kept);
        // The next group is not held to the last one's failure.
        db->beginGroup();
        db->transactionInGroup([&] { insert(5); });
        EXPECT_NO_THROW(db->commitGroup());
        EXPECT_EQ(values(*reader).back(), 5);
    }
}

// A savepoint of a group that changes many pages keeps their old contents in
// memory: a journal spilled to a temporary file stays there for the rest of
// the group, and every later statement's pages were written to it.
TEST(Database, AGroupsSavepointsKeepTheirJournalsInMemory) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT UNIQUE, body BLOB)"));
    const int before = openTemporaryFiles();
    db->beginGroup();
    for (int i = 0; i < 400; ++i)
        db->transaction([&] {
            db->run(QStringLiteral("INSERT INTO t(name, body) VALUES(?, ?)"), {QString::number(i), QByteArray(3000, char(i))});
        });
    // One page and more per row, each changed again: about 1.6 MB of old pages.
    db->transaction([&] { db->run(QStringLiteral("UPDATE t SET body = zeroblob(3100)")); });
    db->transaction([&] { db->run(QStringLiteral("INSERT INTO t(name, body) VALUES('last', x'00')")); });
    EXPECT_EQ(openTemporaryFiles(), before);
    db->commitGroup();
    std::int64_t rows = 0;
    db->query(QStringLiteral("SELECT count(*) FROM t WHERE length(body) = 3100"), {}, [&](Statement& s) { rows = s.int64(0); });
    EXPECT_EQ(rows, 400);
}

// The library keeps no count of the memory it holds: that count takes a lock
// of its own around every allocation and release of every statement.
TEST(Database, TheLibraryKeepsNoCountOfItsMemory) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)"));
    for (int i = 0; i < 50; ++i) db->run(QStringLiteral("INSERT INTO t(name) VALUES(?)"), {QString::number(i)});
    EXPECT_EQ(sqlite3_memory_used(), 0);
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

// The log copier copies the write-ahead log into the index file on its own
// thread as the writer's commits fill it, below the size at which the
// writer would copy it itself; once the copier and then the writer are
// closed, the file holds everything and no log is left beside it.
TEST(Database, TheLogCopierCopiesTheLogWhileTheWriterCommits) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.sqlite"));
    auto writer = Database::open(path);
    writer->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB)"));
    const auto fileSize = [&] { return QFileInfo(path).size(); };
    const qint64 empty = fileSize();
    {
        const LogCopier copier(writer, path, 40);
        // About 500 pages in ten commits: half of what makes the writer copy.
        for (int i = 0; i < 10; ++i)
            writer->transaction([&] {
                for (int row = 0; row < 50; ++row)
                    writer->run(QStringLiteral("INSERT INTO t(body) VALUES(?)"), {QByteArray(3500, char(row))});
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fileSize() < empty + 200 * 4096 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(fileSize(), empty + 200 * 4096) << "the log was not copied while the writer was open";
        EXPECT_GT(copier.copies(), 0);
        writer->transaction([&] { writer->run(QStringLiteral("INSERT INTO t(body) VALUES(x'01')")); });
    }
    writer.reset();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    auto reader = Database::open(path, Database::Access::readOnly);
    std::int64_t rows = 0;
    reader->query(QStringLiteral("SELECT count(*) FROM t"), {}, [&](Statement& s) { rows = s.int64(0); });
    EXPECT_EQ(rows, 501);
}

// A writer that never pauses gives the copier no moment in which the whole log
// is copied, so SQLite could never start the log again from its beginning:
// it grew by everything the run wrote. The writer copies what is left itself
// once the log passes twice the copier's size, and the log starts over.
TEST(Database, TheLogOfAWriterThatNeverPausesStaysBounded) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.sqlite"));
    auto writer = Database::open(path);
    writer->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB)"));
    const int threshold = 40;
    {
        const LogCopier copier(writer, path, threshold);
        // About 2,000 pages in 100 commits: 25 times the bound.
        for (int i = 0; i < 100; ++i)
            writer->transaction([&] {
                for (int row = 0; row < 5; ++row)
                    writer->run(QStringLiteral("INSERT INTO t(body) VALUES(?)"), {QByteArray(15000, char(row))});
            });
        // The log's file keeps its largest size: twice the copier's size, plus
        // the commit that passed it.
        EXPECT_LT(QFileInfo(path + QStringLiteral("-wal")).size(), 3 * threshold * 4096);
    }
    writer.reset();
    auto reader = Database::open(path, Database::Access::readOnly);
    std::int64_t rows = 0;
    reader->query(QStringLiteral("SELECT count(*) FROM t"), {}, [&](Statement& s) { rows = s.int64(0); });
    EXPECT_EQ(rows, 500);
}

namespace {

// A file system that can lose power: a layer over SQLite's own that keeps a
// copy of every file as of its last sync, which is all a power cut leaves of
// it (a file never synced is left empty). While it lives it is the default
// for every connection this process opens.
class PowerCutFiles {
public:
    PowerCutFiles() {
        s_self = this;
        m_below = sqlite3_vfs_find(nullptr);
        m_vfs = *m_below;
        m_vfs.zName = "power-cut";
        m_vfs.szOsFile = int(sizeof(File)) + m_below->szOsFile;
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &PowerCutFiles::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~PowerCutFiles() {
        sqlite3_vfs_register(m_below, 1);
        sqlite3_vfs_unregister(&m_vfs);
        s_self = nullptr;
    }
    PowerCutFiles(const PowerCutFiles&) = delete;
    PowerCutFiles& operator=(const PowerCutFiles&) = delete;

    // Copies into `folder` what the disk holds of each file of `names` in
    // `from` after a power cut now.
    void cutInto(const QString& from, const QStringList& names, const QString& folder) const {
        for (const QString& name : names) {
            const auto kept = m_synced.find(from + u'/' + name);
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (kept != m_synced.end()) file.write(kept->second);
        }
    }

private:
    struct File {
        sqlite3_file base;
        const char* path;
        sqlite3_file* below() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* own(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = own(file);
        f->path = name;
        const int status = s_self->m_below->xOpen(s_self->m_below, name, f->below(), flags, outFlags);
        f->base.pMethods = status == SQLITE_OK && f->below()->pMethods ? &s_methods : nullptr;
        return status;
    }
    static int sync(sqlite3_file* file, int flags) {
        File* f = own(file);
        const int status = f->below()->pMethods->xSync(f->below(), flags);
        if (status == SQLITE_OK && f->path) {
            QFile copy(QString::fromUtf8(f->path));
            if (copy.open(QIODevice::ReadOnly)) s_self->m_synced[copy.fileName()] = copy.readAll();
        }
        return status;
    }

    static inline PowerCutFiles* s_self = nullptr;
    static const sqlite3_io_methods s_methods;
    sqlite3_vfs* m_below = nullptr;
    sqlite3_vfs m_vfs{};
    std::map<QString, QByteArray> m_synced;
};

#define BELOW(call) own(file)->below()->pMethods->call
const sqlite3_io_methods PowerCutFiles::s_methods = {
    3,
    [](sqlite3_file* file) { return BELOW(xClose)(own(file)->below()); },
    [](sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        return BELOW(xRead)(own(file)->below(), data, amount, offset);
    },
    [](sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return BELOW(xWrite)(own(file)->below(), data, amount, offset);
    },
    [](sqlite3_file* file, sqlite3_int64 size) { return BELOW(xTruncate)(own(file)->below(), size); },
    &PowerCutFiles::sync,
    [](sqlite3_file* file, sqlite3_int64* size) { return BELOW(xFileSize)(own(file)->below(), size); },
    [](sqlite3_file* file, int lock) { return BELOW(xLock)(own(file)->below(), lock); },
    [](sqlite3_file* file, int lock) { return BELOW(xUnlock)(own(file)->below(), lock); },
    [](sqlite3_file* file, int* out) { return BELOW(xCheckReservedLock)(own(file)->below(), out); },
    [](sqlite3_file* file, int op, void* arg) { return BELOW(xFileControl)(own(file)->below(), op, arg); },
    [](sqlite3_file* file) { return BELOW(xSectorSize)(own(file)->below()); },
    [](sqlite3_file* file) { return BELOW(xDeviceCharacteristics)(own(file)->below()); },
    [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        return BELOW(xShmMap)(own(file)->below(), region, size, extend, out);
    },
    [](sqlite3_file* file, int offset, int n, int flags) { return BELOW(xShmLock)(own(file)->below(), offset, n, flags); },
    [](sqlite3_file* file) { BELOW(xShmBarrier)(own(file)->below()); },
    [](sqlite3_file* file, int deleteFlag) { return BELOW(xShmUnmap)(own(file)->below(), deleteFlag); },
    [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        return BELOW(xFetch)(own(file)->below(), offset, amount, out);
    },
    [](sqlite3_file* file, sqlite3_int64 offset, void* page) { return BELOW(xUnfetch)(own(file)->below(), offset, page); },
};
#undef BELOW

} // namespace

// A writer's commits under synchronous NORMAL reach the disk with the next
// checkpoint, which a close makes only when no other connection has the file
// open (the application reads the index while the helper writes it). A
// writer that syncs its log after its last commit keeps every commit through
// a power cut right after it ends, and a log it leaves behind is read with
// the file as one index.
TEST(Database, ACommitBeforeTheLogIsSyncedSurvivesAPowerCut) {
    struct Case {
        const char* name;
        bool readerOpen;  // another connection has the file open as the writer closes
    };
    for (const Case& c : {Case{"the writer alone", false}, Case{"a reader open", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder, afterTheCut;
        const QString path = folder.file(QStringLiteral("t.sqlite"));
        PowerCutFiles disk;
        std::shared_ptr<Database> reader;
        {
            auto writer = Database::open(path);
            writer->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, body TEXT)"));
            if (c.readerOpen) {
                reader = Database::open(path, Database::Access::readOnly);
                reader->query(QStringLiteral("SELECT count(*) FROM t"), {}, [](Statement&) {});
            }
            for (int i = 0; i < 20; ++i)
                writer->transaction([&] { writer->run(QStringLiteral("INSERT INTO t(body) VALUES('row')")); });
            writer->syncLog();
            writer->leaveLogOnClose();
        }
        disk.cutInto(folder.path(), {QStringLiteral("t.sqlite"), QStringLiteral("t.sqlite-wal")}, afterTheCut.path());
        auto survivor = Database::open(afterTheCut.file(QStringLiteral("t.sqlite")), Database::Access::readOnly);
        EXPECT_EQ(pragma(*survivor, QStringLiteral("integrity_check")), QStringLiteral("ok"));
        std::int64_t rows = -1;  // no table: the cut took it with the rows
        try {
            survivor->query(QStringLiteral("SELECT count(*) FROM t"), {}, [&](Statement& s) { rows = s.int64(0); });
        } catch (const Database::Failure&) {
        }
        EXPECT_EQ(rows, 20);
    }
}

// A statement inside a transaction whose journal grows past several MiB (as
// converting or resetting a large index does) succeeds, and can be undone.
TEST(Database, AStatementWithAJournalOfManyMegabytesSucceeds) {
    TempFolder folder;
    auto db = openIn(folder);
    db->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT UNIQUE, body BLOB)"));
    db->transaction([&] {
        for (int i = 0; i < 2600; ++i)
            db->run(QStringLiteral("INSERT INTO t(name, body) VALUES(?, ?)"), {QString::number(i), QByteArray(4000, char(i))});
    });
    const auto count = [&](const QString& condition) {
        std::int64_t rows = -1;
        db->query(QStringLiteral("SELECT count(*) FROM t WHERE ") + condition, {}, [&](Statement& s) { rows = s.int64(0); });
        return rows;
    };
    // About 11 MB of old pages in the statement's journal.
    EXPECT_THROW(db->transaction([&] {
        db->execute(QStringLiteral("UPDATE t SET name = name || '.', body = zeroblob(4100)"));
        throw std::logic_error("undo");
    }),
                 std::logic_error);
    EXPECT_EQ(count(QStringLiteral("length(body) = 4000")), 2600);
    EXPECT_NO_THROW(db->transaction([&] { db->execute(QStringLiteral("UPDATE t SET name = name || '.', body = zeroblob(4100)")); }));
    EXPECT_EQ(count(QStringLiteral("length(body) = 4100 AND name LIKE '%.'")), 2600);
}
