// Filling an empty list of recently opened files from the desktop's list of
// recently used files: which listed files are taken and in what order, how
// they are dated, how they join the list, and when an import starts, ends
// and starts again.
#include "ShelfTestSupport.h"

#include "Platform/PathText.h"
#include "Platform/RecentlyUsedList.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/SystemRecentFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr double day = 86'400;

// Whole seconds, like the dates written to the list, so a date made from this survives the trip
// through the file unchanged.
double now() {
    return double(QDateTime::currentSecsSinceEpoch());
}

// Drops any fraction and writes UTC: 1700000000.9 gives the same text as 1700000000. Tests that
// compare such a date use floor for this reason.
QString xbelDate(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc()).toString(Qt::ISODate);
}

// The order of the fields matters, as the tests fill them by position: {path, recent, {}, {}} sets
// only the visit. An empty date leaves its attribute out of the bookmark.
struct Bookmark {
    QString path;
    std::optional<double> visited;
    std::optional<double> modified;
    std::optional<double> added;
};

QByteArray xbel(const std::vector<Bookmark>& bookmarks) {
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n");
    for (const Bookmark& b : bookmarks) {
        // The path is percent-encoded, so a space becomes %20. Each piece is formatted by itself
        // and then appended; a further arg call on the joined text could take such a sequence for
        // a place marker.
        text += QStringLiteral("  <bookmark href=\"%1\"").arg(QString::fromUtf8(QUrl::fromLocalFile(b.path).toEncoded()));
        if (b.added) text += QStringLiteral(" added=\"%1\"").arg(xbelDate(*b.added));
        if (b.modified) text += QStringLiteral(" modified=\"%1\"").arg(xbelDate(*b.modified));
        if (b.visited) text += QStringLiteral(" visited=\"%1\"").arg(xbelDate(*b.visited));
        text += QStringLiteral("/>\n");
    }
    return (text + QStringLiteral("</xbel>\n")).toUtf8();
}

// The files in a temporary folder wherever that is; its folder "system"
// stands for the system folders the import never takes.
struct Desk {
    // Comes first, because the defaults below already ask path() for a place inside it. The folder
    // and all the files in it go when the desk does.
    QTemporaryDir dir;
    UserDefaults defaults{QStringLiteral("SystemRecentTest"), path("defaults")};
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Creates the folders on the way, which QFile does not do itself. The content is four bytes
    // long, the size one of the tests expects on the imported item.
    QString make(const QString& relative) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
        file.write("data");
        return path(relative);
    }
    // The import is given its own skipped places, since a temporary folder often lies below /tmp,
    // which is itself a skipped place; with the usual ones, no file of the desk might be taken.
    QStringList systemPlaces() const { return {path("system")}; }
    QString listFile() const { return path("recently-used.xbel"); }
    // Opening for writing truncates, so a second call replaces the list instead of adding to it.
    void writeList(const std::vector<Bookmark>& bookmarks) const {
        QFile file(listFile());
        file.open(QIODevice::WriteOnly);
        file.write(xbel(bookmarks));
    }
    // The services point at the desk's defaults and at the caller's shield, so both must outlive
    // the store. The list file need not exist yet: a test may write it later or leave it out.
    std::unique_ptr<RecentlyOpenedStore> store(PrivacyShieldStore* shield = nullptr) {
        RememberedFilesServices services;
        services.defaults = &defaults;
        services.shield = shield;
        services.log = [](const QString&) {};
        services.recentlyUsedFile = listFile();
        services.recentSkippedPlaces = systemPlaces();
        return std::make_unique<RecentlyOpenedStore>(path("store"), services);
    }
};

// Runs the GUI thread's events until the store's import has ended.
bool waitForImport(RecentlyOpenedStore& store) {
    QElapsedTimer timer;
    timer.start();
    // Events have to run here, as the end of an import reaches the store through this thread.
    // After ten seconds the loop gives up and the result is false, so callers assert on it.
    while (store.isSyncingSystemRecent() && timer.elapsed() < 10'000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return !store.isSyncingSystemRecent();
}

QStringList paths(const std::vector<RecentlyOpenedItem>& items) {
    QStringList out;
    for (const RecentlyOpenedItem& item : items) out << item.filePath;
    return out;
}

// Fills only what the merge tests need: the path that identifies an item and the date that sorts
// it.
RecentlyOpenedItem itemAt(const QString& path, double openedAt) {
    RecentlyOpenedItem item;
    item.filePath = path;
    item.fileName = PathText::lastComponent(path);
    item.kindRaw = QStringLiteral("doc");
    item.openedAt = openedAt;
    return item;
}

} // namespace

TEST(SystemRecentFiles, FortyOfAHundredInTheListsOrderThenSortedByDate) {
    Desk desk;
    std::vector<Bookmark> bookmarks;
    QStringList listed;
    // The step 37 shares no factor with 100, so (i * 37) % 100 takes each value from 0 to 99 once:
    // 0, 37, 74, 11 and so on. All dates therefore differ, by at least ten minutes.
    for (int i = 0; i < 100; ++i) {
        listed << desk.make(QStringLiteral("files/f%1.txt").arg(i));
        // Dates that do not follow the list's order.
        bookmarks.push_back({listed.back(), now() - day - double((i * 37) % 100) * 600, std::nullopt, std::nullopt});
    }
    desk.writeList(bookmarks);
    auto store = desk.store();
    EXPECT_TRUE(store->visibleRows(false).empty());  // empty now, filled later
    // No import was asked for by name; looking at the empty list has started it.
    EXPECT_TRUE(store->isSyncingSystemRecent());
    ASSERT_TRUE(waitForImport(*store));
    ASSERT_EQ(store->items().size(), 40u);
    QStringList imported = paths(store->items());
    // The limit follows the list, not the dates. File 73 gets 73 * 37 % 100 = 1, which makes it
    // one of the newest, and yet it must be missing because it stands after the fortieth.
    QStringList firstForty = listed.mid(0, 40);
    // Compared as sets, since the store sorts by date; the loop below checks that order by itself.
    EXPECT_EQ(QSet<QString>(imported.begin(), imported.end()), QSet<QString>(firstForty.begin(), firstForty.end()));
    for (size_t i = 1; i < store->items().size(); ++i)
        EXPECT_GE(store->items()[i - 1].openedAt, store->items()[i].openedAt);
    // A copy, because recordOpen below changes the list that a reference would point into.
    const RecentlyOpenedItem item = store->items().front();
    EXPECT_EQ(item.openCount, 1);
    EXPECT_TRUE(item.info.isEmpty());
    EXPECT_FALSE(item.isFolder);
    EXPECT_EQ(item.cachedSize, 4);
    EXPECT_FALSE(item.segmentRaw.has_value());
    EXPECT_EQ(store->visibleRows(false).size(), 40u);

    // Imported files are ordinary entries: saved, and counted up when opened.
    store->recordOpen(item.filePath);
    // The import counted as one open, so this open makes two, and its new date keeps the file in
    // front.
    EXPECT_EQ(store->items().front().openCount, 2);
    // Writes the list now, so the file can be checked without waiting for a later save.
    store->flushSynchronously();
    EXPECT_TRUE(QFileInfo::exists(store->storeURL()));
}

TEST(SystemRecentFiles, WhatIsNeverTaken) {
    const QStringList volumes{QStringLiteral("/media/me"), QStringLiteral("/run/media/me")};
    // Skipped places match by the start of the text, so /usrdata falls with /usr. Volumes match
    // whole folder names: /run/media/me lets its Stick folder through, but meadow is not covered
    // and falls under /run. A hidden folder is skipped even on a volume.
    const struct {
        const char* path;
        bool skipped;
    } places[] = {
        {"/home/u/.config/a.txt", true},       {"/home/u/docs/.hidden", true},
        {"/private/var/tmp/b.txt", true},      {"/usr/local/share/c.txt", true},
        {"/usrdata/c.txt", true},              {"/System/Library/d.plist", true},
        {"/Library/Caches/e.db", true},        {"/proc/1/status", true},
        {"/sys/kernel/x", true},               {"/run/user/1000/y", true},
        {"/tmp/z.txt", true},                  {"/var/log/syslog", true},
        {"/home/u/docs/report.pdf", false},    {"/media/me/Stick/a.jpg", false},
        {"/run/media/me/Stick/a.jpg", false},  {"/run/media/me/Stick/.trash/a.jpg", true},
        {"/run/media/meadow/a.jpg", true},
    };
    for (const auto& c : places)
        EXPECT_EQ(SystemRecentFiles::isSkippedPlace(QString::fromUtf8(c.path), volumes), c.skipped) << c.path;

    Desk desk;
    UserDefaults shieldDefaults(QStringLiteral("SystemRecentShield"), desk.path("shield"));
    PrivacyShieldStore shield(shieldDefaults);
    // The shield is set up before the import runs, so that the cloaked folder's file is among
    // those left out.
    shield.setHideGhostFolders(true);
    shield.setCloakedFolderPaths({desk.path("secret")});
    shield.setIsActive(true);
    const double recent = now() - day;
    const QString kept = desk.make("kept.txt"), known = desk.make("known.txt"), app = desk.path("Tool.app");
    // Tool.app is a folder too, but it is taken as an application, while the folder plain is not.
    QDir().mkpath(app);
    QDir().mkpath(desk.path("plain"));
    // Each entry but app and the first kept.txt has one reason to be left out: hidden, in a
    // skipped place, cloaked, missing, a plain folder, already in the list, too old, or listed
    // twice. The dates of old.txt lie 40, 35 and 50 days back.
    desk.writeList({
        {desk.make(".config/a.txt"), recent, {}, {}},
        {desk.make("system/lib/c.txt"), recent, {}, {}},
        {desk.make("secret/b.txt"), recent, {}, {}},
        {desk.path("missing.txt"), recent, {}, {}},
        {desk.path("plain"), recent, {}, {}},
        {app, recent, {}, {}},
        {known, recent, {}, {}},
        {desk.make("old.txt"), now() - 40 * day, now() - 35 * day, now() - 50 * day},
        {kept, recent, {}, {}},
        {desk.path("sub/../kept.txt"), recent, {}, {}},  // the same file again
    });
    auto store = desk.store(&shield);
    // With this entry the list is not empty, so looking at it would not start an import; the next
    // line asks for one outright. Opened just now, it also sorts before the found files, which are
    // a day old.
    store->recordOpen(known);
    store->syncSystemRecentFiles(40);
    ASSERT_TRUE(waitForImport(*store));
    // The two found files share their date, so they keep the list's order.
    EXPECT_EQ(paths(store->items()), (QStringList{known, app, kept}));
}

// The user's own files are taken wherever the home folder lies, also below
// a place that is otherwise skipped (/var/home on some systems, a scratch
// home below /tmp); hidden ones there are still left out.
TEST(SystemRecentFiles, TheHomeFolderIsTakenWhereverItLies) {
    Desk desk;
    const double recent = now() - day;
    const QString home = desk.path("system/home/u");
    const QString report = desk.make("system/home/u/docs/report.txt"), hidden = desk.make("system/home/u/.cache/x.txt");
    // The folder uv begins with the same letters as the home folder u. It must not pass for a part
    // of it, so the comparison has to stop at a folder boundary.
    const QString beside = desk.make("system/home/uv/notes.txt"), elsewhere = desk.make("system/lib/c.txt");
    desk.writeList({{report, recent, {}, {}}, {hidden, recent, {}, {}}, {beside, recent, {}, {}},
                    {elsewhere, recent, {}, {}}});
    // Calls collect directly, without a store, so that the home folder can be set for each case.
    SystemRecentFiles::Request request;
    request.listFile = desk.listFile();
    request.skippedPlaces = desk.systemPlaces();
    request.now = now();
    // A slash at the end changes nothing. An empty home or the root excuses no file: if the root
    // counted as home, every file that is not hidden would be let in, system/lib/c.txt among them.
    const struct {
        QString home;
        QStringList taken;
    } cases[] = {
        {home, {report}},
        {home + QLatin1Char('/'), {report}},
        {QString(), {}},
        {QStringLiteral("/"), {}},
    };
    for (const auto& c : cases) {
        request.home = c.home;
        const auto found = SystemRecentFiles::collect(request);
        // Finding nothing still gives a list, an empty one; no value is kept for a list that
        // cannot be read.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(paths(*found), c.taken) << c.home.toStdString();
    }
}

TEST(SystemRecentFiles, DatedByTheVisitThenTheListedChangeThenTheFile) {
    Desk desk;
    // Each date is a day apart from the next, so the result shows which one was used.
    const double visited = now() - 2 * day, modified = now() - 3 * day, added = now() - 4 * day;
    const QString a = desk.make("a.txt"), b = desk.make("b.txt"), c = desk.make("c.txt");
    const QDateTime fileTime = QDateTime::fromSecsSinceEpoch(qint64(now() - 5 * day), QTimeZone::utc());
    // The file has to be open for its time to be set. Five days back differs from every date in
    // the list.
    QFile file(c);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
    file.close();
    // From a to c one more source is missing: a has all three dates, b has no visit, and c has
    // only the added date.
    desk.writeList({{a, visited, modified, added}, {b, {}, modified, added}, {c, {}, {}, added}});
    SystemRecentFiles::Request request;
    request.listFile = desk.listFile();
    request.skippedPlaces = desk.systemPlaces();
    request.now = now();
    const auto found = SystemRecentFiles::collect(request);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[0].openedAt, std::floor(visited));
    EXPECT_EQ((*found)[1].openedAt, std::floor(modified));
    // The added date, four days back, is passed over in favour of the file's own time, five days
    // back.
    EXPECT_EQ((*found)[2].openedAt, double(fileTime.toSecsSinceEpoch()));
    EXPECT_EQ((*found)[2].cachedModified, double(fileTime.toSecsSinceEpoch()));
    EXPECT_EQ((*found)[0].kindRaw, QStringLiteral("doc"));

    // A list that cannot be read is a failed import, not an empty one.
    request.listFile = desk.path("none.xbel");
    EXPECT_FALSE(SystemRecentFiles::collect(request).has_value());
    QFile broken(desk.path("broken.xbel"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Breaks off inside a tag, so reading ends in an XML error although a bookmark had already
    // begun.
    broken.write("<xbel><bookmark href=\"file:///a\"");
    broken.close();
    request.listFile = desk.path("broken.xbel");
    EXPECT_FALSE(SystemRecentFiles::collect(request).has_value());
}

TEST(SystemRecentFiles, TheMergeSortsByDateAndKeepsTheOrderOfEqualDates) {
    // A fixed time, so the order does not depend on when the test runs.
    const double today = 1'700'000'000;
    const std::vector<RecentlyOpenedItem> current{itemAt("/d/opened-today", today), itemAt("/d/same-a", today - day),
                                                 itemAt("/d/last-week", today - 7 * day)};
    // opened-today is in both lists, here nine days older. It must come out once and stay on top,
    // which shows that the current entry wins. same-b ties with same-a and goes behind it, current
    // before found.
    const std::vector<RecentlyOpenedItem> found{itemAt("/d/used-yesterday", today - 1.5 * day),
                                               itemAt("/d/same-b", today - day), itemAt("/d/opened-today", today - 9 * day)};
    const auto list = SystemRecentFiles::merged(current, found, 100);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(paths(*list), (QStringList{"/d/opened-today", "/d/same-a", "/d/same-b", "/d/used-yesterday",
                                         "/d/last-week"}));
    // Nothing new: no list.
    EXPECT_FALSE(SystemRecentFiles::merged(current, {itemAt("/d/same-a", today)}, 100).has_value());
    // At most the limit, the oldest cut.
    std::vector<RecentlyOpenedItem> many;
    // One second apart, from today down to today - 99. The new item at today - 0.5 goes to index
    // 1, which makes 101; the cut to 100 drops /m/99 and leaves /m/98 last.
    for (int i = 0; i < 100; ++i) many.push_back(itemAt(QStringLiteral("/m/%1").arg(i), today - i));
    const auto capped = SystemRecentFiles::merged(many, {itemAt("/m/new", today - 0.5)}, 100);
    ASSERT_TRUE(capped.has_value());
    EXPECT_EQ(capped->size(), 100u);
    EXPECT_EQ(capped->at(1).filePath, QStringLiteral("/m/new"));
    EXPECT_EQ(capped->back().filePath, QStringLiteral("/m/98"));
}

TEST(SystemRecentFiles, WhenAnImportStartsAndThatAFailedOneEnds) {
    Desk desk;
    auto store = desk.store();
    // Notes every change of the syncing state, so a second import or one that does not end would
    // show up as extra or missing values.
    QList<bool> changes;
    QObject::connect(store.get(), &RecentlyOpenedStore::syncingSystemRecentChanged,
                     [&](bool syncing) { changes.append(syncing); });

    // No list: the import fails, changes nothing and ends.
    store->visibleRows(false);
    store->syncSystemRecentFiles(40);  // one runs already: nothing
    ASSERT_TRUE(waitForImport(*store));
    // One start and one end for two requests: the second was ignored while the first ran.
    EXPECT_EQ(changes, (QList<bool>{true, false}));
    EXPECT_TRUE(store->items().empty());
    // A failed import must not save an empty list either.
    EXPECT_FALSE(QFileInfo::exists(store->storeURL()));

    // The next empty look tries again, and now finds the files.
    const QString a = desk.make("a.txt");
    desk.writeList({{a, now() - day, {}, {}}});
    // The failure has not used up the import: the list is still empty, so this look starts
    // another.
    store->visibleRows(false);
    ASSERT_TRUE(waitForImport(*store));
    EXPECT_EQ(paths(store->items()), QStringList{a});

    // Something to show: no import.
    changes.clear();
    EXPECT_EQ(store->visibleRows(false).size(), 1u);
    EXPECT_TRUE(changes.isEmpty());

    // Cleared by the user: an empty list stays empty until a new open.
    store->clearAll();
    // The desktop's list still names a.txt, so without the memory of the clearing this look would
    // bring it back.
    EXPECT_TRUE(store->visibleRows(false).empty());
    EXPECT_FALSE(store->isSyncingSystemRecent());
    EXPECT_TRUE(changes.isEmpty());
    store->recordOpen(desk.make("gone.txt"));
    // The entry stays in the store, but its file is gone and no row can be shown. Having no
    // visible rows is what starts the import, not having no items, and the new open has ended the
    // effect of clearing.
    QFile::remove(desk.path("gone.txt"));
    EXPECT_TRUE(store->visibleRows(false).empty());
    EXPECT_TRUE(store->isSyncingSystemRecent());
    ASSERT_TRUE(waitForImport(*store));
    EXPECT_EQ(store->items().size(), 2u);  // the vanished open, and a.txt again
}
