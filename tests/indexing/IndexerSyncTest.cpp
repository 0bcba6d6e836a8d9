#include "CrawlFixture.h"

#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Vectors.h"
#include "index/Statement.h"
#include "indexing/IndexerSync.h"

#include <algorithm>
#include <QDir>
#include <algorithm>
#include <functional>
#include <numeric>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

struct SyncFixture : CrawlFixture {
    TempFolder tree;
    TempFolder indexFolder;
    IndexStore store{indexFolder.path(), IndexStore::mainFile};

    SyncSummary sync(const QStringList& folders) {
        return IndexerSync::sync(store, folders, IndexOptions(), environment());
    }
    SyncSummary sync() { return sync({tree.path()}); }

    std::optional<FileRecord> record(const QString& path) {
        for (const FileRecord& r : store.files({tree.path()}))
            if (r.path == path) return r;
        return std::nullopt;
    }
    int segments(std::int64_t id) {
        int n = 0;
        store.db().query("SELECT count(*) FROM segments WHERE file = ?", {id}, [&](Statement& s) { n = int(s.int64(0)); });
        return n;
    }
    // Marks a file read, with one extra segment beside its name row.
    void markRead(const QString& path) {
        const auto r = record(path);
        ASSERT_TRUE(r);
        store.addSegment(r->id, SegmentKind::chunk, Modality::none, 1, std::nullopt, QString("x"), QString("words"),
                         std::nullopt);
        store.finish(r->id, "done", std::nullopt, {});
    }
    void setMtime(const QString& path, double seconds) {
        timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(seconds);
        times[1].tv_nsec = long((seconds - double(times[1].tv_sec)) * 1e9);
        ASSERT_EQ(utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
    }
};

struct Counts {
    int added, changed, moved, removed, unchanged;
    bool operator==(const Counts&) const = default;
};
Counts counts(const SyncSummary& s) { return {s.added, s.changed, s.moved, s.removed, s.unchanged}; }
void PrintTo(const Counts& c, std::ostream* out) {
    *out << "added " << c.added << " changed " << c.changed << " moved " << c.moved << " removed " << c.removed
         << " unchanged " << c.unchanged;
}

} // namespace

TEST(IndexerSync, AddsThenFindsEverythingUnchanged) {
    SyncFixture f;
    f.tree.write("a.txt", "one");
    f.tree.write("sub/b.txt", "two");
    const SyncSummary first = f.sync();
    EXPECT_EQ(counts(first), (Counts{2, 0, 0, 0, 0}));
    ASSERT_EQ(first.queued.size(), 2u);
    EXPECT_EQ(f.store.pendingCount(), 2);
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 0, 2}));
    EXPECT_TRUE(f.sync().queued.empty());
}

TEST(IndexerSync, EmptyFolderListDoesNothing) {
    SyncFixture f;
    f.tree.write("a.txt", "one");
    f.sync();
    const SyncSummary none = f.sync({});
    EXPECT_EQ(counts(none), (Counts{0, 0, 0, 0, 0}));
    EXPECT_TRUE(none.crawl.candidates.empty());
    EXPECT_TRUE(f.record(f.tree.file("a.txt")));
}

TEST(IndexerSync, AChangedFileIsQueuedAgainKeepingOnlyItsNameRow) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.sync();
    f.markRead(path);
    const auto before = f.record(path);
    ASSERT_EQ(f.segments(before->id), 2);
    f.tree.write("a.txt", "longer text");
    const SyncSummary summary = f.sync();
    EXPECT_EQ(counts(summary), (Counts{0, 1, 0, 0, 0}));
    EXPECT_EQ(summary.queued, std::vector<std::int64_t>{before->id});
    const auto after = f.record(path);
    EXPECT_EQ(after->id, before->id);
    EXPECT_EQ(after->state, "pending");
    EXPECT_EQ(after->size, 11);
    EXPECT_EQ(f.segments(after->id), 1);
}

TEST(IndexerSync, ModificationTimesWithinAMillisecondMatch) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.setMtime(path, 1'600'000'000.25);
    f.sync();
    f.setMtime(path, 1'600'000'000.2505);
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 0, 1}));
    f.setMtime(path, 1'600'000'000.2525);
    EXPECT_EQ(counts(f.sync()), (Counts{0, 1, 0, 0, 0}));
}

TEST(IndexerSync, ARenamedFileKeepsItsIdStateAndSegments) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.sync();
    f.markRead(path);
    const auto before = f.record(path);
    ASSERT_EQ(rename(path.toUtf8().constData(), f.tree.file("renamed.txt").toUtf8().constData()), 0);
    const SyncSummary summary = f.sync();
    EXPECT_EQ(counts(summary), (Counts{0, 0, 1, 0, 0}));
    EXPECT_TRUE(summary.queued.empty());
    using Moves = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(summary.moves, (Moves{{path, f.tree.file("renamed.txt")}}));
    const auto after = f.record(f.tree.file("renamed.txt"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->id, before->id);
    EXPECT_EQ(after->state, "done");
    EXPECT_EQ(f.segments(after->id), 2);
    EXPECT_FALSE(f.record(path));
}

TEST(IndexerSync, ARenamedFolderMovesEveryRecordInIt) {
    SyncFixture f;
    f.tree.write("old/a.txt", "one");
    f.tree.write("old/deeper/b.txt", "two");
    f.tree.write("stay.txt", "three");
    f.sync();
    const auto a = f.record(f.tree.file("old/a.txt"));
    ASSERT_TRUE(QDir().rename(f.tree.file("old"), f.tree.file("new")));
    const SyncSummary summary = f.sync();
    EXPECT_EQ(counts(summary), (Counts{0, 0, 2, 0, 1}));
    // Each moved file is named, the unchanged one is not.
    std::vector<std::pair<QString, QString>> moves = summary.moves;
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<std::pair<QString, QString>>{
                         {f.tree.file("old/a.txt"), f.tree.file("new/a.txt")},
                         {f.tree.file("old/deeper/b.txt"), f.tree.file("new/deeper/b.txt")}}));
    EXPECT_EQ(f.record(f.tree.file("new/a.txt"))->id, a->id);
    EXPECT_TRUE(f.record(f.tree.file("new/deeper/b.txt")));
}

TEST(IndexerSync, ARenamedAndEditedFileIsAddedAndTheOldOneRemoved) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.sync();
    ASSERT_EQ(rename(path.toUtf8().constData(), f.tree.file("b.txt").toUtf8().constData()), 0);
    f.tree.write("b.txt", "edited and longer");
    EXPECT_EQ(counts(f.sync()), (Counts{1, 0, 0, 1, 0}));
}

TEST(IndexerSync, HardLinksAddTheSecondPath) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.sync();
    ASSERT_EQ(link(path.toUtf8().constData(), f.tree.file("b.txt").toUtf8().constData()), 0);
    EXPECT_EQ(counts(f.sync()), (Counts{1, 0, 0, 0, 1}));
}

TEST(IndexerSync, ADeletedFileIsRemovedButASuppressedOneStays) {
    SyncFixture f;
    const QString gone = f.tree.write("gone.txt", "one");
    const QString exporting = f.tree.write("exporting.txt", "two");
    f.sync();
    QFile::remove(gone);
    QFile::remove(exporting);
    f.suppression->suppress(exporting, 60);
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 1, 0}));
    EXPECT_FALSE(f.record(gone));
    EXPECT_TRUE(f.record(exporting));
    // A new file under suppression is not added either.
    f.tree.write("exporting.txt", "two");
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 0, 0}));
    f.now += 120;
    const SyncSummary later = f.sync();
    EXPECT_EQ(later.added + later.removed, 0);
    EXPECT_EQ(later.changed + later.unchanged, 1);
}

TEST(IndexerSync, AnUnreadableFolderKeepsItsRecordsUntilItIsReallyGone) {
    SyncFixture f;
    f.tree.write("locked/a.txt", "one");
    f.tree.write("locked/deep/b.txt", "two");
    f.tree.write("open/c.txt", "three");
    f.sync();
    for (int error : {EACCES, EIO}) {
        f.unreadable = {f.tree.file("locked")};
        f.error = error;
        const SyncSummary summary = f.sync();
        EXPECT_EQ(counts(summary), (Counts{0, 0, 0, 0, 1})) << error;
        EXPECT_TRUE(f.record(f.tree.file("locked/deep/b.txt")));
    }
    f.unreadable.clear();
    ASSERT_TRUE(QDir(f.tree.file("locked")).removeRecursively());
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 2, 1}));
}

TEST(IndexerSync, AMissingRootKeepsItsRecords) {
    SyncFixture f;
    f.tree.write("volume/a.txt", "one");
    f.tree.write("volume/b.txt", "two");
    const QString root = f.tree.file("volume");
    f.sync({root});
    ASSERT_TRUE(QDir().rename(root, f.tree.file("unplugged")));
    const SyncSummary summary = f.sync({root});
    EXPECT_EQ(counts(summary), (Counts{0, 0, 0, 0, 0}));
    EXPECT_TRUE(summary.crawl.unreadablePaths.contains(root));
    EXPECT_EQ(f.store.files({root}).size(), 2u);
}

// A chosen folder renamed outside and chosen again at its new place: the
// records leaving the old one are moved in by identity, keeping what was
// read; one edited since is added anew, and the sync leaves its old record
// to the caller's prune.
TEST(IndexerSync, RecordsLeavingTheFoldersAreMovedInWhereTheyAreFoundAgain) {
    SyncFixture f;
    const QString notes = f.tree.file("Notes"), letters = f.tree.file("Letters");
    f.tree.write("Notes/a.txt", "one");
    f.tree.write("Notes/deep/b.txt", "two");
    f.tree.write("Notes/c.txt", "three");
    f.sync({notes});
    f.markRead(notes + "/a.txt");
    const std::int64_t id = f.record(notes + "/a.txt")->id;
    const int readSegments = f.segments(id);
    ASSERT_TRUE(QDir().rename(notes, letters));
    f.tree.write("Letters/c.txt", "three, edited");
    const std::vector<FileRecord> leaving = f.store.filesOutside({letters});
    ASSERT_EQ(leaving.size(), 3u);
    const SyncSummary summary = IndexerSync::sync(f.store, {letters}, IndexOptions(), f.environment(), leaving);
    EXPECT_EQ(counts(summary), (Counts{1, 0, 2, 0, 0}));
    std::vector<std::pair<QString, QString>> moves = summary.moves;
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, (std::vector<std::pair<QString, QString>>{{notes + "/a.txt", letters + "/a.txt"},
                                                               {notes + "/deep/b.txt", letters + "/deep/b.txt"}}));
    const std::optional<FileRecord> moved = f.record(letters + "/a.txt");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, id);
    EXPECT_EQ(moved->state, "done");
    EXPECT_EQ(f.segments(moved->id), readSegments);
    EXPECT_EQ(f.store.filesOutside({letters}).size(), 1u);
    EXPECT_EQ(f.store.prune({letters}), 1);
}

TEST(IndexerSync, ARefreshedDeviceNumberCountsAsUnchanged) {
    SyncFixture f;
    const QString path = f.tree.write("a.txt", "one");
    f.sync();
    const auto before = f.record(path);
    f.store.db().run("UPDATE files SET device = ? WHERE id = ?", {std::int64_t(before->device + 7), before->id});
    EXPECT_EQ(counts(f.sync()), (Counts{0, 0, 0, 0, 1}));
    EXPECT_EQ(f.record(path)->device, before->device);
}

TEST(IndexerSync, AFailureInsideTheTransactionLeavesTheIndexAsBefore) {
    SyncFixture f;
    f.tree.write("a.txt", "one");
    const QString removed = f.tree.write("removed.txt", "two");
    f.sync();
    QFile::remove(removed);
    // Of another size: a new file that takes the removed one's inode and
    // comes within a millisecond of its time is taken for its move.
    f.tree.write("zz-new.txt", "a new file");
    // The removal comes after the insert, so the insert must be rolled back.
    f.store.db().execute("CREATE TEMP TRIGGER refuse BEFORE DELETE ON files WHEN OLD.path LIKE '%removed%' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(f.sync(), Database::Failure);
    EXPECT_TRUE(f.record(removed));
    EXPECT_FALSE(f.record(f.tree.file("zz-new.txt")));
    f.store.db().execute("DROP TRIGGER refuse");
    EXPECT_EQ(counts(f.sync()), (Counts{1, 0, 0, 1, 1}));
}

// The names of the files a sync adds go into the full-text index together,
// as one segment of one page, not one segment per file (the index writes its
// pending terms out whenever a statement of another table begins), and each
// is found by its name.
TEST(IndexerSync, NewFilesNamesAreWrittenAsOneFullTextSegment) {
    SyncFixture f;
    for (int i = 0; i < 12; ++i) f.tree.write(QStringLiteral("lantern %1.txt").arg(i), "x");
    const auto one = [&](const char* sql) {
        int n = -1;
        f.store.db().query(QString::fromLatin1(sql), {}, [&](Statement& s) { n = int(s.int64(0)); });
        return n;
    };
    // No merging behind the count's back.
    f.store.db().execute("INSERT INTO fts(fts, rank) VALUES('automerge', 0)");
    const int pages = one("SELECT count(*) FROM fts_data");
    EXPECT_EQ(counts(f.sync()), (Counts{12, 0, 0, 0, 0}));
    EXPECT_EQ(one("SELECT count(*) FROM fts f JOIN segments s ON s.id = f.rowid "
                  "WHERE s.kind = 'name' AND fts MATCH 'name:lantern'"),
              12);
    EXPECT_EQ(one("SELECT count(*) FROM fts_data"), pages + 1);
}

// The rows of many new files are written many to a statement, with the ids
// one insert after another gives: files and name segments numbered on from
// the largest ids, in the order of the crawl, each name row on its own
// file's segment, the new names one full-text segment. Also when changed,
// moved and removed files come between them.
TEST(IndexerSync, ManyNewFilesAreWrittenManyToAStatementWithTheIdsOfSingleInserts) {
    SyncFixture f;
    const auto one = [&](const QString& sql) {
        std::int64_t n = -1;
        f.store.db().query(sql, {}, [&](Statement& s) { n = s.int64(0); });
        return n;
    };
    // Statements that insert file rows, counted as they begin.
    int fileInserts = 0;
    sqlite3_trace_v2(
        f.store.db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void* statement, void*) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).startsWith("INSERT INTO files"))
                ++*static_cast<int*>(counter);
            return 0;
        },
        &fileInserts);
    // Every file has one name segment, and its full-text name is the file's.
    const auto namesOnTheirFiles = [&] {
        int wrong = 0;
        f.store.db().query("SELECT f.path, fts.name FROM files f JOIN segments s ON s.file = f.id AND s.kind = 'name' "
                           "JOIN fts ON fts.rowid = s.id",
                           {}, [&](Statement& s) {
                               if (*s.text(1) != s.text(0)->section('/', -1)) ++wrong;
                           });
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(one("SELECT count(*) FROM segments WHERE kind = 'name'"), one("SELECT count(*) FROM files"));
        EXPECT_EQ(one("SELECT count(*) FROM fts"), one("SELECT count(*) FROM segments"));
    };

    // 150 files: two statements of many rows and the rest one by one.
    for (int i = 0; i < 150; ++i) f.tree.write(QStringLiteral("a/lantern-%1.txt").arg(i), "x");
    f.store.db().execute("INSERT INTO fts(fts, rank) VALUES('automerge', 0)");
    const auto fullTextSegments = [&] { return one("SELECT count(DISTINCT segid) FROM fts_idx"); };
    const std::int64_t before = fullTextSegments();
    const SyncSummary first = f.sync();
    EXPECT_EQ(counts(first), (Counts{150, 0, 0, 0, 0}));
    std::vector<std::int64_t> numbered(150);
    std::iota(numbered.begin(), numbered.end(), 1);
    EXPECT_EQ(first.queued, numbered);
    EXPECT_EQ(one("SELECT count(*) FROM files f JOIN segments s ON s.file = f.id WHERE s.id = f.id"), 150);
    EXPECT_LT(fileInserts, 30);
    EXPECT_EQ(fullTextSegments(), before + 1);
    namesOnTheirFiles();

    // The newest file read, then changed (its read segment, the largest,
    // goes); a file gone; a file moved; new files among them.
    f.markRead(f.tree.file("a/lantern-149.txt"));
    f.tree.write("a/lantern-149.txt", "longer now");
    QFile::remove(f.tree.file("a/lantern-148.txt"));
    for (int i = 0; i < 70; ++i) f.tree.write(QStringLiteral("a/early-%1.txt").arg(i), "x");
    for (int i = 0; i < 70; ++i) f.tree.write(QStringLiteral("b/later-%1.txt").arg(i), "x");
    ASSERT_TRUE(QFile::rename(f.tree.file("a/lantern-0.txt"), f.tree.file("b/moved.txt")));
    const SyncSummary second = f.sync();
    EXPECT_EQ(counts(second), (Counts{140, 1, 1, 1, 147}));
    EXPECT_EQ(second.queued.size(), 141u);
    EXPECT_EQ(one("SELECT count(*) FROM files WHERE path GLOB '*/early-*' OR path GLOB '*/later-*'"), 140);
    namesOnTheirFiles();
}

// The sync writes the files it found with its connection's triggers off and
// moves the stamps itself: each stamp moves at least when its triggers would
// have moved it, and not when nothing changed; the triggers are back on after
// it, also after a sync that failed with them off. (A move may move more
// stamps than its triggers would: that only makes a reader copy rows again.)
TEST(IndexerSync, MovesTheStampsAsTheirTriggersWouldAndTurnsThemBackOn) {
    struct Case {
        const char* what;
        std::function<void(SyncFixture&, const QString& read)> change;
        std::optional<bool> files, segments, vectors;  // none: either way
    };
    const QString otherWriter = QStringLiteral(
        "INSERT INTO files(path, kind, size, mtime, inode, device) VALUES('/elsewhere/x.txt', 'doc', 1, 1, 1, 1)");
    const std::vector<Case> cases{
        {"nothing changed", [](SyncFixture&, const QString&) {}, false, false, false},
        {"a new file", [](SyncFixture& f, const QString&) { f.tree.write("new.txt", "new"); }, true, true, false},
        {"a changed file", [](SyncFixture& f, const QString&) { f.tree.write("read.txt", "longer now"); }, true, true,
         true},
        {"a removed file", [](SyncFixture&, const QString& read) { QFile::remove(read); }, true, true, true},
        {"a renamed file",
         [](SyncFixture& f, const QString& read) {
             ASSERT_EQ(rename(read.toUtf8().constData(), f.tree.file("renamed.txt").toUtf8().constData()), 0);
         },
         true, std::nullopt, std::nullopt},
        {"a refreshed device number",
         [](SyncFixture& f, const QString& read) {
             const auto r = f.record(read);
             f.store.db().run("UPDATE files SET device = ? WHERE id = ?", {std::int64_t(r->device + 7), r->id});
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SyncFixture f;
        const QString read = f.tree.write("read.txt", "one");
        f.sync();
        const auto r = f.record(read);
        ASSERT_TRUE(r);
        f.store.addSegment(r->id, SegmentKind::chunk, Modality::text, 1, std::nullopt, QString("x"), QString("words"),
                           std::vector<float>(size_t(Vectors::dimension), 0.03f));
        f.store.finish(r->id, "done", std::nullopt, {});
        c.change(f, read);
        const auto stamps = [&] {
            return std::vector<std::optional<QString>>{f.store.meta(IndexSchema::filesStampKey),
                                                       f.store.meta(IndexSchema::segmentsStampKey),
                                                       f.store.meta(IndexSchema::vectorStampKey)};
        };
        const auto before = stamps();
        ASSERT_TRUE(before[0] && before[1] && before[2]);
        f.sync();
        const auto after = stamps();
        if (c.files) EXPECT_EQ(after[0] != before[0], *c.files) << c.what;
        if (c.segments) EXPECT_EQ(after[1] != before[1], *c.segments) << c.what;
        if (c.vectors) EXPECT_EQ(after[2] != before[2], *c.vectors) << c.what;
        // The triggers are on again: a row other code writes moves its stamp.
        f.store.db().execute(otherWriter);
        EXPECT_NE(f.store.meta(IndexSchema::filesStampKey), after[0]) << c.what;
    }
    // A sync that fails with its triggers off (here in moving the stamps, at
    // a stand-in stamp table that refuses the change) writes nothing and
    // leaves them on.
    SyncFixture f;
    f.tree.write("a.txt", "one");
    f.store.db().execute("CREATE TEMP TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL CHECK(value < 0)); "
                         "INSERT INTO temp.meta VALUES('files_generation', '-1')");
    EXPECT_THROW(f.sync(), Database::Failure);
    f.store.db().execute("DROP TABLE temp.meta");
    EXPECT_FALSE(f.record(f.tree.file("a.txt")));
    const auto stamp = f.store.meta(IndexSchema::filesStampKey);
    f.store.db().execute(otherWriter);
    EXPECT_NE(f.store.meta(IndexSchema::filesStampKey), stamp);
}

// New files are numbered in the order the reading hands them out (by kind,
// the newest first, then by id), whatever order the crawl found them in:
// the files read in one group then sit together in the index.
TEST(IndexerSync, NewFilesAreNumberedInTheOrderTheyWillBeRead) {
    SyncFixture f;
    struct Made {
        const char* name;
        double mtime;
    };
    // Names in the reverse of the reading order; two notes share a time.
    const std::vector<Made> made{
        {"a.mp4", 1'600'000'300}, {"b.mp3", 1'600'000'100}, {"c.txt", 1'600'000'100}, {"d.txt", 1'600'000'100},
        {"e.md", 1'600'000'200}, {"f.pdf", 1'600'000'050}, {"g.png", 1'600'000'010}, {"h.png", 1'600'000'020}};
    for (const Made& each : made) f.setMtime(f.tree.write(each.name, "x"), each.mtime);
    EXPECT_EQ(counts(f.sync()), (Counts{8, 0, 0, 0, 0}));

    QStringList read;
    std::vector<std::int64_t> ids;
    for (const FileRecord& record : f.store.pending()) {
        read << record.path.section('/', -1);
        ids.push_back(record.id);
    }
    ASSERT_EQ(read.size(), 8);
    EXPECT_EQ(read.mid(0, 4), (QStringList{"h.png", "g.png", "f.pdf", "e.md"}));
    EXPECT_EQ(QSet<QString>(read.begin() + 4, read.begin() + 6), (QSet<QString>{"c.txt", "d.txt"}));
    EXPECT_EQ(read.mid(6), (QStringList{"b.mp3", "a.mp4"}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
