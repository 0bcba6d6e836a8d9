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

namespace {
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
        store->flushSynchronously();
        store = make();
    }
    QStringList paths() const {
        QStringList out;
        for (const auto& item : store->items()) out << item.filePath;
        return out;
    }
    QByteArray stored() const {
        store->flushSynchronously();
        QFile file(store->storeURL());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void writeStored(const QByteArray& bytes) {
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
    EXPECT_EQ(p.store->pin(QList<ResultRow>{rowFor(a), moment, otherMoment, rowFor(c, FileKind::image)}), 2);
    EXPECT_EQ(p.paths(), (QStringList{b, c, a}));
    EXPECT_EQ(p.store->items().front().loc, 12.5);  // the first row of a file wins
    EXPECT_EQ(p.store->items().back().pinnedAt, firstDate);

    // All pinned already: nothing saved, no toast.
    const qsizetype toasts = p.log.messages.size();
    EXPECT_EQ(p.store->pin(QList<ResultRow>{rowFor(a)}), 0);
    EXPECT_EQ(p.log.messages.size(), toasts);

    // Some but not all pinned: pins the rest; then all pinned: unpins all.
    const QString d = p.files.make("d.txt");
    p.store->togglePin(QStringList{a, d});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Pinned to Home"));
    EXPECT_TRUE(p.store->areAllPinned(QStringList{a, p.files.path("x/../d.txt")}));
    p.store->togglePin(QStringList{a, d, b});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Unpinned 3 items from Home"));
    p.store->togglePin(QStringList{a, b});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Pinned 2 items to Home"));
    p.store->togglePin(QStringList{a});
    EXPECT_EQ(p.log.messages.back(), QStringLiteral("Unpinned from Home"));
    EXPECT_FALSE(p.store->areAllPinned(QStringList{}));
}

TEST(PinnedFilesStore, UnpinIsExactAndRemovePathTakesTheFolderWithIt) {
    Pins p;
    const QString folder = p.files.folder("a/b");
    const QString inside = p.files.make("a/b/c.txt"), sibling = p.files.make("a/bc.txt");
    p.store->pin(QStringList{folder, inside, sibling});
    EXPECT_TRUE(p.store->items().front().isFolder);
    EXPECT_EQ(p.store->unpin(QStringList{folder}), 1);
    EXPECT_EQ(p.paths(), (QStringList{inside, sibling}));
    p.store->pin(QStringList{folder});
    p.store->removePath(folder + QStringLiteral("/"));
    EXPECT_EQ(p.paths(), QStringList{sibling});
}

TEST(PinnedFilesStore, PinsFollowMovesAndRenames) {
    Pins p;
    const QString folder = p.files.folder("x/old");
    const QString inside = p.files.make("x/old/f.pdf"), report = p.files.make("report.txt"),
                  other = p.files.make("other.pdf");
    p.store->pin(QStringList{folder});
    p.store->pin(QStringList{inside});
    p.store->pin(QList<ResultRow>{rowFor(report, FileKind::screenshot)});
    p.store->pin(QStringList{other});
    // other.pdf, report.txt, f.pdf, old
    p.store->updatePaths({{folder, p.files.path("x/new")}, {report, p.files.path("report.pdf")}});
    const auto& items = p.store->items();
    EXPECT_EQ(items[1].filePath, p.files.path("report.pdf"));
    EXPECT_EQ(items[1].kindRaw, QStringLiteral("pdf"));
    EXPECT_EQ(items[2].filePath, p.files.path("x/new/f.pdf"));
    EXPECT_EQ(items[2].fileName, QStringLiteral("f.pdf"));
    EXPECT_EQ(items[3].filePath, p.files.path("x/new"));
    EXPECT_EQ(items[3].kindRaw, QStringLiteral("doc"));  // a folder keeps its kind
    // Moving a file onto another pin keeps the one nearer the front.
    p.store->updatePaths({{p.files.path("report.pdf"), other}});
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
    RememberedFilesServices services;
    services.shield = &shield;
    PinnedFilesStore store(p.files.path("store2"), services);
    store.pin(QStringList{cloaked, gone, plain});
    QFile::remove(gone);
    const auto names = [&](bool active) {
        QStringList out;
        for (const ResultRow& row : store.visibleRows(active)) out << row.name;
        return out;
    };
    EXPECT_EQ(names(true), QStringList{"plain.txt"});
    EXPECT_EQ(names(false), (QStringList{"a.txt", "plain.txt"}));
    p.files.make("gone.txt");
    EXPECT_EQ(names(false).size(), 3);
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
    row.info = {{"z", "1"}, {"a", "2"}};
    row.modified = 1'700'000'000.75;
    p.store->pin(QList<ResultRow>{row});
    p.store->pin(QStringList{p.files.folder("dir")});
    const QByteArray bytes = p.stored();
    EXPECT_TRUE(bytes.contains("\\/clip.mp4"));
    EXPECT_TRUE(bytes.contains("\"cachedModified\": \"2023-11-14T22:13:20Z\""));
    EXPECT_LT(bytes.indexOf("\"a\""), bytes.indexOf("\"z\""));
    EXPECT_LT(bytes.indexOf("\"cachedModified\""), bytes.indexOf("\"fileName\""));
    EXPECT_FALSE(bytes.contains("null"));
    const auto before = p.store->items();
    p.reopen();
    ASSERT_EQ(p.store->items().size(), 2u);
    PinnedFileItem expected = before[1];
    expected.cachedModified = 1'700'000'000;  // whole seconds once stored
    expected.pinnedAt = std::floor(expected.pinnedAt);
    EXPECT_EQ(p.store->items()[1], expected);
    EXPECT_TRUE(p.store->items()[0].isFolder);
    EXPECT_FALSE(p.store->items()[0].cachedSize.has_value());
}

TEST(PinnedFilesStore, StoredPathsAreStandardizedAndMergedOnLoad) {
    Pins p;
    const char* item = R"({"fileName":"a","filePath":"%1","info":{},"isFolder":false,"kindRaw":"doc",)"
                       R"("pinnedAt":"2024-01-02T03:04:05Z"})";
    p.writeStored("[" + QString::fromUtf8(item).arg("/t/x/../a").toUtf8() + "," +
                  QString::fromUtf8(item).arg("/t//a").toUtf8() + "]");
    p.reopen();
    EXPECT_EQ(p.paths(), QStringList{"/t/a"});
    EXPECT_TRUE(p.logLines.isEmpty());
}

TEST(PinnedFilesStore, ADamagedFileIsReportedKeptAsideAndStartsEmpty) {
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
        EXPECT_EQ(kept.readAll(), QByteArray(c.bytes)) << c.name;
    }
}

TEST(PinnedFilesStore, AMomentThatIsNotANumberFailsToSaveAndLeavesTheFile) {
    Pins p;
    p.store->pin(QStringList{p.files.make("a.txt")});
    const QByteArray before = p.stored();
    ResultRow row = rowFor(p.files.make("b.mp4"), FileKind::video);
    row.loc = std::nan("");
    p.store->pin(QList<ResultRow>{row});
    EXPECT_EQ(p.store->items().size(), 2u);
    EXPECT_TRUE(p.log.messages.back().startsWith(QStringLiteral("Failed to encode pinned files: ")));
    EXPECT_EQ(p.stored(), before);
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
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.messages.isEmpty());
    EXPECT_TRUE(log.messages.back().startsWith(QStringLiteral("Failed to save pinned files: ")));
    EXPECT_EQ(store.items().size(), 1u);
}
