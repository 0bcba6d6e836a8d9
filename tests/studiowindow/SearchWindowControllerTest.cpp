// The browsing window's controller over the test rig: the three ways of
// showing, one window and one event filter however often it is shown,
// closing (the window deleted, the filter gone, the player stopped, the
// model kept), the size limits, the saved frame (none in a defaults-suite
// run), full screen, the preview, clicks around the search field, and real
// key events reaching the key commands through the event filter.
#include "StudioWindowRig.h"
#include "previews/QuickLookCoordinator.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowController.h"
#include "studio/window/SearchWindowView.h"
#include "studio/window/StudioKeyCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include "previews/PreviewSheets.h"

#include <QDialog>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <functional>

namespace {

ResultRow controllerRow(const QString& name, FileKind kind = FileKind::doc)
{
    ResultRow row;
    row.url = QStringLiteral("/files/") + name;
    row.id = row.url;
    row.name = name;
    row.folder = QStringLiteral("/files");
    row.kind = kind;
    return row;
}

class SearchWindowControllerTest : public ::testing::Test {
protected:
    SearchWindowControllerTest() { controller.setSavesFrame(true); }
    ~SearchWindowControllerTest() override
    {
        QuickLookCoordinator::shared().closePanel();
        QuickLookCoordinator::shared().setCurrent(std::nullopt, std::nullopt);
    }

    void showRows()
    {
        rows = {controllerRow(QStringLiteral("a.txt")), controllerRow(QStringLiteral("b.txt")), controllerRow(QStringLiteral("c.txt"))};
        rig.search->setQuery(QStringLiteral("report"));
        ResultSet results;
        results.ranked = rows;
        rig.search->setResults(results);
        rig.search->setHasResults(true);
        rig.search->setViewMode(StudioViewMode::list);
        rig.search->setColumns(1);
    }

    // Closes the window and lets its deferred deletion run.
    void closeWindow()
    {
        QPointer<SearchWindow> window = controller.window();
        controller.close();
        // The deletion is deferred; outside an event loop it is run by hand.
        StudioWindowRig::spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }, 5000);
    }

    StudioWindowRig rig;
    SearchWindowController controller{*rig.search, *rig.appModel, rig.app, *rig.defaults};
    std::vector<ResultRow> rows;
};

TEST_F(SearchWindowControllerTest, ShowWithNothingOpensTheWindowAsTheModelIs)
{
    rig.search->setQuery(QStringLiteral("kept"));
    rig.search->setActiveFolder(QStringLiteral("/files"));
    controller.show();
    SearchWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tallow Studio"));
    EXPECT_EQ(window->size(), QSize(1140, 740));
    EXPECT_EQ(window->minimumSize(), QSize(880, 560));
    EXPECT_NE(window->rootView(), nullptr);
    EXPECT_EQ(rig.app.presented, std::vector<QWidget*>{window});
    EXPECT_EQ(rig.search->query(), QStringLiteral("kept"));
    EXPECT_EQ(rig.search->activeFolder(), QStringLiteral("/files"));
    EXPECT_TRUE(controller.hasEventFilter());
    // A second show brings the same window forward and adds no second filter.
    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(rig.app.presented.size(), 2u);
}

TEST_F(SearchWindowControllerTest, AnEmptyQueryCountsAsAQuery)
{
    rig.search->browse(StudioNavSection::library(ResultGroupKind::video), true);
    rig.search->setQuery(QStringLiteral("old"));
    rig.search->setActiveFolder(QStringLiteral("/files"));
    rig.search->setFolderScopeCleared(true);
    rig.search->setPreviewOverride(controllerRow(QStringLiteral("x.txt")));
    const auto backStack = rig.search->backStack();
    controller.show(QString());
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_EQ(rig.search->backStack(), backStack) << "no history entry";
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_EQ(rig.search->activeFolder(), std::nullopt);
    EXPECT_FALSE(rig.search->folderScopeCleared());
    EXPECT_EQ(rig.search->previewOverride(), std::nullopt);
    EXPECT_EQ(rig.search->filter(), std::nullopt);
}

TEST_F(SearchWindowControllerTest, AQueryWithAKindLimitsTheLibraryAndTheFilter)
{
    controller.show(QStringLiteral("beach"), ResultGroupKind::images);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::images));
    EXPECT_EQ(rig.search->filter(), ResultGroupKind::images);
    EXPECT_EQ(rig.search->query(), QStringLiteral("beach"));
}

TEST_F(SearchWindowControllerTest, APictureAloneKeepsTheQueryAndFilter)
{
    rig.search->browse(StudioNavSection::library(ResultGroupKind::documents), true);
    rig.search->setFilter(ResultGroupKind::documents);
    rig.search->setQuery(QStringLiteral("invoice"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    controller.show(std::nullopt, std::nullopt, picture);
    EXPECT_EQ(rig.search->query(), QStringLiteral("invoice"));
    EXPECT_EQ(rig.search->filter(), ResultGroupKind::documents);
    // The model keeps the library's kind with the filter.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::documents));
    EXPECT_NE(rig.search->imageQueryState(), ImageQueryState::idle) << "a search by the picture started";
}

TEST_F(SearchWindowControllerTest, ClosingDeletesTheWindowAndKeepsTheModel)
{
    showRows();
    controller.show();
    rig.search->select(rows[1]);
    QPointer<SearchWindow> first = controller.window();
    int closedSignals = 0;
    QObject::connect(&controller, &SearchWindowController::windowClosed, [&] { ++closedSignals; });
    closeWindow();
    EXPECT_TRUE(first.isNull()) << "the window is deleted when closed";
    EXPECT_EQ(controller.window(), nullptr);
    EXPECT_FALSE(controller.hasEventFilter());
    EXPECT_EQ(rig.app.closedCount, 1);
    EXPECT_EQ(closedSignals, 1);
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_TRUE(controller.hasEventFilter());
    EXPECT_EQ(rig.search->query(), QStringLiteral("report"));
}

TEST_F(SearchWindowControllerTest, TheWindowNeverGetsSmallerThanItsMinimum)
{
    controller.show();
    SearchWindow* window = controller.window();
    window->resize(500, 300);
    EXPECT_EQ(window->size(), QSize(880, 560));
    EXPECT_EQ(SearchWindow::constrained(QSize(700, 900)), QSize(880, 900));
    EXPECT_EQ(SearchWindow::constrained(QSize(1200, 100)), QSize(1200, 560));
}

TEST_F(SearchWindowControllerTest, TheFrameComesBackUnlessInADefaultsSuiteRun)
{
    controller.show();
    controller.window()->resize(1000, 700);
    closeWindow();
    ASSERT_TRUE(rig.defaults->text(SearchWindowController::frameKey).has_value());
    {
        SearchWindowController again(*rig.search, *rig.appModel, rig.app, *rig.defaults);
        again.setSavesFrame(true);
        again.show();
        EXPECT_EQ(again.window()->size(), QSize(1000, 700));
    }
    rig.defaults->remove(SearchWindowController::frameKey);
    SearchWindowController suite(*rig.search, *rig.appModel, rig.app, *rig.defaults);
    suite.setSavesFrame(false);
    suite.show();
    suite.window()->resize(990, 690);
    QPointer<SearchWindow> window = suite.window();
    suite.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rig.defaults->text(SearchWindowController::frameKey).has_value());
}

TEST_F(SearchWindowControllerTest, FullScreenFollowsTheWindow)
{
    controller.show();
    controller.window()->setWindowState(Qt::WindowFullScreen);
    EXPECT_TRUE(rig.search->isFullScreen());
    controller.window()->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(rig.search->isFullScreen());
}

TEST_F(SearchWindowControllerTest, ThePreviewOpensForTheRowAndClosesWithItsWindow)
{
    controller.show();
    // Nothing selected and nothing previewed yet: nothing happens.
    controller.toggleQuickLook();
    EXPECT_FALSE(QuickLookCoordinator::shared().isVisible());
    showRows();
    rig.search->select(rows[0]);
    controller.toggleQuickLook();
    ASSERT_TRUE(QuickLookCoordinator::shared().isVisible());
    EXPECT_EQ(QuickLookCoordinator::shared().currentURL(), rows[0].url);
    EXPECT_EQ(controller.window()->previewURL(), rows[0].url);
    EXPECT_EQ(controller.window()->numberOfPreviewItems(), 1);
    rig.search->select(rows[2]);
    controller.updateQuickLook();
    EXPECT_EQ(QuickLookCoordinator::shared().currentURL(), rows[2].url);
    controller.toggleQuickLook();
    EXPECT_FALSE(QuickLookCoordinator::shared().isVisible());

    // Previewing for another window: closing this one leaves it open.
    controller.toggleQuickLook();
    QObject other;
    QuickLookCoordinator::shared().setDataSource(&other);
    closeWindow();
    EXPECT_TRUE(QuickLookCoordinator::shared().isVisible());
    // Previewing for this window: closing it closes the preview.
    controller.show();
    QuickLookCoordinator::shared().setDataSource(controller.window());
    closeWindow();
    EXPECT_FALSE(QuickLookCoordinator::shared().isVisible());
}

TEST_F(SearchWindowControllerTest, RealKeyEventsReachTheCommandsThroughTheFilter)
{
    showRows();
    controller.show();
    SearchWindow* window = controller.window();
    rig.search->select(rows[0]);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier);
    QApplication::sendEvent(window, &down);
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    // A press no command takes goes on to the window.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_FALSE(controller.keyCommands().decide(StudioKeyPress::from(letter)).consumes());
    // After closing, presses reach nothing here.
    closeWindow();
    QWidget stray;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&stray, &up);
    EXPECT_EQ(rig.search->selection(), rows[1].id);
}

// The keys of the desktop's file managers, as real key events on the window
// the controller builds: the window claims its own over any menu shortcut
// and its key table acts on the selected row; F2 is the File menu's Rename
// item's (ShortcutsSheetKeys checks the item), so the window leaves it to it.
TEST_F(SearchWindowControllerTest, TheFileManagersKeysActInTheWindow)
{
    // The move sheet as the application registers it, recording its row.
    QString movedRow;
    PreviewSheets::registerDialog(QStringLiteral("moveToFolder"), [&](const PreviewSheets::Request& request) -> QDialog* {
        movedRow = request.row.url;
        return new QDialog(request.parent);
    });
    const auto unregister = qScopeGuard([] { PreviewSheets::unregisterSheet(QStringLiteral("moveToFolder")); });
    showRows();
    controller.show();
    SearchWindow* window = controller.window();
    rig.search->select(rows[1]);
    rig.search->setNavigated(true);
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> acted;
    } cases[] = {
        {"Alt+M moves to a folder", Qt::Key_M, Qt::AltModifier, [&] { return movedRow == rows[1].url; }},
    };
    QKeyEvent f2(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    f2.ignore();
    QApplication::sendEvent(window, &f2);
    EXPECT_FALSE(f2.isAccepted()) << "the window keeps F2 from the File menu's Rename item";
    for (const Case& c : cases) {
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
        override.ignore();
        QApplication::sendEvent(window, &override);
        EXPECT_TRUE(override.isAccepted()) << c.what;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(window, &press);
        EXPECT_TRUE(c.acted()) << c.what;
    }
}

// The folders settings show the chosen folders (the application's folders
// page) in the window; another settings tab takes it away.
TEST_F(SearchWindowControllerTest, TheFoldersSettingsShowTheFoldersPage)
{
    controller.show();
    SearchWindow* window = controller.window();
    rig.search->browse(StudioNavSection::settings(SettingsTab::folders), true);
    ASSERT_NE(window->findChild<QWidget*>(QStringLiteral("foldersPage")), nullptr);
    EXPECT_EQ(rig.app.foldersPagesMade, 1);
    rig.search->browse(StudioNavSection::settings(SettingsTab::general), true);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("foldersPage")), nullptr);
    rig.search->browse(StudioNavSection::settings(SettingsTab::folders), true);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("foldersPage")), nullptr);
    EXPECT_EQ(rig.app.foldersPagesMade, 2);
}

// Keys pressed in the preview window reach this window's commands while it
// previews for this window, and not while it previews for another.
TEST_F(SearchWindowControllerTest, KeysInThePreviewReachTheWindowItPreviewsFor)
{
    showRows();
    controller.show();
    rig.search->select(rows[0]);
    controller.toggleQuickLook();
    auto* preview = dynamic_cast<QWidget*>(QuickLookCoordinator::shared().panel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    const auto pressDown = [&] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == preview ? focus : preview;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier);
        QApplication::sendEvent(target, &down);
    };
    QuickLookCoordinator::shared().setDataSource(controller.window());
    pressDown();
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    EXPECT_EQ(QuickLookCoordinator::shared().currentURL(), rows[1].url) << "the preview follows";
    QObject other;
    QuickLookCoordinator::shared().setDataSource(&other);
    pressDown();
    EXPECT_EQ(rig.search->selection(), rows[1].id);
}

// A menu shortcut on Ctrl+A must not take the press over results: the
// filter takes the shortcut override, so the press arrives as a key press
// and selects every result. In the search field the field keeps it.
TEST_F(SearchWindowControllerTest, AMenuShortcutDoesNotTakeCommandKeysOverResults)
{
    showRows();
    controller.show();
    SearchWindow* window = controller.window();
    auto* menuAction = new QAction(window);
    menuAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    window->addAction(menuAction);
    int fired = 0;
    QObject::connect(menuAction, &QAction::triggered, [&] { ++fired; });

    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    override.ignore();
    QApplication::sendEvent(window, &override);
    EXPECT_TRUE(override.isAccepted()) << "the window claims Ctrl+A over the menu";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(window, &press);
    EXPECT_EQ(rig.search->selectedIDs().size(), 3);
    EXPECT_EQ(fired, 0);

    // With the search field focused the window leaves Ctrl+A alone.
    auto* field = new QLineEdit(window->rootView());
    rig.search->field = field;
    window->show();
    QApplication::setActiveWindow(window);
    field->setFocus();
    if (QApplication::focusWidget() != field) GTEST_SKIP() << "the platform gives no keyboard focus";
    rig.search->select(rows[0]);
    QKeyEvent inField(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(field, &inField);
    EXPECT_EQ(rig.search->selectedIDs().size(), 1) << "the field's own select-all, not the results'";
    EXPECT_TRUE(controller.isFocusedOnSearchField());
    EXPECT_TRUE(controller.isFocusedOnTextEditor());
    window->hide();
}

TEST_F(SearchWindowControllerTest, ClicksKeepOrEndEditingInTheSearchField)
{
    showRows();
    controller.show();
    SearchWindow* window = controller.window();
    auto* field = new QLineEdit(window->rootView());
    field->setGeometry(10, 10, 200, 24);
    auto* elsewhere = new QWidget(window->rootView());
    elsewhere->setGeometry(10, 100, 200, 200);
    rig.search->field = field;
    window->show();
    QApplication::setActiveWindow(window);
    field->setFocus();
    if (QApplication::focusWidget() != field) GTEST_SKIP() << "the platform gives no keyboard focus";
    rig.search->setNavigated(true);
    const QPointF inside = field->mapToGlobal(QPointF(20, 12));
    QMouseEvent clickIn(QEvent::MouseButtonPress, QPointF(20, 12), inside, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(field, &clickIn);
    EXPECT_FALSE(rig.search->navigated());
    EXPECT_EQ(QApplication::focusWidget(), field);
    const QPointF outside = elsewhere->mapToGlobal(QPointF(50, 50));
    QMouseEvent clickOut(QEvent::MouseButtonPress, QPointF(50, 50), outside, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(elsewhere, &clickOut);
    EXPECT_NE(QApplication::focusWidget(), field) << "a click elsewhere ends the editing";
    window->hide();
}

} // namespace

// Escape on a full page goes back, the moment studio's included: its staged
// clips, trims and settings stay with the application, not with the page,
// so leaving throws nothing away (the application's own check follows them
// across visits).
TEST_F(SearchWindowControllerTest, EscapeLeavesEveryFullPage)
{
    controller.show();
    SearchWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    for (const StudioNavSection& page : {StudioNavSection::momentStudio(), StudioNavSection::findDuplicates()}) {
        rig.search->browse(page, true);
        ASSERT_EQ(rig.search->navSection(), page);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        EXPECT_NE(rig.search->navSection(), page) << page.pageID().toStdString() << " stays on Escape";
    }
    closeWindow();
}
