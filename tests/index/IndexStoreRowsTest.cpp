/*
 * Checks the rows the store writes for a file, from insertion through segments, finishing and
 * requeueing to deletion and a full reset. The tests mostly call one store method and compare the
 * stored columns, joined into one string by SQL, with an exact text. Inserting gives a file its
 * name row, addSegment adds content to segments and to the full-text table, and finish records the
 * outcome; requeue and resetAll undo the reading but keep the name row. Two tests go further and
 * watch cost: the full-text pages a group of transactions adds, and the heap a reset holds.
 */
#include "index/IndexStore.h"
#include "tags/ProvenanceInspector.h"
#include "index/Statement.h"
#include "index/Vectors.h"
#include "search/SearchText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <sys/xattr.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. That test is nested
// below because a compiler without __has_feature could not parse the call on the same line.
#define TALLOWMERE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWMERE_TEST_ASAN 1
#endif
#endif
#ifdef TALLOWMERE_TEST_ASAN
// AddressSanitizer replaces the allocator, so the C library's counters would miss its blocks. The
// runtime's own counter is declared by hand instead.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Returns the first column of the last row. No row gives "none" and an SQL NULL gives "NULL", so a
// test can tell a missing row from an empty column.
QString one(Database& db, const QString& sql, const std::vector<SQLValue>& values = {}) {
    QString value = QStringLiteral("none");
    db.query(sql, values, [&](Statement& s) { value = s.text(0).value_or(QStringLiteral("NULL")); });
    return value;
}

// The values are chosen to show losses: a time with a fraction, and an inode with all 64 bits set,
// which does not fit a signed integer as a positive number.
Candidate candidate(const QString& path, FileKind kind = FileKind::pdf) {
    return Candidate{path, kind, 100, 1700000000.5, 0xFFFFFFFFFFFFFFFFull, 42};
}

// Bytes of heap the process holds now.
std::size_t heapInUse() {
#ifdef TALLOWMERE_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so the two must
    // be added to get the bytes held.
    const struct mallinfo2 held = mallinfo2();
    return held.uordblks + held.hblkhd;
#endif
}

// Filled to the dimension the store demands, so a test that wants a refusal has to spoil the
// length or a value itself.
std::vector<float> unitVector(float value = 0.25f) { return std::vector<float>(Vectors::dimension, value); }

struct Store {
    TempFolder folder;
    IndexStore store{folder.path(), IndexStore::mainFile};
    Database& db() { return store.db(); }
};

} // namespace

// The words are the folder names between the home folder and the file name, joined by single
// spaces; the file name itself is left out. A file directly in the home folder therefore has none.
TEST(IndexFolderText, HomeIsLeftOutOnlyAtAFolderBoundary) {
    struct Case { const char* path; const char* home; const char* words; };
    const Case cases[] = {
        {"/Users/ann/Documents/Taxes 2023/receipt.pdf", "/Users/ann", "Documents Taxes 2023"},
        {"/Users/ann/notes.txt", "/Users/ann", ""},
        {"/Volumes/Disk/Photos/a.jpg", "/Users/ann", "Volumes Disk Photos"},
        // A sibling whose name starts with the home folder's is not inside it.
        {"/home/ann-old/Docs/x.pdf", "/home/ann", "home ann-old Docs"},
        {"/home/annex.txt", "/home/ann", "home"},
        {"/home/ann//Docs///x.pdf", "/home/ann", "Docs"},
        {"/x.pdf", "/home/ann", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexStore::folderText(c.path, c.home), QString::fromUtf8(c.words)) << c.path;
}

TEST(IndexRows, InsertWritesAPendingRowWithItsNameRow) {
    Store s;
    s.store.setHomeFolder(s.folder.path());
    // The soft hyphen and the fi ligature are there for normalization: the full-text row below
    // must read Downloads and refiport.pdf.
    const QString path = s.folder.write(QStringLiteral("Down\u00ADloads/re\uFB01port.pdf"), "x");
    // 25 is the length of the URL in bytes, without a closing NUL. The attribute has to be in
    // place before the insert, which reads the provenance for the name row.
    ASSERT_EQ(setxattr(path.toUtf8().constData(), "user.xdg.origin.url", "https://www.example.com/a", 25, 0), 0);
    const std::int64_t id = s.store.insert(candidate(path));
    // SQLite integers are signed, so the inode with all bits set is stored as -1; the record read
    // back below must turn it into the unsigned value again.
    EXPECT_EQ(one(s.db(), "SELECT state || kind || size || '|' || inode || '|' || device FROM files WHERE id = ?", {id}),
              "pendingpdf100|-1|42");
    const auto records = s.store.pending();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].inode, 0xFFFFFFFFFFFFFFFFull); // unsigned, bit for bit
    EXPECT_EQ(records[0].mtime, 1700000000.5);
    EXPECT_EQ(one(s.db(), "SELECT kind || modality || coalesce(loc, 'NULL') || coalesce(vec, 'NULL') FROM segments "
                          "WHERE file = ?",
                  {id}),
              "namenoneNULLNULL");
    // The folder words, then the file's provenance tokens after one space.
    const QStringList tokens = ProvenanceInspector::inspect(path).searchTokens();
    // Without this check the comparison below could pass with no tokens on either side.
    ASSERT_TRUE(tokens.contains(QStringLiteral("from:example.com")));
    EXPECT_EQ(one(s.db(), "SELECT name || '|' || body || '|' || coalesce(original, 'NULL') FROM fts"),
              QStringLiteral("refiport.pdf|Downloads %1|NULL").arg(tokens.join(QLatin1Char(' '))));
    // A second row for the same path fails and, rolled back, leaves nothing.
    EXPECT_THROW(s.db().transaction([&] { s.store.insert(candidate(path)); }), Database::Failure);
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM files"), "1");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM fts"), "1");
}

// Name rows of files in turn in different folders, and under another home
// folder, each carry the words of their own folder.
TEST(IndexRows, EveryNameRowCarriesItsOwnFoldersWords) {
    Store s;
    const QString home = s.folder.path();
    struct Case { const char* file; bool underHome; const char* words; };
    // The order matters: Taxes returns after Trips, and again after a file stored under another
    // home folder, so words carried over from an earlier insert would show.
    const Case cases[] = {
        {"Taxes/a.txt", true, "Taxes"}, {"Trips/Rome/b.txt", true, "Trips Rome"},
        {"Taxes/c.txt", true, "Taxes"}, {"Taxes/d.txt", false, nullptr},
        {"Taxes/e.txt", true, "Taxes"}, {"f.txt", true, ""},
    };
    for (const Case& c : cases) {
        const QString path = s.folder.write(QString::fromLatin1(c.file), "x");
        s.store.setHomeFolder(c.underHome ? home : QStringLiteral("/nonexistent-home"));
        const std::int64_t id = s.store.insert(candidate(path));
        // A case without words lies outside the home folder set for it. Its words come from the
        // whole path, which includes the temporary folder and so cannot be written into the table.
        const QString words = c.words ? QString::fromLatin1(c.words) : IndexStore::folderText(path, QString());
        EXPECT_EQ(one(s.db(), "SELECT body FROM fts WHERE rowid = (SELECT id FROM segments WHERE file = ?)", {id}),
                  SearchText::normalized(words)) << c.file;
    }
}

TEST(IndexRows, SegmentsStoreTextAndVectorsAsGiven) {
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.pdf"));
    // Text without a vector: modality none whatever was asked.
    const auto textOnly = s.store.addSegment(id, SegmentKind::page, Modality::text, 1.0, std::nullopt, QStringLiteral("ex"),
                                             QStringLiteral("plain words"), std::nullopt);
    // The place is stored as a real number, so SQL joins it into the text as 1.0, not 1.
    EXPECT_EQ(one(s.db(), "SELECT modality || loc || coalesce(loc_end, 'NULL') || excerpt FROM segments WHERE id = ?",
                  {textOnly}),
              "none1.0NULLex");
    EXPECT_EQ(one(s.db(), "SELECT body || coalesce(original, 'NULL') FROM fts WHERE rowid = ?", {textOnly}),
              "plain wordsNULL");
    // A vector without text: the half-precision blob and no full-text row.
    const auto vectorOnly = s.store.addSegment(id, SegmentKind::pageImage, Modality::image, 2.0, 2.0, std::nullopt,
                                               QString(), unitVector());
    // Half precision takes two bytes a value: 768 values make 1536 bytes.
    EXPECT_EQ(one(s.db(), "SELECT modality || length(vec) FROM segments WHERE id = ?", {vectorOnly}), "image1536");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM fts WHERE rowid = ?", {vectorOnly}), "0");
    QByteArray stored;
    s.db().query(QStringLiteral("SELECT vec FROM segments WHERE id = ?"), {vectorOnly},
                 [&](Statement& st) { stored = *st.blob(0); });
    EXPECT_EQ(stored, Vectors::half(unitVector()));
    // Normalization changed the text: the original is kept.
    const auto changed = s.store.addSegment(id, SegmentKind::chunk, Modality::text, std::nullopt, std::nullopt,
                                            std::nullopt, QStringLiteral("\uFB01ne"), unitVector());
    EXPECT_EQ(one(s.db(), "SELECT body || '|' || original FROM fts WHERE rowid = ?", {changed}),
              QStringLiteral("fine|\uFB01ne"));
}

// A text made ready on the reading thread (UTF-8, normalized there) gives
// the rows the text itself gives: plain, changed by normalization, beyond
// ASCII, with a NUL inside, empty; with a vector and without.
TEST(IndexRows, ATextMadeReadyElsewhereStoresAsTheTextItself) {
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.txt", FileKind::doc));
    const QString texts[] = {QStringLiteral("plain words"), QStringLiteral("Caf\u00E9 \uFB01ne"),
                             QStringLiteral("\u6F22\u5B57 \U0001F600 text"), QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"),
                             QString()};
    // Text is compared through hex because a NUL inside could cut a plain string short. typeof is
    // added because hex gives an empty string both for NULL and for empty text. A segment without
    // a full-text row shows as none after the bar.
    const QString row = QStringLiteral(
        "SELECT s.kind || s.modality || s.loc || typeof(s.excerpt) || hex(s.excerpt) || typeof(s.vec) || "
        "coalesce(hex(s.vec), '') || '|' || "
        "coalesce((SELECT hex(body) || '|' || typeof(original) || hex(original) FROM fts WHERE rowid = s.id), 'none') "
        "FROM segments s WHERE s.id = ?");
    for (const std::optional<std::vector<float>>& vector : {std::optional<std::vector<float>>(), std::optional(unitVector())})
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + (vector ? " with a vector" : ""));
            // The cut counts UTF-16 units. In the third text, two characters, a space and the two
            // halves of the emoji make exactly five, so no surrogate pair is split.
            const QString excerpt = text.left(5);
            const auto direct = s.store.addSegment(id, SegmentKind::chunk, Modality::text, 1.0, std::nullopt, excerpt,
                                                   text, vector);
            const auto ready = s.store.addSegment(id, SegmentKind::chunk, Modality::text, 1.0, std::nullopt,
                                                  excerpt.toUtf8(), SegmentText::of(text), vector);
            EXPECT_EQ(one(s.db(), row, {ready}), one(s.db(), row, {direct}));
            // Two missing rows would compare equal above, so this makes sure the query found one.
            EXPECT_NE(one(s.db(), row, {ready}), QStringLiteral("none"));
        }
}

// A group of jobs, each its own transaction, adds one segment of one page to
// the full-text index, not one per job or per row (the index writes its
// pending terms out at every savepoint, a statement's own included). A job
// that fails takes its full-text rows with it; other connections see nothing
// before the group's COMMIT.
TEST(IndexRows, AGroupOfJobsAddsOneFullTextSegment) {
    // fts_data is the table in which FTS5 keeps its segment pages, so its growth shows how many
    // were written.
    const auto pages = [](Database& db) { return one(db, "SELECT count(*) FROM fts_data").toInt(); };
    const auto write = [](IndexStore& store, std::int64_t file, int job) {
        store.addSegment(file, SegmentKind::chunk, Modality::text, double(job), std::nullopt, std::nullopt,
                         QStringLiteral("harbour ledger note %1 lantern market").arg(job), std::nullopt);
    };
    Store s;
    // Automatic merging would join segments on its own and change the page count, so it is turned
    // off.
    s.db().execute(QStringLiteral("INSERT INTO fts(fts, rank) VALUES('automerge', 0)"));
    const std::int64_t file = s.store.insert(candidate("/d/a.txt", FileKind::doc));
    // A second connection sees only what is committed, which is how the test proves that the group
    // stays hidden until its end.
    const IndexStore reader(s.folder.path(), IndexStore::mainFile);
    const int before = pages(s.db());

    s.db().beginGroup();
    for (int job = 0; job < 12; ++job) {
        if (job == 5) {
            // The failing job writes first and throws afterwards, so there is a row to roll back.
            // Its number 99 occurs in no other job and can be searched for later.
            EXPECT_THROW(s.db().transaction([&] {
                             write(s.store, file, 99);
                             throw std::runtime_error("this file failed");
                         }),
                         std::runtime_error);
        }
        s.db().transaction([&] {
            write(s.store, file, job);
            write(s.store, file, 100 + job);
        });
    }
    EXPECT_EQ(one(reader.db(), "SELECT count(*) FROM fts WHERE fts MATCH 'lantern'"), QStringLiteral("0"));
    s.db().commitGroup();

    // Twelve jobs with two rows each make 24; the failed job adds none.
    EXPECT_EQ(one(reader.db(), "SELECT count(*) FROM fts WHERE fts MATCH 'lantern'"), QStringLiteral("24"));
    EXPECT_EQ(one(reader.db(), "SELECT count(*) FROM fts WHERE fts MATCH '99'"), QStringLiteral("0"));
    // The join checks that full-text rows and segments still share their ids after the rollback in
    // the middle of the group.
    EXPECT_EQ(one(reader.db(), "SELECT count(*) FROM fts f JOIN segments s ON s.id = f.rowid WHERE s.kind = 'chunk'"),
              QStringLiteral("24"));
    EXPECT_EQ(pages(s.db()), before + 1);
}

TEST(IndexRows, VectorsThatCannotBeScoredAreRefused) {
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.pdf"));
    // One value too few, one too many, and none. An empty vector is still a vector that was given,
    // so it is refused and not taken as text without one.
    std::vector<std::vector<float>> bad = {std::vector<float>(767, 0.1f), std::vector<float>(769, 0.1f), {}};
    for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        auto v = unitVector();
        // A single bad value in the middle is enough, so the whole vector has to be checked and
        // not just its start.
        v[300] = value;
        bad.push_back(v);
    }
    for (const auto& vector : bad) {
        EXPECT_THROW(s.store.addSegment(id, SegmentKind::page, Modality::text, 1.0, std::nullopt, std::nullopt,
                                        QStringLiteral("text"), vector),
                     Database::Failure)
            << vector.size();
    }
    // The refusal comes with valid text, yet neither a segment nor a full-text row may stay
    // behind; the one row left is the file's name row.
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM segments WHERE kind != 'name'"), "0");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM fts"), "1");
}

TEST(IndexRows, FinishStopAndInfo) {
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.pdf"));
    s.store.finish(id, "partial", QStringLiteral("read to page 30"),
                   {{"read_to", "30"}, {"read_end", "40"}});
    EXPECT_EQ(one(s.db(), "SELECT info FROM files WHERE id = ?", {id}), "{\"read_end\":\"40\",\"read_to\":\"30\"}");
    EXPECT_NE(one(s.db(), "SELECT indexed_at FROM files WHERE id = ?", {id}), "NULL");
    EXPECT_EQ(s.store.info(id), (QMap<QString, QString>{{"read_to", "30"}, {"read_end", "40"}}));

    // A partial file that stops keeps what was read: it becomes done, with a detail about the
    // rest, and loses its info and with it the place to go on from.
    EXPECT_TRUE(s.store.markStopped("/d/a.pdf", "ran out of memory"));
    EXPECT_EQ(one(s.db(), "SELECT state || '|' || detail || '|' || coalesce(info, 'NULL') FROM files WHERE id = ?", {id}),
              "done|The rest couldn't be read: it ran out of memory|NULL");
    // Now the file is done and no longer partial, so the same call marks it failed and words the
    // detail differently.
    EXPECT_TRUE(s.store.markStopped("/d/a.pdf", "crashed"));
    EXPECT_EQ(one(s.db(), "SELECT state || '|' || detail FROM files WHERE id = ?", {id}), "failed|It crashed");
    EXPECT_FALSE(s.store.markStopped("/d/missing.pdf", "crashed"));

    // Info is read as a whole or not at all: it must be an object whose values are strings. In the
    // last case the good value of a is dropped because b is null.
    for (const char* info : {"not json", "[1]", "{\"a\":1}", "{\"a\":\"x\",\"b\":null}"}) {
        s.db().run(QStringLiteral("UPDATE files SET info = ? WHERE id = ?"), {QString::fromUtf8(info), id});
        EXPECT_TRUE(s.store.info(id).isEmpty()) << info;
    }
    EXPECT_TRUE(s.store.info(999).isEmpty());
}

// A file's info is stored as the JSON library writes it (compact, keys
// sorted), plain or not: the library's own text is the reference.
TEST(IndexRows, InfoIsStoredAsTheJsonLibraryWritesIt) {
    // The cases cover what a writer must match: key order by bytes, with capitals before small
    // letters, escapes for quotes, backslashes and control characters, and text beyond ASCII kept
    // as UTF-8.
    const QMap<QString, QString> cases[] = {
        {{"chunks", "1"}, {"chars", "897"}},
        {{"read_to", "40"}, {"read_end", "120"}, {"read_byte", "65536"}, {"read_codec", "UTF-16LE"}},
        {{"Zebra", "upper first"}, {"apple", "a b ~ {}[]:,"}},
        {{"repo", "/home/ann/\"quoted\" and \\back"}},
        {{"lines", "3\n4\t5\u0001\u007f"}},
        {{"title", QStringLiteral("caf\u00e9 \u65e5\u672c")}, {"\u00e9t\u00e9", "summer"}},
    };
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.txt", FileKind::doc));
    for (const auto& info : cases) {
        nlohmann::json object = nlohmann::json::object();
        for (auto it = info.begin(); it != info.end(); ++it) object[it.key().toStdString()] = it.value().toStdString();
        s.store.finish(id, "done", std::nullopt, info);
        EXPECT_EQ(one(s.db(), "SELECT info FROM files WHERE id = ?", {id}), QString::fromStdString(object.dump()));
        EXPECT_EQ(s.store.info(id), info);
    }
}

// A whole file's finishing write checks that it is still pending: a file
// another writer read meanwhile, or one whose row is gone, keeps what it has.
TEST(IndexRows, FinishPendingWritesOnlyAPendingFile) {
    struct Case {
        const char* name;
        const char* before;  // the state another writer left, or null for a removed row
        bool finished;
        const char* after;
    };
    const Case cases[] = {
        {"pending", "pending", true, "done|1 chunk|{\"chunks\":\"1\"}"},
        {"read meanwhile", "done", false, "done|by the other|NULL"},
        {"partial meanwhile", "partial", false, "partial|by the other|NULL"},
        {"removed", nullptr, false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store s;
        const std::int64_t id = s.store.insert(candidate("/d/a.txt", FileKind::doc));
        // A removed file is simulated by deleting its row, so the query further down finds nothing
        // and gives none. The other states are written with an empty info map, which is stored as
        // NULL.
        if (!c.before) s.store.deleteFile(id);
        else if (QLatin1String(c.before) != QLatin1String("pending"))
            s.store.finish(id, QString::fromUtf8(c.before), QStringLiteral("by the other"), {});
        // The returned flag tells the caller whether the write took place; when it is false,
        // state, detail and info must all be as the other writer left them.
        EXPECT_EQ(s.store.finishPending(id, "done", QStringLiteral("1 chunk"), {{"chunks", "1"}}), c.finished);
        EXPECT_EQ(one(s.db(), "SELECT state || '|' || coalesce(detail, 'NULL') || '|' || coalesce(info, 'NULL') FROM "
                              "files WHERE id = ?",
                      {id}),
                  QString::fromUtf8(c.after));
    }
}

TEST(IndexRows, LastPlaceRequeueAndDelete) {
    Store s;
    const std::int64_t id = s.store.insert(candidate("/d/a.pdf"));
    // An audio segment has a place too, but in another unit. Were it counted, the last place would
    // be 90 or more instead of none.
    s.store.addSegment(id, SegmentKind::audio, Modality::none, 90.0, 120.0, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(s.store.lastPlace(id), std::nullopt);
    for (double page : {1.0, 30.0, 2.0})
        s.store.addSegment(id, SegmentKind::page, Modality::text, page, std::nullopt, std::nullopt, QStringLiteral("p"),
                           std::nullopt);
    // The highest page counts, not the one written last, which was 2.
    EXPECT_EQ(s.store.lastPlace(id), 30);

    s.store.finish(id, "done", std::nullopt, {});
    // Requeueing takes kind and size from the candidate but keeps the stored path, so the one
    // given here must not appear in the row.
    Candidate changed = candidate("/elsewhere/ignored.doc", FileKind::doc);
    changed.size = 7;
    s.store.requeue(id, changed);
    EXPECT_EQ(one(s.db(), "SELECT path || kind || size || state || coalesce(indexed_at, 'NULL') FROM files"),
              "/d/a.pdfdoc7pendingNULL");
    // The audio and page segments are gone with their full-text rows; only the name row survives,
    // so the file can still be found by name while it waits.
    EXPECT_EQ(one(s.db(), "SELECT group_concat(kind) FROM segments"), "name");
    EXPECT_EQ(one(s.db(), "SELECT name FROM fts"), "a.pdf");

    // With only the top bit set, this device number is negative as a signed integer and must come
    // back unsigned.
    s.store.updateDevice(id, 0x8000000000000000ull);
    EXPECT_EQ(s.store.pending().at(0).device, 0x8000000000000000ull);

    s.store.deleteFile(id);
    for (const char* table : {"files", "segments", "fts"})
        EXPECT_EQ(one(s.db(), QStringLiteral("SELECT COUNT(*) FROM ") + table), "0") << table;
}

TEST(IndexRows, ResetAllKeepsNamesAndReadAgainOnceRunsOnce) {
    Store s;
    const std::int64_t scanned = s.store.insert(candidate("/d/scan.pdf"));
    // A finished PDF with a page image is one of the two kinds of file that get read again; the
    // other is the picture below, skipped with a size of 0 by 0.
    s.store.addSegment(scanned, SegmentKind::pageImage, Modality::image, 1.0, std::nullopt, std::nullopt,
                       QStringLiteral("ocr text"), unitVector());
    s.store.finish(scanned, "done", std::nullopt, {{"pages", "1"}});
    const std::int64_t picture = s.store.insert(candidate("/d/p.png", FileKind::image));
    s.store.finish(picture, "skipped", QStringLiteral("small image 0\u00D70"), {});
    // This picture was skipped with a real size, so it must stay skipped, which makes the count
    // below two and not three.
    const std::int64_t measured = s.store.insert(candidate("/d/q.png", FileKind::image));
    s.store.finish(measured, "skipped", QStringLiteral("small image 10\u00D710"), {});

    EXPECT_EQ(s.store.readAgainOnce(), 2);
    EXPECT_EQ(one(s.db(), "SELECT group_concat(id) FROM (SELECT id FROM files WHERE state = 'pending' ORDER BY id)"),
              QStringLiteral("%1,%2").arg(scanned).arg(picture));
    EXPECT_EQ(s.store.meta("scans_ocr"), "1");
    EXPECT_EQ(s.store.meta("pictures_drawn"), "1");
    // The two flags are now set in the index, so a second call finds its work done and requeues
    // nothing.
    EXPECT_EQ(s.store.readAgainOnce(), 0);

    // On a fresh index both flags are set even when nothing matched.
    Store fresh;
    EXPECT_EQ(fresh.store.readAgainOnce(), 0);
    EXPECT_EQ(fresh.store.meta("scans_ocr"), "1");
    EXPECT_EQ(fresh.store.meta("pictures_drawn"), "1");

    s.store.setMeta("fingerprint", QStringLiteral("f"));
    s.store.addSegment(measured, SegmentKind::ocr, Modality::none, std::nullopt, std::nullopt, std::nullopt,
                       QStringLiteral("words"), std::nullopt);
    s.store.resetAll();
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM segments WHERE kind != 'name'"), "0");
    // One name row for each of the three files; the text of the page image and the added words are
    // gone.
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM fts"), "3");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM files WHERE state = 'pending' AND detail IS NULL"), "3");
    // The stored fingerprint goes as well, so after a reset the index no longer claims to match
    // one.
    EXPECT_EQ(s.store.meta("fingerprint"), std::nullopt);
}

// The memory a reset holds while it runs does not grow with the index: each
// of its statements changes a bounded run of rows, and the whole reset still
// commits at once.
TEST(IndexRows, ResetAllHoldsBoundedMemoryOnALargeIndex) {
    Store s;
    // 16 characters repeated 120 times make 1920 a file, so 3000 files hold over 5 MB of text,
    // well above the limit checked below.
    const QString words = QStringLiteral("words of a note ").repeated(120);
    // One group lets the 3000 files share a single commit instead of paying for several each.
    s.db().beginGroup();
    for (int i = 0; i < 3000; ++i) {
        const std::int64_t id = s.store.insert(candidate(QStringLiteral("/d/%1.txt").arg(i), FileKind::doc));
        s.store.addSegment(id, SegmentKind::chunk, Modality::text, std::nullopt, std::nullopt, words.left(200),
                           words + QString::number(i), unitVector());
        s.store.finish(id, "done", std::nullopt, {{"chunks", "1"}});
    }
    s.db().commitGroup();
    s.store.setMeta("fingerprint", QStringLiteral("f"));

    // The peak is sampled as the library works through the reset's statements.
    struct Peak {
        // The base is taken here, after the index is filled, so only the reset's own memory
        // counts. The check below caps the base at the peak, because an unsigned difference would
        // wrap if the heap had only shrunk.
        std::size_t base = heapInUse(), most = 0;
    } peak;
    // SQLite calls the handler about every 200 steps of its virtual machine. It must return 0,
    // since any other value would interrupt the statement and make the reset fail.
    sqlite3_progress_handler(
        s.db().handle(), 200,
        [](void* p) {
            auto* seen = static_cast<Peak*>(p);
            seen->most = std::max(seen->most, heapInUse());
            return 0;
        },
        &peak);
    // The argument sets the run length: 64 rows a statement, so the 3000 files take many
    // statements.
    s.store.resetAll(64);
    // The handler points at a local variable that is destroyed before the store, and it would also
    // run during the queries below, so it is taken off first.
    sqlite3_progress_handler(s.db().handle(), 0, nullptr, nullptr);
    // The pages the reset changes come to about 8 MB, its runs of 64 rows to
    // a quarter of a megabyte.
    EXPECT_LT(peak.most - std::min(peak.most, peak.base), std::size_t(2) << 20);

    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM segments WHERE kind != 'name'"), "0");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM fts"), "3000");
    EXPECT_EQ(one(s.db(), "SELECT COUNT(*) FROM files WHERE state = 'pending' AND info IS NULL"), "3000");
    EXPECT_EQ(s.store.meta("fingerprint"), std::nullopt);
}
