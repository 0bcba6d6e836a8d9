// The companion panel over private preferences, an in-memory clipboard
// history, its own staging shelf and a scripted scan on its own pool: which
// rows and tabs show, what the 136-point content area holds in every state,
// the actions' order, the clipboard feedback, and scans that are cancelled
// by a hide or by the panel's end.
#include "companion/MenuBarCompanionView.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "companion/MenuBarCategoryPlaceholder.h"
#include "companion/MenuBarCategorySegmentBar.h"
#include "companion/MenuBarClipboardRow.h"
#include "companion/MenuBarDrivesRow.h"
#include "companion/MenuBarRecentSection.h"
#include "files/ClipboardHistoryStore.h"
#include "panel/PanelServiceFakes.h"
#include "prefs/PreferenceStorage.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/TactileButton.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace MB = MenuBarPreferences;
using Category = MenuBarCompanionCategory;
using Content = MenuBarCompanionView::Content;

// Fixture behind the tests of the panel. Each test gets a new one, so preferences, clipboard
// history, shelf and log start fresh, while cases inside one test share them. The scan runs on the
// pool's threads and meets the test thread through the atomics; lists and lastRequest are plain
// members, so a test reads lastRequest after a load has ended. Panels are locals of the test
// bodies and so are destroyed before the members they point to.
class MenuBarCompanionViewTest : public ::testing::Test {
protected:
    // The override gets defaults and center, and clipboard gets pasteboard and shields, so those
    // members have to be declared earlier: C++ initialises members in declaration order, whatever
    // the order written here. The clipboard's clock is fixed at one value, which keeps its times
    // independent of the day the test runs.
    MenuBarCompanionViewTest()
        : defaults("Tallowmere", folder.path()), override(defaults, center, nullptr),
          clipboard(pasteboard, [] { return true; }, &shields.shield, [] { return 1'800'000'000.0; }),
          shelf(StagingShelfStore::Services{nullptr, nullptr, &shields.shield})
    {
        // Two downloads, one screenshot, one image and no drives. Tests count on these numbers and
        // on the order, for instance two cards in the downloads section with b.zip at index 1. The
        // paths serve as plain names: opening and revealing are only logged, and thumbnails are
        // off unless a test turns them on.
        lists.downloads = {{"/d/a.pdf", "a.pdf", QDateTime::currentDateTimeUtc(), 3, FileKind::pdf},
                           {"/d/b.zip", "b.zip", QDateTime::currentDateTimeUtc(), 3, FileKind::doc}};
        lists.screenshots = {{"/s/Screenshot 1.png", "Screenshot 1.png", QDateTime::currentDateTimeUtc(), 3,
                              FileKind::screenshot, true}};
        lists.images = {{"/p/cat.jpg", "cat.jpg", QDateTime::currentDateTimeUtc(), 3, FileKind::image, false}};
        lists.downloadsFolder = "/d";
    }

    // Builds a panel wired to the fixture, not yet shown. Preferences and loadsThumbnails have to
    // be set before this call, because the thumbnail flag is copied here and the rows follow the
    // switches as they stand when a panel is made. Calling it again gives a second panel over the
    // same clipboard, shelf and pool.
    std::unique_ptr<MenuBarCompanionView> make(Category initial = Category::downloads)
    {
        MenuBarCompanionView::Environment environment;
        environment.clipboard = &clipboard;
        environment.shelf = &shelf;
        environment.pool = &pool;
        environment.cards.loadsThumbnails = loadsThumbnails;
        // Stands in for the disk scan and runs on a pool thread. It answers only the lists that
        // were asked for, so a category whose switch is off arrives empty even though the fixture
        // has files for it.
        environment.scan = [this](const RecentScanRequest& request, const RecentScanCancelled& isCancelled) {
            // Counted before the hold below, so a test that waits for scans to reach a number
            // knows that the scan has started and is now held.
            ++scans;
            lastRequest = request;
            while (holdScan && !isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A cancelled scan is counted but still returns its full lists. That is deliberate
            // input for the cancel test: if the panel took them, its downloads would no longer be
            // empty.
            if (isCancelled()) ++cancelledScans;
            RecentFileLists answer;
            answer.downloadsFolder = lists.downloadsFolder;
            if (request.downloads) answer.downloads = lists.downloads;
            if (request.screenshots) answer.screenshots = lists.screenshots;
            if (request.images) answer.images = lists.images;
            if (request.drives) answer.drives = lists.drives;
            return answer;
        };
        // These callbacks and the panel's actions write to the same log, so one comparison checks
        // the order between dismissing the menu and acting on a file as well as the calls
        // themselves.
        environment.openFile = [this](const QString& path) { log << "open " + path; };
        environment.revealFile = [this](const QString& path) { log << "reveal " + path; };
        environment.toggleStagingShelf = [this] { log << QStringLiteral("toggle shelf"); };
        CompanionActions actions;
        actions.onDismissMenu = [this] { log << QStringLiteral("dismiss"); };
        actions.onSnipText = [this] { log << QStringLiteral("snip"); };
        return std::make_unique<MenuBarCompanionView>(model, initial, actions, environment);
    }

    // Shows the panel and runs the event loop until its first lists are in, for at most five
    // seconds. A failed ASSERT leaves only this helper, so after a timeout the calling test is
    // marked as failed but carries on with a panel that is still loading.
    void showAndLoad(MenuBarCompanionView& view)
    {
        view.show();
        ASSERT_TRUE(waitForEvents([&] { return !view.isLoading(); }, 5000, 10));
    }

    // Declared first because defaults is built on its path, and therefore removed last, after the
    // stores that use it.
    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    PreferenceStorage::Override override;
    ShieldFixture shields;
    FakePasteboard pasteboard;
    ClipboardHistoryStore clipboard;
    StagingShelfStore shelf;
    AppModel model{AppSettings{}};
    RecentFileLists lists;
    // While true, a scan waits in one-millisecond steps until the flag falls or the scan is
    // cancelled. Whoever sets it must do one of the two before an unlimited wait on the pool, or
    // that wait does not return.
    std::atomic<bool> holdScan{false};
    std::atomic<int> scans{0};
    std::atomic<int> cancelledScans{0};
    RecentScanRequest lastRequest;
    QStringList log;
    bool loadsThumbnails = false;
    // Last, so it is gone (its scans finished) before what they read.
    QThreadPool pool;
};

TEST_F(MenuBarCompanionViewTest, DefaultLayoutLoadsThenShowsTheSection)
{
    // No preference is written first, so the checks below pin the defaults: four tabs and the
    // engine row present, quick intake and shelf rows absent.
    auto view = make();
    EXPECT_EQ(view->width(), 350);
    EXPECT_EQ(view->quickIntakeRow(), nullptr);
    ASSERT_NE(view->segmentBar(), nullptr);
    EXPECT_EQ(view->segmentBar()->categories(),
              (QList{Category::downloads, Category::screenshots, Category::images, Category::clipboard}));
    EXPECT_NE(view->engineStatusRow(), nullptr);
    EXPECT_EQ(view->stagingShelfRow(), nullptr);
    // The panel reports loading before it has been shown, so it opens on the loading state instead
    // of flashing an empty placeholder. The area already has its final height here.
    EXPECT_EQ(view->content(), Content::loading);
    EXPECT_EQ(view->contentArea()->height(), 136);
    EXPECT_EQ(view->contentArea()->width(), 322);

    showAndLoad(*view);
    // With no count stored, the limit is three files for each list.
    EXPECT_EQ(lastRequest.limit, 3);
    EXPECT_TRUE(lastRequest.downloads && lastRequest.screenshots && lastRequest.images);
    EXPECT_EQ(view->content(), Content::section);
    auto* section = qobject_cast<MenuBarRecentSection*>(view->contentWidget());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->cards().size(), 2);
    EXPECT_EQ(view->contentArea()->height(), 136);
    // The area is fixed at 136, so a section that asked for more would be squeezed or cut. The
    // hint is checked separately because the area's own height cannot reveal that.
    EXPECT_LE(section->sizeHint().height(), 136);
}

TEST_F(MenuBarCompanionViewTest, ContentAreaInEveryTabAndState)
{
    // A null placeholder or sectionTitle means that the check does not apply to the case. The
    // clipboard has no empty row in the table because its content does not come from the scanned
    // lists.
    struct Case {
        Category category;
        bool emptyLists;
        Content content;
        const char* placeholder;
        const char* sectionTitle;
    };
    const Case cases[]{
        {Category::downloads, false, Content::section, nullptr, "Recent Downloads"},
        {Category::screenshots, false, Content::section, nullptr, "Recent Screenshots"},
        {Category::images, false, Content::section, nullptr, "Recently Added Images"},
        {Category::clipboard, false, Content::clipboard, nullptr, nullptr},
        {Category::downloads, true, Content::placeholder, "No Recent Downloads", nullptr},
        {Category::screenshots, true, Content::placeholder, "No Recent Screenshots", nullptr},
        {Category::images, true, Content::placeholder, "No Recent Images", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toText(c.category).toStdString() + (c.emptyLists ? " empty" : ""));
        // Nothing fills the lists again afterwards, so the empty cases have to stay behind the
        // filled ones in the table.
        if (c.emptyLists) lists = {};
        auto view = make();
        showAndLoad(*view);
        // Each panel opens on downloads and switches after loading. For the other tabs the height
        // check therefore covers a swap of the content widget, not just the first layout.
        view->selectCategory(c.category);
        EXPECT_EQ(view->content(), c.content);
        EXPECT_EQ(view->contentArea()->height(), 136);
        if (c.placeholder) {
            auto* placeholder = qobject_cast<MenuBarCategoryPlaceholder*>(view->contentWidget());
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->title(), c.placeholder);
        }
        if (c.sectionTitle) {
            auto* section = qobject_cast<MenuBarRecentSection*>(view->contentWidget());
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->title(), c.sectionTitle);
        }
    }
}

TEST_F(MenuBarCompanionViewTest, CategoryFlagsDecideTabsAndTheFirstTab)
{
    // The table separates the stored tab from the one shown. With only images on, a stored
    // clipboard tab gives way to images, and a single category needs no tab bar. With screenshots
    // off but stored, the first tab that is on, downloads, is shown.
    struct Case {
        const char* label;
        QList<bool> flags;  // downloads, screenshots, images, clipboard
        Category stored;
        bool tabs;
        Category shown;
        Content afterLoading;
    };
    // In the first case downloads is the fallback although its switch is off. The request then
    // leaves downloads out, the scan returns an empty list, and the result is the placeholder
    // despite the two files in the fixture.
    const Case cases[]{
        {"all off: downloads, not scanned", {false, false, false, false}, Category::images, false,
         Category::downloads, Content::placeholder},
        {"only images on", {false, false, true, false}, Category::clipboard, false, Category::images,
         Content::section},
        {"stored tab turned off", {true, false, true, true}, Category::screenshots, true, Category::downloads,
         Content::section},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MB::setShowRecentDownloads(c.flags[0]);
        MB::setShowScreenshots(c.flags[1]);
        MB::setShowRecentImages(c.flags[2]);
        MB::setShowClipboardHistory(c.flags[3]);
        MB::setActiveCategory(c.stored);
        // The stored category goes in unfiltered, so it is the panel that has to replace one whose
        // switch is off.
        auto view = make(MB::activeCategory());
        EXPECT_EQ(view->segmentBar() != nullptr, c.tabs);
        EXPECT_EQ(view->selectedCategory(), c.shown);
        showAndLoad(*view);
        EXPECT_EQ(view->content(), c.afterLoading);
        EXPECT_EQ(lastRequest.downloads, c.flags[0]);
        // The stored choice stays until the user picks a tab.
        EXPECT_EQ(MB::activeCategory(), c.stored);
    }
}

TEST_F(MenuBarCompanionViewTest, PickingATabStoresItAndClipboardNeverWaits)
{
    // Holding the scan keeps the panel loading for as long as the test needs, so the states below
    // do not depend on how fast the pool is.
    holdScan = true;
    auto view = make(Category::clipboard);
    view->show();
    // The clipboard tab has its content while the scan is still pending; switching to images,
    // which needs the scan, falls back to the loading state until the lists arrive.
    EXPECT_EQ(view->content(), Content::clipboard);
    EXPECT_TRUE(view->isLoading());
    view->selectCategory(Category::images);
    EXPECT_EQ(view->content(), Content::loading);
    holdScan = false;
    ASSERT_TRUE(waitForEvents([&] { return !view->isLoading(); }, 5000, 10));
    EXPECT_EQ(view->content(), Content::section);

    // A click on the tab bar selects and stores.
    MenuBarCategorySegmentBar* bar = view->segmentBar();
    // Index 1 is screenshots, because the four default tabs run downloads, screenshots, images,
    // clipboard. It differs from images, the tab selected just before, so the click has to change
    // something.
    const QPointF at = bar->buttonRect(1).center();
    // A click is a press followed by a release at the same point. sendEvent delivers each one
    // before it returns, so the checks can follow directly without running the event loop.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }
    EXPECT_EQ(view->selectedCategory(), Category::screenshots);
    EXPECT_EQ(bar->selected(), Category::screenshots);
    EXPECT_EQ(MB::activeCategory(), Category::screenshots);
}

TEST_F(MenuBarCompanionViewTest, ScanCancelledByHideOrByTheEndOfThePanel)
{
    holdScan = true;
    auto view = make();
    view->show();
    // Waits until the scan is really inside its hold. Hiding earlier could cancel it before it
    // ran, and cancelledScans would then not reach one.
    ASSERT_TRUE(waitForEvents([&] { return scans == 1; }, 5000, 10));
    view->hide();
    ASSERT_TRUE(waitForEvents([&] { return cancelledScans == 1; }, 5000, 10));
    // First the pool finishes, then the posted events run. The order matters: a result handed over
    // through the event queue would reach the panel here, so the checks below would notice it.
    pool.waitForDone();
    QCoreApplication::processEvents();
    // The cancelled lists were dropped: nothing changed.
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->recentDownloads().isEmpty());
    EXPECT_EQ(view->content(), Content::loading);

    // Shown again: a new scan, which fills the panel.
    holdScan = false;
    showAndLoad(*view);
    // Exactly two: one scan for each time the panel was shown, with none left over from the
    // cancelled one.
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(view->recentDownloads().size(), 2);

    // Closed while scanning: the scan stops early and nothing is delivered.
    holdScan = true;
    auto closing = make();
    closing->show();
    ASSERT_TRUE(waitForEvents([&] { return scans == 3; }, 5000, 10));
    // Destroys the panel while its scan is held. holdScan stays true, so cancellation is the only
    // way out of the loop, and the count of two below proves that the destructor asked for it.
    closing.reset();
    ASSERT_TRUE(waitForEvents([&] { return cancelledScans == 2; }, 5000, 10));
    // Draining the pool and the queue once more gives a late delivery to the destroyed panel its
    // chance to happen inside this test.
    pool.waitForDone();
    QCoreApplication::processEvents();
}

TEST_F(MenuBarCompanionViewTest, RowsFollowTheirPreferencesAndTheShelf)
{
    // Both switches are moved away from their defaults, quick intake on and engine status off, so
    // a panel that ignored them would fail.
    MB::setShowQuickIntake(true);
    MB::setShowEngineStatus(false);
    const QString staged = folder.write(QStringLiteral("staged.txt"), "x");
    auto view = make();
    ASSERT_NE(view->quickIntakeRow(), nullptr);
    EXPECT_EQ(view->engineStatusRow(), nullptr);
    EXPECT_EQ(view->stagingShelfRow(), nullptr);
    // The panel is already built here. The row has to appear as a direct result of the staging,
    // and disappear the same way on clear, with no event loop run in between.
    shelf.stage(staged);
    ASSERT_NE(view->stagingShelfRow(), nullptr);
    auto* stack = static_cast<QBoxLayout*>(view->layout());
    EXPECT_EQ(stack->indexOf(view->quickIntakeRow()), 0);
    // Positions are compared with the content area rather than with fixed numbers, so rows above
    // it can come and go without breaking the check.
    EXPECT_EQ(stack->indexOf(view->stagingShelfRow()), stack->indexOf(view->contentArea()) + 1);
    shelf.clear();
    EXPECT_EQ(view->stagingShelfRow(), nullptr);

    MB::setShowStagingShelf(false);
    shelf.stage(staged);
    // The shelf holds a file at this point, so the missing row is due to the switch and not to an
    // empty shelf.
    EXPECT_EQ(make()->stagingShelfRow(), nullptr);
}

TEST_F(MenuBarCompanionViewTest, FileActionsCloseTheMenuFirst)
{
    auto view = make();
    // Loading comes first because the downloads folder opened below, "/d", is the one that came
    // back with the scan.
    showAndLoad(*view);
    view->openItem("/d/a.pdf");
    view->revealItem("/d/b.zip");
    view->openDownloadsFolder();
    // Each action leaves a pair in the log, dismiss and then the file call; three actions make six
    // entries. The reverse order within a pair would fail.
    EXPECT_EQ(log, QStringList({"dismiss", "open /d/a.pdf", "dismiss", "reveal /d/b.zip", "dismiss", "open /d"}));

    // A card click goes through the panel's open action.
    auto* section = qobject_cast<MenuBarRecentSection*>(view->contentWidget());
    ASSERT_NE(section, nullptr);
    log.clear();
    MenuBarCard* card = section->cards().at(1);
    // Ten points in from the card's right edge and twenty down, so the click is tested away from
    // the card's centre.
    const QPointF at(card->width() - 10, 20);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, card->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &event);
    }
    EXPECT_EQ(log, QStringList({"dismiss", "open /d/b.zip"}));
}

TEST_F(MenuBarCompanionViewTest, ClipboardRestoreAndClearGiveFeedback)
{
    // Copied before the panel exists and without a poll, so the history is still empty until the
    // panel opens.
    pasteboard.copyText(QStringLiteral("first"));
    auto view = make(Category::clipboard);
    view->show();
    ASSERT_EQ(clipboard.items().size(), 1);  // the panel polled once as it opened
    EXPECT_EQ(view->clipboardFeedback(), std::nullopt);

    // A refused write must show the failure text and leave the tab alone. The same item is then
    // restored again with writes allowed, so the success text has to replace the earlier message.
    pasteboard.refuseWrites = true;
    view->restoreClipboardItem(clipboard.items().first());
    EXPECT_EQ(view->clipboardFeedback(), QStringLiteral("Couldn’t copy this item"));
    EXPECT_EQ(view->selectedCategory(), Category::clipboard);
    pasteboard.refuseWrites = false;
    view->restoreClipboardItem(clipboard.items().first());
    EXPECT_EQ(view->clipboardFeedback(), QStringLiteral("Copied to clipboard"));

    view->clearClipboardHistory();
    EXPECT_TRUE(clipboard.items().isEmpty());
    EXPECT_EQ(view->clipboardFeedback(), QStringLiteral("History cleared"));
    // The copy on the clipboard now is not recorded again.
    clipboard.checkPasteboard();
    EXPECT_TRUE(clipboard.items().isEmpty());
    EXPECT_TRUE(log.isEmpty());  // the menu stays open
}

// Works on the tab bar alone, with no panel around it, so its width can be set freely.
TEST_F(MenuBarCompanionViewTest, TabsShowWholeTitlesWhileThereIsRoom)
{
    const QList<Category> all{Category::downloads, Category::screenshots, Category::images, Category::clipboard};
    struct Case {
        int width;
        bool whole;
    };
    // The panel's own width, and the same tabs with less room (as a larger
    // face leaves them); cut only when even the short form does not fit.
    for (const Case& c : {Case{322, true}, Case{290, true}, Case{110, false}}) {
        SCOPED_TRACE(c.width);
        MenuBarCategorySegmentBar bar(all, Category::screenshots, {});
        bar.resize(c.width, bar.sizeHint().height());
        // Becomes true when at least one title is shortened. At 110 that is enough: the test does
        // not ask for all four to be cut, only that none is empty.
        bool cut = false;
        for (int i = 0; i < all.size(); ++i) {
            const QString full = title(all[i]);
            SCOPED_TRACE(full.toStdString() + " shown as " + bar.shownTitle(i).toStdString());
            EXPECT_FALSE(bar.shownTitle(i).isEmpty());
            if (c.whole) EXPECT_EQ(bar.shownTitle(i), full);
            cut = cut || bar.shownTitle(i) != full;
            // The buttons have to stay inside the bar and keep a gap between neighbours at each
            // width, including the narrow one, so shortening a title may not push a later tab over
            // the edge.
            EXPECT_GE(bar.buttonRect(i).left(), 0);
            EXPECT_LE(bar.buttonRect(i).right(), c.width);
            if (i > 0) EXPECT_GT(bar.buttonRect(i).left(), bar.buttonRect(i - 1).right());
        }
        if (!c.whole) {
            EXPECT_TRUE(cut);
            EXPECT_FALSE(bar.showsSymbol(0)) << "the symbols go before a title is cut";
        }
    }
    // At the panel's width the symbols stay.
    MenuBarCategorySegmentBar bar(all, Category::downloads, {});
    // 322 is the width of the panel's content area. At 290 the titles must be whole but the
    // symbols are left unchecked, since they may already have gone.
    bar.resize(322, bar.sizeHint().height());
    for (int i = 0; i < all.size(); ++i) EXPECT_TRUE(bar.showsSymbol(i)) << i;
}

TEST_F(MenuBarCompanionViewTest, ClipboardQuickStripFollowsItsSwitchesAndTheLatestCopy)
{
    // The strip needs three things at once: history on, strip on and a recorded copy. Each of the
    // last three cases takes away exactly one of them.
    struct Case {
        const char* label;
        bool history;
        bool strip;
        bool copied;
        bool shown;
    };
    const Case cases[]{
        {"both on, a copy", true, true, true, true},
        {"strip off", true, false, true, false},
        {"history off hides the strip too", false, true, true, false},
        {"nothing copied yet", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one store, so this removes the copy of the case before. The last case
        // depends on it doubly: the pasteboard still holds "Meeting at ten", and the poll at
        // opening must not record that text again after the clear.
        clipboard.clearHistory();
        MB::setShowClipboardHistory(c.history);
        MB::setShowClipboardPill(c.strip);
        if (c.copied) pasteboard.copyText(QStringLiteral("Meeting at ten"));
        auto view = make();
        view->show();
        ASSERT_EQ(view->clipboardStrip() != nullptr, c.shown);
        // Without a strip there is nothing further to look at, and the calls below would go
        // through a null pointer.
        if (!c.shown) continue;
        auto* stack = static_cast<QBoxLayout*>(view->layout());
        EXPECT_EQ(stack->indexOf(view->clipboardStrip()), 0);
        EXPECT_EQ(view->clipboardStrip()->shownTitle(), QStringLiteral("Meeting at ten"));
    }

    // A new copy while the panel is open takes the strip's place; a click
    // puts it back on the clipboard and says so.
    auto view = make();
    view->show();
    pasteboard.copyText(QStringLiteral("Second thought"));
    // Polls by hand so the test does not wait for the panel's own next look at the pasteboard.
    clipboard.checkPasteboard();
    ASSERT_NE(view->clipboardStrip(), nullptr);
    EXPECT_EQ(view->clipboardStrip()->shownTitle(), QStringLiteral("Second thought"));
    // Puts other text on the pasteboard without a poll. The strip still offers "Second thought",
    // and only a real write by the click can make the final text check pass.
    pasteboard.copyText(QStringLiteral("something else"));
    view->clipboardStrip()->click();
    EXPECT_EQ(view->clipboardFeedback(), QStringLiteral("Copied to clipboard"));
    ASSERT_NE(pasteboard.contents(), nullptr);
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("Second thought"));

    // Turning the switch off takes the strip away at the next opening.
    MB::setShowClipboardPill(false);
    EXPECT_EQ(make()->clipboardStrip(), nullptr);
}

TEST_F(MenuBarCompanionViewTest, ExternalDrivesRowFollowsItsSwitch)
{
    lists.drives = {{"/media/me/Backup", "Backup", "12 GB free", "/media/me/Backup", "externaldrive.fill"},
                    {"/media/me/CARD", "CARD", "3.2 GB free", "/media/me/CARD", "externaldrive.fill"}};
    auto view = make();
    showAndLoad(*view);
    EXPECT_TRUE(lastRequest.drives);
    ASSERT_NE(view->drivesRow(), nullptr);
    EXPECT_EQ(view->drivesRow()->drives(), lists.drives);
    auto* stack = static_cast<QBoxLayout*>(view->layout());
    // The same place the shelf row takes in its own test. The shelf is empty here, so the drives
    // row follows the content area directly.
    EXPECT_EQ(stack->indexOf(view->drivesRow()), stack->indexOf(view->contentArea()) + 1);
    ASSERT_EQ(view->drivesRow()->buttons().size(), 2);
    // Index 1 is CARD, the second drive, which shows that a button opens its own drive and not the
    // first. The menu is dismissed first, as for files.
    view->drivesRow()->buttons().at(1)->click();
    EXPECT_EQ(log, QStringList({"dismiss", "open /media/me/CARD"}));

    // No drive mounted: no row.
    const auto drives = lists.drives;
    lists.drives.clear();
    // Scans again without hiding the panel. The wait is on isScanning because the first load is
    // already over, and the old row has to go once the empty list is in.
    view->refreshData();
    ASSERT_TRUE(waitForEvents([&] { return !view->isScanning(); }, 5000, 10));
    EXPECT_EQ(view->drivesRow(), nullptr);

    // Switched off: the drives are not even looked for.
    lists.drives = drives;
    MB::setShowDriveRadar(false);
    auto off = make();
    showAndLoad(*off);
    EXPECT_FALSE(lastRequest.drives);
    EXPECT_EQ(off->drivesRow(), nullptr);
}

TEST_F(MenuBarCompanionViewTest, EveryListIsLimitedByTheDownloadsCount)
{
    // Two and four are taken as they are, while nine gives three. An unsuitable number thus falls
    // back to the default; it is not cut down to the nearest allowed one, since four is accepted
    // and would then be the result.
    for (const auto& [stored, limit] : {std::pair{2, 2}, std::pair{4, 4}, std::pair{9, 3}}) {
        // Writes the key directly, so a number outside the accepted range can be in the store when
        // the panel reads it.
        defaults.setInteger(MB::recentDownloadsCountKey, stored);
        auto view = make();
        showAndLoad(*view);
        EXPECT_EQ(lastRequest.limit, limit) << stored;
    }
}

} // namespace

namespace {

// Pictures of the panel for the screens script (TALLOWMERE_SHOTS names the
// folder): each tab filled, loading and empty, light and dark. Without the
// variable it only checks that every state paints.
TEST_F(MenuBarCompanionViewTest, Photographs)
{
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    // Real pictures, so the cards show thumbnails.
    auto picture = [&](const QString& name, QColor colour) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(40, 40, 160, 90, colour.darker(160));
        painter.end();
        const QString path = folder.file(name);
        image.save(path);
        return path;
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Times are offsets from now: five minutes, two hours and three days back. The files therefore
    // have the same age on each run.
    lists.downloads = {{folder.file("Quarterly Report.pdf"), "Quarterly Report.pdf", now.addSecs(-300), 3, FileKind::pdf},
                       {picture("beach.jpg", QColor("#3a8fd6")), "beach.jpg", now.addSecs(-7200), 3, FileKind::image},
                       {folder.file("installer-2.4.1.tar.gz"), "installer-2.4.1.tar.gz", now.addSecs(-3 * 86400), 3,
                        FileKind::doc}};
    lists.screenshots = {{picture("Screenshot from 2026-12-18 09-12-44.png", QColor("#d8d8e0")),
                          "Screenshot from 2026-12-18 09-12-44.png", now.addSecs(-40), 3, FileKind::screenshot, true},
                         {picture("Screenshot from 2026-12-17 17-02-10.png", QColor("#2b2d33")),
                          "Screenshot from 2026-12-17 17-02-10.png", now.addSecs(-60000), 3, FileKind::screenshot,
                          true}};
    lists.images = {{picture("sunset.png", QColor("#e0884a")), "sunset.png", now.addSecs(-900), 3, FileKind::image,
                     false},
                    {picture("forest.webp", QColor("#3d7a4a")), "forest.webp", now.addSecs(-5000), 3, FileKind::image,
                     false}};
    pasteboard.copyText(QStringLiteral("Meeting notes: ship the companion panel on Friday"));
    lists.drives = {{"/media/me/Backup", "Backup", "412 GB free", "/media/me/Backup", "externaldrive.fill"}};
    // A copy, because each pass of the loop below ends by emptying lists and the next pass has to
    // start filled.
    const RecentFileLists filled = lists;
    // Has to come before the first make, which copies the flag into the panel's environment.
    loadsThumbnails = true;

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        // Puts the panel in a temporary frame, grabs the frame and hands the panel back. The
        // caller keeps ownership throughout.
        auto photograph = [&](QWidget& view, const QString& state) {
            QWidget frame;
            frame.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(0, 0, 0, 0);
            view.setParent(&frame);
            layout->addWidget(&view);
            frame.show();
            // The condition is never true, so this just runs events for 150 milliseconds to let
            // the layout and painting settle. Its false result is expected and ignored.
            waitForEvents([] { return false; }, 150, 10);
            // Hover the first card (after the show, whose pointer leave would clear it).
            if (auto* section = qobject_cast<MenuBarRecentSection*>(view.findChild<MenuBarRecentSection*>()))
                section->cards().first()->setHovered(true);
            const QImage image = frame.grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (!outDir.isEmpty()) {
                QDir().mkpath(outDir);
                // The state and look name the picture, for example
                // companion-panel-loading-light.png, so the two passes do not overwrite each
                // other.
                image.save(outDir + QStringLiteral("/companion-panel-%1-%2.png").arg(state, look));
            }
            // Must happen before frame goes out of scope. A QWidget deletes its children, and the
            // caller's unique_ptr would then delete the panel a second time.
            view.setParent(nullptr);
        };

        holdScan = true;
        lists = filled;
        auto loading = make();
        photograph(*loading, "loading");
        loading.reset();
        // Destroying the panel cancels its scan, which gets a short time to leave. The hold is
        // released only after that, and the unlimited wait comes last, so it cannot hang on a scan
        // that is still held and lists is free to change afterwards.
        pool.waitForDone(100);
        holdScan = false;
        pool.waitForDone();

        for (Category category : {Category::downloads, Category::screenshots, Category::images, Category::clipboard}) {
            auto view = make(category);
            view->show();
            waitForEvents([&] { return !view->isLoading(); }, 5000, 10);
            // Let the thumbnails arrive.
            waitForEvents([] { return false; }, 600, 10);
            photograph(*view, toText(category));
        }

        // Empties the lists after the filled tabs are done, so this panel's scan finds nothing and
        // the placeholder is photographed.
        lists = {};
        auto empty = make(Category::screenshots);
        empty->show();
        waitForEvents([&] { return !empty->isLoading(); }, 5000, 10);
        photograph(*empty, "empty");
    }
    // The appearance belongs to the whole process, not to the fixture, so later tests would
    // otherwise run in dark.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
