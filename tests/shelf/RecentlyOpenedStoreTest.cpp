// The recently opened files: what is recorded, moves to the front with
// counts, the cap of 100, following moves, hidden entries, clearing with its
// flag, the stored form and what a damaged file does.
#include "ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "shelf/RecentlyOpenedStore.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {
// Each test drives one RecentlyOpenedStore that lives in a scratch folder with its own defaults,
// so no test sees another's entries. Opens go in through recordOpen, by URL or by row, and the
// tests read the result from items(), newest first. To check what reaches the disk, reopen()
// flushes and builds a second store on the same folder, and writeStored() puts chosen bytes there
// before such a reopen. The log lines and defaults belong to the fixture, so they carry over from
// one store to the next.
struct Recents {
    ScratchFiles files;
    UserDefaults defaults{QStringLiteral("RecentsTest"), files.path("defaults")};
    QStringList logLines;
    // Members are built in declaration order, so make() runs when files, defaults and logLines
    // already exist. The store holds a pointer to the defaults and a callback into this object, so
    // it has to stay declared after them and the fixture must not be copied or moved.
    std::unique_ptr<RecentlyOpenedStore> store = make();
    std::unique_ptr<RecentlyOpenedStore> make() {
        RememberedFilesServices services;
        services.defaults = &defaults;
        services.log = [this](const QString& line) { logLines.append(line); };
        return std::make_unique<RecentlyOpenedStore>(files.path("store"), services);
    }
    void reopen() {
        // The assignment below builds the new store before it destroys the old one. Without the
        // flush first, the new store could read a file that lacks the last changes.
        store->flushSynchronously();
        store = make();
    }
    QStringList names() const {
        QStringList out;
        for (const auto& item : store->items()) out << item.fileName;
        return out;
    }
    void writeStored(const QByteArray& bytes) {
        store->flushSynchronously();  // no save of the store's lands after these bytes
        // Opening a QFile creates the file but not its folder. WriteOnly then truncates, so
        // nothing of an earlier list is left behind the new bytes.
        QDir().mkpath(files.path("store"));
        QFile file(files.path("store/recently_opened.json"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // A key that is absent reads as not cleared, the same as a stored false.
    bool cleared() const { return defaults.boolValue(RecentlyOpenedStore::userClearedKey).value_or(false); }
};
} // namespace

TEST(RecentlyOpenedStore, WhatIsRecorded) {
    Recents r;
    const QString folder = r.files.folder("plain");
    const QString app = r.files.folder("Tool.app");
    const struct {
        const char* name;
        std::function<void()> record;
        bool recorded;
    } cases[] = {
        {"a file by URL", [&] { r.store->recordOpen(r.files.make("a.txt")); }, true},
        {"a missing file by URL", [&] { r.store->recordOpen(r.files.path("none.txt")); }, false},
        {"a plain folder by URL", [&] { r.store->recordOpen(folder); }, false},
        {"an application folder by URL", [&] { r.store->recordOpen(app); }, true},
        {"the row of a missing file", [&] { r.store->recordOpen(rowFor(r.files.path("gone.pdf"), FileKind::pdf)); }, true},
        {"a folder row", [&] { r.store->recordOpen(rowFor(folder, FileKind::doc)); }, false},
        {"a missing folder row", [&] {
             // Nothing at this path tells the store it is a folder, so the flag is set by hand and
             // has to be enough to refuse the row.
             ResultRow row = rowFor(r.files.path("nofolder"));
             row.isFolder = true;
             r.store->recordOpen(row);
         }, false},
    };
    for (const auto& c : cases) {
        // The cases share one store and build on each other, so each is measured against the size
        // just before it. The three recorded paths differ; a repeated one would move its entry and
        // not add to the size.
        const size_t before = r.store->items().size();
        c.record();
        EXPECT_EQ(r.store->items().size(), before + (c.recorded ? 1 : 0)) << c.name;
    }
    // A row is taken on trust even when its file is gone, while a URL must lead to something that
    // exists. That is why gone.pdf is listed and none.txt is not.
    EXPECT_EQ(r.names(), (QStringList{"gone.pdf", "Tool.app", "a.txt"}));
    EXPECT_FALSE(r.store->items()[1].isFolder);  // an application by URL
}

TEST(RecentlyOpenedStore, ReopeningMovesToTheFrontWithACount) {
    Recents r;
    const QString a = r.files.make("a.txt"), b = r.files.make("b.txt");
    ResultRow row = rowFor(a);
    row.excerpt = QStringLiteral("first");
    // The file really holds 4 bytes, so 99 shows whether a later open by URL reads the size again.
    row.size = 99;
    r.store->recordOpen(row);
    r.store->recordOpen(b);
    // This is a copy of the entry for a.txt, which b.txt has pushed to index 1. The next open
    // moves that entry to index 0.
    const auto stored = r.store->items()[1];
    // By URL only the place, the date and the count change.
    r.store->recordOpen(r.files.path("./a.txt"));
    // The spelling "./a.txt" finds the entry of a.txt; otherwise there would be three names here.
    EXPECT_EQ(r.names(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(r.store->items()[0].openCount, 2);
    EXPECT_EQ(r.store->items()[0].cachedSize, stored.cachedSize);
    // By row without an excerpt the stored one stays; with one it is replaced.
    row.excerpt.reset();
    r.store->recordOpen(row);
    EXPECT_EQ(r.store->items()[0].excerpt, QStringLiteral("first"));
    row.excerpt = QStringLiteral("second");
    r.store->recordOpen(row);
    EXPECT_EQ(r.store->items()[0].excerpt, QStringLiteral("second"));
    // Four opens of a.txt: by row, by URL, by row without an excerpt and by row with a new one.
    EXPECT_EQ(r.store->items()[0].openCount, 4);
    EXPECT_EQ(r.store->items().size(), 2u);
}

TEST(RecentlyOpenedStore, AtMostAHundredAfterANewEntry) {
    Recents r;
    // The 101st distinct open drops the oldest.
    for (int i = 0; i < 101; ++i) r.store->recordOpen(rowFor(QStringLiteral("/t/open%1.txt").arg(i)));
    EXPECT_EQ(r.store->items().size(), 100u);
    // The opens run from open0 to open100, so open0 is the one dropped and open1 becomes the last.
    EXPECT_EQ(r.store->items().front().fileName, QStringLiteral("open100.txt"));
    EXPECT_EQ(r.store->items().back().fileName, QStringLiteral("open1.txt"));
    // This sets the cleared flag as well, and the load below shows that the flag does not keep a
    // new store from reading a file.
    r.store->clearAll();

    // A file of 150 entries loads whole; the next new entry trims to 100.
    QByteArray bytes = "[";
    // The list is written by hand because recording would stop at 100. The comma goes before each
    // entry but the first, since JSON allows none at the end.
    for (int i = 0; i < 150; ++i) {
        if (i) bytes += ",";
        bytes += QStringLiteral(R"({"fileName":"f%1","filePath":"/t/f%1","info":{},"isFolder":false,"kindRaw":"doc",)"
                                R"("openCount":1,"openedAt":"2024-01-02T03:04:05Z"})")
                     .arg(i)
                     .toUtf8();
    }
    r.writeStored(bytes + "]");
    r.reopen();
    EXPECT_EQ(r.store->items().size(), 150u);
    r.store->recordOpen(rowFor(r.files.make("new.txt")));
    EXPECT_EQ(r.store->items().size(), 100u);
    EXPECT_EQ(r.store->items().front().fileName, QStringLiteral("new.txt"));
    // Of 151 entries 100 stay: new.txt and the 99 from f0 to f98. The 51 from f99 to f149 go in a
    // single trim.
    EXPECT_EQ(r.store->items().back().fileName, QStringLiteral("f98"));
    // An open already listed does not trim.
    r.store->recordOpen(rowFor(QStringLiteral("/t/f5")));
    EXPECT_EQ(r.store->items().front().fileName, QStringLiteral("f5"));
    EXPECT_EQ(r.store->items().size(), 100u);
}

TEST(RecentlyOpenedStore, EntriesFollowMovesAndLeaveWithTheirFolder) {
    Recents r;
    r.store->recordOpen(rowFor(r.files.make("old/shot.png"), FileKind::screenshot));
    r.store->recordOpen(r.files.make("old/notes.txt"));
    r.store->recordOpen(r.files.make("oldish.txt"));
    // Nothing is moved on disk; the store rewrites the paths as it is told. The match ends at a
    // folder boundary, so "old" covers old/notes.txt but not oldish.txt.
    r.store->updatePaths({{r.files.path("old"), r.files.path("new")}});
    EXPECT_EQ(r.store->items()[1].filePath, r.files.path("new/notes.txt"));
    EXPECT_EQ(r.store->items()[2].filePath, r.files.path("new/shot.png"));
    EXPECT_EQ(r.store->items()[2].kindRaw, QStringLiteral("image"));  // judged by name now
    EXPECT_EQ(r.store->items()[0].filePath, r.files.path("oldish.txt"));
    // Removing a folder's path takes both entries below it, not just an entry with that exact
    // path.
    r.store->removePath(r.files.path("new"));
    EXPECT_EQ(r.names(), QStringList{"oldish.txt"});
    // A new extension is a new kind.
    r.store->updatePaths({{r.files.path("./oldish.txt/"), r.files.path("oldish.pdf")}});
    EXPECT_EQ(r.store->items().front().kindRaw, QStringLiteral("pdf"));
    EXPECT_EQ(r.store->items().front().fileName, QStringLiteral("oldish.pdf"));
}

TEST(RecentlyOpenedStore, ClearingSetsTheFlagAndTheNextOpenRemovesIt) {
    Recents r;
    r.store->clearAll();
    EXPECT_TRUE(r.cleared());
    EXPECT_FALSE(QFileInfo::exists(r.store->storeURL()));  // nothing to write
    const QString a = r.files.make("a.txt");
    r.store->recordOpen(a);
    EXPECT_FALSE(r.cleared());
    QFile::remove(a);
    EXPECT_TRUE(r.store->visibleRows(false).empty());  // vanished: hidden, still stored
    EXPECT_EQ(r.store->items().size(), 1u);
    // Making the file again is enough to bring the row back, because the entry was never removed.
    r.files.make("a.txt");
    ASSERT_EQ(r.store->visibleRows(false).size(), 1u);
    // The visible row carries the time of the open in its modified field, not the file's own date.
    EXPECT_EQ(r.store->visibleRows(false).front().modified, r.store->items().front().openedAt);
    r.store->clearAll();
    r.reopen();
    EXPECT_TRUE(r.store->items().empty());
}

TEST(RecentlyOpenedStore, StoredFormRoundTripsAndDamageIsReported) {
    Recents r;
    ResultRow row = rowFor(r.files.make("song.mp3"), FileKind::audio);
    row.segment = SegmentKind::audio;
    // 61.25 has an exact binary form, so the value read back can be compared with plain equality.
    row.loc = 61.25;
    row.info = {{"isApp", "false"}};
    r.store->recordOpen(row);
    const auto before = r.store->items().front();
    r.reopen();
    ASSERT_EQ(r.store->items().size(), 1u);
    const auto after = r.store->items().front();
    EXPECT_EQ(after.loc, 61.25);
    EXPECT_EQ(after.segmentRaw, QStringLiteral("audio"));
    EXPECT_EQ(after.info, before.info);
    // The stored time has whole seconds, as in 03:04:05Z, so the fraction is lost on the way:
    // 1000.75 would come back as 1000.
    EXPECT_EQ(after.openedAt, std::floor(before.openedAt));
    EXPECT_TRUE(r.logLines.isEmpty());

    // This entry lacks only openCount. One missing key makes the store give up the list, log the
    // key's name and keep the bytes under a new name.
    r.writeStored(R"([{"fileName":"a","filePath":"/a","info":{},"isFolder":false,"kindRaw":"doc","openedAt":"2024-01-02T03:04:05Z"}])");
    r.reopen();
    EXPECT_TRUE(r.store->items().empty());
    ASSERT_EQ(r.logLines.size(), 1);
    EXPECT_TRUE(r.logLines.front().contains(QStringLiteral("openCount")));
    EXPECT_TRUE(QFileInfo::exists(r.files.path("store/recently_opened.json.damaged")));

    // A second damaged file is kept as well, not over the first copy.
    r.writeStored("[{]");
    r.reopen();
    // The log belongs to the fixture and survives the reopen, so the second report makes two.
    ASSERT_EQ(r.logLines.size(), 2);
    QFile first(r.files.path("store/recently_opened.json.damaged"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The text "openedAt" occurs in the first damaged file and not in "[{]", so finding it proves
    // that the first copy was not overwritten.
    EXPECT_TRUE(first.readAll().contains("openedAt"));
    EXPECT_EQ(QDir(r.files.path("store")).entryList({"recently_opened.json.damaged*"}).size(), 2);
}
