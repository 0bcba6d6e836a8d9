// What the browsing window's keys and menu items change: a key acts through
// the menu item that binds it (as the menu bar delivers it), on the real
// files of a scratch folder and the scratch Trash. A focus the window sets by
// itself on Home or in a folder is not a selection: Delete and the other
// items that change files wait for the user's pick; a trash draws its toast
// with Undo, and the selection stays where it was after a file leaves.
#include "MenuBarRig.h"

#include "Platform/NotificationCenter.h"
#include "files/FileOperationManager.h"
#include "search/SearchHit.h"
#include "shelf/StagingShelfStore.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/StudioKeyCommands.h"
#include "studiowindow/RecordingKeyEnvironment.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QThreadPool>
#include <QFileInfo>

namespace selectionkeys {

// Spins the event loop until `condition` holds (generous for a loaded machine).
bool holdsSoon(const std::function<bool()>& condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QList<QAction*> barItemsOf(const QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* action : menu->actions()) {
        if (action->menu()) out << barItemsOf(action->menu());
        else out << action;
    }
    return out;
}

// The menu bar's item that binds `key`, after its menus were opened (so each
// item follows the selection as the bar draws it).
QAction* itemBinding(MenuBarRig& rig, const QKeySequence& key)
{
    for (QAction* top : rig.bar->actions())
        if (top->menu()) rig.open(top->menu());
    for (QAction* top : rig.bar->actions())
        if (top->menu())
            for (QAction* action : barItemsOf(top->menu()))
                if (action->shortcuts().contains(key)) return action;
    return nullptr;
}

// Presses `key` as the menu bar delivers it: the item binding it is
// triggered when it is enabled.
void pressKey(MenuBarRig& rig, const QKeySequence& key)
{
    QAction* action = itemBinding(rig, key);
    ASSERT_NE(action, nullptr) << key.toString().toStdString();
    if (action->isEnabled()) action->trigger();
}

SearchHit keyedHit(const QString& path)
{
    SearchHit hit;
    hit.path = path;
    hit.kind = FileKind::doc;
    hit.modified = 100;
    hit.size = 1;
    return hit;
}

// Leaves no undo batch behind for the next test.
void undoAllBatches()
{
    FileOperationManager& files = FileOperationManager::shared();
    // An undo started by a toast may still be finishing once its file is
    // back; the next test must begin with no operation running.
    holdsSoon([&] { return !files.activeOperation().has_value(); });
    for (int i = 0; i < 2 * FileOperationManager::maxUndoHistory && files.canUndo(); ++i) {
        bool done = false;
        if (files.canUndoTrash()) files.undoLastTrashAsync([&](RestoreOutcome) { done = true; });
        else files.undoLastMoveAsync([&](RestoreOutcome) { done = true; });
        holdsSoon([&] { return done; });
    }
    holdsSoon([&] { return !files.activeOperation().has_value(); });
}

const QKeySequence deleteKeyPress(Qt::Key_Delete);

} // namespace selectionkeys

using namespace selectionkeys;

// Home after launch: the window focuses its first card by itself. A bare
// Delete leaves it alone; a card the user clicks goes, the toast is drawn
// with its Undo, and Undo brings the file back.
TEST(SelectionKeys, DeleteOnHomeTakesOnlyACardTheUserPicked)
{
    MenuBarRig rig;
    const QString first = rig.row(QStringLiteral("first.txt")).url;
    const QString second = rig.row(QStringLiteral("second.txt")).url;
    rig.search->loadRecent(false, false);
    ASSERT_FALSE(rig.engine.feedCalls.empty());
    rig.engine.feedCalls.back().reply({keyedHit(first), keyedHit(second)});
    ASSERT_TRUE(holdsSoon([&] { return rig.search->selection() == first; })) << "the window focuses its first card";

    pressKey(rig, deleteKeyPress);
    pressKey(rig, QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    EXPECT_FALSE(FileOperationManager::shared().activeOperation().has_value()) << "Delete began a trash";
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(first));
    // Nor does File › Rename… open for a card nobody chose.
    rig.open(rig.builder.fileMenu);
    MenuBarRig::choose(rig.builder.fileMenu, QStringLiteral("Rename…"));
    EXPECT_FALSE(rig.search->renameTargetRow().has_value());

    const std::vector<ResultRow> rows = rig.search->currentRows();
    ASSERT_EQ(rows.size(), 2u);
    rig.search->select(rows[1]);
    const qsizetype before = rig.toasts.size();
    pressKey(rig, deleteKeyPress);
    ASSERT_TRUE(holdsSoon([&] { return rig.toasts.size() > before; }));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(first));
    const auto& toast = ToastManager::shared().currentToast();
    ASSERT_TRUE(toast.has_value()) << "the trash toast is drawn, not only spoken";
    EXPECT_EQ(toast->message, QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));
    ASSERT_TRUE(toast->actionTitle.has_value());
    EXPECT_EQ(*toast->actionTitle, QStringLiteral("Undo"));
    toast->action();
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(second); })) << "the toast's Undo puts the file back";
    undoAllBatches();
}

// A folder listed by a key: its first row is focused, not chosen; Delete
// waits for the user's pick.
TEST(SelectionKeys, DeleteInAFolderReachedByAKeyWaitsForAPick)
{
    MenuBarRig rig;
    const QString folder = QFileInfo(rig.row(QStringLiteral("listing/alpha.txt")).url).absolutePath();
    rig.row(QStringLiteral("listing/beta.txt"));
    rig.search->browseFolder(folder);
    ASSERT_TRUE(holdsSoon([&] { return rig.search->currentRows().size() == 2 && rig.search->selection(); }));
    const QString focused = *rig.search->selection();
    pressKey(rig, deleteKeyPress);
    EXPECT_FALSE(FileOperationManager::shared().activeOperation().has_value()) << "Delete began a trash";
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(focused));
    EXPECT_FALSE(FileOperationManager::shared().canUndo());
}

namespace selectionkeys {

std::vector<SearchHit> keyedHits(const QStringList& paths)
{
    std::vector<SearchHit> hits;
    for (const QString& path : paths) hits.push_back(keyedHit(path));
    return hits;
}

// Answers every open search with `paths` and lets the answers land.
void answerAllSearches(MenuBarRig& rig, const QStringList& paths)
{
    for (int round = 0; round < 4 && !rig.engine.openSearches().empty(); ++round) {
        for (const int index : rig.engine.openSearches()) rig.engine.answerSearch(index, keyedHits(paths));
        rig.clock.advance(1);
        QCoreApplication::processEvents();
    }
}

QStringList rowURLs(const std::vector<ResultRow>& rows)
{
    QStringList out;
    for (const ResultRow& row : rows) out << row.url;
    return out;
}

} // namespace selectionkeys

// In a folder listing the user picks a file and trashes it: the selection
// goes to the row that followed it, never back to the first row (here a
// folder), so the next Delete takes the next file.
TEST(SelectionKeys, AfterATrashTheSelectionStaysWhereItWas)
{
    MenuBarRig rig;
    const QString folder = QFileInfo(rig.row(QStringLiteral("listing/a.txt")).url).absolutePath();
    const QString harbour = folder + QStringLiteral("/Harbour Folder");
    QDir().mkpath(harbour);
    rig.row(QStringLiteral("listing/b.txt"));
    rig.row(QStringLiteral("listing/c.txt"));
    rig.search->browseFolder(folder);
    ASSERT_TRUE(holdsSoon([&] { return rig.search->currentRows().size() == 4; }));
    const std::vector<ResultRow> rows = rig.search->currentRows();
    const auto at = [&](const QString& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return i;
        return rows.size();
    };
    ASSERT_LT(at(QStringLiteral("b.txt")) + 1, rows.size());
    const ResultRow picked = rows[at(QStringLiteral("b.txt"))];
    const ResultRow following = rows[at(QStringLiteral("b.txt")) + 1];
    rig.search->select(picked);

    const qsizetype before = rig.toasts.size();
    pressKey(rig, deleteKeyPress);
    ASSERT_TRUE(holdsSoon([&] { return rig.toasts.size() > before; }));
    EXPECT_EQ(rig.search->selection(), following.id);
    // The listing read again after the trash keeps it there.
    ASSERT_TRUE(holdsSoon([&] { return rig.search->currentRows().size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.search->selection(), following.id);
    EXPECT_TRUE(QFileInfo::exists(harbour));
    undoAllBatches();
}

// The same search asked again by the application (the index changed after
// its own paste): the two files the user chose stay chosen while they are
// still among the results.
TEST(SelectionKeys, ASearchAskedAgainKeepsTheChosenRows)
{
    MenuBarRig rig;
    const QString a = rig.row(QStringLiteral("a.txt")).url, b = rig.row(QStringLiteral("b.txt")).url,
                  c = rig.row(QStringLiteral("c.txt")).url;
    rig.search->setQuery(QStringLiteral("notes"));
    answerAllSearches(rig, {a, b, c});
    const std::vector<ResultRow> rows = rig.search->currentRows();
    ASSERT_EQ(rowURLs(rows), (QStringList{a, b, c}));
    rig.search->select(rows[0]);
    rig.search->select(rows[2], Qt::ControlModifier);

    rig.search->handleIndexUpdated(true, false, true);
    rig.clock.advance(60);
    QCoreApplication::processEvents();
    ASSERT_FALSE(rig.engine.openSearches().empty()) << "the search is asked again";
    answerAllSearches(rig, {a, b, c});
    EXPECT_EQ(rig.search->selectedURLs(), (QStringList{a, c}));
    EXPECT_EQ(rig.search->selection(), c);

    // A chosen row that left the results leaves the selection alone.
    rig.search->handleIndexUpdated(true, false, true);
    rig.clock.advance(60);
    QCoreApplication::processEvents();
    answerAllSearches(rig, {b, c});
    EXPECT_EQ(rig.search->selectedURLs(), QStringList{c});
}

// A file the application moved takes its new place in the results at once
// (the index still answers with the old path): Delete on it then finds it.
TEST(SelectionKeys, ResultsFollowTheApplicationsOwnMove)
{
    MenuBarRig rig;
    const QString report = rig.row(QStringLiteral("report.txt")).url;
    const QString archive = QFileInfo(rig.row(QStringLiteral("archive/keep.txt")).url).absolutePath();
    rig.search->setQuery(QStringLiteral("report"));
    answerAllSearches(rig, {report});
    ASSERT_EQ(rowURLs(rig.search->currentRows()), QStringList{report});
    rig.search->select(rig.search->currentRows().front());

    bool moved = false;
    FileOperationManager::shared().moveItemsAsync({report}, archive, [&](MoveOutcome) { moved = true; });
    const QString movedTo = archive + QStringLiteral("/report.txt");
    ASSERT_TRUE(holdsSoon([&] { return moved && rowURLs(rig.search->currentRows()) == QStringList{movedTo}; }))
        << rowURLs(rig.search->currentRows()).join(u' ').toStdString();
    EXPECT_EQ(rig.search->selectedURLs(), QStringList{movedTo});

    const qsizetype before = rig.toasts.size();
    pressKey(rig, deleteKeyPress);
    ASSERT_TRUE(holdsSoon([&] { return rig.toasts.size() > before; }));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)"));
    EXPECT_FALSE(QFileInfo::exists(movedTo));
    undoAllBatches();
}

// The shelf's keys: Alt+Shift+D is the View menu's toggle of the floating
// shelf and nothing else (the shelf keeps its files; the browsing window's
// key table leaves the key to the item); Alt+D is the window's stage key,
// which no menu item binds.
TEST(SelectionKeys, TheShelfKeysDoWhatTheirItemsPrint)
{
    MenuBarRig rig;
    const ResultRow staged = rig.row(QStringLiteral("staged.txt"));
    StagingShelfStore::shared().clear();
    StagingShelfStore::shared().stage(staged);
    int toggles = 0;
    const ObserverToken watch = NotificationCenter::defaultCenter().addObserver(
        StudioNotifications::toggleStagingHUD, [&](const QString&, const NotificationCenter::Payload&) { ++toggles; });

    const QKeySequence shelfKey(Qt::ALT | Qt::SHIFT | Qt::Key_D);
    QAction* item = itemBinding(rig, shelfKey);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Toggle Smart Staging Shelf"));
    pressKey(rig, shelfKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(StagingShelfStore::shared().stagedRows().size(), 1);
    EXPECT_EQ(itemBinding(rig, QKeySequence(Qt::ALT | Qt::Key_D)), nullptr);

    RecordingKeyEnvironment environment;
    const StudioKeyCommands window(*rig.search, rig.app->model(), environment);
    StudioKeyFacts facts;
    facts.resultsContext = facts.navigated = facts.anySelected = true;
    facts.row = staged;
    const StudioKeyPress shelf = *StudioKeyPress::from(Qt::ALT | Qt::SHIFT | Qt::Key_D);
    EXPECT_FALSE(window.decide(shelf, facts).consumes()) << "the window leaves Alt+Shift+D to the View menu";
    const StudioKeyPress stage = *StudioKeyPress::from(Qt::ALT | Qt::Key_D);
    EXPECT_EQ(window.decide(stage, facts).command, QStringLiteral("stageToggle"));
    StagingShelfStore::shared().clear();
}

// With a full page on screen (the private collection, the cleaners), the menu items
// that change files are that page's: File › Rename… and Move to Trash
// (Delete) never reach the card the user chose earlier on Home, behind the
// page.
TEST(SelectionKeys, MenuItemsActOnTheFullPageOnScreen)
{
    MenuBarRig rig;
    const ResultRow shot = rig.row(QStringLiteral("Screenshot 1.png"), FileKind::screenshot);
    rig.search->loadRecent(false, false);
    ASSERT_FALSE(rig.engine.feedCalls.empty());
    rig.engine.feedCalls.back().reply({keyedHit(shot.url)});
    ASSERT_TRUE(holdsSoon([&] { return !rig.search->currentRows().empty(); }));
    // Its information was asked for (the row the window previews).
    rig.search->selectPreviewOverride(rig.search->currentRows().front());
    ASSERT_TRUE(rig.search->selectionIsTheUsers());
    rig.window->show();
    for (const StudioNavSection& page : {StudioNavSection::secretVault(), StudioNavSection::findDuplicates(),
                                         StudioNavSection::staleAssets(StaleCleanerTab::downloads)}) {
        rig.search->browse(page, true);
        ASSERT_TRUE(holdsSoon([&] { return rig.window->fullPageOnScreen() != nullptr; }));
        rig.open(rig.builder.fileMenu);
        MenuBarRig::choose(rig.builder.fileMenu, QStringLiteral("Rename…"));
        EXPECT_FALSE(rig.search->renameTargetRow().has_value());
        pressKey(rig, deleteKeyPress);
        // A trash starts at once on the GUI thread (and ends on a worker).
        EXPECT_FALSE(FileOperationManager::shared().activeOperation().has_value()) << "Delete began a trash";
        holdsSoon([] { return !FileOperationManager::shared().activeOperation(); });
        rig.open(rig.builder.editMenu);
        MenuBarRig::choose(rig.builder.editMenu, QStringLiteral("Undo"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo::exists(shot.url));
        EXPECT_FALSE(FileOperationManager::shared().canUndo());
    }
    rig.window->close();
}

namespace selectionkeys {

// Every file under `folder`, by path, for a before-and-after comparison.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDirIterator walk(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) out << walk.next();
    out.sort();
    return out;
}

// The menu items that change files, by their identifiers, and the window's
// own keys that do.
const char* const fileChangingItems[] = {"file.trash", "file.rename", "file.ocrRename", "file.duplicate", "edit.undo"};
const QKeyCombination fileChangingWindowKeys[] = {Qt::ALT | Qt::Key_M, Qt::CTRL | Qt::ALT | Qt::Key_N,
                                                  Qt::ALT | Qt::Key_R, Qt::CTRL | Qt::SHIFT | Qt::Key_R,
                                                  Qt::CTRL | Qt::Key_D, Qt::CTRL | Qt::SHIFT | Qt::Key_D};

} // namespace selectionkeys

// The closing check over the pages: on Home after launch and in a folder
// (each with the focus the window set by itself), and on every full page
// (with a Home card chosen before it opened), every key of a menu item that
// changes files and every such key of the window's own table leaves every
// file as it was and opens no sheet for a file.
TEST(SelectionKeys, NoKeyChangesAFileTheUserDidNotSelectOnAnyPage)
{
    MenuBarRig rig;
    const ResultRow card = rig.row(QStringLiteral("card.txt"));
    const QString folder = QFileInfo(rig.row(QStringLiteral("listing/alpha.txt")).url).absolutePath();
    rig.row(QStringLiteral("listing/beta.txt"));
    rig.window->show();

    struct Page {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Page> pages = {
        {"Home after launch",
         [&] {
             rig.search->browse(StudioNavSection::library(), true);
             rig.search->loadRecent(false, false);
             rig.engine.feedCalls.back().reply({keyedHit(card.url)});
             holdsSoon([&] { return rig.search->selection() == card.url; });
         }},
        {"a folder", [&] {
             rig.search->browseFolder(folder);
             holdsSoon([&] { return rig.search->currentRows().size() == 2 && rig.search->selection(); });
         }},
    };
    std::vector<Page> all = pages;
    for (const StudioNavSection& section :
         {StudioNavSection::secretVault(), StudioNavSection::findDuplicates(),
          StudioNavSection::staleAssets(StaleCleanerTab::downloads), StudioNavSection::smartOrganizer(),
          StudioNavSection::momentStudio(), StudioNavSection::sources(), StudioNavSection::settings(SettingsTab::general),
          StudioNavSection::featureGuide()})
        all.push_back({"a full page", [&rig, section, &card] {
                           rig.search->browse(StudioNavSection::library(), true);
                           rig.search->loadRecent(false, false);
                           rig.engine.feedCalls.back().reply({keyedHit(card.url)});
                           holdsSoon([&] { return !rig.search->currentRows().empty(); });
                           rig.search->select(rig.search->currentRows().front());
                           rig.search->browse(section, true);
                           holdsSoon([&] { return rig.window->fullPageOnScreen() != nullptr; });
                       }});

    const QStringList before = filesUnder(rig.dir.path());
    for (const Page& page : all) {
        page.open();
        QStringList keys;
        QList<QKeySequence> bound;
        for (QAction* top : rig.bar->actions())
            if (top->menu())
                for (QAction* action : barItemsOf(top->menu()))
                    for (const char* id : fileChangingItems)
                        if (action->objectName() == QLatin1String(id)) bound << action->shortcuts();
        EXPECT_GE(bound.size(), 4) << "the items that change files bind their keys";
        for (const QKeySequence& key : bound) {
            pressKey(rig, key);
            keys << key.toString();
        }
        for (const QKeyCombination combination : fileChangingWindowKeys) {
            const std::optional<StudioKeyPress> press = StudioKeyPress::from(combination);
            ASSERT_TRUE(press.has_value());
            const StudioKeyCommands::Decision decision = rig.window->keyCommands().decide(*press);
            if (decision.consumes()) decision.run();
            keys << QKeySequence(combination).toString();
        }
        const std::string where = std::string(page.name) + ": " + keys.join(u' ').toStdString();
        EXPECT_FALSE(FileOperationManager::shared().activeOperation().has_value()) << where;
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(filesUnder(rig.dir.path()), before) << where;
        EXPECT_FALSE(rig.search->renameTargetRow().has_value()) << where;
        EXPECT_FALSE(rig.search->smartRenameTarget().has_value()) << where;
        EXPECT_FALSE(rig.search->moveToFolderTarget().has_value()) << where;
    }
    rig.window->close();
}

// Compress from a file's menu in a folder listing: the archive joins the
// listing and the selection stays on the file the user chose.
TEST(SelectionKeys, CompressKeepsTheSelectionWhereItWas)
{
    MenuBarRig rig;
    const QString folder = QFileInfo(rig.row(QStringLiteral("listing/a.txt")).url).absolutePath();
    QDir().mkpath(folder + QStringLiteral("/Harbour Folder"));
    rig.row(QStringLiteral("listing/b.txt"));
    rig.search->browseFolder(folder);
    ASSERT_TRUE(holdsSoon([&] { return rig.search->currentRows().size() == 3; }));
    ResultRow picked;
    for (const ResultRow& row : rig.search->currentRows())
        if (row.name == QLatin1String("b.txt")) picked = row;
    ASSERT_FALSE(picked.url.isEmpty());
    rig.search->select(picked);

    StudioWindowState state;
    StudioWindowContext context{*rig.search, rig.app->model(), rig.link, state, *rig.defaults};
    std::unique_ptr<QMenu> menu(StudioResultContextMenu::build(picked, context, nullptr));
    QAction* compress = nullptr;
    for (QAction* action : barItemsOf(menu.get()))
        if (action->text().startsWith(QStringLiteral("Compress"))) compress = action;
    ASSERT_NE(compress, nullptr);
    compress->trigger();
    ASSERT_TRUE(holdsSoon([&] { return rig.search->currentRows().size() == 4; })) << "the archive is listed";
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.search->selection(), picked.id);
    EXPECT_TRUE(rig.search->selectionIsTheUsers());
}
