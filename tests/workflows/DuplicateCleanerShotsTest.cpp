// The duplicate cleaner page: its geometry and keys, and its states drawn in
// light and dark (never scanned, scanning, scan error, clean, only tiny
// groups, the workspace with a two-up comparison); when TALLOWMERE_SHOTS
// names a folder the pictures are written there (dup-<state>-<look>.png).
#include "support/LayoutSettling.h"
#include "support/TestSupport.h"

#include "assembly/PanelSheetRegistry.h"
#include "components/AppTypography.h"
#include "components/ApplicationAppearance.h"
#include "components/StudioInspectorButtons.h"
#include "components/PlatformFlags.h"
#include "workflows/duplicates/DuplicateCacheFile.h"
#include "workflows/duplicates/DuplicateCleanerView.h"
#include "workflows/duplicates/DuplicateComparisonCard.h"
#include "workflows/duplicates/DuplicateContactSheet.h"
#include "workflows/duplicates/DuplicateFilterPopover.h"
#include "workflows/duplicates/DuplicateQueueColumn.h"
#include "prefs/PrivacyMasker.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowRowActionButton.h"
#include "workflows/kit/WorkflowStateView.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QLabel>
#include <QToolButton>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <QAction>
#include <QVBoxLayout>
#include "components/PageUndoHistory.h"
#include "components/ToastManager.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// Builds one file record from its arguments alone and never touches the disk, so the path may be
// made up. Without a width and height the record has no picture size, as a scan that doesn't know
// it would leave it; the tests on reported sizes rely on that.
DuplicateItem shotItem(std::int64_t id, const QString& path, std::int64_t size, double modified,
                   std::optional<std::int64_t> width = {}, std::optional<std::int64_t> height = {}) {
    return {id, path, size, modified, width, height};
}

// A store over a cache file written from `groups` (none: never scanned).
std::unique_ptr<DuplicateScanStore> storeWith(const TempFolder& folder, std::optional<std::vector<DuplicateGroup>> groups,
                                              std::int64_t scanned = 1234, std::int64_t images = 0) {
    // No value and an empty list lead to different screens. With no value there is no cache file,
    // so the store counts as never scanned; with an empty list a file with zero groups is written,
    // so the store counts as scanned and clean.
    if (groups) {
        DuplicateCacheFile::Payload payload;
        payload.lastScanDate = 1'800'000'000;
        payload.scannedFilesCount = scanned;
        payload.visualImageCount = images;
        payload.groups = *groups;
        // The file must have the name the store looks for in its directory, so the name and the
        // directory set further down belong together. The QFile is local to this block: leaving
        // the block closes and flushes it before the store is made and reads it.
        QFile cache(folder.file("duplicate_cache.json"));
        EXPECT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(DuplicateCacheFile::encode(payload));
    }
    // The store keeps working in the folder after this function returns, so a test has to keep the
    // TempFolder alive longer than the store. The tests do so by declaring the folder first, since
    // locals are destroyed in reverse order.
    DuplicateScanStore::Options options;
    options.directory = folder.path();
    // Answers true for any path, so the groups with made-up paths under /home/u survive loading.
    // It speaks for the store alone: the previews look at the disk themselves and still report a
    // missing file.
    options.exists = [](const QString&) { return true; };
    return std::make_unique<DuplicateScanStore>(options);
}

DuplicateCleanerModel::Environment environment(std::function<void()>* engineReply = nullptr) {
    DuplicateCleanerModel::Environment env;
    // Swallows toasts, which keeps tests from leaving messages in the shared toast manager. A test
    // that wants to see them replaces this function, or sets it to null to get the shared toasts.
    env.toast = [](const DuplicateCleanerModel::Toast&) {};
    env.roots = [] { return QStringList{"/home/u/Pictures", "/home/u/Documents"}; };
    env.engine = [engineReply](std::function<void(DuplicateScanStore::SourceResult)> reply) {
        // The reply is wrapped and stored, not called, so the test chooses the moment of the
        // failure. A second scan would overwrite the stored function, leaving just the newest one
        // to be answered.
        if (engineReply) *engineReply = [reply] { reply(DuplicateScanStore::SourceFailure::indexUnavailable); };
    };
    return env;
}

// Three groups that many tests know by position and by numbers. The extra copies weigh 4.2 MB in
// exact-1, 2 × 880,000 = 1.76 MB in exact-2 and 0.6 MB in perceptual-6. There are 1 + 2 = 3
// identical extra copies, and the look-alike group is not among them. All files are above 10 KB,
// so no group counts as tiny and the queue has three rows.
std::vector<DuplicateGroup> sampleGroups() {
    return {
        {"exact-1", DuplicateGroup::MatchKind::exact, 1.0,
         {shotItem(1, "/home/u/Pictures/Trip/beach.jpg", 4'200'000, 1'700'000'000, 4032, 3024),
          shotItem(2, "/home/u/Downloads/beach.jpg", 4'200'000, 1'750'000'000, 4032, 3024)},
         std::nullopt},
        {"exact-2", DuplicateGroup::MatchKind::exact, 1.0,
         {shotItem(3, "/home/u/Documents/Taxes 2025.pdf", 880'000, 1'700'000'000),
          shotItem(4, "/home/u/Desktop/Taxes 2025.pdf", 880'000, 1'710'000'000),
          shotItem(5, "/home/u/Documents/Old/Taxes 2025.pdf", 880'000, 1'720'000'000)},
         std::nullopt},
        {"perceptual-6", DuplicateGroup::MatchKind::perceptual, 0.93,
         {shotItem(6, "/home/u/Pictures/dog.png", 2'000'000, 1'700'000'000, 2000, 1500),
          shotItem(7, "/home/u/Pictures/dog small.png", 600'000, 1'700'000'100, 1000, 750)},
         std::nullopt},
    };
}

// Runs the event loop until the condition holds, for at most 20 seconds, and returns at once when
// it does. The page redraws itself after the model changes, so a check made straight after an
// action may still see the old widgets. Where a caller drops the result, the expectations after it
// report what was wrong.
template <typename Condition> bool waitForView(Condition condition) { return QTest::qWaitFor(condition, 20000); }

} // namespace

// Checks the static split first, then one page driven by keys. The queue's row, the model's
// selection and the trash button's title have to move together, so the title doubles as proof that
// the page followed the model.
TEST(DuplicateCleanerView, QueueSplitTrashButtonAndKeys) {
    struct Split {
        double width;
        double queue;
    };
    // The middle case is 0.27 of 900. The same share would be 162 for 600 and 324 for 1200, so the
    // outer cases pin the lower limit of 220 and the upper limit of 260.
    for (const Split& split : {Split{600, 220}, Split{900, 243}, Split{1200, 260}})
        EXPECT_DOUBLE_EQ(DuplicateCleanerView::queueWidth(split.width), split.queue) << split.width;

    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    // The callback holds this counter by reference, so it is declared before the view and outlives
    // it.
    int closes = 0;
    StudioPageCallbacks callbacks;
    callbacks.onClose = [&] { ++closes; };
    DuplicateCleanerView view(*store, environment(), callbacks, true, false);
    view.resize(1000, 640);
    view.show();
    // The workspace, its button and the button's title appear some time after show(). The
    // condition tests the pointers before it reads the title, because it also runs while they are
    // still null.
    waitForView([&] {
        return view.workspace() && view.trashButton() &&
               view.trashButton()->content().title == "Move Copy to Trash · 4.2 MB";
    });
    ASSERT_NE(view.workspace(), nullptr);
    EXPECT_EQ(view.trashButton()->content().title, "Move Copy to Trash · 4.2 MB");
    // Down goes from the first group to the second. The wait covers the title as well as the
    // selection, since the button is updated after the model: two extra copies of 880,000 bytes
    // make 1,760,000, printed as 1.8 MB.
    QTest::keyClick(&view, Qt::Key_Down);
    waitForView([&] {
        return view.model().selectedGroup() && view.model().selectedGroup()->id == "exact-2" &&
               view.trashButton()->content().title == "Move 2 to Trash · 1.8 MB";
    });
    EXPECT_EQ(view.model().selectedGroup()->id, "exact-2");
    EXPECT_EQ(view.trashButton()->content().title, "Move 2 to Trash · 1.8 MB");
    // Nothing is open above the page, so Escape goes straight to the close callback. It runs
    // within the key event, which is why no wait is needed here.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

// The page as a person drives it inside a window whose menus also bind
// Ctrl+Z and Ctrl+Backspace: a click on a queue row leaves the arrows with
// the page, Ctrl+Backspace trashes the extra copy (the window's Move to
// Trash never fires), Ctrl+Z reaches the window's Undo, which undoes the
// page's newest entry and brings the copy back with its toast drawn, and
// Ctrl+R scans again.
TEST(DuplicateCleanerView, ClickArrowsTrashAndUndoByKeyInsideTheWindow) {
    TempFolder folder;
    std::vector<DuplicateGroup> groups = sampleGroups();
    const QString keeper = folder.file("beach.jpg");
    const QString copy = folder.file("copy/beach.jpg");
    QDir().mkpath(folder.file("copy"));
    // Real files are needed because the test reads the result of the trash and the undo from the
    // disk. Both get the same bytes, as the group claims they are identical.
    for (const QString& path : {keeper, copy}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(20000, 'b'));
    }
    // At 20,000 bytes the pair stays above the 10 KB limit for tiny groups and is shown. The steps
    // below expect it still on row 0 with exact-2 on row 1, although it now saves the least: the
    // queue starts in the order of the cache file.
    groups[0].files = {shotItem(1, keeper, 20000, 1'700'000'000), shotItem(2, copy, 20000, 1'750'000'000)};
    auto store = storeWith(folder, groups);
    DuplicateCleanerModel::Environment env = environment();
    env.toast = nullptr;  // the shared toasts, as the application shows them
    // Uses real file operations, with a Trash folder inside the temp folder, so that the moved
    // copy lands among the test's own files and goes away with them.
    env.files = DuplicateFileOps::system(folder.file("Trash"));
    // Declared after the folder, the store and the environment, so it is destroyed before them. It
    // owns the view through the layout, and the view refers to the store until it is gone.
    QWidget window;
    int windowCommands = 0;
    auto* trashCommand = new QAction(&window);
    trashCommand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    QObject::connect(trashCommand, &QAction::triggered, [&] { ++windowCommands; });
    // Having the window as parent is not enough: a QAction's shortcut works only once the action
    // has been added to a widget. Without this line the count of zero at the end would prove
    // nothing.
    window.addAction(trashCommand);
    // Edit ▸ Undo as the shell binds it: the newest entry of the page on screen.
    int windowUndos = 0;
    auto* undoCommand = new QAction(&window);
    undoCommand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(undoCommand, &QAction::triggered, [&] {
        ++windowUndos;
        // Looks the history up at the moment of the key press, starting from the window. If no
        // page there owns one the pointer is null and the command does nothing, though the press
        // is still counted.
        if (PageUndoHistory* history = PageUndoHistory::ownedBy(&window)) history->undoNewest();
    });
    window.addAction(undoCommand);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new DuplicateCleanerView(*store, env, {}, true, false);
    layout->addWidget(view);
    window.resize(1000, 640);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // typed keys below would have no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Looks the queue up on each call instead of keeping a pointer, because the page builds a new
    // queue when its content changes and a kept pointer would dangle.
    auto queue = [&] { return view->findChild<DuplicateQueueColumn*>(); };
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 3 && queue()->isVisible(); }));
    // Sends the key to whichever widget really has the focus, as a keyboard does, so the test also
    // covers how focus and shortcuts route it. The assertion inside the lambda leaves the lambda
    // only; the test itself goes on to its next wait.
    const auto typed = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    };

    // Row rectangles are measured in the scrolled content widget, not in the viewport, so the
    // click must be sent to that widget.
    QWidget* rows = queue()->scrollArea()->widget();
    QTest::mouseClick(rows, Qt::LeftButton, {}, queue()->rowRect(1).center().toPoint());
    ASSERT_TRUE(waitForView([&] { return view->model().selectedGroup() && view->model().selectedGroup()->id == "exact-2"; }));
    // The click gave some widget the focus. Up still moves the selection, which shows that the
    // focused widget passes the arrows on to the page.
    typed(Qt::Key_Up);
    ASSERT_TRUE(waitForView([&] { return view->model().selectedGroup() && view->model().selectedGroup()->id == "exact-1"; }));

    typed(Qt::Key_Backspace, Qt::ControlModifier);
    // The file leaves its place before the model has finished its work. Waiting for isOperating()
    // to fall as well keeps the next key from arriving in the middle of the operation.
    ASSERT_TRUE(waitForView([&] { return !QFileInfo::exists(copy) && !view->model().isOperating(); }));
    EXPECT_TRUE(QFileInfo::exists(keeper));
    typed(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitForView([&] { return QFileInfo::exists(copy) && !view->model().isOperating(); }));
    // The toast manager is shared by the whole process, so the message text is compared too: a
    // toast left over from something else would not pass.
    const std::optional<ToastItem>& toast = ToastManager::shared().currentToast();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message, "Restored 1 file from Trash");
    // The key the scan button prints, pressed with a queue row clicked, starts a new scan.
    auto* scan = view->findChild<StudioRefreshButton*>();
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->toolTip().contains("(Ctrl+R)")) << scan->toolTip().toStdString();
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 3 && queue()->isVisible(); }));
    // A click on a row other than the chosen one (the restored group has its own place in the queue).
    const std::vector<DuplicateGroup> shown = view->model().derived().filteredGroups;
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_TRUE(view->model().selectedGroup());
    // Clicking the row that is already selected would change nothing, and the wait after it would
    // succeed without the click having worked. So row 1 is taken if row 0 is selected, and row 0
    // otherwise.
    const int other = shown[0].id == view->model().selectedGroup()->id ? 1 : 0;
    const QString clicked = shown[std::size_t(other)].id;
    QTest::mouseClick(queue()->scrollArea()->widget(), Qt::LeftButton, {}, queue()->rowRect(other).center().toPoint());
    ASSERT_TRUE(waitForView([&] { return view->model().selectedGroup() && view->model().selectedGroup()->id == clicked; }));
    // Makes sure the scan seen below was started by the key. The engine never replies in this
    // test, so the scan stays visible for as long as the wait looks for it.
    ASSERT_FALSE(store->isScanning());
    typed(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(waitForView([&] { return store->isScanning(); })) << "Ctrl+R does nothing with "
        << QApplication::focusWidget()->metaObject()->className() << " focused";
    // The page took Ctrl+Backspace itself, so the window's action never ran. Ctrl+Z went the other
    // way: exactly one run of the window's action means the key was handled once and not a second
    // time by the page.
    EXPECT_EQ(windowCommands, 0);
    EXPECT_EQ(windowUndos, 1);
    // No tooltip of the page names a key of another platform.
    for (QWidget* child : view->findChildren<QWidget*>())
        EXPECT_FALSE(child->toolTip().contains(QChar(0x2318))) << child->toolTip().toStdString();
}

// The more menu at the bar's trailing end opens inside the window.
TEST(DuplicateCleanerView, TheMoreMenuOpensInsideTheWindow) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.workspace() && view.findChild<WorkflowMoreMenu*>(); }));
    WorkflowMoreMenu* more = view.findChild<WorkflowMoreMenu*>();
    // The entries are filled in first, because the size hint read next depends on them.
    more->rebuildMenu();
    const QSize size = more->pullDown()->sizeHint();
    // A precondition for the check: a menu no wider than its button would stay inside the window
    // even when aligned to the button's left edge, and the test would show nothing.
    ASSERT_GT(size.width(), more->width());
    const QPoint at = more->menuPosition(size);
    // The menu position is in screen coordinates, so the window's rectangle is mapped to them too.
    // QRect::right() is left + width − 1, hence the + 1 in the comparison with the menu's outer
    // edge.
    const QRect window(view.mapToGlobal(QPoint(0, 0)), view.size());
    EXPECT_LE(at.x() + size.width(), window.right() + 1);
    EXPECT_GE(at.x(), window.left());
    EXPECT_GT(at.y(), more->mapToGlobal(QPoint(0, 0)).y());
}

// Return on a question before a change to files keeps the files.
TEST(DuplicateCleanerView, TheTrashAndCloneQuestionsDefaultToCancel) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.workspace() != nullptr; }));
    // Both questions are asked in turn on the same page. They are kept as functions so that one
    // loop body can check each the same way.
    for (const auto& ask : std::vector<std::function<void()>>{[&] { view.requestCleanAll(); },
                                                               [&] { view.requestClone(std::nullopt); }}) {
        ask();
        QMessageBox* box = nullptr;
        // The assignment inside the condition is intended: the box is looked up anew on each poll,
        // and the last find stays in the variable for the checks below.
        ASSERT_TRUE(waitForView([&] { return (box = view.findChild<QMessageBox*>()) && box->isVisible(); }));
        ASSERT_NE(box->defaultButton(), nullptr);
        // Return presses the default button of a message box. The role is compared, not the text,
        // so the check holds whatever the button is called.
        EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::RejectRole) << box->defaultButton()->text().toStdString();
        box->reject();
        // Waits until the box object itself is gone, not just hidden. Otherwise the next round's
        // findChild could return the old box and check the wrong question.
        ASSERT_TRUE(waitForView([&] { return !view.hasBlockingModal() && !view.findChild<QMessageBox*>(); }));
    }
}

// Walks through the page's states once per look, each with a fresh folder, store and view so that
// nothing carries over. A state comes from two things: what the cache file holds, and whether a
// scan was started and answered.
TEST(DuplicateCleanerShots, StatesAndWorkspaceInBothAppearances) {
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // The appearance is state of the whole application. It is set before the view is built, so
        // the view is made in that look, and put back to light after the loop for the tests that
        // follow.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        struct Shot {
            QString name;
            std::optional<std::vector<DuplicateGroup>> groups;
            bool scanning = false;
            bool failed = false;
        };
        // Two files of 900 bytes, well under the 10 KB limit. The store thus has a group but the
        // queue has nothing to show by default, which is a different state from clean.
        std::vector<DuplicateGroup> tiny = {{"exact-t", DuplicateGroup::MatchKind::exact, 1.0,
                                             {shotItem(8, "/home/u/a/icon.png", 900, 1), shotItem(9, "/home/u/b/icon.png", 900, 2)},
                                             std::nullopt}};
        // The two flags after the groups are scanning and failed. The error case starts from an
        // empty list, so it is a page with an earlier scan whose new scan fails; the scanning case
        // has no earlier scan at all.
        const std::vector<Shot> shots = {
            {"never-scanned", std::nullopt},
            {"scanning", std::nullopt, true},
            {"error", std::vector<DuplicateGroup>{}, false, true},
            {"clean", std::vector<DuplicateGroup>{}},
            {"only-tiny", tiny},
            {"two-up", sampleGroups()},
        };
        for (const Shot& shot : shots) {
            TempFolder folder;
            auto store = storeWith(folder, shot.groups);
            // Declared before the view, because the environment keeps a pointer to it for as long
            // as the view's model lives.
            std::function<void()> engineReply;
            DuplicateCleanerView view(*store, environment(&engineReply), {}, true, false);
            // Both cases need a started scan. The error case then answers it with the failure on
            // the next line, while the scanning case leaves it open so that the picture shows the
            // scan in progress.
            if (shot.scanning || shot.failed) view.model().startScan();
            if (shot.failed && engineReply) engineReply();
            view.resize(980, 620);
            view.show();
            // A fixed wait, since the states have no single condition in common that would say the
            // page has settled.
            QTest::qWait(300);
            QApplication::processEvents();
            const QImage picture = view.grab().toImage();
            // The picture is not compared with a stored one. Asking for more than four distinct
            // colours catches a blank or unpainted page, which is as much as can hold for each of
            // the states.
            EXPECT_GT(distinctColours(picture, 8), 4) << shot.name.toStdString();
            keepShot(picture, QString("dup-%1-%2.png").arg(shot.name, look));
            if (shot.name == "two-up") {
                // Works on the model of the page already shown, so the popover reflects the page's
                // own groups. The sort order is changed first to have a setting in the picture
                // that differs from the default.
                DuplicateFilterPopover popover(view.model());
                view.model().setSortOrder(DuplicateSortOrder::newest);
                popover.popUp(&view);
                QTest::qWait(100);
                const QImage popup = popover.grab().toImage();
                EXPECT_GT(distinctColours(popup, 8), 4);
                keepShot(popup, QString("dup-filter-popover-%1.png").arg(look));
                popover.hide();
            }
            // The engine never answers in this case, so the scan is ended by hand before the view
            // and the store are destroyed.
            if (shot.scanning) store->cancelScan();
        }
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

// Runs the popover straight on a model, without a page. Its controls write to the model as they
// change, so the model can be read right after each step with no wait.
TEST(DuplicateCleanerView, FilterPopoverEditsTheModelAndResetKeepsTheKind) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerModel model(*store, environment());
    DuplicateFilterPopover popover(model);
    model.setFilter(DuplicateFilter::exact);
    // The popover itself is never shown here, so isVisible() would be false for any of its
    // children. isVisibleTo() tells whether the button would show if the popover did.
    EXPECT_FALSE(popover.resetButton()->isVisibleTo(&popover)) << "the kind filter is no active filter";
    popover.searchField()->setText("taxes");
    EXPECT_EQ(model.searchQuery(), "taxes");
    // Emits the signal a user's choice would send. It does not move the combo box's own current
    // index; the popover reacts to the index passed along, and index 1 stands for most copies.
    popover.sortPicker()->activated(1);
    EXPECT_EQ(model.sortOrder(), DuplicateSortOrder::mostCopies);
    EXPECT_TRUE(popover.resetButton()->isVisibleTo(&popover));
    // The search text and the changed order make two. The kind set at the start is not counted,
    // which is also why the reset button was hidden before the search was typed.
    EXPECT_EQ(model.activeFilterCount(), 2);
    popover.resetButton()->click();
    EXPECT_EQ(model.searchQuery(), "");
    EXPECT_EQ(model.sortOrder(), DuplicateSortOrder::largestSavings);
    EXPECT_EQ(model.filter(), DuplicateFilter::exact);
    // The toggle depends on there being something to reveal, and no file in the sample groups is
    // under the 10 KB limit.
    EXPECT_FALSE(popover.tinyToggle()->isVisibleTo(&popover)) << "no tiny groups";
}

// Follows the compare action from the page to the store: the button opens the sheet, the sheet's
// button changes the keeper, and the sheet closes itself. Before and after values are taken from
// the store, since that is where the choice of keepers has to end up.
TEST(DuplicateCleanerView, CompareOpensTheSheetWhichHoldsTheKeysAndKeepsTheExtraCopy) {
    // The compare sheet comes from the sheets the application registers.
    registerPanelSheets();
    TempFolder folder;
    std::vector<DuplicateGroup> groups = sampleGroups();
    // Has two identical files like exact-1 and differs in the file type, so a missing Compare
    // button can only be put down to the type.
    groups.push_back({"exact-text", DuplicateGroup::MatchKind::exact, 1.0,
                      {shotItem(10, "/home/u/Documents/notes.txt", 90'000'000, 1'700'000'000),
                       shotItem(11, "/home/u/Desktop/notes.txt", 90'000'000, 1'700'000'001)},
                      std::nullopt});
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    QTest::qWait(50);
    // Text files get no Compare; two pictures do.
    view.model().selectGroup("exact-text");
    ASSERT_TRUE(waitForView([&] { return view.model().selectedGroup()->id == "exact-text"; }));
    // The page may show the former group's button until it is redrawn, so the test gives it time
    // to go. The result is dropped because the next line makes the same check and reports it.
    waitForView([&] { return view.compareButton() == nullptr; });
    EXPECT_EQ(view.compareButton(), nullptr);
    view.model().selectGroup("exact-1");
    ASSERT_TRUE(waitForView([&] { return view.model().selectedGroup()->id == "exact-1"; }));
    ASSERT_TRUE(waitForView([&] { return view.compareButton() != nullptr; }));
    EXPECT_EQ(view.compareButton()->toolTip(), "Compare kept copy with extra copy side by side or with a slider");
    // Just the id is kept. Pointers into the store's groups or to widgets may not survive the
    // change that follows.
    const std::int64_t keeperBefore = store->activeKeeper(*view.model().selectedGroup())->id;
    // The keep action may change the compared group only.
    std::map<QString, std::set<std::int64_t>> othersBefore;
    for (const DuplicateGroup& g : store->duplicateGroups())
        if (g.id != "exact-1") othersBefore[g.id] = store->keepers(g);
    view.compareButton()->click();
    ASSERT_TRUE(waitForView([&] { return view.comparisonSheet() && view.comparisonSheet()->isVisible(); }));
    EXPECT_TRUE(view.hasBlockingModal());
    // The page leaves its keys alone while the sheet is up.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    EXPECT_EQ(view.model().selectedGroup()->id, "exact-1");
    QAbstractButton* keepOther = nullptr;
    for (QAbstractButton* button : view.comparisonSheet()->findChildren<QAbstractButton*>())
        if (button->text() == "Keep Extra Copy") keepOther = button;
    // The button is found by its label, so a changed label fails here, before the pointer is used.
    ASSERT_NE(keepOther, nullptr);
    keepOther->click();
    ASSERT_TRUE(waitForView([&] { return !view.comparisonSheet(); }));
    // Fetched again after the sheet has closed, and copied, so that the keepers are read for the
    // group as the store holds it now.
    const DuplicateGroup group = *std::find_if(store->duplicateGroups().begin(), store->duplicateGroups().end(),
                                               [](const DuplicateGroup& g) { return g.id == "exact-1"; });
    const std::set<std::int64_t> kept = store->keepers(group);
    // Exactly one keeper means the choice replaced the old one. If the copy had merely been added
    // there would be two, and nothing would be left for the Trash.
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_NE(*kept.begin(), keeperBefore) << "the extra copy became the only keeper";
    for (const DuplicateGroup& g : store->duplicateGroups())
        if (g.id != "exact-1") EXPECT_EQ(store->keepers(g), othersBefore[g.id]) << g.id.toStdString();
    EXPECT_FALSE(view.hasBlockingModal());
}

// Needs real picture files, unlike the sample groups, because the sheet has to load and draw both
// sides. Each look gets its own folder, store and view.
TEST(DuplicateCleanerShots, ComparisonSheetInBothAppearances) {
    // The compare sheet comes from the sheets the application registers.
    registerPanelSheets();
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        TempFolder folder;
        // Two real pictures, so the sheet shows both sides.
        for (const auto& [name, shade] : {std::pair{"Pictures/beach.jpg", 40}, std::pair{"Downloads/beach.jpg", 60}}) {
            // QImage::save does not create folders, so each file's folder is made first.
            QDir().mkpath(QFileInfo(folder.file(name)).path());
            QImage picture(320, 240, QImage::Format_RGB32);
            // The shade goes into the ground and into the stripe painted next, so the two sides
            // can be told apart in the picture. The group still calls them exact, as the page
            // shows the kind the cache file gives.
            picture.fill(QColor(shade, 120, 200));
            for (int y = 100; y < 140; ++y)
                for (int x = 0; x < 320; ++x) picture.setPixelColor(x, y, QColor(240, 200, shade));
            ASSERT_TRUE(picture.save(folder.file(name), "JPEG"));
        }
        std::vector<DuplicateGroup> groups = {
            {"exact-1", DuplicateGroup::MatchKind::exact, 1.0,
             {shotItem(1, folder.file("Pictures/beach.jpg"), QFileInfo(folder.file("Pictures/beach.jpg")).size(),
                    1'700'000'000, 320, 240),
              shotItem(2, folder.file("Downloads/beach.jpg"), QFileInfo(folder.file("Downloads/beach.jpg")).size(),
                    1'750'000'000, 320, 240)},
             std::nullopt}};
        auto store = storeWith(folder, groups);
        DuplicateCleanerView view(*store, environment(), {}, true, false);
        // The group carries the real file sizes. If they fall under the tiny limit the group is
        // hidden by default, and the Compare button waited for below would never come.
        view.model().setShowSmallFiles(true);  // the pictures are small
        view.resize(980, 620);
        view.show();
        ASSERT_TRUE(waitForView([&] { return view.compareButton() != nullptr; }));
        QTest::qWait(200);
        keepShot(view.grab().toImage(), QString("dup-two-up-compare-%1.png").arg(look));
        view.compareButton()->click();
        ASSERT_TRUE(waitForView([&] { return view.comparisonSheet() && view.comparisonSheet()->isVisible(); }));
        // Leaves time for the sheet to load both pictures; it is visible before they have arrived.
        QTest::qWait(1500);
        QApplication::processEvents();
        const QImage sheet = view.comparisonSheet()->grab().toImage();
        EXPECT_GT(distinctColours(sheet, 8), 4);
        keepShot(sheet, QString("dup-compare-sheet-%1.png").arg(look));
        view.comparisonSheet()->close();
        // The sheet must be gone before the view, the store and the folder with its pictures are
        // destroyed at the end of this round.
        ASSERT_TRUE(waitForView([&] { return !view.comparisonSheet(); }));
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

// Uses two counters to see where a key ended up: the list of toasts grows when a path was copied,
// and closes rises when the page was left. A key that should do nothing is proved by a count that
// stays as it was.
TEST(DuplicateCleanerView, KeysCopyThePathAndEscapeClosesTheComparisonFirst) {
    // The compare sheet comes from the sheets the application registers.
    registerPanelSheets();
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    std::vector<QString> toasts;
    DuplicateCleanerModel::Environment env = environment();
    // Collects the messages in place of showing them. The list is held by reference and declared
    // before the view, so it outlives it.
    env.toast = [&](const DuplicateCleanerModel::Toast& toast) { toasts.push_back(toast.message); };
    int closes = 0;
    StudioPageCallbacks callbacks;
    callbacks.onClose = [&] { ++closes; };
    DuplicateCleanerView view(*store, env, callbacks, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.compareButton() != nullptr; }));
    // Ctrl+C copies the focused copy's path, unmasked.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // The copy and its toast happen within the key press, so the count can be read at once. The
    // assertion also guards back() below, which must not be called on an empty list.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back(), "Copied path to clipboard");
    const DuplicateGroup group = *view.model().selectedGroup();
    // Compares with the focused copy's full path as the model has it, so a shortened or masked
    // text on the clipboard would fail.
    EXPECT_EQ(QApplication::clipboard()->text(), view.model().focusedFile(group).path);
    // Shift or Alt with it, or a plain C, is no copy.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&view, Qt::Key_C);
    // Still one, so none of the three presses was taken as a copy. The modifiers have to match
    // exactly; Ctrl being among them is not enough.
    EXPECT_EQ(toasts.size(), 1u);
    // While the comparison is up the keys wait, and Escape closes it only.
    view.compareButton()->click();
    ASSERT_TRUE(waitForView([&] { return view.comparisonSheet() && view.comparisonSheet()->isVisible(); }));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&view, &copy);
    EXPECT_EQ(toasts.size(), 1u);
    // The same event object is sent twice. The first time the comparison is up and the page closes
    // only that; the second time nothing is up and the page itself closes, which the two values of
    // closes tell apart.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &escape);
    ASSERT_TRUE(waitForView([&] { return !view.comparisonSheet(); }));
    EXPECT_EQ(closes, 0);
    // With nothing up, Escape leaves the page.
    QApplication::sendEvent(&view, &escape);
    EXPECT_EQ(closes, 1);
}

TEST(DuplicateContactSheet, ColumnsTileWidthAndPreviewHeight) {
    struct Case {
        double width;
        int files;
        int columns;
        double tileWidth;  // 0: not checked
        double preview;
    };
    // The numbers fit margins of 14 below a width of 560 and 20 from there on, with gaps of 12.
    // For 400 and 2 columns: (400 − 28 − 12) / 2 = 180, and 0.68 × 180 = 122.4 for the preview.
    // The preview stays between 108 and 158: 300 gives tiles of 130 and 88.4, raised to 108, while
    // 559 gives 259.5 and 176.46, cut to 158.
    const std::vector<Case> cases = {
        {400, 5, 2, 180, 122.4},  {560, 3, 3, 0, 520.0 / 3 * 0.68 - 12 * 2 / 3.0 * 0.68}, {559, 3, 2, 0, 158},
        {800, 4, 4, 181, 123.08}, {799, 4, 2, 0, 158}, {800, 5, 3, 0, 158},
        {1040, 5, 5, 190.4, 129.472}, {300, 5, 2, 130, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const DuplicateContactSheet::Layout grid = DuplicateContactSheet::layout(c.width, c.files, true);
        // The cases sit on both sides of the limits. Three files get three columns at 560 but two
        // at 559, and four files get four at 800 but two at 799. The number of files matters too:
        // at 800, five files get three columns, and at 1040 they get five.
        EXPECT_EQ(grid.columns, c.columns);
        if (c.tileWidth > 0) EXPECT_NEAR(grid.tileWidth, c.tileWidth, 0.01);
        EXPECT_NEAR(grid.previewHeight, c.preview, 0.05);
    }
    // With the last argument false the preview has a height of 74, where the same width and number
    // of files give 158 with true.
    EXPECT_DOUBLE_EQ(DuplicateContactSheet::layout(800, 5, false).previewHeight, 74);
}

// A name that is slightly too long keeps all its letters and is set tighter; only one that is far
// too long loses its middle. The widths are taken from the real font metrics, so the cases hold
// with whatever font the machine has.
TEST(DuplicateContactSheet, ATileNameTightensBeforeItIsCut) {
    const QString name = QStringLiteral("IMG_20261114_093012_holiday.jpg");
    const QFont kept = AppTypography::system(12, QFont::DemiBold);
    const QFont other = AppTypography::system(12, QFont::Medium);
    const double keptWidth = QFontMetricsF(kept).horizontalAdvance(name);
    const double otherWidth = QFontMetricsF(other).horizontalAdvance(name);
    // A precondition about the fonts: the kept name's weight has to be the wider one, or the two
    // weights would not be told apart by width.
    ASSERT_GT(keptWidth, otherWidth);
    struct Case {
        const char* label;
        bool isKept;
        double width;
        bool whole;
    };
    // The factor 0.96 asks for 4 % less room than the name needs, which tightening can make up. At
    // 0.6 the name would have to lose 40 %, so it is cut.
    const Case cases[]{
        {"room to spare", true, keptWidth + 4, true},
        {"a kept name a little wider than the room", true, keptWidth * 0.96, true},
        {"a name of another copy likewise", false, otherWidth * 0.96, true},
        {"far too narrow: cut in the middle", true, keptWidth * 0.6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DuplicateContactSheet::Line line = DuplicateContactSheet::nameLine(name, c.isKept, c.width);
        // The text is measured with the font that came back, because the tightening is part of
        // that font. Half a pixel is allowed for rounding.
        EXPECT_LE(QFontMetricsF(line.font).horizontalAdvance(line.shown), c.width + 0.5);
        EXPECT_EQ(line.font.weight(), c.isKept ? QFont::DemiBold : QFont::Medium);
        if (c.whole) {
            EXPECT_EQ(line.shown, name);
        } else {
            // The cut is marked with the ellipsis character, and both ends survive: the start of
            // the name and its extension, which tells the kind of file.
            EXPECT_TRUE(line.shown.contains(QChar(0x2026)));
            EXPECT_TRUE(line.shown.startsWith(QStringLiteral("IMG_")));
            EXPECT_TRUE(line.shown.endsWith(QStringLiteral(".jpg")));
        }
    }
}

// Four copies in one group bring up the contact sheet where two would give the two-up cards. The
// test checks the menus and the hover by calling the sheet directly and then takes the picture.
TEST(DuplicateCleanerShots, ContactSheetInBothAppearances) {
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        TempFolder folder;
        std::vector<DuplicateItem> files;
        const QStringList places{"Pictures/Trip", "Downloads", "Desktop", "Backup/Photos"};
        for (int i = 0; i < places.size(); ++i) {
            const QString name = places[i] + "/harbour.png";
            QDir().mkpath(QFileInfo(folder.file(name)).path());
            // The pictures shrink from 400 × 300 by 60 × 45 each time, down to 220 × 165, so they
            // differ in size but keep their shape. The falling opacity, from 255 to 105, gives the
            // sheet translucent pictures to draw.
            QImage picture(400 - i * 60, 300 - i * 45, QImage::Format_ARGB32);
            picture.fill(QColor(30 + i * 40, 120, 200, 255 - i * 50));
            ASSERT_TRUE(picture.save(folder.file(name)));
            // The recorded size of about 40,000 bytes is made up and not read from the file. It
            // keeps the group above the tiny limit however small the PNG turns out to be.
            files.push_back(shotItem(i + 1, folder.file(name), 40'000 + i, 1'700'000'000 + i * 1000));
        }
        // The biggest picture chosen to keep: the other copies are marked.
        auto store = storeWith(folder, std::vector<DuplicateGroup>{
                                           {"perceptual-1", DuplicateGroup::MatchKind::perceptual, 0.92, files, files[0].id}});
        DuplicateCleanerView view(*store, environment(), {}, true, false);
        view.resize(980, 620);
        view.show();
        ASSERT_TRUE(waitForView([&] { return view.findChild<DuplicateContactSheet*>("contactSheet") != nullptr; }));
        auto* sheet = view.findChild<DuplicateContactSheet*>("contactSheet");
        EXPECT_EQ(sheet->tileCount(), 4);
        // The menus: the only keeper offers no way to unkeep or trash it;
        // a copy for the Trash offers Compare, keeping and trashing.
        auto entries = [&](int index) {
            // A fresh menu for each call, since fillMenu adds to the menu it is given. Separators
            // are written as a dash so that their places are compared too.
            QMenu menu;
            sheet->tileContent(index).fillMenu(menu);
            QStringList texts;
            for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QString("-") : action->text());
            return texts;
        };
        int kept = 0;
        while (!sheet->tileContent(kept).isKept) ++kept;
        // The list ends with a separator: the actions on keeping and trashing would follow it, and
        // the only keeper has none.
        EXPECT_EQ(entries(kept), (QStringList{"Preview", "Open File", "Show in File Manager", "Copy File Path", "-"}))
            << entries(kept).join(", ").toStdString();
        const int other = kept == 0 ? 1 : 0;
        EXPECT_EQ(entries(other), (QStringList{"Preview", "Compare with Kept", "Open File", "Show in File Manager",
                                               "Copy File Path", "-", "Keep Only This Copy", "Keep This Copy Too",
                                               "Move This Copy to Trash"}))
            << entries(other).join(", ").toStdString();
        // The hovered tile shows its Quick Look button at the preview's top-trailing corner.
        QWidget* hovered = sheet->tile(other);
        EXPECT_FALSE(sheet->quickLookButton(other)->isVisibleTo(hovered));
        // The enter event is made by hand, so the result does not depend on where the real pointer
        // is.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(hovered, &enter);
        EXPECT_TRUE(sheet->quickLookButton(other)->isVisibleTo(hovered));
        // Without a focus policy the button cannot take the keyboard away when clicked, so the
        // page's keys go on working.
        EXPECT_EQ(sheet->quickLookButton(other)->focusPolicy(), Qt::NoFocus);
        EXPECT_GT(sheet->quickLookButton(other)->x(), hovered->width() / 2);
        QTest::qWait(1200);
        QApplication::processEvents();
        // (The stage may have been built again meanwhile: hover the second tile of the one shown.)
        if (auto* shown = view.findChild<DuplicateContactSheet*>("contactSheet")) {
            // Uses the sheet found just before and not the earlier pointer, which may belong to a
            // stage that has been replaced. The hover has to be given again because a new sheet
            // starts without one.
            QEnterEvent again(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QApplication::sendEvent(shown->tile(1), &again);
        }
        const QImage picture = view.grab().toImage();
        EXPECT_GT(distinctColours(picture, 8), 4);
        keepShot(picture, QString("dup-contact-sheet-%1.png").arg(look));
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

// The page has a group, but the chosen kind hides it. That must show an empty stage with a way
// back, and not the clean screen.
TEST(DuplicateCleanerView, EmptyStageNamesTheFilterAndLeadsBack) {
    TempFolder folder;
    std::vector<DuplicateGroup> groups = {sampleGroups()[2]};  // one look-alike group
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    view.model().setFilter(DuplicateFilter::exact);
    ASSERT_TRUE(waitForView([&] { return view.findChild<WorkflowStateView*>("emptyStage") != nullptr; }));
    auto* stage = view.findChild<WorkflowStateView*>("emptyStage");
    EXPECT_EQ(stage->content().state.title(), "No Identical Duplicates Left");
    ASSERT_TRUE(stage->content().actionTitle.has_value());
    EXPECT_EQ(*stage->content().actionTitle, "Show All Duplicates");
    // Calls the action the stage holds for its button. It sets the model directly, so the filter
    // can be read without a wait.
    stage->content().action();
    EXPECT_EQ(view.model().filter(), DuplicateFilter::all);
}

TEST(DuplicateComparisonCard, TwoUpGeometry) {
    struct Case {
        double width, height;
        bool visual;
        double margin, gap, card;
        bool compact;
        double preview;
    };
    // Cards share what is left after margins and gap: (480 − 28 − 10) / 2 = 221 and (900 − 40 −
    // 16) / 2 = 422. At 2200 the width stops at 442; at 330 the share would be 146 and is raised
    // to 160. The visual preview fits the height less 284, so 600 gives 316 and 500 gives 216,
    // with 700 held at 360 and 400 raised to 150. Without a picture it is 112.
    for (const Case& c : std::vector<Case>{
             {480, 700, true, 14, 10, 221, true, 360},
             {900, 600, true, 20, 16, 422, false, 316},
             {2200, 500, true, 20, 16, 442, false, 216},
             {330, 400, true, 14, 10, 160, true, 150},
             {900, 600, false, 20, 16, 422, false, 112},
         }) {
        SCOPED_TRACE(c.width);
        const auto geometry = DuplicateComparisonCard::twoUp(c.width, c.height, c.visual);
        EXPECT_DOUBLE_EQ(geometry.sideMargin, c.margin);
        EXPECT_DOUBLE_EQ(geometry.gap, c.gap);
        EXPECT_DOUBLE_EQ(geometry.cardWidth, c.card);
        EXPECT_EQ(geometry.compact, c.compact);
        EXPECT_DOUBLE_EQ(geometry.previewHeight, c.preview);
    }
}

// The shield's switches reach the tiles and cards: masked folder labels and
// folder tooltips with path masking only (names in clear), masked names
// with title masking, blurred previews, and a gone file's notice.
TEST(DuplicateCleanerShots, PrivacyShieldMasksNamesAndFoldersAndBlursPreviews) {
    TempFolder folder;
    std::vector<DuplicateItem> files;
    // The masker hides sensitive shapes: an address in a folder's name, a
    // card number in the file's name.
    const QString fileName = "card 4111-1111-1111-4242.png";
    const QStringList places{"Mail ann.lee@example.com", "Downloads", "Desktop"};
    for (int i = 0; i < places.size(); ++i) {
        const QString name = places[i] + "/" + fileName;
        QDir().mkpath(QFileInfo(folder.file(name)).path());
        // Stripes, so that the blur shows in the picture.
        QImage picture(300, 200, QImage::Format_RGB32);
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                picture.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(30 + i * 40, 120, 200) : qRgb(250, 250, 240));
        ASSERT_TRUE(picture.save(folder.file(name)));
        // The three copies lie in different folders under the same file name, so the name checks
        // can use one expected value while the folder checks differ per tile.
        files.push_back(shotItem(i + 1, folder.file(name), 40'000 + i, 1'700'000'000 + i * 1000));
    }
    auto store = storeWith(folder, std::vector<DuplicateGroup>{
                                       {"perceptual-1", DuplicateGroup::MatchKind::perceptual, 0.92, files, std::nullopt}});
    // Removed after the store was made. The store goes on listing the file, because its exists
    // function says yes to any path; only the preview, which tries to load it, finds out that it
    // is gone.
    ASSERT_TRUE(QFile::remove(files[2].path));
    bool masksTitles = false;
    bool masksPaths = true;
    bool blurs = true;
    DuplicateCleanerModel::Environment env = environment();
    // The three functions read local variables by reference, so the test can flip a switch later.
    // The model does not notice a flip by itself; privacyChanged() has to be called for the page
    // to ask again.
    env.masksTitles = [&] { return masksTitles; };
    env.masksPaths = [&] { return masksPaths; };
    env.blursPreviews = [&] { return blurs; };
    DuplicateCleanerView view(*store, env, {}, true, false);
    view.resize(980, 620);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.findChild<DuplicateContactSheet*>("contactSheet") != nullptr; }));
    auto* sheet = view.findChild<DuplicateContactSheet*>("contactSheet");
    ASSERT_EQ(sheet->tileCount(), 3);
    for (int i = 0; i < sheet->tileCount(); ++i) {
        const DuplicateContactSheet::Tile& tile = sheet->tileContent(i);
        SCOPED_TRACE(tile.item.path.toStdString());
        EXPECT_EQ(tile.shownName, fileName);
        const QString folderPath = QFileInfo(tile.item.path).path();
        // The expected text comes from the masker itself, so this line shows that the tooltip was
        // masked. The two lines after it check that the address is really gone, whatever the
        // masker's output looks like.
        EXPECT_EQ(tile.folderTooltip, PrivacyMasker::mask(folderPath));
        EXPECT_FALSE(tile.folderTooltip.contains("ann.lee@")) << tile.folderTooltip.toStdString();
        EXPECT_FALSE(tile.folderLabel.contains("ann.lee@")) << tile.folderLabel.toStdString();
        // Only the first copy lies in the folder with the address. Its label still shows the
        // domain, so the masking hides the name part and not the whole label.
        if (tile.item.id == 1) EXPECT_TRUE(tile.folderLabel.contains("example.com")) << tile.folderLabel.toStdString();
        EXPECT_TRUE(tile.blurPreview);
        EXPECT_TRUE(sheet->previewState(i).blurPreview);
    }
    // The pictures arrive (blurred when drawn); the deleted copy gets its notice.
    // (The stage is built again when the picture sizes arrive: look the
    // sheet up afresh.)
    auto stateOf = [&](std::int64_t id) -> std::optional<DuplicateCardPreviewState> {
        // Returns a copy of the state, not a reference into the sheet. Nothing comes back while
        // the stage is being rebuilt or when the id is not shown, and the waits treat both as not
        // ready yet.
        auto* shown = view.findChild<DuplicateContactSheet*>("contactSheet");
        if (!shown) return std::nullopt;
        for (int i = 0; i < shown->tileCount(); ++i)
            if (shown->tileContent(i).item.id == id) return shown->previewState(i);
        return std::nullopt;
    };
    // The ids and not the positions are asked for, so the order of the tiles does not matter. The
    // two existing files must have a picture and the removed one its notice.
    ASSERT_TRUE(waitForView([&] {
        const auto first = stateOf(1), second = stateOf(2), gone = stateOf(3);
        return first && first->image && second && second->image && gone && gone->isMissingFile;
    }));
    EXPECT_FALSE(stateOf(1)->isLoading);
    EXPECT_EQ(stateOf(1)->rasterPixelSize, QSize(300, 200));
    EXPECT_TRUE(stateOf(1)->blurPreview);
    // The state only says that the preview is to be blurred; the radius is decided when the look
    // for a given rectangle is worked out.
    EXPECT_EQ(DuplicateCardPreview::look(*stateOf(1), QRectF(0, 0, 200, 140)).blurRadius, 18);
    QApplication::processEvents();
    keepShot(view.grab().toImage(), "dup-contact-sheet-privacy-light.png");
    // The same in dark: drawn again from the cached pictures.
    PlatformFlags::shared().setAppearance(Appearance::dark);
    ApplicationAppearance::apply(Appearance::dark);
    view.model().privacyChanged();
    ASSERT_TRUE(waitForView([&] {
        const auto* shown = view.findChild<DuplicateContactSheet*>("contactSheet");
        // The stage is rebuilt here, so having the picture is not enough: the new sheet must be
        // visible and have made its three tiles before the page is grabbed.
        const auto first = stateOf(1), gone = stateOf(3);
        return shown && shown->isVisible() && shown->madeTileCount() == 3 && first && first->image && gone &&
               gone->isMissingFile;
    }));
    QTest::qWait(200);
    keepShot(view.grab().toImage(), "dup-contact-sheet-privacy-dark.png");
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);

    // Titles masked too, in a two-up group; with the shield's blur off the
    // pictures are sharp.
    masksTitles = true;
    blurs = false;
    // Takes the deleted file out of the group, which leaves two copies. The page therefore changes
    // from the contact sheet to two comparison cards, and the same switches can be checked there.
    store->removeBatchFiles({{"perceptual-1", {files[2].id}}});
    view.model().privacyChanged();
    ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
    for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>()) {
        EXPECT_EQ(card->content().shownName, PrivacyMasker::mask(fileName));
        EXPECT_FALSE(card->content().shownName.contains("4111")) << card->content().shownName.toStdString();
        // The accessible name has to be masked as well, or a screen reader would speak the card
        // number the card hides.
        EXPECT_EQ(card->accessibleName(), card->content().shownName);
        EXPECT_EQ(card->content().folderTooltip, PrivacyMasker::mask(QFileInfo(card->content().item.path).path()));
        EXPECT_FALSE(card->previewState().blurPreview);
    }
    // The queue's row names the keeper masked as well.
    EXPECT_EQ(view.model().shownName(fileName), PrivacyMasker::mask(fileName));
}

// The queue's row menu, its footer (tiny groups, freshness) and its empty
// placeholder with the filter reset, per state.
TEST(DuplicateQueueColumn, RowMenuFooterAndEmptyPlaceholder) {
    TempFolder folder;
    std::vector<DuplicateGroup> groups = sampleGroups();
    // These become groups[3] and groups[4]; the steps below dismiss groups by these positions. At
    // 2,000 bytes a file they are under the 10 KB limit, so the queue shows three rows out of five
    // groups.
    for (int i = 0; i < 2; ++i)
        groups.push_back({QString("tiny-%1").arg(i), DuplicateGroup::MatchKind::exact, 1.0,
                          {shotItem(100 + 2 * i, QString("/home/u/Notes/n%1.txt").arg(i), 2'000, 1'700'000'000),
                           shotItem(101 + 2 * i, QString("/home/u/Desktop/n%1.txt").arg(i), 2'000, 1'700'000'500)},
                          std::nullopt});
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    auto queue = [&] { return view.findChild<DuplicateQueueColumn*>(); };
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 3; }));
    auto entries = [&](int row) {
        QMenu menu;
        queue()->fillRowMenu(menu, row);
        QStringList texts;
        for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QString("-") : action->text());
        return texts;
    };
    EXPECT_EQ(entries(0), (QStringList{"Preview", "Open Kept File", "Show in File Manager", "-",
                                       "Keep All Copies in Group", "Move Extra Copies to Trash"}))
        << entries(0).join(", ").toStdString();
    // Row 3 is one past the last and −1 is before the first. Both leave the menu empty, so a
    // right-click beside the rows offers nothing.
    EXPECT_TRUE(entries(3).isEmpty());
    EXPECT_TRUE(entries(-1).isEmpty());

    // Two tiny groups hidden: the plural button and help; the scan's freshness beside it.
    EXPECT_TRUE(queue()->footer()->isVisibleTo(&view));
    EXPECT_TRUE(queue()->tinyButton()->isVisibleTo(&view));
    EXPECT_EQ(queue()->tinyButton()->text(), "Show 2 tiny");
    EXPECT_EQ(queue()->tinyButton()->toolTip(), "Show 2 tiny duplicate groups smaller than 10 KB");
    EXPECT_EQ(queue()->tinyButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(queue()->freshnessLabel()->isVisibleTo(&view));
    EXPECT_FALSE(queue()->freshnessLabel()->text().isEmpty());

    // "Keep All Copies in Group" dismisses the row's group.
    const QString first = view.model().derived().filteredGroups.front().id;
    QMenu menu;
    queue()->fillRowMenu(menu, 0);
    // Position 4 counts the separator at position 3, so a change to the menu's order has to be
    // followed here.
    menu.actions().at(4)->trigger();
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 2; }));
    for (const DuplicateGroup& group : view.model().derived().filteredGroups) EXPECT_NE(group.id, first);

    // One tiny group hidden: the singular help; showing them hides the button.
    store->dismissGroup(groups[3]);
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->tinyButton()->text() == "Show 1 tiny"; }));
    EXPECT_EQ(queue()->tinyButton()->toolTip(), "Show 1 tiny duplicate group smaller than 10 KB");
    queue()->tinyButton()->click();
    EXPECT_TRUE(view.model().showSmallFiles());
    ASSERT_TRUE(waitForView([&] { return queue() && !queue()->tinyButton()->isVisibleTo(&view); }));

    // No match for the kind alone: "0 matches" without the reset (the kind is no filter).
    view.model().setShowSmallFiles(false);
    view.model().setFilter(DuplicateFilter::perceptual);
    // The search is what makes the reset button appear; the kind alone would not. After the reset
    // the text is empty and the kind is still look-alikes, so perceptual-6 returns and the
    // placeholder goes.
    view.model().setSearchQuery("no such name");
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->emptyPlaceholder()->isVisibleTo(&view); }));
    EXPECT_TRUE(queue()->resetFiltersButton()->isVisibleTo(&view));
    // The one tiny group left is an identical pair, and its name does not match the search either,
    // so there is nothing for the button to reveal.
    EXPECT_FALSE(queue()->tinyButton()->isVisibleTo(&view));
    queue()->resetFiltersButton()->click();
    EXPECT_TRUE(view.model().searchQuery().isEmpty());
    EXPECT_EQ(view.model().filter(), DuplicateFilter::perceptual);
    ASSERT_TRUE(waitForView([&] { return queue() && !queue()->emptyPlaceholder()->isVisibleTo(&view); }));
    // The kind filter alone leaves nothing: no reset button.
    store->dismissGroup(groups[2]);
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->emptyPlaceholder()->isVisibleTo(&view); }));
    EXPECT_FALSE(queue()->resetFiltersButton()->isVisibleTo(&view));
}

// The two-up cards' context menus (the kept card never offers to keep) and
// the hover Quick Look button over the preview.
// The two-up comparison and the stage's header take their margins, gaps and
// card widths for the width in their own resize: the cards and the header's
// controls sit where the layouts put them when the resize returns, where the
// frame painted then shows them.
TEST(DuplicateComparisonCard, TwoUpFitsInTheResizeItself) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    QWidget window;
    window.resize(1100, 700);
    // The view is a local and also a child of the window. Since it is declared after the window it
    // is destroyed first and takes itself off the parent, so the window does not delete it a
    // second time.
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.setParent(&window);
    view.resize(1000, 640);
    window.show();
    ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
    // The widths go down and come back up to 1000, so growing is tried as well as shrinking, and
    // both roomy and narrow cards occur. An empty list means nothing moved after a resize had
    // returned; otherwise the names are printed.
    const QStringList moved = LayoutSettling::movedAfterResizes(&view, {1000, 820, 700, 1000, 760}, 640);
    EXPECT_TRUE(moved.isEmpty()) << moved.join("\n").toStdString();
}

// Checks each card's menu and hover while the cards stay the same, and triggers the change of
// keeper last, because that makes the page build new cards.
TEST(DuplicateComparisonCard, ContextMenuAndHoverQuickLook) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
    const DuplicateGroup group = *view.model().selectedGroup();
    const QString groupID = group.id;
    for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>()) {
        SCOPED_TRACE(card->content().item.path.toStdString());
        QMenu menu;
        card->content().fillMenu(menu);
        QStringList texts;
        for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QString("-") : action->text());
        // Both cards share the first four entries. Keeping is added only for the copy that isn't
        // kept yet, together with its separator, so the kept card's menu does not end in a dash.
        QStringList expected{"Preview", "Open File", "Show in File Manager", "Copy File Path"};
        if (!card->content().isKept) expected << "-" << "Keep This Copy Safe";
        EXPECT_EQ(texts, expected) << texts.join(", ").toStdString();
        // The button shows only while the card is hovered, and never takes the focus.
        ASSERT_NE(card->quickLookButton(), nullptr);
        EXPECT_FALSE(card->quickLookButton()->isVisibleTo(card));
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(card, &enter);
        EXPECT_TRUE(card->quickLookButton()->isVisibleTo(card));
        EXPECT_EQ(card->quickLookButton()->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(card->quickLookButton()->toolTip(), "Preview (Space)");
        EXPECT_EQ(card->quickLookButton()->accessibleName(), "Preview " + card->content().shownName);
        EXPECT_GT(card->quickLookButton()->x(), card->width() / 2);  // top-trailing corner
        // A plain Leave event made by hand. The button has to go again, so that a card which is no
        // longer hovered does not keep it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        EXPECT_FALSE(card->quickLookButton()->isVisibleTo(card));
    }
    // "Keep This Copy Safe" makes the other copy the only keeper.
    for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>())
        if (!card->content().isKept) {
            // The id is copied first, since triggering the menu can replace the card it was read
            // from.
            const std::int64_t id = card->content().item.id;
            QMenu menu;
            card->content().fillMenu(menu);
            menu.actions().back()->trigger();
            ASSERT_TRUE(waitForView([&] {
                const auto selected = view.model().selectedGroup();
                return selected && store->activeKeeper(*selected) && store->activeKeeper(*selected)->id == id;
            }));
            // Leaves the loop at once: the list was taken before the change, and its remaining
            // pointers may belong to cards that no longer exist.
            break;
        }
}

// The card's header row and facts row: the kept copy's tag or the other
// copy's "Keep Instead", and size · picture size (Sharper) · date by width.
TEST(DuplicateComparisonCard, HeaderRowAndFactsRowByWidthAndWarning) {
    struct Case {
        const char* name;
        std::optional<QString> dimensions;
        bool warning;
        bool compact;
        std::optional<QString> shownDimensions;
        bool warn;
        bool date;
    };
    // Read from left to right as what goes in and what comes out. A compact card drops the word
    // Sharper and the date but keeps the warning flag, so the size can still stand out.
    const std::vector<Case> cases = {
        {"no size known", std::nullopt, false, false, std::nullopt, false, true},
        {"size known", QString("4032×3024"), false, false, QString("4032×3024"), false, true},
        {"sharper", QString("4032×3024"), true, false, QString("4032×3024 (Sharper)"), true, true},
        {"sharper, compact", QString("4032×3024"), true, true, QString("4032×3024"), true, false},
        {"compact", QString("640×480"), false, true, QString("640×480"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DuplicateComparisonCard::Content content;
        content.item = shotItem(1, "/home/u/a.jpg", 4'200'000, 1'700'000'000);
        content.dimensions = c.dimensions;
        content.hasHigherResolutionWarning = c.warning;
        const DuplicateComparisonCard::Facts facts = DuplicateComparisonCard::facts(content, c.compact);
        // Sizes are printed in decimal units: 4,200,000 bytes are 4.2 MB.
        EXPECT_EQ(facts.size, "4.2 MB");
        EXPECT_EQ(facts.dimensions, c.shownDimensions);
        EXPECT_EQ(facts.dimensionsWarn, c.warn && c.dimensions.has_value());
        EXPECT_EQ(facts.date.has_value(), c.date);
    }

    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
    DuplicateComparisonCard* kept = nullptr;
    DuplicateComparisonCard* other = nullptr;
    for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>())
        (card->content().isKept ? kept : other) = card;
    // Stops here unless there is one of each, as the pointers are used without further tests
    // below.
    ASSERT_TRUE(kept && other);
    // The kept copy: its tag beside the badge while the card is wide enough; no keep button.
    EXPECT_EQ(kept->keepButton(), nullptr);
    ASSERT_TRUE(waitForView([&] { return kept->width() >= DuplicateComparisonCard::compactWidth; }));
    EXPECT_EQ(kept->shownTag(), kept->content().tag);
    EXPECT_TRUE(kept->shownTag().has_value());
    // The other copy: "Keep Instead" in the header row, at the trailing side.
    ASSERT_NE(other->keepButton(), nullptr);
    EXPECT_EQ(other->keepButton()->accessibleName(), "Keep Instead");
    EXPECT_EQ(other->keepButton()->toolTip(), "Keep this copy safe instead and mark the other for Trash");
    EXPECT_EQ(other->keepButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_LT(other->keepButton()->y(), 24);
    EXPECT_GT(other->keepButton()->x(), other->width() / 2);
    EXPECT_FALSE(other->shownTag().has_value());
    // Both cards are as tall as their content and start at the same height.
    EXPECT_EQ(kept->y(), other->y());
    // A height equal to the maximum means the card takes the height its content asks for and is
    // not stretched by the stage. The heights settle after the cards appear, hence the wait.
    EXPECT_TRUE(waitForView([&] { return kept->height() == kept->maximumHeight() && other->height() == kept->height(); }))
        << kept->height() << " " << kept->maximumHeight();
    // Pressing it swaps the roles: the other copy becomes the only keeper.
    const std::int64_t otherID = other->content().item.id;
    other->keepButton()->click();
    ASSERT_TRUE(waitForView([&] {
        for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>())
            if (card->content().item.id == otherID && card->content().isKept) return true;
        return false;
    }));
    // Narrow: compact cards leave out the tag.
    view.resize(560, 640);
    // The resize is followed by a new layout, so the test waits until two visible cards are under
    // the compact limit before it looks at their tags.
    ASSERT_TRUE(waitForView([&] {
        const auto cards = view.findChildren<DuplicateComparisonCard*>();
        return cards.size() == 2 && cards[0]->isVisible() && cards[0]->width() < DuplicateComparisonCard::compactWidth;
    }));
    for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>())
        EXPECT_FALSE(card->shownTag().has_value());
}

// Queue rows: the kind line and the spoken text per group, row places, and
// thumbnails asked for only by the rows in view.
TEST(DuplicateQueueColumn, RowsKindLineAndThumbnailsOnlyInView) {
    struct Case {
        DuplicateGroup::MatchKind kind;
        int files;
        QString line;
    };
    // A pair is named by its kind alone. From three copies on the number is put in front, and the
    // look-alikes take a plural, so 4 gives "4 look-alikes".
    for (const Case& c : {Case{DuplicateGroup::MatchKind::exact, 2, "Identical"},
                          Case{DuplicateGroup::MatchKind::perceptual, 2, "Look-alike"},
                          Case{DuplicateGroup::MatchKind::exact, 3, "3 identical"},
                          Case{DuplicateGroup::MatchKind::perceptual, 4, "4 look-alikes"}}) {
        DuplicateGroup group{"g", c.kind, 1.0, {}, std::nullopt};
        for (int i = 0; i < c.files; ++i) group.files.push_back(shotItem(i + 1, QString("/home/u/f%1.jpg").arg(i), 50'000, 1));
        EXPECT_EQ(DuplicateQueueColumn::kindLine(group), c.line);
    }

    TempFolder folder;
    std::vector<DuplicateGroup> groups;
    // Each group is 1,000 bytes smaller than the one before, so its place in the list is also its
    // place by savings. The ids are padded to two digits, from g-00 to g-79.
    for (int i = 0; i < 80; ++i)
        groups.push_back({QString("g-%1").arg(i, 2, 10, QChar('0')), DuplicateGroup::MatchKind::exact, 1.0,
                          {shotItem(1000 + 2 * i, QString("/home/u/A/p%1.jpg").arg(i), 2'000'000 - i * 1000, 1'700'000'000),
                           shotItem(1001 + 2 * i, QString("/home/u/B/p%1.jpg").arg(i), 2'000'000 - i * 1000, 1'700'000'500)},
                          std::nullopt});
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    auto queue = [&] { return view.findChild<DuplicateQueueColumn*>(); };
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 80; }));
    const DuplicateQueueColumn::ShownRow first = DuplicateQueueColumn::shownRow(view.model(), view.model().derived().filteredGroups[0]);
    EXPECT_EQ(first.title, "p0.jpg");
    // The spoken text joins the name, the kind line and the saving. One extra copy of 2,000,000
    // bytes is read as 2 MB, without a decimal.
    EXPECT_EQ(first.accessibleText, "p0.jpg, Identical, saves 2 MB");
    // Rows 52 high, 2 apart, 8 in from the list's edges.
    EXPECT_EQ(queue()->rowRect(0).top(), 8);
    EXPECT_EQ(queue()->rowRect(0).height(), 52);
    // A row takes 52 + 2 = 54, so row i starts at 8 + 54 × i.
    EXPECT_EQ(queue()->rowRect(1).top(), 8 + 54);
    // Only the rows in view ask for thumbnails.
    ASSERT_TRUE(waitForView([&] { return !queue()->thumbnailRows().isEmpty(); }));
    // The window is 640 high and a row takes 54, so little more than a dozen rows can be in view.
    // The limit of 20 leaves some room but is far from the 80 rows there are.
    EXPECT_LT(queue()->thumbnailRows().size(), 20);
    EXPECT_TRUE(queue()->thumbnailRows().contains("g-00"));
    EXPECT_FALSE(queue()->thumbnailRows().contains("g-79"));
    // Scrolled to the end, the last rows ask and the first ones are let go.
    QScrollBar* bar = queue()->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The list of asking rows changes only after the scroll has been handled, so the test waits
    // for the last row before it checks that the first one was dropped.
    ASSERT_TRUE(waitForView([&] { return queue()->thumbnailRows().contains("g-79"); }));
    EXPECT_FALSE(queue()->thumbnailRows().contains("g-00"));
    // The jump to the end skips the rows in the middle. Had they been loaded on the way, the count
    // would be near 80.
    EXPECT_LT(queue()->thumbnailLoads(), 60);
}

// The content cross-fades when the screen's phase changes, not on redraws
// within a phase.
TEST(DuplicateCleanerView, ContentCrossFadesOnlyWhenThePhaseChanges) {
    TempFolder folder;
    auto store = storeWith(folder, sampleGroups());
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.workspace() != nullptr; }));
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_TRUE(waitForView([&] { return view.model().selectedGroup() && view.model().selectedGroup()->id == "exact-2"; }));
    // Moving the selection redraws the workspace but stays in the same phase, so the count is
    // still zero after the page has shown and changed its content.
    EXPECT_EQ(view.contentFades(), 0);
    // Keeping every copy of every group leaves the clean screen: one fade.
    for (const DuplicateGroup& group : sampleGroups()) store->dismissGroup(group);
    ASSERT_TRUE(waitForView([&] { return view.workspace() == nullptr; }));
    // Three dismissals make one fade: the first two leave groups in the queue and so do not change
    // the phase.
    EXPECT_EQ(view.contentFades(), 1);
    QWidget* shown = view.findChild<WorkflowStateView*>();
    ASSERT_NE(shown, nullptr);
    // The fade ends with the content fully drawn and no effect left on it.
    EXPECT_TRUE(waitForView([&] { return shown->graphicsEffect() == nullptr; }));
}

// The previews tell the page their pictures' sizes (the cards then show
// them), and a contact sheet makes only the tiles that come into view.
TEST(DuplicateCleanerView, PreviewsReportSizesAndTilesAreMadeInView) {
    TempFolder folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder.file("one.png")));
    ASSERT_TRUE(picture.save(folder.file("two.png")));
    std::vector<DuplicateGroup> groups = {
        {"exact-png", DuplicateGroup::MatchKind::exact, 1.0,
         {shotItem(1, folder.file("one.png"), 900'000, 1'700'000'000), shotItem(2, folder.file("two.png"), 900'000, 1'700'000'100)},
         std::nullopt}};
    // Forty copies at paths that don't exist. The number is well beyond what fits in view, and
    // each tile that is made finds its file missing.
    DuplicateGroup many{"exact-many", DuplicateGroup::MatchKind::exact, 1.0, {}, std::nullopt};
    for (int i = 0; i < 40; ++i)
        many.files.push_back(shotItem(100 + i, QString("/home/u/Copies %1/big.jpg").arg(i), 20'000, 1'600'000'000 + i));
    groups.push_back(many);
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    ASSERT_TRUE(waitForView([&] { return view.dimensions().count(1) && view.dimensions().count(2); }));
    EXPECT_EQ(view.dimensions().at(1), (std::pair<int, int>{64, 48}));
    ASSERT_TRUE(waitForView([&] {
        const auto cards = view.findChildren<DuplicateComparisonCard*>();
        // Waits for cards that carry the text, since the size arrives after the first cards were
        // built and they have to be updated with it.
        return cards.size() == 2 && cards[0]->content().dimensions == QString("64×48");
    }));
    // The same size again changes nothing; a new one is kept.
    view.noteDimensions(1, 64, 48);
    // An id that belongs to no shown file is recorded all the same.
    view.noteDimensions(7, 10, 20);
    EXPECT_EQ(view.dimensions().at(7), (std::pair<int, int>{10, 20}));

    view.model().selectGroup("exact-many");
    DuplicateContactSheet* sheet = nullptr;
    ASSERT_TRUE(waitForView([&] {
        // The sheet is looked up on each poll and kept from the last one. A sheet without tiles
        // yet is not accepted, as tiles are made only after the layout.
        sheet = view.findChild<DuplicateContactSheet*>();
        return sheet && sheet->madeTileCount() > 0;
    }));
    EXPECT_EQ(sheet->tileCount(), 40);
    EXPECT_LT(sheet->madeTileCount(), 40);
    EXPECT_NE(sheet->tile(0), nullptr);
    // A tile that has not been made is a null pointer, although the sheet counts it in
    // tileCount(). Code that goes through the tiles has to allow for that.
    EXPECT_EQ(sheet->tile(39), nullptr);
    // The sheet is the scroll area's content: its parent is the viewport, and the viewport's
    // parent is the scroll area.
    auto* scroll = qobject_cast<QScrollArea*>(sheet->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitForView([&] { return sheet->tile(39) != nullptr; }));
    // Made tiles stay; each learns its file is gone.
    EXPECT_NE(sheet->tile(0), nullptr);
    // The state is asked for by position and changes once the load has failed, some time after the
    // tile was made.
    EXPECT_TRUE(waitForView([&] { return sheet->previewState(39).isMissingFile; }));
}

// The page's other states in both looks: every group cloaked by the shield,
// a kind filter that leaves nothing (empty stage and "0 matches"), a narrow
// two-up with a sharper copy marked for the Trash, and the clean-all question.
TEST(DuplicateCleanerShots, MoreStatesInBothAppearances) {
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        {
            TempFolder folder;
            auto store = storeWith(folder, sampleGroups());
            DuplicateCleanerModel::Environment env = environment();
            // Hides all paths, so the store has groups while the page may show none. The model
            // must then report its own phase for this and not the clean one.
            env.isCloaked = [](const QString&) { return true; };
            DuplicateCleanerView view(*store, env, {}, true, false);
            view.resize(980, 620);
            view.show();
            ASSERT_TRUE(waitForView([&] { return view.model().phase() == DuplicateCleanerModel::Phase::privacyHidden; }));
            QTest::qWait(200);
            keepShot(view.grab().toImage(), QString("dup-privacy-hidden-%1.png").arg(look));
        }
        {
            TempFolder folder;
            // Only the look-alike pair, so that the filter for identical files set below leaves
            // nothing.
            std::vector<DuplicateGroup> alike = {sampleGroups()[2]};
            auto store = storeWith(folder, alike);
            DuplicateCleanerView view(*store, environment(), {}, true, false);
            view.resize(980, 620);
            view.show();
            view.model().setFilter(DuplicateFilter::exact);
            ASSERT_TRUE(waitForView([&] { return view.findChild<QWidget*>("emptyStage") != nullptr; }));
            QTest::qWait(200);
            keepShot(view.grab().toImage(), QString("dup-empty-stage-%1.png").arg(look));
        }
        {
            TempFolder folder;
            // The kept copy is the smaller picture: the other one is sharper.
            std::vector<DuplicateGroup> sharper = {
                {"perceptual-9", DuplicateGroup::MatchKind::perceptual, 0.95,
                 {shotItem(11, "/home/u/Pictures/Holiday/lake small.jpg", 900'000, 1'700'000'000, 1600, 1200),
                  shotItem(12, "/home/u/Pictures/Originals/lake.jpg", 3'600'000, 1'700'100'000, 4032, 3024)},
                 11}};
            auto store = storeWith(folder, sharper);
            DuplicateCleanerView view(*store, environment(), {}, true, false);
            // Narrow enough for compact cards next to the queue; the geometry test has compact
            // cards at a stage width of 480 but not at 900.
            view.resize(640, 620);
            view.show();
            ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
            // The cards turn compact once the narrow window has been laid out.
            waitForView([&] {
                for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>())
                    if (!card->isCompact()) return false;
                return true;
            });
            for (DuplicateComparisonCard* card : view.findChildren<DuplicateComparisonCard*>()) {
                EXPECT_TRUE(card->isCompact()) << card->width();
                // The warning belongs on the copy marked for the Trash: it has 4032 × 3024 pixels,
                // while the kept one has 1600 × 1200.
                if (!card->content().isKept) EXPECT_TRUE(card->content().hasHigherResolutionWarning);
            }
            keepShot(view.grab().toImage(), QString("dup-two-up-compact-sharper-%1.png").arg(look));
        }
        {
            TempFolder folder;
            auto store = storeWith(folder, sampleGroups());
            DuplicateCleanerView view(*store, environment(), {}, true, false);
            view.resize(980, 620);
            view.show();
            ASSERT_TRUE(waitForView([&] { return view.workspace() != nullptr; }));
            view.requestCleanAll();
            QMessageBox* box = nullptr;
            ASSERT_TRUE(waitForView([&] { return (box = view.findChild<QMessageBox*>()) && box->isVisible(); }));
            QTest::qWait(100);
            keepShot(box->grab().toImage(), QString("dup-clean-all-question-%1.png").arg(look));
            // Answers the question with no, so that nothing is trashed and no open box is left
            // when the view is destroyed.
            box->reject();
        }
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

// The clean-all question for one and for three copies; a row click leaves
// the list where it is; a late leave of one card keeps the next one hovered.
TEST(DuplicateCleanerView, CleanAllTextsRowClickAndLateHoverExit) {
    struct Case {
        std::vector<DuplicateGroup> groups;
        QString headline;
        QString button;
    };
    // Only identical copies are counted. The sample groups hold 1 + 2 of them, which makes 3; the
    // extra copy of the look-alike pair is left out of the question and of the button.
    const std::vector<Case> cases = {
        {{sampleGroups()[0]}, "Move 1 Identical Copy to Trash?", "Move 1 File to Trash"},
        {sampleGroups(), "Move 3 Identical Copies to Trash?", "Move 3 Files to Trash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline.toStdString());
        TempFolder folder;
        auto store = storeWith(folder, c.groups);
        DuplicateCleanerView view(*store, environment(), {}, true, false);
        view.resize(1000, 640);
        view.show();
        ASSERT_TRUE(waitForView([&] { return view.workspace() != nullptr; }));
        view.requestCleanAll();
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitForView([&] { return (box = view.findChild<QMessageBox*>()) && box->isVisible(); }));
        // The headline is both the window title and part of the text, so it can be read where a
        // platform does not show a title on such a box.
        EXPECT_EQ(box->windowTitle(), c.headline);
        EXPECT_TRUE(box->text().contains(c.headline)) << box->text().toStdString();
        EXPECT_TRUE(box->informativeText().startsWith("Frees ")) << box->informativeText().toStdString();
        QStringList buttons;
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        EXPECT_TRUE(buttons.contains(c.button)) << buttons.join(", ").toStdString();
        box->reject();
        ASSERT_TRUE(waitForView([&] { return !view.hasBlockingModal(); }));
    }

    TempFolder folder;
    std::vector<DuplicateGroup> groups;
    for (int i = 0; i < 60; ++i)
        groups.push_back({QString("g-%1").arg(i, 2, 10, QChar('0')), DuplicateGroup::MatchKind::exact, 1.0,
                          {shotItem(1000 + 2 * i, QString("/home/u/A/p%1.jpg").arg(i), 2'000'000 - i * 1000, 1'700'000'000),
                           shotItem(1001 + 2 * i, QString("/home/u/B/p%1.jpg").arg(i), 2'000'000 - i * 1000, 1'700'000'500)},
                          std::nullopt});
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    view.resize(1000, 640);
    view.show();
    auto queue = [&] { return view.findChild<DuplicateQueueColumn*>(); };
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 60 && queue()->isVisible(); }));
    QScrollBar* bar = queue()->scrollArea()->verticalScrollBar();
    // The scroll range is known only after the rows have been laid out. Setting 200 earlier would
    // be cut to a smaller maximum, and the later checks for exactly 200 would fail.
    ASSERT_TRUE(waitForView([&] { return bar->maximum() > 200; }));
    bar->setValue(200);
    // The row under the viewport's middle, clicked: selected, the list stays.
    QWidget* rows = queue()->scrollArea()->widget();
    // In the content's coordinates: the scroll position of 200 plus half the viewport's height
    // gives the point in the middle of what is visible.
    const QPoint at(rows->width() / 2, 200 + queue()->scrollArea()->viewport()->height() / 2);
    int row = 0;
    while (row < 60 && !queue()->rowRect(row).contains(at)) ++row;
    // Fails if the point lies in no row, for instance in the gap of 2 between two rows, before the
    // index is used.
    ASSERT_LT(row, 60);
    QTest::mouseClick(rows, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitForView([&] { return view.model().selectedGroup() && view.model().selectedGroup()->id == groups[std::size_t(row)].id; }));
    // The page builds its queue afresh: the new one, shown, keeps the place.
    EXPECT_TRUE(waitForView([&] {
        // For a moment the old and the new queue can both exist. Asking for a single visible one
        // makes sure the place is read from the new queue.
        const auto columns = view.findChildren<DuplicateQueueColumn*>();
        return columns.size() == 1 && columns[0]->isVisible() && columns[0]->scrollValue() == 200;
    })) << queue()->scrollValue();
    // The keys move the selection out of view: the rebuilt queue follows it.
    ASSERT_TRUE(waitForView([&] {
        // Each poll moves the selection one row down until the last group is reached, so the loop
        // of the wait does the walking.
        view.model().moveSelection(1);
        return view.model().selectedGroup() && view.model().selectedGroup()->id == groups[59].id;
    })) << (view.model().selectedGroup() ? view.model().selectedGroup()->id.toStdString() : "none");
    EXPECT_TRUE(waitForView([&] {
        const auto columns = view.findChildren<DuplicateQueueColumn*>();
        if (columns.size() != 1 || !columns[0]->isVisible()) return false;
        // The visible part of the list in content coordinates. It is one pixel wide because only
        // the vertical place counts; the middle of the last row must lie in it.
        const QRect shown(0, columns[0]->scrollValue(), 1, columns[0]->scrollArea()->viewport()->height());
        return shown.contains(QPoint(0, columns[0]->rowRect(59).center().y()));
    })) << queue()->scrollValue();

    // Two cards: entering the left one after the right, then the right one's
    // late leave, leaves the left one hovered.
    view.model().selectGroup(groups[0].id);
    ASSERT_TRUE(waitForView([&] { return view.findChildren<DuplicateComparisonCard*>().size() == 2; }));
    const auto cards = view.findChildren<DuplicateComparisonCard*>();
    // The order of findChildren is the order of the children and says nothing about their places,
    // so left and right are told by their x.
    DuplicateComparisonCard* left = cards[0]->x() < cards[1]->x() ? cards[0] : cards[1];
    DuplicateComparisonCard* right = left == cards[0] ? cards[1] : cards[0];
    QEnterEvent enterRight(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(right, &enterRight);
    QEnterEvent enterLeft(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(left, &enterLeft);
    QEvent leaveRight(QEvent::Leave);
    // This leave arrives after the left card was entered. Clearing the hover without asking whose
    // it is would take the button from the left card.
    QApplication::sendEvent(right, &leaveRight);
    EXPECT_TRUE(left->quickLookButton()->isVisibleTo(left));
    EXPECT_FALSE(right->quickLookButton()->isVisibleTo(right));
}

// The cleaner's destructive keys as its key table gives them: a bare Delete
// or Backspace trashes nothing; Ctrl+Backspace (the action bar's key) trashes
// the extra copy. Undo chosen from the main menu (the focus left the page as
// the menu opened) reaches the page and puts the copy back.
TEST(DuplicateCleanerView, ABareDeleteTrashesNothingAndTheMenusUndoReachesThePage) {
    TempFolder folder;
    std::vector<DuplicateGroup> groups = sampleGroups();
    const QString keeper = folder.file("beach.jpg");
    const QString copy = folder.file("copy/beach.jpg");
    QDir().mkpath(folder.file("copy"));
    for (const QString& path : {keeper, copy}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(20000, 'b'));
    }
    // Replaces the made-up files with the real ones, so that the disk shows what was trashed. The
    // group stays on row 0, which the click below relies on.
    groups[0].files = {shotItem(1, keeper, 20000, 1'700'000'000), shotItem(2, copy, 20000, 1'750'000'000)};
    auto store = storeWith(folder, groups);
    DuplicateCleanerModel::Environment env = environment();
    env.toast = nullptr;
    env.files = DuplicateFileOps::system(folder.file("Trash"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new DuplicateCleanerView(*store, env, {}, true, false);
    // A widget outside the page that can take the focus, standing in for the menu that had it when
    // the command was chosen.
    auto* elsewhere = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(elsewhere);
    window.resize(1000, 640);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto queue = [&] { return view->findChild<DuplicateQueueColumn*>(); };
    ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 3 && queue()->isVisible(); }));
    QWidget* rows = queue()->scrollArea()->widget();
    QTest::mouseClick(rows, Qt::LeftButton, {}, queue()->rowRect(0).center().toPoint());
    ASSERT_TRUE(waitForView([&] { return view->model().selectedGroup() && view->model().selectedGroup()->id == "exact-1"; }));
    const auto typed = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    };

    typed(Qt::Key_Delete);
    typed(Qt::Key_Backspace);
    // Gives a trash operation that a bare key might have started the chance to run, so that the
    // two checks after it would see it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->model().isOperating());
    EXPECT_TRUE(QFileInfo::exists(copy)) << "a bare Delete trashed a copy";
    // The same key with Ctrl does trash the copy. That shows the page was receiving keys, so the
    // bare presses were ignored and not lost.
    typed(Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitForView([&] { return !QFileInfo::exists(copy) && !view->model().isOperating(); }));

    elsewhere->setFocus();
    // The return value tells the caller whether the page took the command. Undo is taken although
    // the focus is elsewhere, and the copy returns once the operation has run.
    EXPECT_TRUE(view->performMenuCommand(QStringLiteral("edit.undo")));
    ASSERT_TRUE(waitForView([&] { return QFileInfo::exists(copy) && !view->model().isOperating(); }));
    // A command the page doesn't have is turned down with false, so the caller can tell it from
    // one that was carried out.
    EXPECT_FALSE(view->performMenuCommand(QStringLiteral("file.rename"))) << "no rename on this page";
}

// The footer of the narrowest queue with many tiny groups hidden and a scan
// of another day: the freshness date is shown whole, beside the button when
// both fit and under it when not, inside the footer.
TEST(DuplicateQueueColumn, TheFooterShowsTheScanDateWhole) {
    TempFolder folder;
    std::vector<DuplicateGroup> groups = sampleGroups();
    // The many groups are there for the length of the button's text: a number of three digits
    // makes it as wide as the footer has to cope with here.
    for (int i = 0; i < 120; ++i)
        groups.push_back({QString("tiny-%1").arg(i), DuplicateGroup::MatchKind::exact, 1.0,
                          {shotItem(1000 + 2 * i, QString("/home/u/Notes/n%1.txt").arg(i), 2'000, 1'700'000'000),
                           shotItem(1001 + 2 * i, QString("/home/u/Desktop/n%1.txt").arg(i), 2'000, 1'700'000'500)},
                          std::nullopt});
    auto store = storeWith(folder, groups);
    DuplicateCleanerView view(*store, environment(), {}, true, false);
    // One view is resized from the narrow to the wide case, so the footer must also be able to
    // rearrange itself.
    for (const int width : {700, 1000}) {
        SCOPED_TRACE(width);
        view.resize(width, 640);
        view.show();
        auto queue = [&] { return view.findChild<DuplicateQueueColumn*>(); };
        ASSERT_TRUE(waitForView([&] { return queue() && queue()->rowCount() == 3 && queue()->freshnessLabel()->isVisibleTo(&view); }));
        QCoreApplication::processEvents();
        QLabel* date = queue()->freshnessLabel();
        QWidget* footer = queue()->footer();
        ASSERT_TRUE(date->text().startsWith("Checked ")) << date->text().toStdString();
        // A label narrower than its text would show it cut off. The needed width is measured with
        // the label's own font.
        EXPECT_GE(date->width(), QFontMetrics(date->font()).horizontalAdvance(date->text()));
        // Label and button may have different parents inside the footer, so both are mapped to the
        // footer before they are compared with it and with each other.
        const QRect inFooter(date->mapTo(footer, QPoint(0, 0)), date->size());
        EXPECT_TRUE(footer->rect().contains(inFooter)) << inFooter.x() << "," << inFooter.width() << " in " << footer->width();
        const QRect tiny(queue()->tinyButton()->mapTo(footer, QPoint(0, 0)), queue()->tinyButton()->size());
        EXPECT_FALSE(tiny.intersects(inFooter));
        keepShot(queue()->grab().toImage(), QString("duplicate-queue-footer-%1.png").arg(width));
    }
}
