// The result area's background menu: its items and check marks, Paste
// enabled only for files on the clipboard, a paste that copies off the GUI
// thread, skips taken names and never overwrites, the folder it needs (none
// in the applications section), and the view, sort and grouping choices
// written to the window model.
#include "studio/menus/StudioCanvasContextMenu.h"

#include "components/FakeScheduler.h"
#include "components/ToastManager.h"
#include "panel/PanelTestSupport.h"
#include "search/ItemGrouping.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/TestSupport.h"
#include "support/MenuLines.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as an empty string, so comparing the result with expected text
// also fails when the file is missing.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "title", "title|disabled", "title|checked", "-", a submenu as "title>".
QStringList menuEntries(const QMenu& menu)
{
    // Separators are tested first, then submenus. A submenu gets just the ">" suffix, so its own
    // enabled or checked state isn't reported; a plain item can carry both suffixes, disabled
    // before checked.
    QStringList out;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) out << QStringLiteral("-");
        else if (action->menu()) out << action->text() + u'>';
        else
            out << action->text() + (action->isEnabled() ? QString() : QStringLiteral("|disabled")) +
                       (action->isChecked() ? QStringLiteral("|checked") : QString());
    }
    return out;
}

// Compares the whole text, including a shortcut in parentheses, and doesn't look into submenus.
// Callers dereference the result directly, so a title passed here has to match one in the menu
// exactly.
QAction* item(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

// The services struct points back into the fixture: the menu reads the clipboard member through it
// and reports through `announced` and `pastes`. A test therefore sets up the model and clipboard
// first, builds a menu, triggers an item and then looks at those two lists.
class StudioCanvasContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        isolateUserFolders();
        toasts = std::make_unique<ToastManager>(std::make_unique<FakeScheduler>());
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        services.toasts = toasts.get();
        // Hands out the fixture's own mime data, so tests fill it freely without touching the
        // desktop's clipboard.
        services.clipboard = [this] { return &clipboard; };
        // Runs at the end of a paste with the number of items copied, and also with 0 when nothing
        // was. Tests wait for an entry in `pastes` as the sign that the paste is over.
        services.pasted = [this](int copied) { pastes << copied; };
    }

    void putFiles(const QStringList& files)
    {
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        // setUrls replaces just the URL format; without clearing, text left by an earlier step
        // would stay beside the files.
        clipboard.clear();
        clipboard.setUrls(urls);
    }

    // Each call builds a new menu from the model, clipboard and services as they are now. It has
    // no parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QMenu> menu() { return std::unique_ptr<QMenu>(StudioCanvasContextMenu::build(*rig.context, nullptr, services)); }

    StudioWindowRig rig;
    TempFolder temp;
    std::unique_ptr<ToastManager> toasts;
    StudioCanvasContextMenu::Services services;
    QMimeData clipboard;
    QStringList announced;
    QList<int> pastes;
};

TEST_F(StudioCanvasContextMenuTest, itemsInOrderWithTheCurrentChoicesChecked)
{
    // None of these three choices is the first entry of its submenu, so a check mark that merely
    // sat on the first entry would be noticed.
    rig.search->setGroupMode(ItemGroupMode::kind);
    rig.search->setSortOrder(StudioSortOrder::sizeAsc);
    rig.search->setViewMode(StudioViewMode::list);
    // Text gives the clipboard content but no URLs, which must leave Paste disabled.
    clipboard.setText(QStringLiteral("only words"));
    const auto built = menu();
    EXPECT_EQ(menuEntries(*built), (QStringList{"New Folder (Ctrl+Shift+N)", "Paste Item (Ctrl+V)|disabled", "-", "View>",
                                         "Sort By>", "Group By>", "-", "Select All (Ctrl+A)"}));
    EXPECT_EQ(menuEntries(*submenuTitled(*built, "View")), (QStringList{"Grid", "List|checked", "Columns", "Gallery"}));
    EXPECT_EQ(menuEntries(*submenuTitled(*built, "Sort By")),
              (QStringList{"Relevance", "Date (Newest)", "Date (Oldest)", "Size (Largest)", "Size (Smallest)|checked",
                           "Name (A–Z)", "Name (Z–A)"}));
    EXPECT_EQ(menuEntries(*submenuTitled(*built, "Group By")),
              (QStringList{"None", "Name", "Kind|checked", "Application", "Date Last Opened", "Date Added",
                           "Date Modified", "Date Created", "Size", "Tags"}));
}

TEST_F(StudioCanvasContextMenuTest, pasteIsOfferedOnlyForFilesOnTheClipboard)
{
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        bool enabled;
    };
    // A path written as plain text doesn't count as a file, and one web address among local files
    // is enough to disable the item, so it takes a list made up entirely of local files.
    const Case cases[] = {
        {"nothing", [](QMimeData&) {}, false},
        {"text alone", [](QMimeData& data) { data.setText(QStringLiteral("/etc/hosts")); }, false},
        {"a web address", [](QMimeData& data) { data.setUrls({QUrl(QStringLiteral("https://example.org/a.png"))}); }, false},
        {"files and a web address", [](QMimeData& data) {
             data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl(QStringLiteral("https://example.org/"))});
         }, false},
        {"two files", [](QMimeData& data) {
             data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the formats of the previous case; text or URLs left over could otherwise decide
        // this one.
        clipboard.clear();
        c.fill(clipboard);
        // The temporary menu lives until the end of the full expression, so the action is still
        // valid when isEnabled is read.
        EXPECT_EQ(item(*menu(), "Paste Item (Ctrl+V)")->isEnabled(), c.enabled);
    }
}

TEST_F(StudioCanvasContextMenuTest, pasteCopiesOffTheGuiThreadAndSkipsTakenNames)
{
    const QString a = temp.write(QStringLiteral("from/a.txt"), "new a");
    const QString b = temp.write(QStringLiteral("from/b.txt"), "new b");
    const QString album = temp.write(QStringLiteral("from/album/inner/photo.jpg"), "picture");
    const QString target = temp.file(QStringLiteral("to"));
    // Writing this file also creates the target folder, and takes the name b.txt there before the
    // paste.
    const QString kept = temp.write(QStringLiteral("to/b.txt"), "the original");
    rig.search->browse(StudioNavSection::folder(target), true);
    // Waits until the folder's page has loaded with b.txt as its one row. Only then does the later
    // count of three show that the page was read again after the paste.
    ASSERT_TRUE(waitFor([&] { return rig.search->visibleRows().size() == 1; }));
    // The last path ends in "from/album/inner/..", which means the album folder. Its final
    // component is no usable name, so the copy has to resolve it to land as "album".
    putFiles({a, b, QFileInfo(album).absolutePath() + QStringLiteral("/..")});
    const auto built = menu();
    // The clipboard changes while the menu is open: the paste keeps what it read.
    putFiles({temp.write(QStringLiteral("from/late.txt"), "late")});

    // A busy pool: nothing may be copied until it runs the paste.
    QThreadPool pool;
    // With a single thread held by the gate job, the paste can be queued but can't start, which
    // makes the check before the release independent of timing.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    pool.start([&gate] { gate.acquire(); });
    // Set before the next menu is built, so that menu's paste goes to the blocked pool.
    services.pool = &pool;
    putFiles({a, b, QFileInfo(album).absolutePath() + QStringLiteral("/..")});
    const auto pasting = menu();
    item(*pasting, "Paste Item (Ctrl+V)")->trigger();
    // A copy made on the GUI thread would already exist here. This is an EXPECT because an early
    // return would destroy the gate while the pool's thread still waits on it.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/a.txt")));
    gate.release();
    ASSERT_TRUE(waitFor([&] { return !pastes.isEmpty(); }));

    // Three sources, one of them taken: a.txt and album are copied, b.txt is skipped, so the count
    // and the toast say 2.
    EXPECT_EQ(pastes, QList<int>{2});
    EXPECT_EQ(announced, QStringList{"Pasted 2 items"});
    EXPECT_EQ(read(target + QStringLiteral("/a.txt")), QStringLiteral("new a"));
    EXPECT_EQ(read(kept), QStringLiteral("the original"));
    EXPECT_EQ(read(target + QStringLiteral("/album/inner/photo.jpg")), QStringLiteral("picture"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/late.txt")));
    // The folder's page shows the pasted items (its feed was read before).
    EXPECT_TRUE(waitFor([&] { return rig.search->visibleRows().size() == 3; })) << rig.search->visibleRows().size();

    // The same again: every name is taken, nothing changes and nothing is said.
    pastes.clear();
    announced.clear();
    // The same menu still holds its list of three, and all three names now exist in the target, so
    // the count is 0 and no toast appears.
    item(*pasting, "Paste Item (Ctrl+V)")->trigger();
    ASSERT_TRUE(waitFor([&] { return !pastes.isEmpty(); }));
    EXPECT_EQ(pastes, QList<int>{0});
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_EQ(read(kept), QStringLiteral("the original"));
    EXPECT_EQ(read(target + QStringLiteral("/album/inner/photo.jpg")), QStringLiteral("picture"));

    // The menu read when it opened pastes what was on the clipboard then.
    pastes.clear();
    announced.clear();
    item(*built, "Paste Item (Ctrl+V)")->trigger();
    // Waiting matters for an absence check: late.txt would also be missing if the paste simply
    // hadn't run yet.
    ASSERT_TRUE(waitFor([&] { return !pastes.isEmpty(); }));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/late.txt")));
}

TEST_F(StudioCanvasContextMenuTest, pasteNeedsAFolderAndNeverCopiesIntoTheApplicationsSection)
{
    const QString a = temp.write(QStringLiteral("from/a.txt"), "a");
    const QString folder = temp.file(QStringLiteral("from"));
    struct Case {
        const char* name;
        std::function<void(SearchModel&)> arrange;
        QStringList files;
        QString toast;
        QList<int> pasted;
    };
    // In the first three cases there is no folder to paste into and the user is told so. Pasting a
    // folder into itself is refused silently: count 0 and no toast.
    const Case cases[] = {
        {"a search without a folder", [](SearchModel& search) { search.browse(StudioNavSection::library(), true); },
         {a}, "Select a folder location to paste files", {0}},
        {"the applications section", [](SearchModel& search) { search.browse(StudioNavSection::applications(), true); },
         {a}, "Select a folder location to paste files", {0}},
        {"a folder that has gone", [this](SearchModel& search) {
             search.browse(StudioNavSection::folder(temp.file(QStringLiteral("gone"))), true);
         }, {a}, "Select a folder location to paste files", {0}},
        {"a folder into itself", [folder](SearchModel& search) { search.browse(StudioNavSection::folder(folder), true); },
         {folder}, QString(), {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announced.clear();
        pastes.clear();
        c.arrange(*rig.search);
        // Calls the paste directly with a file list, so neither the clipboard nor the menu item's
        // enabled state plays a part.
        StudioCanvasContextMenu::pasteFiles(*rig.context, c.files, services);
        ASSERT_TRUE(waitFor([&] { return !pastes.isEmpty(); }));
        EXPECT_EQ(pastes, c.pasted);
        EXPECT_EQ(announced, c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Applications/a.txt")));
    // After all the cases "from" still holds just a.txt; a copy of the folder into itself would
    // show up as a nested "from".
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.txt"});
}

TEST_F(StudioCanvasContextMenuTest, theChoicesWriteTheWindowModel)
{
    struct Case {
        const char* name;
        QString submenu;
        QString title;
        std::function<bool(const SearchModel&)> check;
    };
    // "Tags" comes before "None" on purpose: the cases share one model, so "None" has a real
    // grouping to switch off.
    const Case cases[] = {
        {"view", "View", "Columns", [](const SearchModel& s) { return s.viewMode() == StudioViewMode::columns; }},
        {"sort", "Sort By", "Name (Z–A)", [](const SearchModel& s) { return s.sortOrder() == StudioSortOrder::nameDesc; }},
        {"group", "Group By", "Tags", [](const SearchModel& s) { return s.groupMode() == ItemGroupMode::tags; }},
        {"ungrouped", "Group By", "None", [](const SearchModel& s) { return s.groupMode() == ItemGroupMode::none; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so it starts from the choices the earlier cases left in the
        // model.
        const auto built = menu();
        item(*submenuTitled(*built, c.submenu), c.title)->trigger();
        EXPECT_TRUE(c.check(*rig.search));
    }
}

} // namespace

namespace {

TEST_F(StudioCanvasContextMenuTest, newFolderAndSelectAllGoThroughTheWindowModel)
{
    const QString folder = temp.file(QStringLiteral("here"));
    temp.write(QStringLiteral("here/notes.txt"), "notes");
    rig.search->browse(StudioNavSection::folder(folder), true);
    item(*menu(), "New Folder (Ctrl+Shift+N)")->trigger();
    // The folder is awaited on disk, since the trigger may return before it has been made.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(folder + QStringLiteral("/Untitled Folder")).isDir(); }));

    // The page must show both notes.txt and the new folder before the next step, because the
    // expected selection of 2 depends on both rows being there.
    ASSERT_TRUE(waitFor([&] { return rig.search->visibleRows().size() == 2; }));
    item(*menu(), "Select All (Ctrl+A)")->trigger();
    EXPECT_EQ(rig.search->selectedIDs().size(), 2);
}

} // namespace
