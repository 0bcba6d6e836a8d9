// The result menu as the window builds it, over the window's model and the
// shared stores: what each item acts on and what it tells the user.
#include "studio/menus/StudioResultContextMenu.h"

#include "collections/CollectionsStore.h"
#include "components/ToastManager.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/StudioNotifications.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/MenuLines.h"
#include "tags/FinderTag.h"
#include "Platform/TempFolder.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An item's title as shown: without the right-hand column and with a
// doubled "&" read as one.
QString titleOf(const QAction* action)
{
    // The right-hand column follows a tab, so "Green\t✓" gives "Green". Qt reads a single "&" in a
    // menu text as a shortcut mark, which is why a literal one is doubled.
    return action->text().section(u'\t', 0, 0).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Finds "Copy As/File Path" and the like.
QAction* action(QMenu* menu, const QString& path)
{
    // Matches the first part at this level and recurses into that submenu with the rest: "Copy
    // As/Formatted Path/POSIX Path" takes three steps. A matching submenu settles the search, with
    // no return to later siblings. A title that itself contains "/" can't be reached this way. The
    // result is nullptr when nothing matches, which one test uses to show that an item is absent.
    const QStringList parts = path.split(u'/');
    for (QAction* candidate : menu->actions()) {
        if (titleOf(candidate) != parts.front()) continue;
        if (parts.size() == 1) return candidate;
        if (candidate->menu()) return action(candidate->menu(), parts.mid(1).join(u'/'));
    }
    return nullptr;
}

// Shared ground for the tests here: show() makes files and results, selectAll() picks among them
// by index into `rows`, and trigger() builds a menu and runs one item. The stores and toasts are
// process-wide singletons, so the constructor and destructor put back the state that would leak
// between tests.
struct MenuRig {
    StudioWindowRig rig;
    TempFolder files;
    std::vector<ResultRow> rows;
    QStringList toasts;
    QMetaObject::Connection listening;

    MenuRig()
    {
        listening = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                     [this](const QString& message) { toasts << message; });
        // Iterates over a copy, because deleting a collection changes the store's own list.
        for (const auto& collection : std::vector<ProjectCollection>(CollectionsStore::shared().collections()))
            CollectionsStore::shared().deleteCollection(collection.id);
        PrivacyShieldStore::shared().setIsActive(false);
    }
    ~MenuRig()
    {
        // The connection has no receiver object to end it, and the shared manager outlives this
        // rig, so a later toast would otherwise write into a destroyed list.
        QObject::disconnect(listening);
        PrivacyShieldStore::shared().setIsActive(false);
        // Gives file jobs still on the global pool up to ten seconds to finish before the members,
        // the temporary folder among them, are destroyed.
        QThreadPool::globalInstance()->waitForDone(10'000);
    }

    // Files made on disk and shown as the results of a query.
    void show(const QStringList& names, FileKind kind = FileKind::doc)
    {
        // A name ending in "/" becomes a folder, any other a small file. `kind` applies to all the
        // rows of the call, folders included; the folder flag is set separately.
        rows.clear();
        for (const QString& name : names) {
            const QString path = files.file(name);
            if (name.endsWith(u'/')) {
                QDir().mkpath(path);
            } else {
                QFile out(path);
                out.open(QIODevice::WriteOnly);
                out.write("content");
            }
            // The trailing slash is cut, so "Photos/" gives a row whose path ends in "Photos" and
            // can be compared with other folder paths.
            ResultRow row = ResultRow::fromFile(name.endsWith(u'/') ? path.chopped(1) : path, kind);
            row.isFolder = name.endsWith(u'/');
            rows.push_back(row);
        }
        SearchModel& search = *rig.search;
        search.setQuery(QStringLiteral("report"));
        ResultSet set;
        // The model gets a copy of the rows. The ids match those in `rows`, which is how selectAll
        // and menuFor refer to them.
        set.ranked = rows;
        search.setResults(set);
        search.setHasResults(true);
    }
    void selectAll(std::initializer_list<int> which)
    {
        QSet<QString> ids;
        for (int at : which) ids.insert(rows[size_t(at)].id);
        rig.search->setSelectedIDs(ids);
        // The first index given also becomes the main selection, so the list must hold at least
        // one index.
        rig.search->setSelection(rows[size_t(*which.begin())].id);
    }
    std::unique_ptr<QMenu> menuFor(int at)
    {
        // The menu reflects the selection at this moment, so selectAll has to come before it. With
        // no parent, the caller owns the menu.
        return std::unique_ptr<QMenu>(StudioResultContextMenu::build(rows[size_t(at)], *rig.context, nullptr));
    }
    void trigger(int at, const QString& path)
    {
        auto menu = menuFor(at);
        QAction* chosen = action(menu.get(), path);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on to
        // its own checks.
        ASSERT_NE(chosen, nullptr) << path.toStdString();
        // The menu is destroyed as soon as this function returns, so work that an item starts in
        // the background has to finish without it.
        chosen->trigger();
    }
};

// The menu the window shows is the model's list for the window, drawn
// (the desktop's applications under "Open With" are the window's own).
TEST(StudioResultContextMenu, TheMenuDrawsTheModelsItems)
{
    MenuRig m;
    m.show({QStringLiteral("notes.txt"), QStringLiteral("plan.md"), QStringLiteral("Photos/")});
    // The expected side: the same clicked row and selection go through the resolver and the
    // model's item list, with no QMenu involved.
    const auto modelLines = [&](int at) {
        const ContextualFileActionResolver set(m.rows[size_t(at)], m.rig.search->selectedRows());
        return menuLines(SelectionActions::items(SelectionHost::resultMenu, set,
                                                 StudioResultContextMenu::factsFor(set, *m.rig.search)));
    };
    const auto drawnLines = [&](int at) {
        auto menu = m.menuFor(at);
        // Emptied before comparing, because these entries depend on the applications installed on
        // the machine and aren't in the model's list.
        if (QAction* openWith = action(menu.get(), QStringLiteral("Open With"))) openWith->menu()->clear();
        return menuLines(*menu);
    };
    // Row 0 is a file and row 2 a folder. The selection of two files follows below, with a click
    // on a row inside it.
    for (int at : {0, 2}) {
        const QString drawn = drawnLines(at);
        EXPECT_EQ(drawn, modelLines(at)) << at;
        EXPECT_TRUE(drawn.contains(QStringLiteral("Share…|"))) << "offered whether or not a mail program is set up";
    }
    m.selectAll({0, 1});
    EXPECT_EQ(drawnLines(1), modelLines(1));
}

TEST(StudioResultContextMenu, CopyPutsTheFilesOnTheClipboardAndMarksItOnlyUnderTheShield)
{
    MenuRig m;
    // The second name holds a mail address, which gives the masking below something to hide.
    m.show({u"plan.txt"_qs, u"notes bob@example.com.txt"_qs, u"third.txt"_qs});
    QClipboard* clipboard = QGuiApplication::clipboard();

    m.trigger(0, u"Copy"_qs);
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_EQ(clipboard->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(m.rows[0].url)});
    // The shield is off here, as MenuRig leaves it, so an ordinary copy must carry no markers.
    EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    EXPECT_EQ(m.toasts.last(), u"Copied “plan.txt”"_qs);

    // Under the shield the copy is marked and the name in the toast masked.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // Both options are set explicitly, so the expectations don't rest on the store's defaults.
    shield.setTransientClipboard(true);
    shield.setMaskTitles(true);
    shield.setIsActive(true);
    m.trigger(1, u"Copy"_qs);
    // Masking changes what the toast says, not what is copied: the clipboard still holds the real
    // path.
    EXPECT_EQ(clipboard->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(m.rows[1].url)});
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    EXPECT_TRUE(m.toasts.last().startsWith(u"Copied “"_qs));
    // Checks just that the address is gone, leaving the exact form of the mask open.
    EXPECT_FALSE(m.toasts.last().contains(u"bob@example.com"_qs)) << m.toasts.last().toStdString();
    // Switched off again so that it has no part in the copy that follows.
    shield.setIsActive(false);

    // One of two selected rows copies both.
    m.selectAll({0, 2});
    // The item's title counts the selection. The URLs come in result order even though the later
    // row was clicked, and the toast gives a count in place of a name.
    m.trigger(2, u"Copy 2 Items"_qs);
    EXPECT_EQ(clipboard->mimeData()->urls(),
              (QList<QUrl>{QUrl::fromLocalFile(m.rows[0].url), QUrl::fromLocalFile(m.rows[2].url)}));
    EXPECT_EQ(m.toasts.last(), u"Copied 2 files"_qs);
}

TEST(StudioResultContextMenu, FilePathCopiesTheClickedPathWhileFormattedPathsCopyTheSelection)
{
    MenuRig m;
    m.show({u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs});
    // Row 1 is clicked while rows 0 and 1 are selected, so the two items differ visibly: File Path
    // yields b.txt alone, POSIX Path yields a.txt and b.txt on separate lines.
    m.selectAll({0, 1});
    QClipboard* clipboard = QGuiApplication::clipboard();
    m.trigger(1, u"Copy As/File Path"_qs);
    EXPECT_EQ(clipboard->text(), m.rows[1].url);
    EXPECT_EQ(m.toasts.last(), u"Copied Path"_qs);

    m.trigger(1, u"Copy As/Formatted Path/POSIX Path"_qs);
    EXPECT_EQ(clipboard->text(), m.rows[0].url + u'\n' + m.rows[1].url);

    // Outside the selection, only the clicked row.
    m.trigger(2, u"Copy As/Formatted Path/POSIX Path"_qs);
    EXPECT_EQ(clipboard->text(), m.rows[2].url);
}

TEST(StudioResultContextMenu, CloakTakesAFilesFolderOrTheFolderItself)
{
    MenuRig m;
    m.show({u"Sub/"_qs, u"plan.txt"_qs});
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // For a file the folder to cloak is the one that contains it, here the temporary folder, which
    // is also the parent of Sub.
    const QString parent = m.files.path();
    const QString sub = m.rows[0].url;
    struct Case {
        int row;
        QString title, folder, toast;
        bool cloakedAfter;
    } cases[] = {
        {1, u"More/Cloak Folder in Privacy Shield"_qs, parent, u"Folder cloaked in Privacy Shield"_qs, true},
        {0, u"More/Cloak Folder in Privacy Shield"_qs, sub, u"Folder cloaked in Privacy Shield"_qs, true},
        {0, u"More/Uncloak Folder from Privacy Shield"_qs, sub, u"Folder uncloaked from Privacy Shield"_qs, false},
        {1, u"More/Uncloak Folder from Privacy Shield"_qs, parent, u"Folder uncloaked from Privacy Shield"_qs, false},
    };
    for (const Case& test : cases) {
        m.trigger(test.row, test.title);
        EXPECT_EQ(shield.isCloaked(test.folder), test.cloakedAfter) << test.title.toStdString();
        EXPECT_EQ(m.toasts.last(), test.toast);
    }
    // The shield's store is shared and MenuRig resets just its active flag, so the cloaked folders
    // have to be gone by the end of the test.
    EXPECT_FALSE(shield.isCloaked(parent));
    EXPECT_FALSE(shield.isCloaked(sub));
}

TEST(StudioResultContextMenu, RemoveFromCollectionFindsTheItemByIdOrByPathMomentAndPage)
{
    MenuRig m;
    m.show({u"clip.mp4"_qs, u"deck.pdf"_qs}, FileKind::video);
    CollectionsStore& store = CollectionsStore::shared();
    ResultRow clip = m.rows[0];
    ResultRow deck = m.rows[1];
    // show() gave both rows the video kind, so the deck is turned into a PDF page by hand.
    deck.kind = FileKind::pdf;
    deck.segment = SegmentKind::page;
    deck.loc = 3;
    ResultRow clipAt40 = clip;
    clipAt40.segment = SegmentKind::frame;
    clipAt40.loc = 40;

    struct Case {
        const char* name;
        ResultRow clicked;  // as the bin shows it
        bool byID;          // the row names the clip's item by its id, from another path
        bool removed;
    } cases[] = {
        {"by path, moment and page", clipAt40, false, true},
        {"by the item's id", clip, true, true},
        {"a page that is not kept", deck, false, false},
    };
    for (const Case& test : cases) {
        const ProjectCollection bin = store.createCollection(u"Bin"_qs);
        // The bin keeps page 5 of the deck while the third case clicks page 3. The path is the
        // same, so comparing paths alone would remove the wrong entry.
        ResultRow keptPage = deck;
        keptPage.loc = 5;
        store.add(QList<ResultRow>{clipAt40, keptPage}, bin.id);
        ResultRow clicked = test.clicked;
        if (test.byID) {
            // With a foreign path and without the kept item's frame and moment, this row can be
            // matched through its id alone, which is written as the item's UUID without braces.
            clicked.url = u"/elsewhere/clip.mp4"_qs;
            for (const CollectionItem& item : store.collection(bin.id)->items)
                if (item.filePath == clip.url) clicked.id = item.id.toString(QUuid::WithoutBraces);
        }
        // Browsing the bin is what puts the removal first in the menu; the last check shows "Open"
        // there once the library is browsed.
        m.rig.search->browse(StudioNavSection::bin(bin.id), true);
        std::unique_ptr<QMenu> menu(StudioResultContextMenu::build(clicked, *m.rig.context, nullptr));
        ASSERT_EQ(menu->actions().front()->text(), u"Remove from Collection"_qs) << test.name;
        menu->actions().front()->trigger();
        const auto& items = store.collection(bin.id)->items;
        // The bin starts with two entries, so a removal leaves one and a page that isn't kept
        // leaves both.
        EXPECT_EQ(items.size(), test.removed ? 1u : 2u) << test.name;
        if (test.removed) {
            // The deck's page must be the one that stays, which shows that the clip was removed
            // and not its neighbour.
            EXPECT_EQ(items.front().filePath, deck.url) << test.name;
            // The toast offers the entry back.
            ASSERT_TRUE(ToastManager::shared().currentToast()) << test.name;
            ASSERT_TRUE(ToastManager::shared().currentToast()->action) << test.name;
            // Running the toast's action must bring the entry back; the count is then read from
            // the store again.
            ToastManager::shared().currentToast()->action();
            EXPECT_EQ(store.collection(bin.id)->items.size(), 2u) << test.name;
        }
        // Each case makes its own bin, and removing it here leaves no collections behind for the
        // next one.
        store.deleteCollection(bin.id);
    }
    // Outside a bin there is no removal.
    m.rig.search->browse(StudioNavSection::library(), true);
    EXPECT_EQ(m.menuFor(0)->actions().front()->text(), u"Open"_qs);
}

TEST(StudioResultContextMenu, TrashTakesTheSelectionOrTheClickedFileAlone)
{
    MenuRig m;
    m.show({u"one.txt"_qs, u"two.txt"_qs, u"three.txt"_qs, u"four.txt"_qs});
    m.selectAll({0, 1});
    m.trigger(1, u"Move 2 Items to Trash"_qs);
    // The files leave in the background, so the test runs the event loop until both are gone
    // before it looks at the third.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !QFile::exists(m.rows[0].url) && !QFile::exists(m.rows[1].url); }));
    EXPECT_TRUE(QFile::exists(m.rows[2].url));

    // Clicked outside the selection: that file alone.
    m.selectAll({2});
    m.trigger(3, u"Move to Trash"_qs);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !QFile::exists(m.rows[3].url); }));
    EXPECT_TRUE(QFile::exists(m.rows[2].url));
}

TEST(StudioResultContextMenu, TagsFollowTheClickedFilesCheckMarkOnEveryActedOnFile)
{
    MenuRig m;
    m.show({u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs});
    // Only b.txt starts with the tag, so the first choice meets a mixed selection.
    FinderTag::addTag(u"Green"_qs, 2, m.rows[1].url);
    m.selectAll({0, 1, 2});

    const auto tagsOf = [&] {
        QList<bool> state;
        for (const ResultRow& row : m.rows) {
            // Drops the cached tags first, so the answer reflects the file and not an earlier
            // read.
            FinderTag::invalidateTagCache(row.url);
            state << FinderTag::hasTag(u"Green"_qs, row.url);
        }
        return state;
    };
    const auto choose = [&](int at, bool expectChecked) {
        auto menu = m.menuFor(at);
        QAction* green = action(menu.get(), u"Tags/Green"_qs);
        ASSERT_NE(green, nullptr);
        // The check mark is part of the item's text, after a tab, so it is looked for there and
        // not in the action's checked state.
        EXPECT_EQ(green->text().endsWith(u"\t✓"_qs), expectChecked);
        green->trigger();
        ASSERT_TRUE(StudioWindowRig::spinUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        // The condition can't become true, so this simply runs the event loop for 50 ms, letting
        // results posted by the finished jobs arrive.
        StudioWindowRig::spinUntil([] { return false; }, 50);
    };
    // The clicked file lacks the tag: every file gets it.
    choose(0, false);
    EXPECT_EQ(tagsOf(), (QList<bool>{true, true, true}));
    // The clicked file carries it: it leaves every file.
    choose(2, true);
    EXPECT_EQ(tagsOf(), (QList<bool>{false, false, false}));
    // Outside the selection only the clicked file changes.
    m.selectAll({0, 1});
    choose(2, false);
    EXPECT_EQ(tagsOf(), (QList<bool>{false, false, true}));
}

TEST(StudioResultContextMenu, CollectionsAreCreatedOnceThenAddedToWithTheirToasts)
{
    MenuRig m;
    m.show({u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs});
    m.selectAll({0, 1});
    // MenuRig deleted the existing collections, and with none left the menu offers to create one.
    m.trigger(0, u"Add to Collection/New Collection…"_qs);
    EXPECT_EQ(m.toasts.last(), u"Created & added 2 files to Project Collection"_qs);
    ASSERT_EQ(CollectionsStore::shared().collections().size(), 1u);

    struct Case {
        std::initializer_list<int> selected;
        int clicked;
        QString toast;
    } cases[] = {
        {{0, 1}, 1, u"Already in Project Collection"_qs},
        {{1, 2}, 2, u"Added 1 file to Project Collection"_qs},
        {{0}, 0, u"Already in Project Collection"_qs},
    };
    for (const Case& test : cases) {
        m.selectAll(test.selected);
        auto menu = m.menuFor(test.clicked);
        // Once a collection exists, the item that created it is no longer at this place in the
        // menu.
        EXPECT_EQ(action(menu.get(), u"Add to Collection/New Collection…"_qs), nullptr);
        action(menu.get(), u"Add to Collection/Project Collection"_qs)->trigger();
        EXPECT_EQ(m.toasts.last(), test.toast);
    }
    // a, b and c, each once: adding a kept file again makes no second entry.
    EXPECT_EQ(CollectionsStore::shared().collections().front().items.size(), 3u);
}

TEST(StudioResultContextMenu, StagingTogglesOneRowAndStagesASelection)
{
    MenuRig m;
    m.show({u"a.txt"_qs, u"b.txt"_qs});
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // The shelf is shared by the whole process, so both rows are taken off before the first
    // toggle.
    for (const ResultRow& row : m.rows) shelf.unstage(row);

    // For a single row the title follows the row's state, so finding "Remove from Staging Shelf"
    // afterwards is itself part of the check.
    m.trigger(0, u"Add to Staging Shelf"_qs);
    EXPECT_TRUE(shelf.isStaged(m.rows[0]));
    EXPECT_EQ(m.toasts.last(), u"Added to the staging shelf"_qs);
    m.trigger(0, u"Remove from Staging Shelf"_qs);
    EXPECT_FALSE(shelf.isStaged(m.rows[0]));
    EXPECT_EQ(m.toasts.last(), u"Removed from the staging shelf"_qs);

    // With a staged row in a selection of two the item still stages both.
    shelf.stage(m.rows[1]);
    // The clicked row is already staged, which by itself would offer removal. With two rows
    // selected the item adds instead, and the staged one stays.
    m.selectAll({0, 1});
    m.trigger(1, u"Add to Staging Shelf"_qs);
    EXPECT_TRUE(shelf.isStaged(m.rows[0]));
    EXPECT_TRUE(shelf.isStaged(m.rows[1]));
    for (const ResultRow& row : m.rows) shelf.unstage(row);
}

TEST(StudioResultContextMenu, FileItemsActOnEveryActedOnFile)
{
    MenuRig m;
    m.show({u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs});
    SearchModel& search = *m.rig.search;
    // Waits for the global pool to go idle, for work that may still be running after its toast has
    // appeared.
    const auto settle = [] {
        return StudioWindowRig::spinUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    };

    // Compress: the toast names the archive, then the search runs again.
    std::int64_t runAtToast = -1;
    // Notes the search generation at the very moment of the toast, which later tells a rerun after
    // the toast from one before it.
    QMetaObject::Connection watch = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                                     [&](const QString&) { runAtToast = search.generation; });
    m.toasts.clear();
    m.trigger(0, u"Compress “a.txt”"_qs);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !m.toasts.isEmpty(); }));
    // The lambda refers to locals of this test, so it must not stay connected to the shared
    // manager.
    QObject::disconnect(watch);
    EXPECT_EQ(m.toasts.first(), u"Created a.zip"_qs);
    EXPECT_TRUE(QFile::exists(m.files.file(u"a.zip"_qs)));
    // Exactly one more than at the toast: the search ran again once, and did so after the
    // announcement.
    EXPECT_EQ(search.generation, runAtToast + 1);

    // Two selected files are both duplicated, with one toast.
    m.selectAll({0, 1});
    // Waiting for a toast means waiting for a non-empty list, so the previous messages have to go
    // first.
    m.toasts.clear();
    m.trigger(0, u"Duplicate 2 Items"_qs);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !m.toasts.isEmpty(); }));
    // The files are checked after the pool is idle, not merely after the toast.
    settle();
    EXPECT_TRUE(QFile::exists(m.files.file(u"a copy.txt"_qs)));
    EXPECT_TRUE(QFile::exists(m.files.file(u"b copy.txt"_qs)));
    EXPECT_EQ(m.toasts.first(), u"Duplicated 2 items"_qs);

    // Both move into the new folder, and c stays.
    m.toasts.clear();
    // The selection made for Duplicate still holds, and the count in the title confirms that it
    // covers a and b without their new copies.
    m.trigger(1, u"New Folder with Selection (2 Items)"_qs);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !m.toasts.isEmpty(); }));
    const QString folder = m.files.file(u"New Folder with Items"_qs);
    EXPECT_TRUE(QFile::exists(folder + u"/a.txt"_qs));
    EXPECT_TRUE(QFile::exists(folder + u"/b.txt"_qs));
    EXPECT_TRUE(QFile::exists(m.rows[2].url));
    EXPECT_EQ(m.toasts.first(), u"Created “New Folder with Items” with 2 items"_qs);
    // Lets background work end before the rig and its folder are torn down.
    settle();
}

TEST(StudioResultContextMenu, GetInfoPostsTheRowAndSheetItemsNameTheRow)
{
    MenuRig m;
    // The file on disk holds plain text; showing the row with the PDF kind goes with the PDF item
    // used below.
    m.show({u"deck.pdf"_qs}, FileKind::pdf);
    std::optional<ResultRow> posted;
    // The token is kept for the whole test so that the observer stays registered while the item
    // posts. The row travels in the payload under objectKey.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        StudioNotifications::toggleFileInfo, [&](const QString&, const NotificationCenter::Payload& payload) {
            posted = payload.value(CoreNotifications::objectKey).value<ResultRow>();
        });
    m.trigger(0, u"Properties"_qs);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->url, m.rows[0].url);

    // Each of these four items leaves its row in a separate target on the model, so they can be
    // triggered one after another and checked together.
    m.trigger(0, u"Rename…"_qs);
    m.trigger(0, u"Move to Folder…"_qs);
    m.trigger(0, u"More/Extract or Split PDF…"_qs);
    m.trigger(0, u"Crop & Search Visual Area…"_qs);
    SearchModel& search = *m.rig.search;
    for (const auto& target : {search.renameTargetRow(), search.moveToFolderTarget(), search.pdfCutTargetRow(),
                               search.cropTargetRow()}) {
        // Each target is optional, and an unset one has to stop the test before it is
        // dereferenced.
        ASSERT_TRUE(target);
        EXPECT_EQ(target->url, m.rows[0].url);
    }
}

} // namespace
