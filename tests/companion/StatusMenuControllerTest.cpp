// The tray item's controller over private preferences, an in-memory
// clipboard history and a tray that counts the pictures it is given: the
// menu's entries and their description, performing items by title, the
// icon's 2 % steps and when it is redrawn, visibility and preference
// notifications, actions that outlive the controller, and the popup (its
// rows, placement and drop zone).
#include "companion/StatusMenuController.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "companion/StatusMenuItemButton.h"
#include "companion/StatusMenuPopup.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "debug/StatusPictures.h"
#include "components/StatusIcon.h"
#include "files/ClipboardHistoryStore.h"
#include "panel/PanelServiceFakes.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "appcore/AppModel.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QPainter>
#include <QThreadPool>
#include <QUrl>
#include <gtest/gtest.h>
#include <cmath>
#include <thread>

namespace {

// Gives queued work, such as posted notifications, a chance to run. The condition never holds, so
// the wait lasts its full limit.
void settle()
{
    waitForEvents([] { return false; }, 30, 10);
}

// A tray that shows nothing and counts the pictures set on it.
class CountingTray : public StatusTray {
public:
    void setIcon(const QIcon& icon) override
    {
        // Counts calls that come through the override. clearFromOutside calls the base class
        // directly and so leaves the count as it was.
        ++sets;
        StatusTray::setIcon(icon);
    }
    // The desktop (or anyone) dropping the picture.
    void clearFromOutside() { StatusTray::setIcon(QIcon()); }
    int sets = 0;
};

// Makes a status whose progress is done / total, so indexing(321, 1000) stands for 0.321.
IndexStatus indexing(qint64 done, qint64 total, bool paused = false)
{
    IndexStatus status;
    status.activity = IndexActivity::indexing(done, total);
    status.paused = paused;
    return status;
}

// Holds what a controller is built on, and records each callback as a word in log. The callbacks
// capture the fixture, so a controller has to go before it, as the tests' local pointers do.
class StatusMenuControllerTest : public ::testing::Test {
protected:
    // Members are built in their declared order: override needs defaults and center, and clipboard
    // needs pasteboard and shields. clipboardEnabled is read through a lambda, so a test can
    // change the answer later by setting the field. The clock gives one fixed time.
    StatusMenuControllerTest()
        : defaults("Tallowmere", folder.path()), override(defaults, center, nullptr),
          clipboard(pasteboard, [this] { return clipboardEnabled; }, &shields.shield, [] { return 1'800'000'000.0; })
    {
    }

    // Builds a controller over the fixture's services. Each call points tray at the newest
    // controller's tray, and that pointer is good only as long as that controller lives.
    std::unique_ptr<StatusMenuController> make()
    {
        StatusMenuController::Services services;
        auto made = std::make_unique<CountingTray>();
        // Taken before the move, after which made is null and the controller's services own the
        // tray.
        tray = made.get();
        services.tray = std::move(made);
        services.clipboard = &clipboard;
        services.quit = [this] { log << QStringLiteral("quit"); };
        services.snip = [this] { log << QStringLiteral("snip"); };
        services.companion.clipboard = &clipboard;
        services.companion.pool = &pool;
        services.companion.cards.loadsThumbnails = false;
        // Answers any scan with a copy of lists, whatever was requested. A test fills lists before
        // make, so no scan reads them while they are being written.
        services.companion.scan = [this](const RecentScanRequest&, const RecentScanCancelled&) { return lists; };
        auto controller = std::make_unique<StatusMenuController>(model, std::move(services));
        controller->onSearch = [this] { log << QStringLiteral("search"); };
        controller->onOpenWindow = [this] { log << QStringLiteral("window"); };
        controller->onSettings = [this] { log << QStringLiteral("settings"); };
        // A bool goes into the text as a number, which gives "pause 1" or "pause 0".
        controller->onPauseChanged = [this](bool paused) { log << QStringLiteral("pause %1").arg(paused); };
        controller->onIndexNow = [this] { log << QStringLiteral("index"); };
        controller->onCheckForUpdates = [this] { log << QStringLiteral("update"); };
        return controller;
    }

    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    PreferenceStorage::Override override;
    ShieldFixture shields;
    FakePasteboard pasteboard;
    bool clipboardEnabled = false;
    ClipboardHistoryStore clipboard;
    AppModel model{AppSettings{}};
    // Not owned, and null until make has run.
    CountingTray* tray = nullptr;
    QStringList log;
    RecentFileLists lists;
    // Last, so its scans end before what they read goes.
    QThreadPool pool;
};

TEST_F(StatusMenuControllerTest, DescribesTheMenuInOrder)
{
    struct Case {
        const char* name;
        std::optional<QString> update;
        bool paused;
        QString expected;  // "%1" stands for the status line
    };
    // A waiting update adds its item and one more separator ahead of Settings. Pausing changes
    // just the last title.
    const QList<Case> cases{
        {"no update", std::nullopt, false,
         QString::fromUtf8("[%1] | — | Open Tallow Bar… | Open Tallow | — | Settings… | Quit Tallow | Pause Indexing")},
        {"update waits", QStringLiteral("2.1"), false,
         QString::fromUtf8("[%1] | — | Open Tallow Bar… | Open Tallow | — | Update to Tallow 2.1… | — | Settings… | Quit Tallow | Pause Indexing")},
        {"paused", std::nullopt, true,
         QString::fromUtf8("[%1] | — | Open Tallow Bar… | Open Tallow | — | Settings… | Quit Tallow | Resume Indexing")},
    };
    auto controller = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setUpdateAvailable(c.update);
        model.setStatus(indexing(1, 4, c.paused));
        // The status line is read after the status is set, so the expected text belongs to the
        // same state as the menu.
        EXPECT_EQ(controller->describeMenu(), c.expected.arg(model.statusLine()));
    }
    // A disabled item says so.
    QList<StatusMenuItem> items = controller->menuItems();
    // Separators take an index too: 0 is the panel, 1 a separator, 2 "Open Tallow Bar…" and 3
    // "Open Tallow". This changes a copy, and the controller's own menu stays as it is.
    items[3].enabled = false;
    EXPECT_TRUE(StatusMenuController::describe(items, QStringLiteral("S"), false)
                    .contains(QStringLiteral("| Open Tallow (disabled) |")));
}

TEST_F(StatusMenuControllerTest, ShowsTheHotKeyOnlyWhenItHasAMenuEquivalent)
{
    struct Case {
        const char* name;
        std::optional<QString> hotkey;
        QKeySequence expected;
    };
    // "Super" becomes Qt::META. F5 without a modifier and text that is no key combination both
    // give an empty shortcut, as does having no hot key.
    const QList<Case> cases{
        {"ctrl shift space", QStringLiteral("Ctrl+Shift+Space"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)},
        {"meta alt k", QStringLiteral("Super+Alt+K"), QKeySequence(Qt::META | Qt::ALT | Qt::Key_K)},
        {"no hot key", std::nullopt, {}},
        {"a function key", QStringLiteral("F5"), {}},
        {"not a combination", QStringLiteral("banana"), {}},
    };
    auto controller = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setHotkey(c.hotkey);
        const QList<StatusMenuItem> items = controller->menuItems();
        // Stops here if the order has changed, before a shortcut is compared on the wrong item.
        ASSERT_EQ(items[2].key, QString::fromUtf8("Open Tallow Bar…"));
        EXPECT_EQ(items[2].shortcut, c.expected);
    }
    // These indexes hold while no update waits. With one, its item and separator come in at 5 and
    // 6, and Settings and Quit move to 7 and 8.
    const QList<StatusMenuItem> items = controller->menuItems();
    EXPECT_EQ(items[3].shortcut, QKeySequence());
    EXPECT_EQ(items[5].shortcut, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(items[6].shortcut, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(StatusMenuControllerTest, PerformsItemsByTitle)
{
    struct Case {
        const char* title;
        bool update;
        QStringList expected;
    };
    // The whole title has to match: "Open" does nothing although two titles begin with it. Both
    // pause titles work whatever the current state, and "Index Now" works although the menu's
    // description does not list it. The update title works only while that version waits.
    const QList<Case> cases{
        {"Pause Indexing", false, {"pause 1"}},
        {"Resume Indexing", false, {"pause 0"}},
        {"Index Now", false, {"index"}},
        {"Open Tallow Bar…", false, {"search"}},
        {"Open Tallow", false, {"window"}},
        {"Settings…", false, {"settings"}},
        {"Quit Tallow", false, {"quit"}},
        {"Update to Tallow 3.0…", true, {"update"}},
        {"Update to Tallow 3.0…", false, {}},
        {"Open", false, {}},
        {"Nothing by this name", false, {}},
        {"", false, {}},
    };
    auto controller = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        model.setUpdateAvailable(c.update ? std::optional<QString>(QStringLiteral("3.0")) : std::nullopt);
        // Cleared after the update is set and just before the call, so the log holds what this one
        // title did.
        log.clear();
        controller->performItem(QString::fromUtf8(c.title));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(StatusMenuControllerTest, ContextMenuHoldsThePlainItems)
{
    auto controller = make();
    // With an update waiting the menu has its longest form, nine entries with separators.
    model.setUpdateAvailable(QStringLiteral("2.1"));
    controller->rebuildContextMenu();
    QStringList titles;
    for (QAction* action : controller->contextMenu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    // The status line stands where the popup has its panel, and the pause item is left out.
    EXPECT_EQ(titles, (QStringList{model.statusLine(), "—", "Open Tallow Bar…", "Open Tallow", "—",
                                   "Update to Tallow 2.1…", "—", "Settings…", "Quit Tallow"}));
    // Rebuilt, not added to.
    controller->rebuildContextMenu();
    // Adding to the old entries would give 18 here instead of 9.
    EXPECT_EQ(controller->contextMenu()->actions().size(), titles.size());
    // Index 3 is "Open Tallow" with separators counted. The entry must still work after the second
    // rebuild.
    controller->contextMenu()->actions()[3]->trigger();
    EXPECT_EQ(log, QStringList{"window"});
}

TEST_F(StatusMenuControllerTest, ExportedStatusRowFollowsTheStatusWithoutAnOpening)
{
    // Some tray hosts show the exported menu and never announce it opening.
    AppSettings settings;
    settings.roots = {folder.path()};
    model.setSettings(settings);
    auto controller = make();
    const QString starting = controller->contextMenu()->actions().first()->text();
    model.setStatus(indexing(10, 40));
    // If both lines were the same, the check below would pass without any update of the row.
    ASSERT_NE(model.statusLine(), starting);
    // Nothing here rebuilds or opens the menu, so the new text can only have come from the change
    // of status.
    EXPECT_EQ(controller->contextMenu()->actions().first()->text(), model.statusLine());
}

TEST_F(StatusMenuControllerTest, PopupClosesOnEscapeInAnotherWindowAndTakesDrops)
{
    auto controller = make();
    // A QPointer turns null when the popup deletes itself, which is what the last check waits for.
    QPointer<StatusMenuPopup> popup(controller->openPopup(QRect(100, 0, 24, 24)));
    ASSERT_TRUE(popup);
    // Not a grabbing popup: a file dragged from another program can reach it.
    EXPECT_NE(popup->windowType(), Qt::Popup);
    EXPECT_TRUE(popup->acceptDrops());
    popup->show();
    QWidget other;
    other.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the other window, so the popup's own key handling does not receive it. The
    // popup has to notice the key across the application.
    QApplication::sendEvent(&other, &escape);
    EXPECT_TRUE(waitForEvents([&] { return !popup; }, 2000, 10));
}

TEST_F(StatusMenuControllerTest, PopupIsNeverTallerThanTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto* tall = new QWidget;
    // 400 pixels more than the screen offers, so the content cannot fit without scrolling.
    tall->setFixedHeight(available.height() + 400);
    StatusMenuPopup popup(tall, {StatusMenuItem::panel()});
    // This popup lives on the stack. Deleting itself on close would free memory that was not
    // allocated with new.
    popup.setAttribute(Qt::WA_DeleteOnClose, false);
    // Below an item at the screen's bottom edge: above it, inside the
    // screen, the rows scrolling.
    popup.popUp(QRect(100, available.bottom() - 24, 24, 24));
    EXPECT_EQ(popup.height(), available.height());
    EXPECT_TRUE(available.contains(popup.geometry()));
    popup.close();
}

TEST_F(StatusMenuControllerTest, TrayPictureHasBothSizesAndTheThemeNameWhenPlain)
{
    // The arguments are progress, paused and update, in that order. No progress with both flags
    // off is the plain state.
    const QIcon plain = StatusMenuController::iconFor(std::nullopt, false, false);
    EXPECT_TRUE(plain.availableSizes().contains(QSize(18, 18)));
    EXPECT_TRUE(plain.availableSizes().contains(QSize(36, 36)));
    EXPECT_EQ(plain.name(), "tallowmere");
    // Drawn at 36 pixels for a host that asks for them.
    const QPixmap large = plain.pixmap(QSize(36, 36));
    // The pixmap may hold more device pixels than asked for, so dividing by its ratio gives the
    // size in logical pixels.
    EXPECT_EQ(large.size() / large.devicePixelRatio(), QSize(36, 36));
    // A host drawing by name would hide the progress: no name then.
    EXPECT_TRUE(StatusMenuController::iconFor(0.5, false, false).name().isEmpty());
    EXPECT_TRUE(StatusMenuController::iconFor(std::nullopt, true, false).name().isEmpty());
}

TEST_F(StatusMenuControllerTest, RoundsProgressToTwoPercentSteps)
{
    struct Case {
        std::optional<double> progress;
        std::optional<double> expected;
    };
    // Progress is rounded to whole fiftieths: 0.333 × 50 = 16.65 goes to 17, which is 0.34, and
    // 0.329 × 50 = 16.45 goes to 16, which is 0.32. Halves go up, so 0.01 gives 0.02 and 0.99
    // gives 1. Values outside 0 to 1 are not clamped.
    const QList<Case> cases{
        {0.333, 0.34}, {0.321, 0.32}, {0.329, 0.32}, {0.009, 0.0}, {0.01, 0.02}, {0.0, 0.0},
        {1.2, 1.2},    {-0.5, -0.5},  {0.99, 1.0},   {1.0, 1.0},   {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // -99 appears in the trace for the case without progress.
        SCOPED_TRACE(c.progress ? *c.progress : -99);
        EXPECT_EQ(StatusMenuController::roundedProgress(c.progress), c.expected);
    }
    // NaN does not equal itself, so it cannot be a row of the table above. It must come back as
    // NaN in a filled optional.
    EXPECT_TRUE(std::isnan(*StatusMenuController::roundedProgress(std::nan(""))));
}

TEST_F(StatusMenuControllerTest, RedrawsOnlyWhenTheRoundedStateChanges)
{
    auto controller = make();
    // The constructor draws the first picture, so later checks count from there.
    EXPECT_EQ(tray->sets, 1);
    EXPECT_FALSE(controller->shownProgress());
    struct Step {
        const char* name;
        IndexStatus status;
        std::optional<QString> update;
        int newPictures;
    };
    // The steps build on each other, and each count is measured against the state the step before
    // left. 0.333 and 0.334 both round to 0.34, so "same again" draws nothing.
    const QList<Step> steps{
        {"0.321", indexing(321, 1000), std::nullopt, 1},
        {"0.329 is the same step", indexing(329, 1000), std::nullopt, 0},
        {"0.333 is the next", indexing(333, 1000), std::nullopt, 1},
        {"paused", indexing(333, 1000, true), std::nullopt, 1},
        {"update", indexing(333, 1000, true), QStringLiteral("2.0"), 1},
        {"same again", indexing(334, 1000, true), QStringLiteral("2.0"), 0},
        {"progress gone", IndexStatus{}, QStringLiteral("2.0"), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = tray->sets;
        model.setUpdateAvailable(step.update);
        model.setStatus(step.status);
        EXPECT_EQ(tray->sets - before, step.newPictures);
        EXPECT_EQ(controller->shownPaused(), step.status.paused);
        EXPECT_EQ(controller->shownUpdate(), step.update.has_value());
        // The tooltip follows the exact status, even in steps that draw no new picture.
        EXPECT_EQ(tray->toolTip(), QString::fromUtf8("Tallow — ") + model.statusLine());
    }
    EXPECT_FALSE(tray->icon().isNull());
    EXPECT_FALSE(tray->icon().availableSizes().isEmpty());
}

TEST_F(StatusMenuControllerTest, TenThousandTicksGiveAtMostFiftyOnePictures)
{
    auto controller = make();
    const int before = tray->sets;
    // The rounded value changes near ticks 100, 300 and so on up to 9900, which makes 50 changes.
    // Going from no progress to 0 at the first tick adds one, hence 51.
    for (int tick = 0; tick <= 10000; ++tick) model.setStatus(indexing(tick, 10000));
    // 0, 0.02, …, 1: one picture per step.
    EXPECT_EQ(tray->sets - before, 51);
    EXPECT_EQ(controller->shownProgress(), 1.0);
}

TEST_F(StatusMenuControllerTest, AClearedIconIsDrawnAgain)
{
    auto controller = make();
    model.setStatus(indexing(5, 10));
    const int before = tray->sets;
    controller->refreshButton();
    // Nothing has changed since the last drawing, so a refresh alone sets no picture.
    EXPECT_EQ(tray->sets, before);
    tray->clearFromOutside();
    // Progress, pause and update are as they were. Comparing those alone would leave the tray
    // empty, so the refresh has to look at the tray's own icon as well.
    controller->refreshButton();
    EXPECT_EQ(tray->sets, before + 1);
    EXPECT_FALSE(tray->icon().isNull());
}

TEST_F(StatusMenuControllerTest, VisibilityFollowsTheNotificationOrThePreference)
{
    auto controller = make();
    EXPECT_TRUE(tray->isVisible());
    struct Step {
        const char* name;
        // Empty leaves the stored preference as it is.
        std::optional<bool> stored;
        QVariant object;
        bool expected;
    };
    // A Boolean in the notification decides by itself. Without one, or with another type such as
    // the text "no", the stored preference decides. The expected value changes at every step but
    // the last, where the step before set true, so hiding shows that the preference was read.
    const QList<Step> steps{
        {"Boolean false", std::nullopt, QVariant(false), false},
        {"Boolean true", std::nullopt, QVariant(true), true},
        {"no object, preference off", false, QVariant(), false},
        {"no object, preference on", true, QVariant(), true},
        {"not a Boolean, preference off", false, QVariant(QStringLiteral("no")), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.stored) defaults.setBool(GeneralPreferences::showMenuBarIconKey, *step.stored);
        NotificationCenter::Payload payload;
        // An invalid QVariant means the key is left out altogether, not sent with an empty value.
        if (step.object.isValid()) payload.insert(CoreNotifications::objectKey, step.object);
        center.post(CoreNotifications::menuBarVisibilityChanged, payload);
        settle();
        EXPECT_EQ(tray->isVisible(), step.expected);
    }
    // The setter posts its value.
    GeneralPreferences::setShowMenuBarIcon(true);
    settle();
    // The last step left the tray hidden, so the setter's notification is what shows it again.
    EXPECT_TRUE(tray->isVisible());
}

TEST_F(StatusMenuControllerTest, MenuBarPreferencesRefreshAndRestartTheClipboardPoll)
{
    auto controller = make();
    EXPECT_FALSE(clipboard.isMonitoring());
    // Setting the field notifies nobody. The controller looks again when the preferences
    // notification arrives.
    clipboardEnabled = true;
    // An empty icon makes the refresh visible: if it is filled after the notification, the button
    // was drawn again.
    tray->clearFromOutside();
    center.post(CoreNotifications::menuBarPreferencesChanged);
    settle();
    EXPECT_TRUE(clipboard.isMonitoring());
    EXPECT_FALSE(tray->icon().isNull());
    clipboardEnabled = false;
    center.post(CoreNotifications::menuBarPreferencesChanged);
    settle();
    EXPECT_FALSE(clipboard.isMonitoring());
}

TEST_F(StatusMenuControllerTest, ActionsDoNothingOnceTheControllerIsGone)
{
    auto controller = make();
    model.setUpdateAvailable(QStringLiteral("2.1"));
    // These copies hold their actions and stay callable after the controller is destroyed, as an
    // entry in an open menu might.
    const QList<StatusMenuItem> items = controller->menuItems();
    controller->rebuildContextMenu();
    controller.reset();
    // Notifications after the end reach nobody.
    center.post(CoreNotifications::menuBarVisibilityChanged, {{CoreNotifications::objectKey, false}});
    center.post(CoreNotifications::menuBarPreferencesChanged);
    settle();
    // Separators may have no action, and calling an empty std::function throws. Quit is skipped,
    // so nothing is checked about it here.
    for (const StatusMenuItem& item : items)
        if (item.action && item.key != u"Quit Tallow") item.action();
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(StatusMenuControllerTest, PopupHoldsThePanelAndThePlainItems)
{
    auto controller = make();
    StatusMenuPopup* popup = controller->openPopup(QRect(100, 0, 24, 24));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->width(), 350);
    // The cast gives null if the panel is of another type.
    ASSERT_NE(qobject_cast<MenuBarCompanionView*>(popup->panel()), nullptr);
    QStringList rows;
    for (StatusMenuItemButton* row : popup->rows()) rows << row->text();
    // rows holds the clickable items alone, without separators. That puts Settings at index 2
    // here, while menuItems has it at 5.
    EXPECT_EQ(rows, (QStringList{"Open Tallow Bar…", "Open Tallow", "Settings…", "Quit Tallow"}));
    EXPECT_EQ(popup->rows()[2]->shortcutShown(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // A row closes the popup, then runs its action.
    QPointer<StatusMenuPopup> held(popup);
    popup->rows()[1]->click();
    // Waits for both, since the popup's deletion and the action need not happen in the same turn
    // of the loop as the click.
    EXPECT_TRUE(waitForEvents([&] { return !held && !log.isEmpty(); }, 2000, 10));
    EXPECT_EQ(log, QStringList{"window"});
    EXPECT_EQ(controller->popup(), nullptr);
    // A second opening makes a new popup and closes the old one.
    QPointer<StatusMenuPopup> first(controller->openPopup());
    QPointer<StatusMenuPopup> second(controller->openPopup());
    // Opening the second popup does not delete the first at once, so its end is waited for.
    EXPECT_TRUE(waitForEvents([&] { return !first; }, 2000, 10));
    EXPECT_TRUE(second);
}

TEST_F(StatusMenuControllerTest, LoadsThePanelFontsOnThePoolOnceStartedAndThePanelThenOpens)
{
    // The fonts the warm-up loads measure and draw on a worker thread.
    const QList<QFont> fonts = MenuBarCompanionView::warmUpFonts();
    ASSERT_FALSE(fonts.isEmpty());
    std::thread worker([&] { MenuBarCompanionView::warmUp(fonts); });
    worker.join();

    // The controller starts it from the event loop, not in its constructor.
    auto controller = make();
    // The event loop has not run since make, so a warm-up started from it cannot have finished.
    EXPECT_FALSE(controller->companionWarmedUp());
    EXPECT_TRUE(waitForEvents([&] { return controller->companionWarmedUp(); }, 60000, 10));
    StatusMenuPopup* popup = controller->openPopup(QRect(100, 0, 24, 24));
    ASSERT_NE(popup, nullptr);
    auto* panel = qobject_cast<MenuBarCompanionView*>(popup->panel());
    ASSERT_NE(panel, nullptr);
    // The recent files arrive from a scan on the fixture's pool, so the panel still counts as
    // loading for a while after it opens.
    EXPECT_TRUE(waitForEvents([&] { return panel->isVisible() && !panel->isLoading(); }, 60000, 10));
    EXPECT_EQ(popup->width(), 350);
    EXPECT_GT(panel->height(), 0);

    // Gone before its warm-up ends: nothing runs on it afterwards.
    make().reset();
    // First any work still on the global pool ends, then the results it queued are delivered. A
    // callback that still used the deleted controller would run here.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

TEST(StatusMenuPopupTest, PlacesItselfByTheIconAndOnScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(350, 400);
    struct Case {
        const char* name;
        QRect anchor;
        QPoint expected;
    };
    // The popup is centred on the anchor and kept 4 pixels from it. For the first case the centre
    // is 911, and 911 - 175 = 736, with y at 24 + 4 = 28. At the right corner x stops at 1920 -
    // 350 = 1570. Below the bottom panel it would end at 1484, past 1080, so it goes above. At the
    // left edge x stops at 0.
    const QList<Case> cases{
        {"top bar, middle", QRect(900, 0, 24, 24), QPoint(736, 28)},
        {"top bar, right corner", QRect(1890, 0, 24, 24), QPoint(1570, 28)},
        {"bottom panel", QRect(1800, 1050, 24, 30), QPoint(1570, 1050 - 4 - 400)},
        {"pointer at the left edge", QRect(3, 500, 1, 1), QPoint(0, 505)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusMenuPopup::placement(c.anchor, size, screen), c.expected);
    }
}

TEST(StatusMenuPopupTest, TakesDroppedLocalFilesOnly)
{
    // The popup deletes itself when a drop closes it.
    QPointer<StatusMenuPopup> held(new StatusMenuPopup(nullptr, {}));
    // Good only while held is set. The last checks go through held, because the drop ends in the
    // popup's deletion.
    StatusMenuPopup& popup = *held;
    QList<QUrl> dropped;
    popup.onDropUrls = [&](const QList<QUrl>& urls) { dropped = urls; };
    popup.show();

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent plain(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&popup, &plain);
    // Plain text has no URLs, so the drag is refused and the drop zone is not shown.
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_FALSE(popup.isDragOver());

    QMimeData files;
    // A mixed drag is accepted for its local files, and the web address between them is left out
    // of what is handed on.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl(QStringLiteral("https://example.com/b.png")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/c.txt"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&popup, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(popup.isDragOver());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&popup, &drop);
    EXPECT_FALSE(popup.isDragOver());
    // Qt's drop handling still holds the window as the event returns: the
    // files go, and the popup closes, only after it.
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_TRUE(held && held->isVisible());
    EXPECT_TRUE(waitForEvents([&] { return !dropped.isEmpty(); }, 2000, 10));
    // The two local files keep the order they had in the drag.
    EXPECT_EQ(dropped, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")),
                                    QUrl::fromLocalFile(QStringLiteral("/tmp/c.txt"))}));
    EXPECT_TRUE(waitForEvents([&] { return !held; }, 2000, 10));
}

TEST(StatusMenuPopupTest, ClosedUnderADragLivesUntilTheDragEnds)
{
    QPointer<StatusMenuPopup> held(new StatusMenuPopup(nullptr, {}));
    held->show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // The drag has to be over the popup before it is closed, or closing would delete it in the
    // ordinary way.
    QCoreApplication::sendEvent(held.data(), &enter);
    ASSERT_TRUE(held->isDragOver());
    // Escape (or a press elsewhere) while the drag hovers: hidden, not gone.
    held->close();
    EXPECT_FALSE(held->isVisible());
    // Carries out any deletion already queued. Without this, the popup might still exist below
    // merely because its deletion had not had its turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(held);
    QDragLeaveEvent leave;
    // The end of the drag releases the popup, which then deletes itself.
    QCoreApplication::sendEvent(held.data(), &leave);
    EXPECT_TRUE(waitForEvents([&] { return !held; }, 2000, 10));
}

// Pictures for the screens script (TALLOWMERE_SHOTS=folder): the popup with
// its panel and items, the context menu, and the icon's states, light and
// dark. Without the variable the pictures are only made.
TEST_F(StatusMenuControllerTest, Photographs)
{
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    if (!outDir.isEmpty()) QDir().mkpath(outDir);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Filled before make, since scans started by the panel read these lists. The ages of 5
    // minutes, 2 hours and 3 days give the rows different times to show.
    lists.downloads = {{folder.write("Quarterly Report.pdf", "%PDF"), "Quarterly Report.pdf", now.addSecs(-300), 3,
                        FileKind::pdf},
                       {folder.write("notes.txt", "notes"), "notes.txt", now.addSecs(-7200), 3, FileKind::doc},
                       {folder.write("installer-2.4.1.tar.gz", "x"), "installer-2.4.1.tar.gz", now.addSecs(-3 * 86400),
                        3, FileKind::doc}};
    lists.downloadsFolder = folder.path();
    model.editSettings([&](AppSettings& settings) { settings.roots = {folder.path()}; });
    model.setHotkey(QStringLiteral("Ctrl+Shift+Space"));
    model.setUpdateAvailable(QStringLiteral("2.1"));
    // 0.42 is 21 fiftieths, so rounding leaves it as it is.
    model.setStatus(indexing(420, 1000));
    auto save = [&](const QImage& image, const QString& name) {
        // Checked with or without a folder, so an ordinary run still fails if a picture cannot be
        // made.
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        if (!outDir.isEmpty()) image.save(outDir + QLatin1Char('/') + name);
    };
    auto controller = make();
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // Both are set, and the loop then runs, before the popup is made, so that it is drawn in
        // the new appearance.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        settle();

        StatusMenuPopup* popup = controller->openPopup(QRect(600, 0, 24, 24));
        ASSERT_NE(popup, nullptr);
        auto* panel = qobject_cast<MenuBarCompanionView*>(popup->panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(waitForEvents([&] { return !panel->isLoading(); }, 2000, 10));
        // The panel has its rows by now. This fixed wait gives pending layout and painting time
        // before the picture is taken.
        waitForEvents([] { return false; }, 300, 10);
        save(popup->grab().toImage(), QStringLiteral("companion-menu-popup-%1.png").arg(look));
        popup->close();
        settle();

        controller->rebuildContextMenu();
        QMenu* menu = controller->contextMenu();
        // The menu refills itself as it opens.
        menu->popup(QPoint(600, 30));
        // popup returns at once, unlike exec, so the menu is waited for before it is grabbed.
        waitForEvents([&] { return menu->isVisible(); }, 2000, 10);
        waitForEvents([] { return false; }, 200, 10);
        save(menu->grab().toImage(), QStringLiteral("companion-menu-context-%1.png").arg(look));
        menu->hide();
        settle();

        // The icon's states at 1x (as the tray shows them) and 4x, on the
        // window colour of the appearance.
        const auto& states = StatusPictures::iconStates();
        // Each cell is 96 wide: the 72 pixel icon has 12 on either side (12 + 72 + 12), and the 18
        // pixel one has 39 (39 + 18 + 39). In height, 4 + 72 = 76 is where the small icon starts,
        // and it ends at 94.
        constexpr int cell = 96;
        QImage sheet(cell * int(states.size()), cell, QImage::Format_ARGB32);
        sheet.fill(QApplication::palette().color(QPalette::Window));
        {
            // The painter ends with this block, so the drawing is complete before the sheet is
            // saved.
            QPainter painter(&sheet);
            for (std::size_t k = 0; k < states.size(); ++k) {
                const auto& state = states[k];
                const QImage big = StatusIcon::image(state.progress, state.paused, state.update, 4);
                const QImage small = StatusIcon::image(state.progress, state.paused, state.update, 1);
                painter.drawImage(QRect(int(k) * cell + 12, 4, 72, 72), big);
                painter.drawImage(QRect(int(k) * cell + 39, 76, 18, 18), small);
            }
        }
        save(sheet, QStringLiteral("companion-menu-icons-%1.png").arg(look));
    }
    // The appearance is shared by the whole process, so it is put back to light for the tests that
    // run after this one.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
