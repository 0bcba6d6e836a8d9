// The pinned files: order and duplicates, the pin toasts, unpinning and
// forgetting folders, following moves, hidden pins, the stored form and what
// a damaged file does.
#include "ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Checks the pinned files through their public list, the toasts and log lines they cause, and the
// exact bytes of the JSON file they are stored in. Most tests build a Pins, whose store writes
// into a scratch folder of its own; some make a second store with other services. Saving is
// separate from changing the list, so stored() and reopen() flush before anyone looks at the file.
// The store is declared after the files, the toast log and the log lines, because make() uses all
// three.
struct Pins {
    ScratchFiles files;
    ToastLog log;
    QStringList logLines;
    std::unique_ptr<PinnedFilesStore> store = make();
    std::unique_ptr<PinnedFilesStore> make() {
        RememberedFilesServices services;
        services.toasts = &log.toasts;
        services.log = [this](const QString& line) { logLines.append(line); };
        return std::make_unique<PinnedFilesStore>(files.path("store"), services);
    }
    // The store made again from its file, as at the next launch.
    void reopen() {
        // The new store reads the file while the old one still exists, since make() runs before
        // the assignment replaces it. A change not yet written would therefore be missing from
        // what it loads.
        store->flushSynchronously();
        store = make();
    }
    QStringList paths() const {
        QStringList out;
        for (const auto& item : store->items()) out << item.filePath;
        return out;
    }
    // Flushes first, so the bytes include the latest change, then reads them straight from disk
    // and not through the store.
    QByteArray stored() const {
        store->flushSynchronously();
        QFile file(store->storeURL());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void writeStored(const QByteArray& bytes) {
        if (store) store->flushSynchronously();  // no save of the store's lands after these bytes
        // The folder may not exist yet when a test writes the file before the store has saved
        // anything.
        QDir().mkpath(files.path("store"));
        QFile file(files.path("store/pinned_files.json"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};
} // namespace

TEST(PinnedFilesStore, PinsGoFirstOnceAndTheToastCountsThem) {
    Pins p;
    const QString a = p.files.make("a.pdf"), b = p.files.make("b.mp4"), c = p.files.make("c.png");
    p.store->togglePin(QList<ResultRow>{rowFor(a)});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Pinned to Home"));
    const double firstDate = p.store->items().front().pinnedAt;

    ResultRow moment = rowFor(b, FileKind::video);
    moment.loc = 12.5;
    ResultRow otherMoment = moment;
    otherMoment.loc = 40;
    // Of the four rows a.pdf is pinned already and b.mp4 comes twice, so 2 are new. They go in
    // front in the order given: b, c, then a.
    EXPECT_EQ(p.store->pin(QList<ResultRow>{rowFor(a), moment, otherMoment, rowFor(c, FileKind::image)}), 2);
    EXPECT_EQ(p.paths(), (QStringList{b, c, a}));
    EXPECT_EQ(p.store->items().front().loc, 12.5);  // the first row of a file wins
    // Pinning a pinned file again does not refresh its date.
    EXPECT_EQ(p.store->items().back().pinnedAt, firstDate);

    // All pinned already: nothing saved, no toast.
    const qsizetype toasts = p.log.messages.size();
    EXPECT_EQ(p.store->pin(QList<ResultRow>{rowFor(a)}), 0);
    EXPECT_EQ(p.log.messages.size(), toasts);

    // Some but not all pinned: pins the rest; then all pinned: unpins all.
    const QString d = p.files.make("d.txt");
    // a is pinned and d is not, so only d is added, and the toast speaks of one item although two
    // were passed.
    p.store->togglePin(QStringList{a, d});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Pinned to Home"));
    // Paths are compared in cleaned form: "x/../d.txt" counts as d.txt even though no folder x
    // exists.
    EXPECT_TRUE(p.store->areAllPinned(QStringList{a, p.files.path("x/../d.txt")}));
    // The list is d, b, c, a at this point; all three named are pinned, so all three go and c
    // stays.
    p.store->togglePin(QStringList{a, d, b});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Unpinned 3 items from Home"));
    p.store->togglePin(QStringList{a, b});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Pinned 2 items to Home"));
    p.store->togglePin(QStringList{a});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Unpinned from Home"));
    // An empty selection does not count as all pinned.
    EXPECT_FALSE(p.store->areAllPinned(QStringList{}));
}

TEST(PinnedFilesStore, UnpinIsExactAndRemovePathTakesTheFolderWithIt) {
    Pins p;
    const QString folder = p.files.folder("a/b");
    // "a/bc.txt" begins with the same letters as the folder "a/b" but does not lie in it, which
    // catches a plain text prefix comparison.
    const QString inside = p.files.make("a/b/c.txt"), sibling = p.files.make("a/bc.txt");
    p.store->pin(QStringList{folder, inside, sibling});
    EXPECT_TRUE(p.store->items().front().isFolder);
    // unpin() takes only the exact path, so the file inside the folder stays pinned.
    EXPECT_EQ(p.store->unpin(QStringList{folder}), 1);
    EXPECT_EQ(p.paths(), (QStringList{inside, sibling}));
    p.store->pin(QStringList{folder});
    // The slash at the end makes no difference. This time the pin inside the folder goes as well,
    // and the sibling remains.
    p.store->removePath(folder + QStringLiteral("/"));
    EXPECT_EQ(p.paths(), QStringList{sibling});
}

TEST(PinnedFilesStore, PinsFollowMovesAndRenames) {
    Pins p;
    const QString folder = p.files.folder("x/old");
    const QString inside = p.files.make("x/old/f.pdf"), report = p.files.make("report.txt"),
                  other = p.files.make("other.pdf");
    // Pinned one call at a time, each goes in front of the last, so the list ends up in reverse
    // order.
    p.store->pin(QStringList{folder});
    p.store->pin(QStringList{inside});
    // Starts as a screenshot, so the change of kind after the rename shows that it is worked out
    // again from the new extension.
    p.store->pin(QList<ResultRow>{rowFor(report, FileKind::screenshot)});
    p.store->pin(QStringList{other});
    // other.pdf, report.txt, f.pdf, old
    p.store->updatePaths({{folder, p.files.path("x/new")}, {report, p.files.path("report.pdf")}});
    const auto& items = p.store->items();
    EXPECT_EQ(items[1].filePath, p.files.path("report.pdf"));
    EXPECT_EQ(items[1].kindRaw, QStringLiteral("pdf"));
    // Only the folder was named in the move; the pin below it follows because its path starts with
    // the old folder.
    EXPECT_EQ(items[2].filePath, p.files.path("x/new/f.pdf"));
    EXPECT_EQ(items[2].fileName, QStringLiteral("f.pdf"));
    EXPECT_EQ(items[3].filePath, p.files.path("x/new"));
    EXPECT_EQ(items[3].kindRaw, QStringLiteral("doc"));  // a folder keeps its kind
    // Moving a file onto another pin keeps the one nearer the front.
    p.store->updatePaths({{p.files.path("report.pdf"), other}});
    // report.pdf, second in the list, now has the path of other.pdf, the first. The two become
    // one, which leaves 3 of 4.
    EXPECT_EQ(p.paths().size(), 3);
    EXPECT_EQ(p.store->items().front().filePath, other);
    EXPECT_EQ(p.store->items().front().kindRaw, QStringLiteral("pdf"));
}

TEST(PinnedFilesStore, HiddenPinsStayPinned) {
    Pins p;
    UserDefaults defaults(QStringLiteral("PinsShield"), p.files.path("defaults"));
    PrivacyShieldStore shield(defaults);
    shield.setHideGhostFolders(true);
    const QString cloaked = p.files.make("secret/a.txt"), gone = p.files.make("gone.txt"),
                  plain = p.files.make("plain.txt");
    shield.setCloakedFolderPaths({p.files.path("secret")});
    // The store in Pins has no shield, so this test makes another one with its own file.
    RememberedFilesServices services;
    services.shield = &shield;
    PinnedFilesStore store(p.files.path("store2"), services);
    store.pin(QStringList{cloaked, gone, plain});
    // Removed only after pinning, so the pin exists and its file does not.
    QFile::remove(gone);
    // The caller passes whether the shield counts as active; the cloaked folder matters only when
    // it does.
    const auto names = [&](bool active) {
        QStringList out;
        for (const ResultRow& row : store.visibleRows(active)) out << row.name;
        return out;
    };
    // The cloaked file and the missing one are both left out; with false, below, only the missing
    // one is.
    EXPECT_EQ(names(true), QStringList{"plain.txt"});
    EXPECT_EQ(names(false), (QStringList{"a.txt", "plain.txt"}));
    p.files.make("gone.txt");
    EXPECT_EQ(names(false).size(), 3);
    // Hiding filters what visibleRows() returns and never touches the list, which is why gone.txt
    // could come back without being pinned again.
    EXPECT_EQ(store.items().size(), 3u);
}

TEST(PinnedFilesStore, StoredFormRoundTrips) {
    Pins p;
    ResultRow row = rowFor(p.files.make("clip.mp4"), FileKind::video);
    row.segment = SegmentKind::frame;
    row.segmentID = 42;
    row.loc = 3.5;
    row.locEnd = 9;
    row.excerpt = QStringLiteral("a cat");
    // Given out of order, so that the check on "a" and "z" below proves sorting.
    row.info = {{"z", "1"}, {"a", "2"}};
    // The fraction is there to be lost: the file holds 22:13:20 and the reloaded value is
    // 1,700,000,000.
    row.modified = 1'700'000'000.75;
    p.store->pin(QList<ResultRow>{row});
    // Pinned second, so the folder is items()[0] and the clip items()[1].
    p.store->pin(QStringList{p.files.folder("dir")});
    const QByteArray bytes = p.stored();
    EXPECT_TRUE(bytes.contains("\\/clip.mp4"));
    EXPECT_TRUE(bytes.contains("\"cachedModified\": \"2023-11-14T22:13:20Z\""));
    EXPECT_LT(bytes.indexOf("\"a\""), bytes.indexOf("\"z\""));
    EXPECT_LT(bytes.indexOf("\"cachedModified\""), bytes.indexOf("\"fileName\""));
    // Absent values are left out altogether instead of being written as null.
    EXPECT_FALSE(bytes.contains("null"));
    const auto before = p.store->items();
    p.reopen();
    ASSERT_EQ(p.store->items().size(), 2u);
    PinnedFileItem expected = before[1];
    expected.cachedModified = 1'700'000'000;  // whole seconds once stored
    // The date of pinning comes from the clock and loses its fraction in the file too, so the
    // expected value is cut the same way.
    expected.pinnedAt = std::floor(expected.pinnedAt);
    EXPECT_EQ(p.store->items()[1], expected);
    EXPECT_TRUE(p.store->items()[0].isFolder);
    EXPECT_FALSE(p.store->items()[0].cachedSize.has_value());
}

TEST(PinnedFilesStore, StoredPathsAreStandardizedAndMergedOnLoad) {
    Pins p;
    // A complete valid item with a gap for the path; both copies clean up to "/t/a" and become one
    // pin.
    const char* item = R"({"fileName":"a","filePath":"%1","info":{},"isFolder":false,"kindRaw":"doc",)"
                       R"("pinnedAt":"2024-01-02T03:04:05Z"})";
    p.writeStored("[" + QString::fromUtf8(item).arg("/t/x/../a").toUtf8() + "," +
                  QString::fromUtf8(item).arg("/t//a").toUtf8() + "]");
    p.reopen();
    EXPECT_EQ(p.paths(), QStringList{"/t/a"});
    // Merging on load is ordinary tidying and is not reported as damage.
    EXPECT_TRUE(p.logLines.isEmpty());
}

TEST(PinnedFilesStore, ADamagedFileIsReportedKeptAsideAndStartsEmpty) {
    // The items are valid except for one thing each: a missing member, half a second in the date,
    // or text in place of a boolean. The first case is broken JSON, and the last has an object
    // where the array should be.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"not JSON", "[{"},
        {"lacks info", R"([{"fileName":"a","filePath":"/a","isFolder":false,"kindRaw":"doc","pinnedAt":"2024-01-02T03:04:05Z"}])"},
        {"lacks isFolder", R"([{"fileName":"a","filePath":"/a","info":{},"kindRaw":"doc","pinnedAt":"2024-01-02T03:04:05Z"}])"},
        {"fractional date", R"([{"fileName":"a","filePath":"/a","info":{},"isFolder":false,"kindRaw":"doc","pinnedAt":"2024-01-02T03:04:05.5Z"}])"},
        {"wrong type", R"([{"fileName":"a","filePath":"/a","info":{},"isFolder":"no","kindRaw":"doc","pinnedAt":"2024-01-02T03:04:05Z"}])"},
        {"an object", R"({"filePath":"/a"})"},
    };
    for (const auto& c : cases) {
        Pins p;
        p.writeStored(c.bytes);
        // The old store has no change pending, so the flush in reopen() leaves the damaged bytes
        // for the new store to read.
        p.reopen();
        EXPECT_TRUE(p.store->items().empty()) << c.name;
        ASSERT_EQ(p.logLines.size(), 1) << c.name;
        EXPECT_TRUE(p.logLines.front().startsWith(QStringLiteral("Pinned files: "))) << c.name;
        EXPECT_TRUE(p.logLines.front().contains(QStringLiteral("pinned_files.json.damaged"))) << c.name;
        // The next change replaces the file; the damaged one is still beside it.
        p.store->pin(QStringList{p.files.make("new.txt")});
        EXPECT_TRUE(p.stored().contains("new.txt")) << c.name;
        QFile kept(p.files.path("store/pinned_files.json.damaged"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.name;
        // The copy holds the original bytes even after a new save, so the user's pins can still be
        // recovered by hand.
        EXPECT_EQ(kept.readAll(), QByteArray(c.bytes)) << c.name;
    }
}

TEST(PinnedFilesStore, AValueThatIsNotANumberFailsToSaveAndLeavesTheFile) {
    // JSON has no way to write these, and nlohmann::json would put null in their place without an
    // error, so the store has to refuse them itself.
    const double nan = std::nan(""), infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::function<void(ResultRow&)> spoil;
    } cases[] = {
        {"a moment", [&](ResultRow& row) { row.loc = nan; }},
        {"an end", [&](ResultRow& row) { row.locEnd = infinity; }},
        {"a focus", [&](ResultRow& row) { row.focus = -infinity; }},
        {"a modification date", [&](ResultRow& row) { row.modified = nan; }},
        {"a date past the year 9999", [&](ResultRow& row) { row.modified = 1e12; }},
    };
    for (const auto& c : cases) {
        Pins p;
        p.store->pin(QStringList{p.files.make("a.txt")});
        // One good pin is saved first, so there is a file whose bytes can be compared.
        const QByteArray before = p.stored();
        ResultRow row = rowFor(p.files.make("b.mp4"), FileKind::video);
        c.spoil(row);
        p.store->pin(QList<ResultRow>{row});
        EXPECT_EQ(p.store->items().size(), 2u) << c.name;  // the list keeps the change
        // The toast is there right after pin(), without a flush: encoding fails during the change
        // itself, before any writing.
        ASSERT_FALSE(p.log.messages.isEmpty()) << c.name;
        EXPECT_TRUE(p.log.messages.back().startsWith(QStringLiteral("Failed to encode pinned files: "))) << c.name;
        EXPECT_EQ(p.log.icon(), QStringLiteral("exclamationmark.triangle")) << c.name;
        // stored() flushes once more, and still nothing reaches the file.
        EXPECT_EQ(p.stored(), before) << c.name;  // byte for byte
    }
}

TEST(PinnedFilesStore, AFolderThatCannotBeMadeReportsTheFailedSave) {
    ScratchFiles files;
    const QString blocker = files.make("blocker");  // a file where the folder should be
    ToastLog log;
    RememberedFilesServices services;
    services.toasts = &log.toasts;
    services.log = [](const QString&) {};
    PinnedFilesStore store(blocker + QStringLiteral("/inside"), services);
    store.pin(QStringList{files.make("a.txt")});
    store.flushSynchronously();
    // The flush waits for the write; running the event loop then delivers a failure report that
    // was queued.
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.messages.isEmpty());
    EXPECT_TRUE(log.messages.back().startsWith(QStringLiteral("Failed to save pinned files: ")));
    // As with a failed encoding, the pin stays in the list although it could not be saved.
    EXPECT_EQ(store.items().size(), 1u);
}

TEST(PinnedFilesStore, AWriteProtectedFolderReportsTheFailedSaveAndStaysProtected) {
    // Root may write into a folder whatever its mode, so the save would succeed and the test would
    // fail for no good reason.
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores folder permissions";
    Pins p;
    p.store->pin(QStringList{p.files.make("a.txt")});
    const QByteArray before = p.stored();
    const QString folder = p.files.path("store");
    // 0500 lets the folder be read and entered, but nothing in it can be created, renamed or
    // removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    p.store->pin(QStringList{p.files.make("b.txt")});
    p.store->flushSynchronously();
    QCoreApplication::processEvents();
    ASSERT_FALSE(p.log.messages.isEmpty());
    EXPECT_TRUE(p.log.messages.back().startsWith(QStringLiteral("Failed to save pinned files: ")));
    EXPECT_EQ(p.log.icon(), QStringLiteral("exclamationmark.triangle"));
    EXPECT_EQ(p.store->items().size(), 2u);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The mask drops the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0500u);  // the save does not open the folder up
    EXPECT_EQ(p.stored(), before);
    // Writable again: the next change saves the whole list.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    p.store->pin(QStringList{p.files.make("c.txt")});
    p.reopen();
    // b.txt is among the three: its save failed, but it stayed in the list and went out with the
    // next one.
    EXPECT_EQ(p.store->items().size(), 3u);
}

TEST(PinnedFilesStore, APinOnADriveThatIsNotMountedIsHiddenUntilItIsBack) {
    Pins p;
    RememberedFilesServices services;
    services.toasts = &p.log.toasts;
    // A scratch folder plays the part of the place where drives are mounted, and "Stick" below it
    // is the drive.
    services.volumeRoots = QStringList{p.files.path("media/me")};
    // The same folder as the store in Pins uses, which works here because that one is left
    // untouched throughout.
    PinnedFilesStore store(p.files.path("store"), services);
    const QString onDrive = p.files.make("media/me/Stick/photos/a.jpg");
    const QString drive = p.files.path("media/me/Stick");
    const QString local = p.files.make("local.txt");
    store.pin(QStringList{onDrive, drive, local});
    const auto names = [&] {
        QStringList out;
        for (const ResultRow& row : store.visibleRows(false)) out << row.name;
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"a.jpg", "Stick", "local.txt"}));
    store.flushSynchronously();
    QFile file(store.storeURL());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Unmounted: the drive's folder is gone.
    ASSERT_TRUE(QDir().rename(drive, p.files.path("media/me/elsewhere")));
    // Both the photo on the drive and the drive's own folder disappear from view.
    EXPECT_EQ(names(), QStringList{"local.txt"});
    EXPECT_EQ(store.items().size(), 3u);
    ASSERT_TRUE(QDir().rename(p.files.path("media/me/elsewhere"), drive));
    EXPECT_EQ(names(), (QStringList{"a.jpg", "Stick", "local.txt"}));
    // Brings out any save that hiding or showing again might have caused, before the bytes are
    // compared.
    store.flushSynchronously();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);  // never rewritten for that

    // The test itself: only the drive's own folder below a mount root counts.
    const QStringList roots{QStringLiteral("/media/me"), QStringLiteral("/run/media/me")};
    EXPECT_TRUE(RememberedFiles::isOnUnmountedVolume(QStringLiteral("/media/me/NoSuchDrive/a.txt"), roots));
    EXPECT_TRUE(RememberedFiles::isOnUnmountedVolume(QStringLiteral("/run/media/me/NoSuchDrive"), roots));
    // The mount root itself is on no drive.
    EXPECT_FALSE(RememberedFiles::isOnUnmountedVolume(QStringLiteral("/media/me"), roots));
    // "/media/meadow" starts with the letters of "/media/me" but is another folder, so roots have
    // to match by whole path parts.
    EXPECT_FALSE(RememberedFiles::isOnUnmountedVolume(QStringLiteral("/media/meadow/x/a.txt"), roots));
    EXPECT_FALSE(RememberedFiles::isOnUnmountedVolume(QStringLiteral("/home/me/a.txt"), roots));
}

TEST(PinnedFilesStore, TheFileHasOneExactForm) {
    // Members sorted (those of "info" too), two-space indents, "\/" for every
    // slash, whole-second UTC dates, absent members left out.
    const char* golden = R"([
  {
    "cachedModified": "2023-11-14T22:13:20Z",
    "cachedSize": 2048,
    "excerpt": "a café sign",
    "fileName": "clip.mp4",
    "filePath": "\/home\/me\/clip.mp4",
    "focus": 4.25,
    "info": {
      "a": "2",
      "z": "1"
    },
    "isFolder": false,
    "kindRaw": "video",
    "loc": 3.5,
    "locEnd": 9.0,
    "pinnedAt": "2024-01-02T03:04:05Z",
    "segmentID": 42,
    "segmentRaw": "frame"
  },
  {
    "fileName": "dir",
    "filePath": "\/home\/me\/dir",
    "info": {},
    "isFolder": true,
    "kindRaw": "doc",
    "pinnedAt": "1999-12-31T23:59:59Z"
  }
])";
    // Text beyond ASCII is written as UTF-8, not escaped.
    const QByteArray expected = QByteArray(golden).replace("\\u00e9", "\xc3\xa9");

    PinnedFileItem clip;
    clip.filePath = QStringLiteral("/home/me/clip.mp4");
    clip.fileName = QStringLiteral("clip.mp4");
    clip.kindRaw = QStringLiteral("video");
    // Cut, not rounded: 1,704,164,645.9 becomes 03:04:05, where rounding would give 03:04:06.
    clip.pinnedAt = 1'704'164'645.9;  // written cut to the second
    clip.segmentRaw = QStringLiteral("frame");
    clip.segmentID = 42;
    clip.loc = 3.5;
    // Moments are floating-point numbers and so are written as "9.0", while cachedSize and
    // segmentID stay integers.
    clip.locEnd = 9;
    clip.focus = 4.25;
    clip.excerpt = QStringLiteral("a caf\u00e9 sign");
    clip.cachedSize = 2048;
    clip.cachedModified = 1'700'000'000;
    clip.info = {{"z", "1"}, {"a", "2"}};
    // Sets none of the optional members, so only the six that are always written appear, among
    // them an empty "info".
    PinnedFileItem dir;
    dir.filePath = QStringLiteral("/home/me/dir");
    dir.fileName = QStringLiteral("dir");
    dir.kindRaw = QStringLiteral("doc");
    dir.pinnedAt = 946'684'799;
    dir.isFolder = true;
    nlohmann::json array = nlohmann::json::array();
    array.push_back(PinnedFilesStore::toJson(clip));
    array.push_back(PinnedFilesStore::toJson(dir));
    EXPECT_EQ(RememberedFiles::encode(array), expected);

    // The store writes the same bytes: loaded, changed and changed back.
    Pins p;
    p.writeStored(expected);
    p.reopen();
    ASSERT_EQ(p.store->items().size(), 2u);
    const QString extra = p.files.make("extra.txt");
    p.store->pin(QStringList{extra});
    // The extra pin goes in front and leaves again, so the list is as before but has been saved by
    // the store. Without a change, stored() would only return the bytes the test wrote itself.
    p.store->unpin(QStringList{extra});
    EXPECT_EQ(p.stored(), expected);
}
