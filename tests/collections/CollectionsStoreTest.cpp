// The collections store over scratch folders: the stored form and its
// round trip, damaged and unwritable files, adding and removing entries with
// duplicates, following moved files, smart bins and the visibility rule.
#include "collections/CollectionsStore.h"
#include "collections/CollectionsTestSupport.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// File names in stored order. New entries go to the front, so the expected lists in the tests run
// from newest to oldest.
QStringList names(const std::vector<CollectionItem>& items) {
    QStringList out;
    for (const CollectionItem& item : items) out << item.fileName;
    return out;
}

// Finds the copies kept of a damaged file. The wildcard stands for the part of the name that
// varies from copy to copy, so tests need not know it.
QStringList corruptedCopies(const CollectionsScratch& files, const QString& stem) {
    return QDir(files.path("store")).entryList({stem + QStringLiteral(".corrupted.*.json")}, QDir::Files);
}

} // namespace

// Writes one entry, checks the raw bytes and then the parsed values, and finally reopens the store
// to compare what was loaded with what was saved.
TEST(CollectionsStore, StoredFormRoundTripsEveryField) {
    StoreFixture f;
    // The ten bytes of content are what the cached size of 10 below comes from.
    const QString movie = f.files.make("clips/Talk.mov", "0123456789");
    ResultRow row = videoRowAt(movie, 75.5);
    // Together with the row's start of 75.5 this gives the entry a range, stored as moment 75.5
    // and momentEnd 82.
    row.locEnd = 82;
    // The search marks its matched words; the stored excerpt is plain text.
    row.excerpt = QStringLiteral("the \u00ABmatched\u00BB passage");
    const ProjectCollection created = f.store->createCollection(QStringLiteral("  Launch  "));
    ASSERT_TRUE(f.store->add(row, created.id));

    const QByteArray bytes = f.collectionsFile();
    // The file is compact: no line breaks and no space after a colon. Slashes are written escaped,
    // as the path check below shows.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(": "));
    EXPECT_TRUE(bytes.contains("\\/clips\\/Talk.mov")) << bytes.toStdString();
    const nlohmann::json stored = nlohmann::json::parse(bytes.toStdString());
    ASSERT_EQ(stored.size(), 1u);
    const nlohmann::json& collection = stored[0];
    EXPECT_EQ(collection["name"], "Launch");
    EXPECT_EQ(collection["isPinned"], false);
    // QUuid prints lower-case letters, while the file holds upper-case ones without braces, hence
    // the conversion before comparing.
    EXPECT_EQ(collection["id"].get<std::string>(), created.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
    // Dates count from 2001: a moment of today is well below the 1970 count.
    const double createdAt = collection["createdAt"].get<double>();
    // 978307200 is the number of seconds from the start of 1970 to the start of 2001. In memory
    // dates count from 1970, so it is subtracted to get the stored value.
    EXPECT_NEAR(createdAt, created.createdAt - 978307200.0, 0.001);
    const nlohmann::json& item = collection["items"][0];
    EXPECT_EQ(item["kind"], "video");
    EXPECT_EQ(item["moment"], 75.5);
    EXPECT_EQ(item["momentEnd"], 82.0);
    EXPECT_EQ(item["cachedSize"], 10);
    // A value that is not set leaves its key out instead of writing null.
    EXPECT_FALSE(item.contains("page"));

    // Taken as a copy, so the comparison does not depend on the store that is about to be
    // reopened.
    const std::vector<ProjectCollection> before = f.store->collections();
    CollectionsStore& again = f.reopen();
    ASSERT_EQ(again.collections().size(), 1u);
    const CollectionItem& loaded = again.collections()[0].items[0];
    const CollectionItem& original = before[0].items[0];
    EXPECT_EQ(loaded.id, original.id);
    EXPECT_EQ(loaded.filePath, movie);
    EXPECT_EQ(loaded.fileName, QStringLiteral("Talk.mov"));
    // 75.5 and 82 are exact in binary, so they can be compared directly; the time of adding gets a
    // small tolerance instead.
    EXPECT_EQ(loaded.moment, 75.5);
    EXPECT_EQ(loaded.momentEnd, 82.0);
    EXPECT_EQ(loaded.page, std::nullopt);
    EXPECT_EQ(loaded.excerpt, QStringLiteral("the matched passage"));
    EXPECT_NEAR(loaded.addedAt, original.addedAt, 0.001);
    // 75.5 seconds is one minute and 15.5 seconds, and the half second is dropped.
    EXPECT_EQ(loaded.timeLabel(), QStringLiteral("1:15"));
    // The row that made the entry is still recognised after reloading, so it would not be offered
    // as unsaved.
    EXPECT_TRUE(again.isSaved(row, created.id));
}

// Decoding either accepts the whole file or throws; one bad field in one entry is enough to refuse
// everything. What passes is then upgraded and written back.
TEST(CollectionsStore, ReadingIsAllOrNothingPerFile) {
    const char* item = R"({"id":"%1","filePath":"\/a\/b.mov","fileName":"b.mov","kind":"Videos","addedAt":1})";
    const QString lowerId = QStringLiteral("6f1c2a7e-1d2b-4c3d-9e8f-0a1b2c3d4e5f");
    struct Case {
        const char* name;
        QString json;
        bool readable;
    };
    const QString goodItem = QString::fromLatin1(item).arg(lowerId);
    // Cuts off the closing brace, adds a page key and closes the object again. The new placeholder
    // is filled separately in each case.
    const QString withPage = goodItem.chopped(1) + QStringLiteral(",\"page\":%1}");
    // Left open on purpose: each case that uses it either closes it at once or adds an items list
    // first.
    const QString head = QStringLiteral(R"([{"id":"%1","name":"Project Bin","createdAt":2)").arg(lowerId);
    // Items, the pin and the page may be missing, and a null page counts as missing. A missing
    // createdAt, a page of 2.5, a malformed id, a number as kind or an object in place of the list
    // refuses the file.
    const std::vector<Case> cases{
        {"bare collection", head + QStringLiteral("}]"), true},
        {"null page and lower-case ids", head + QStringLiteral(",\"items\":[") + withPage.arg("null") + "]}]", true},
        {"fractional page", head + QStringLiteral(",\"items\":[") + withPage.arg("2.5") + "]}]", false},
        {"missing createdAt", QStringLiteral(R"([{"id":"%1","name":"x"}])").arg(lowerId), false},
        {"bad UUID", QStringLiteral(R"([{"id":"not-a-uuid","name":"x","createdAt":1}])"), false},
        {"not a list", QStringLiteral(R"({"id":"x"})"), false},
        {"non-string kind", head + QStringLiteral(",\"items\":[") + QString(goodItem).replace(QStringLiteral("\"Videos\""), QStringLiteral("3")) + "]}]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool readable = true;
        std::vector<ProjectCollection> read;
        try {
            read = CollectionFiles::decodeCollections(c.json.toUtf8());
        } catch (const std::exception&) {
            readable = false;
        }
        EXPECT_EQ(readable, c.readable);
        // A refused file leaves nothing further to check, and read[0] needs at least one
        // collection.
        if (!readable || read.empty()) continue;
        EXPECT_FALSE(read[0].isPinned);
        // Decoding keeps the old wording, and this separate step changes it in place: the name
        // "Project Bin" becomes "Project Collection" and the kind "Videos" becomes "video".
        CollectionFiles::upgradeLoaded(read);
        EXPECT_EQ(read[0].name, QStringLiteral("Project Collection"));
        // The bare collection has no items, so the body runs only for the case with the null page.
        for (const CollectionItem& entry : read[0].items) {
            EXPECT_EQ(entry.kind, QStringLiteral("video"));
            EXPECT_EQ(entry.page, std::nullopt);
            // Written back, the absent page leaves no key and the id is upper-case.
            const QByteArray again = CollectionFiles::encodeCollections(read);
            EXPECT_FALSE(again.contains("\"page\""));
            EXPECT_TRUE(again.contains(lowerId.toUpper().toUtf8()));
        }
    }
}

// Damages both files before the store opens, then checks that it starts empty, reports the problem
// and has put copies aside before a change overwrites the originals.
TEST(CollectionsStore, DamagedFileIsReportedAndKeptBeforeAnythingReplacesIt) {
    StoreFixture f;
    f.files.make("store/collections.json", "{ not json");
    // This one is valid JSON but not a valid smart bin, and it is treated as damaged just like the
    // unparsable file.
    f.files.make("store/smart_bins.json", "[{\"oops\":1}]");
    CollectionsStore& store = f.reopen();
    EXPECT_TRUE(store.collections().empty());
    EXPECT_TRUE(store.smartBins().empty());
    // Asks for at least one line and not exactly one, since the second damaged file may be
    // reported too. The collections line must come first.
    ASSERT_GE(f.logLines.size(), 1);
    EXPECT_TRUE(f.logLines[0].startsWith(QStringLiteral("collections: failed to load ") + store.storageURL() + ": "))
        << f.logLines[0].toStdString();
    const QStringList copies = corruptedCopies(f.files, QStringLiteral("collections"));
    // Must hold before copies[0] is read here and again after the change.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(f.files.read("store/" + copies[0]), QByteArray("{ not json"));
    EXPECT_EQ(corruptedCopies(f.files, QStringLiteral("smart_bins")).size(), 1);

    // The damaged file stays until the first change replaces it; its copy stays.
    EXPECT_EQ(f.files.read("store/collections.json"), QByteArray("{ not json"));
    // The first change writes a proper file over the damaged one, so from here the copy is the one
    // place that still has the old bytes.
    store.createCollection(QStringLiteral("Fresh"));
    EXPECT_NO_THROW(CollectionFiles::decodeCollections(f.collectionsFile()));
    EXPECT_EQ(f.files.read("store/" + copies[0]), QByteArray("{ not json"));
}

TEST(CollectionsStore, FailedWriteIsLoggedAndToldAndKeepsTheChange) {
    CollectionsScratch scratch;
    // A plain file where a parent folder is needed: the store's folder cannot be created beneath
    // it, so the write must fail.
    const QString blocker = scratch.make("blocker");
    StoreFixture f;
    // A second store on the blocked path. It borrows the fixture's services, so its toast and log
    // line arrive where the test can read them.
    CollectionsStore store(blocker + QStringLiteral("/store"), f.services());
    store.createCollection(QStringLiteral("Kept"));
    store.flushSynchronously();
    // The flush finishes the write attempt, but the toast may arrive later, so the test waits for
    // it.
    ASSERT_TRUE(waitFor([&] { return f.toasts.currentToast().has_value(); }));
    EXPECT_EQ(f.toasts.currentToast()->message,
              QStringLiteral("Couldn't save collections. Check available disk space and folder permissions."));
    EXPECT_EQ(f.toasts.currentToast()->style, ToastStyle::error);
    ASSERT_EQ(f.logLines.size(), 1);
    EXPECT_TRUE(f.logLines[0].startsWith(QStringLiteral("collections: couldn't save: ")));
    // The failed save does not undo the change: the collection stays in memory.
    ASSERT_EQ(store.collections().size(), 1u);
}

// An entry is identified by its path together with its moment and page, so one file may appear
// several times at different places but only once at each.
TEST(CollectionsStore, AddingSkipsDuplicatesByPathMomentAndPage) {
    StoreFixture f;
    const QString movie = f.files.make("a.mov"), notes = f.files.make("b.pdf");
    const QUuid id = f.store->createCollection(QStringLiteral("Reel")).id;
    int changes = 0;
    QObject::connect(f.store.get(), &CollectionsStore::collectionsChanged, [&changes] { ++changes; });

    EXPECT_TRUE(f.store->add(videoRowAt(movie, 10), id));
    EXPECT_FALSE(f.store->add(videoRowAt(movie, 10), id));
    EXPECT_TRUE(f.store->add(videoRowAt(movie, 20), id));
    // No moment is a place of its own, different from 10 and from 20, so this is accepted too.
    EXPECT_TRUE(f.store->add(videoRowAt(movie, std::nullopt), id));
    EXPECT_TRUE(f.store->add(pdfRowAt(notes, 3), id));
    EXPECT_FALSE(f.store->add(pdfRowAt(notes, 3), id));
    EXPECT_TRUE(f.store->add(pdfRowAt(notes, 4), id));
    // Five additions were accepted: the movie at 10, at 20 and with no moment, and the document at
    // pages 3 and 4. The two refused repeats announce nothing.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(f.store->collection(id)->items.front().page, 4);  // newest first
    // An id that names no collection is refused with false.
    EXPECT_FALSE(f.store->add(videoRowAt(movie, 10), QUuid::createUuid()));

    // Rows A, B, A into a collection holding B: one entry, A first.
    const QString a = f.files.make("A.mov"), b = f.files.make("B.mov");
    const QUuid other = f.store->createCollection(QStringLiteral("Other")).id;
    f.store->add(videoRowAt(b, std::nullopt), other);
    // The call returns how many entries were added. B is already in the collection and the second
    // A repeats the first within the same list, which leaves 1.
    EXPECT_EQ(f.store->add(QList<ResultRow>{videoRowAt(a, std::nullopt), videoRowAt(b, std::nullopt),
                                            videoRowAt(a, std::nullopt)},
                           other),
              1);
    EXPECT_EQ(names(f.store->collection(other)->items), (QStringList{"A.mov", "B.mov"}));
}

// Adding a folder takes the media files lying directly in it. If it has none, the folder itself
// becomes the entry.
TEST(CollectionsStore, FoldersAddTheirMediaOrThemselves) {
    StoreFixture f;
    const QUuid id = f.store->createCollection(QStringLiteral("Drop")).id;
    f.files.make("shoot/a.mov");
    f.files.make("shoot/b.txt");
    f.files.make("shoot/.hidden.mp4");
    f.files.make("shoot/inner/c.mov");
    // Of the four files only a.mov qualifies: b.txt is not media, .hidden.mp4 is hidden and c.mov
    // lies one folder deeper.
    EXPECT_TRUE(f.store->add(f.files.path("shoot"), id));
    EXPECT_EQ(names(f.store->collection(id)->items), QStringList{"a.mov"});
    EXPECT_FALSE(f.store->add(f.files.path("shoot"), id));  // its only media is there already

    f.files.make("texts/notes.txt");
    // A text file is not media, so the entry's path is that of the folder and not of notes.txt.
    EXPECT_TRUE(f.store->add(f.files.path("texts"), id));
    EXPECT_EQ(f.store->collection(id)->items.front().filePath, f.files.path("texts"));
}

// Covers moving, removing, pinning, renaming and deleting in one run, then reopens the store to
// see that the result was saved.
TEST(CollectionsStore, RemovingAndMovingEntries) {
    StoreFixture f;
    const QString movie = f.files.make("a.mov");
    const QUuid from = f.store->createCollection(QStringLiteral("From")).id;
    const QUuid to = f.store->createCollection(QStringLiteral("To")).id;
    f.store->add(videoRowAt(movie, 5), from);
    f.store->add(videoRowAt(movie, 5), to);
    const QUuid entry = f.store->collection(from)->items[0].id;
    // Moving an entry to the collection it is already in does nothing and returns false.
    EXPECT_FALSE(f.store->moveItem(entry, from, from));
    // The destination already holds the same place: the two merge.
    EXPECT_TRUE(f.store->moveItem(entry, from, to));
    EXPECT_TRUE(f.store->collection(from)->items.empty());
    ASSERT_EQ(f.store->collection(to)->items.size(), 1u);
    // In a merge the destination keeps its own entry; the moved one disappears from the source and
    // its id is not carried over.
    EXPECT_NE(f.store->collection(to)->items[0].id, entry);

    f.store->removeItem(f.store->collection(to)->items[0].id, to);
    EXPECT_TRUE(f.store->collection(to)->items.empty());
    f.store->togglePin(to);
    EXPECT_EQ(f.store->pinnedCollections().size(), 1u);
    // A blank new name is ignored and the old one stays, whereas creating with a blank name,
    // further down, falls back to a default.
    f.store->renameCollection(to, QStringLiteral("   "));
    EXPECT_EQ(f.store->collection(to)->name, QStringLiteral("To"));
    f.store->deleteCollection(to);
    EXPECT_EQ(f.store->collection(to), nullptr);
    EXPECT_EQ(f.store->createCollection(QStringLiteral("  ")).name, QStringLiteral("Project Collection"));
    // Three collections were created and "To" was deleted, which leaves "From" and the one with
    // the default name.
    EXPECT_EQ(f.reopen().collections().size(), 2u);
}

TEST(CollectionsStore, EntriesFollowMovedFiles) {
    StoreFixture f;
    const QUuid id = f.store->createCollection(QStringLiteral("Moves")).id;
    // Adds an entry from a path alone. The files need not exist, because following a move works on
    // the stored paths.
    const auto entry = [&](const QString& path) {
        ResultRow row;
        row.url = path;
        row.name = QFileInfo(path).fileName();
        f.store->add(row, id);
    };
    entry(QStringLiteral("/home/me/A/x.mov"));
    entry(QStringLiteral("/home/me/AB/x.mov"));
    entry(QStringLiteral("/p/old.mov"));
    entry(QStringLiteral("/p/secret.mov"));
    // A folder is matched at a path boundary: moving /home/me/A changes /home/me/A/x.mov but
    // leaves /home/me/AB/x.mov alone. The other two pairs name single files, one renamed and one
    // moved into the vault.
    f.store->updatePaths({{QStringLiteral("/home/me/A"), QStringLiteral("/home/me/B")},
                          {QStringLiteral("/p/old.mov"), QStringLiteral("/p/new.mov")},
                          {QStringLiteral("/p/secret.mov"), f.vault->vaultDirectory() + QStringLiteral("/s1.mov")}});
    QStringList paths, shown;
    for (const CollectionItem& item : f.store->collection(id)->items) {
        paths << item.filePath;
        shown << item.fileName;
    }
    // The entries were added one by one at the front, so they come out in reverse order.
    EXPECT_EQ(paths, (QStringList{f.vault->vaultDirectory() + QStringLiteral("/s1.mov"), "/p/new.mov",
                                  "/home/me/AB/x.mov", "/home/me/B/x.mov"}));
    // An ordinary rename updates the shown name as well. A file moved into the vault keeps the
    // name the user knew, not the vault's s1.mov.
    EXPECT_EQ(shown, (QStringList{"secret.mov", "new.mov", "x.mov", "x.mov"}));
    EXPECT_TRUE(f.collectionsFile().contains("new.mov"));
}

// Stores a plain, a cloaked and a vault entry and reads them with the shield off and on. The
// cloaked one depends on that flag; the vault one is missing both times.
TEST(CollectionsStore, VisibilityHidesCloakedWhileActiveAndTheLockedVaultAlways) {
    StoreFixture f;
    f.shield->setHideGhostFolders(true);
    f.shield->setCloakedFolderPaths({f.files.path("cloaked")});
    const QUuid id = f.store->createCollection(QStringLiteral("Mixed")).id;
    f.store->add(videoRowAt(f.files.make("plain.mov"), 1), id);
    f.store->add(videoRowAt(f.files.make("cloaked/c.mov"), 2), id);
    f.store->add(videoRowAt(f.vault->vaultDirectory() + QStringLiteral("/v.mov"), 3), id);
    // Refers to the store's own list, so it is used only before the next addition changes that
    // list.
    const auto& items = f.store->collection(id)->items;
    // The second argument says whether the shield is active. With false the cloaked file is
    // listed, with true it is left out.
    EXPECT_EQ(names(f.store->visibleItems(items, false)), (QStringList{"c.mov", "plain.mov"}));
    EXPECT_EQ(names(f.store->visibleItems(items, true)), QStringList{"plain.mov"});

    // The timeline keeps media only, clamps the range and names clips.
    f.store->add(ResultRow::fromFile(f.files.make("pic.png"), FileKind::image), id);
    const TimelineSequence timeline = f.store->timelineSequence(*f.store->collection(id), 25, false);
    // Four entries are stored, but the picture is not timeline media and the vault file stays
    // hidden, which leaves c.mov and plain.mov.
    ASSERT_EQ(timeline.clips.size(), 2);
    EXPECT_EQ(timeline.clips[0].startTime, 2);
    // c.mov has the moment 2 and no end, so it gets the usual five seconds: 2 + 5 = 7.
    EXPECT_EQ(timeline.clips[0].endTime, 7);
    EXPECT_EQ(timeline.clips[0].name, QStringLiteral("c.mov"));
}

// Saving the same bin again returns the existing one. Repeats already in the file are dropped in
// memory when it is loaded.
TEST(CollectionsStore, SmartBinsSaveOnceAndDropRepeatsWhenLoaded) {
    StoreFixture f;
    // With no name, no query and no filters the bin gets the name "All Assets".
    const SmartBin first = f.store->saveSmartBin(QString(), QString(), std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, std::nullopt);
    EXPECT_EQ(first.name, QStringLiteral("All Assets"));
    // The name is trimmed before comparing, so this is the same bin and its first id comes back.
    const SmartBin again = f.store->saveSmartBin(QStringLiteral(" All Assets "), QString(), std::nullopt, std::nullopt,
                                                 std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(f.store->smartBins().size(), 1u);

    SmartBin repeat = first;
    repeat.id = QUuid::createUuid();
    repeat.dateFilter = QStringLiteral("today");  // loading compares name, query and kind only
    // Finishes outstanding writes first; a late one could otherwise replace the file that the next
    // line puts in place.
    f.store->flushSynchronously();
    f.files.make("store/smart_bins.json", CollectionFiles::encodeSmartBins({first, repeat}));
    EXPECT_EQ(f.reopen().smartBins().size(), 1u);
    // Loading alone does not rewrite the file: the repeat is still there on disk although the
    // store no longer lists it.
    EXPECT_EQ(f.files.read("store/smart_bins.json"), CollectionFiles::encodeSmartBins({first, repeat}));
}

// Checks the text a bin turns into. The parts have a fixed order: query, kind, folder, source,
// date, size.
TEST(CollectionsStore, SmartBinQueryText) {
    struct Case {
        SmartBin bin;
        QString expected;
    };
    // The parameters are given by position, and the date comes before the folder, unlike in the
    // resulting text.
    const auto bin = [](QString query, std::optional<QString> kind, std::optional<QString> date,
                        std::optional<QString> folder, std::optional<QString> source, std::optional<QString> size) {
        SmartBin b;
        b.query = std::move(query);
        b.kindFilter = std::move(kind);
        b.dateFilter = std::move(date);
        b.folderScope = std::move(folder);
        b.sourceFilter = std::move(source);
        b.sizeFilter = std::move(size);
        return b;
    };
    // The query is trimmed and an empty filter adds nothing. A folder or source is quoted only
    // when it contains a space: "/my folder" is, "/plain" is not. A plain date such as yesterday
    // is quoted anyway, while one that already begins with "date:" is used as it stands.
    const std::vector<Case> cases{
        {bin("  two words ", "video", {}, {}, {}, ""), "two words kind:video"},
        {bin("", {}, "yesterday", "/my folder", "web", {}), "in:\"/my folder\" from:web date:\"yesterday\""},
        {bin("q", {}, "date:2024", "/plain", "a b", ">10mb"), "q in:/plain from:\"a b\" date:2024 size:>10mb"},
        {bin("", {}, {}, {}, {}, {}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bin.fullQueryString(), c.expected);
}

TEST(CollectionsStore, PositionLabelsAndReachability) {
    CollectionItem item;
    // 75.9 gives 1:15 and not 1:16, because the fraction is cut off. A page is set as well, so
    // this also shows that the moment takes precedence.
    item.moment = 75.9;
    item.page = 3;
    EXPECT_EQ(item.timeLabel(), QStringLiteral("1:15"));
    // From one hour on, the label gains an hours part and the minutes are padded to two digits.
    item.moment = 3600;
    EXPECT_EQ(item.timeLabel(), QStringLiteral("1:00:00"));
    // Only when the moment is gone does the page supply the label; with neither there is no label.
    item.moment.reset();
    item.page = 4;
    EXPECT_EQ(item.timeLabel(), QStringLiteral("p. 4"));
    item.page.reset();
    EXPECT_EQ(item.timeLabel(), std::nullopt);

    CollectionsScratch files;
    item.filePath = files.make("here.txt");
    EXPECT_TRUE(item.isAvailable());
    item.filePath = files.path("gone.txt");
    EXPECT_FALSE(item.isAvailable());
    // A path on a drive that is not mounted counts as unavailable, as does the empty path below.
    item.filePath = QStringLiteral("/Volumes/NoSuchDrive-7c1/x.mov");
    EXPECT_FALSE(item.isAvailable());
    item.filePath.clear();
    EXPECT_FALSE(item.isAvailable());
}

namespace {

// A mono 8-bit PCM WAV file of `seconds` at 8000 samples a second.
QByteArray wav(int seconds) {
    // One byte per sample and one channel, so six seconds take 48000 bytes.
    const quint32 data = quint32(8000 * seconds);
    QByteArray out;
    const auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, plus the
    // samples, which makes 48036 for six seconds.
    u32(36 + data);
    out.append("WAVEfmt ");
    // In order: length of the format block, PCM, one channel, samples a second, bytes a second,
    // bytes per sample frame and bits per sample. The two rates are equal because a frame is one
    // byte.
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    out.append("data");
    u32(data);
    // Samples of 8 bits are unsigned, so 0x80 is the middle value and the file is silent.
    out.append(QByteArray(int(data), char(0x80)));
    return out;
}

// Starting to paint opens the first page, so the loop adds one fewer than asked: four calls for
// five pages. The painter is declared after the writer and is therefore destroyed first, and the
// document is complete when the caller gets the path.
QString writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 1; page < pages; ++page) writer.newPage();
    return path;
}

} // namespace

// Relinks four entries whose old positions may not fit the new file. Kind and pages are settled at
// once; the length of a recording is found later, in the background.
TEST(CollectionsStore, RelinkingFollowsTheNewFilesKindPagesAndLength) {
    StoreFixture f;
    const QUuid id = f.store->createCollection(QStringLiteral("Relinks")).id;
    // Puts an entry straight into the stored list by copying it, appending and setting it back, so
    // the test can choose kind, range and page freely. Returns the id to find it by later.
    const auto entry = [&](const QString& kind, std::optional<double> moment, std::optional<double> end,
                           std::optional<qint64> page) {
        CollectionItem item;
        item.id = QUuid::createUuid();
        item.filePath = f.files.path("old.bin");
        item.fileName = QStringLiteral("old.bin");
        item.kind = kind;
        item.moment = moment;
        item.momentEnd = end;
        item.page = page;
        item.excerpt = QStringLiteral("said here");
        std::vector<ProjectCollection> all = f.store->collections();
        all[0].items.push_back(item);
        f.store->setCollections(all);
        return item.id;
    };
    // Looks the entry up again on each call and returns a copy, so a value never outlasts a change
    // in the store. An unknown id gives an empty entry.
    const auto item = [&](const QUuid& entryID) {
        for (const CollectionItem& each : f.store->collection(id)->items)
            if (each.id == entryID) return each;
        return CollectionItem{};
    };
    const QUuid shot = entry(QStringLiteral("screenshot"), 3, 4, std::nullopt);
    // Page 12 will be past the end of a document with five pages.
    const QUuid deck = entry(QStringLiteral("pdf"), std::nullopt, std::nullopt, 12);
    // For a recording of six seconds this entry starts too late, at 90, while the next starts in
    // time at 2 but ends too late at 20.
    const QUuid longTalk = entry(QStringLiteral("audio"), 90, 95, std::nullopt);
    const QUuid shortEnd = entry(QStringLiteral("audio"), 2, 20, std::nullopt);

    // The new kind comes from the file's extension. A picture has no moment, so the position goes,
    // and the excerpt said at that position goes with it.
    f.store->relinkItem(shot, id, f.files.path("new.png"));
    EXPECT_EQ(item(shot).kind, QStringLiteral("image"));
    EXPECT_EQ(item(shot).fileName, QStringLiteral("new.png"));
    EXPECT_EQ(item(shot).moment, std::nullopt);
    EXPECT_EQ(item(shot).excerpt, std::nullopt);

    f.store->relinkItem(deck, id, writePdf(f.files.path("five.pdf"), 5));
    // Page 12 does not exist among five, so the entry returns to page 1 and loses its excerpt.
    EXPECT_EQ(item(deck).page, 1);
    EXPECT_EQ(item(deck).excerpt, std::nullopt);

    const QString six = f.files.make("six.wav", wav(6));
    f.store->relinkItem(longTalk, id, six);
    f.store->relinkItem(shortEnd, id, six);
    EXPECT_EQ(item(longTalk).filePath, six);  // the path changes at once
    // Waits until both entries have been corrected, since the length is measured after relinkItem
    // has returned.
    ASSERT_TRUE(waitFor([&] { return !item(longTalk).moment && item(shortEnd).momentEnd != 20.0; }));
    EXPECT_EQ(item(longTalk).momentEnd, std::nullopt);
    EXPECT_EQ(item(longTalk).excerpt, std::nullopt);
    EXPECT_EQ(item(shortEnd).moment, 2.0);
    // The start at 2 is kept and the end is cut from 20 to the measured length, hence the
    // tolerance. If the end were missing, the 0 would fail the check.
    EXPECT_NEAR(item(shortEnd).momentEnd.value_or(0), 6.0, 0.05);
    EXPECT_TRUE(f.collectionsFile().contains("six.wav"));
}

namespace {

// Reads a reference file from the test data folder set at build time. If it cannot be opened the
// result is empty, which is why the test checks for that first.
QByteArray golden(const char* name) {
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/collections/golden/") + QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// Decodes the reference files and encodes them again. Equal bytes mean that key order, number
// format and escaping have stayed the same.
TEST(CollectionsStore, GoldenFilesReadAndWriteByteForByte) {
    const QByteArray collections = golden("collections.json");
    ASSERT_FALSE(collections.isEmpty());
    const std::vector<ProjectCollection> read = CollectionFiles::decodeCollections(collections);
    ASSERT_EQ(read.size(), 2u);
    const CollectionItem& talk = read[0].items[0];
    EXPECT_EQ(talk.filePath, QStringLiteral("/home/me/clips/Talk.mov"));
    EXPECT_EQ(talk.moment, 75.5);
    EXPECT_EQ(talk.page, std::nullopt);
    // The file counts seconds from 2001 and memory counts from 1970, so decoding adds the offset.
    EXPECT_DOUBLE_EQ(talk.addedAt, 700000100.25 + CollectionFiles::referenceDateOffset);
    EXPECT_EQ(read[0].items[1].page, 12);
    EXPECT_TRUE(read[0].isPinned);
    EXPECT_TRUE(read[1].items.empty());
    EXPECT_EQ(CollectionFiles::encodeCollections(read), collections);

    const QByteArray bins = golden("smart_bins.json");
    const std::vector<SmartBin> readBins = CollectionFiles::decodeSmartBins(bins);
    ASSERT_EQ(readBins.size(), 1u);
    EXPECT_EQ(readBins[0].fullQueryString(),
              QStringLiteral("harbour dusk kind:video in:\"/home/me/My Clips\" from:web date:\"last week\" size:>10mb"));
    EXPECT_EQ(CollectionFiles::encodeSmartBins(readBins), bins);
}

// Works out a clip's range from its moment and end, including values that are negative or in the
// wrong order.
TEST(CollectionsStore, TimelineRangesOfMediaEntries) {
    StoreFixture f;
    struct Case {
        const char* name;
        std::optional<double> moment, end;
        double start, stop;
    };
    // Without an end, five seconds are added to the moment before clamping: -3 gives 0 to 2. A
    // range that would be empty or reversed is raised to a tenth of a second: -10 gives 0 to 0.1,
    // and 30 with end 20 gives 30 to 30.1.
    const Case cases[] = {
        {"no moment", {}, {}, 0, 5},
        {"moment 10", 10, {}, 10, 15},
        {"moment -3", -3, {}, 0, 2},
        {"moment -10", -10, {}, 0, 0.1},
        {"moment 30, end 20", 30, 20, 30, 30.1},
        {"moment 2, end 9", 2, 9, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectCollection collection;
        collection.name = QStringLiteral("T");
        CollectionItem item;
        item.id = QUuid::createUuid();
        item.filePath = f.files.path("a.m4a");
        item.fileName = QStringLiteral("a.m4a");
        item.kind = QStringLiteral("audio");
        item.moment = c.moment;
        item.momentEnd = c.end;
        collection.items = {item};
        // The collection is built here and never stored, so the timeline depends only on what is
        // passed in. The frame size is fixed, while the frame rate is the one given.
        const TimelineSequence timeline = f.store->timelineSequence(collection, 24, true);
        ASSERT_EQ(timeline.clips.size(), 1);
        EXPECT_DOUBLE_EQ(timeline.clips[0].startTime, c.start);
        EXPECT_DOUBLE_EQ(timeline.clips[0].endTime, c.stop);
        EXPECT_EQ(timeline.width, 1920);
        EXPECT_EQ(timeline.height, 1080);
        EXPECT_EQ(timeline.frameRate, 24);
    }
}

TEST(CollectionsStore, NonFiniteValuesFailTheSaveAndTheLastChangeWins) {
    StoreFixture f;
    const QUuid id = f.store->createCollection(QStringLiteral("Numbers")).id;
    // Makes sure the good file is complete on disk before its bytes are taken for the later
    // comparison.
    f.store->flushSynchronously();
    const QByteArray before = f.files.read("store/collections.json");
    std::vector<ProjectCollection> all = f.store->collections();
    CollectionItem broken;
    broken.id = QUuid::createUuid();
    broken.filePath = QStringLiteral("/x.mov");
    broken.kind = QStringLiteral("video");
    // JSON has no way to write NaN, so encoding this entry has to fail.
    broken.moment = std::nan("");
    all[0].items.push_back(broken);
    f.store->setCollections(all);
    f.store->renameCollection(id, QStringLiteral("Still numbers"));
    f.store->flushSynchronously();
    ASSERT_TRUE(waitFor([&] { return f.logLines.size() == 1; }));
    EXPECT_TRUE(f.logLines[0].startsWith(QStringLiteral("collections: couldn't save: "))) << f.logLines[0].toStdString();
    EXPECT_EQ(f.files.read("store/collections.json"), before);  // the old file stays whole
    // Encoding throws instead of writing a substitute value, so no damaged text is produced that
    // could replace the old file.
    EXPECT_THROW(CollectionFiles::encodeCollections(f.store->collections()), std::exception);

    // A hundred changes in a row: the file holds the last state.
    f.store->removeItem(broken.id, id);
    // The names run from "Take 0" to "Take 99"; an earlier one in the file would mean that an
    // older save had finished last.
    for (int i = 0; i < 100; ++i) f.store->renameCollection(id, QStringLiteral("Take %1").arg(i));
    const std::vector<ProjectCollection> read = CollectionFiles::decodeCollections(f.collectionsFile());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, QStringLiteral("Take 99"));
}
