// The stale cleaner's page: header clicks and chevrons, the checkbox strip,
// the header checkbox with hidden selections, the downloads empty-state
// table, the review sheet's transitions and confirm labels, the kept-files
// sheet, the popover and menu entries per tab and mode, the grid formula and
// the columns preview height; and, when TALLOWMERE_SHOTS names a folder,
// every state of the page drawn in light and dark (stale-<state>-<look>.png)
// over a generated Downloads folder scanned by the real scanner.
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include "assembly/PanelSheetRegistry.h"
#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleAssetsScanner.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "components/StudioWorkflowTopBar.h"
#include "Platform/UserDefaults.h"
#include "workflows/stale/StaleCleanerItemsView.h"
#include "workflows/stale/StaleCleanerSheets.h"
#include "workflows/stale/StaleCleanerView.h"
#include "workflows/kit/StaleItemInspectors.h"
#include "components/WorkflowInspectorDrawer.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowStateView.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The fixtures' dates count back from now; while taking pictures from the
// start of today, so two runs the same day show the same dates and ages.
double nowSeconds() {
    if (!qEnvironmentVariableIsEmpty("TALLOWMERE_SHOTS"))
        return double(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch());
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

StaleDownloadItem listedDownload(const QString& name, std::int64_t size, double addedDaysAgo,
                           DownloadStaleCategory category = DownloadStaleCategory::other) {
    StaleDownloadItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.url = QStringLiteral("/home/u/Downloads/") + name;
    item.size = size;
    item.dateAdded = nowSeconds() - addedDaysAgo * daySeconds;
    item.category = category;
    item.cleanupScore = 5;
    return item;
}

// Writes `size` bytes (sparse past the first few) dated `daysAgo`.
QString oldFile(const QString& path, std::int64_t size, double daysAgo, const QByteArray& head = "data") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head);
    if (size > head.size()) file.resize(size);
    file.close();
    const double when = nowSeconds() - daysAgo * daySeconds;
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    return path;
}

// A Downloads folder like a user's: installers, an archive beside its
// extracted folder, a second copy of a report, a sparse 600 MB file.
QString downloadsFixture(const TempFolder& root) {
    const QString folder = root.file("Downloads");
    oldFile(folder + "/harbour-editor_2.1_amd64.deb", 48 * 1'048'576, 120, "!<arch>\n");
    oldFile(folder + "/Harbour-Editor-2.1-x86_64.AppImage", 95 * 1'048'576, 200, "\x7f" "ELF");
    oldFile(folder + "/photos-2023.zip", 30 * 1'048'576, 90, "PK\x03\x04");
    oldFile(folder + "/photos-2023/beach.jpg", 2'000'000, 90);
    oldFile(folder + "/report.pdf", 800'000, 70, "%PDF-1.4 report");
    oldFile(folder + "/report (1).pdf", 800'000, 60, "%PDF-1.4 report");
    oldFile(folder + "/disk-image-600.iso", 600LL * 1'048'576, 150);
    oldFile(folder + "/notes.txt", 1200, 40, "Notes about the harbour.");
    return folder;
}

// Whether a fade or slide of any window (the page, its sheets and popovers)
// is under way.
bool anyWindowAnimating() {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (const QAbstractAnimation* animation : window->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running) return true;
    return false;
}

struct Page {
    TempFolder root;
    std::unique_ptr<IgnoredDownloadsStore> store;
    std::shared_ptr<StaleCleanerModel> model;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StaleCleanerView> view;
    std::vector<StaleScreenshotItem> screenshots;
    std::vector<StaleDownloadItem> fixed;
    bool realScan = false;
    bool failScreens = false;
    bool shielded = false;  // the privacy shield masks and blurs
    int total = -1;  // the folder's file count the fake scan reports; -1: its candidates
    int closes = 0;

    // `fixture` fills the scanned folder; `ownArrival`: a file arrives when
    // its own birth and status-change times say, as in the application.
    explicit Page(StaleCleanerTab tab, bool real = false, QString (*fixture)(const TempFolder&) = downloadsFixture,
                  bool ownArrival = false)
        : realScan(real) {
        // The inspectors' file previews come from what the application registers.
        registerPanelSheets();
        store = std::make_unique<IgnoredDownloadsStore>(root.file("store"));
        defaults = std::make_unique<UserDefaults>(QStringLiteral("StaleCleanerTest"), root.file("defaults"));
        StaleCleanerModel::Environment env;
        env.ignoredStore = store.get();
        env.toast = [](const QString&, const QString&, std::optional<ToastStyle>) {};
        env.scanScreenshots = [this](double, StaleCleanerModel::ScreenshotReply reply) {
            if (failScreens) reply(std::nullopt);
            else reply(screenshots);
        };
        env.masksTitles = [this] { return shielded; };
        env.masksPaths = [this] { return shielded; };
        env.blursPreviews = [this] { return shielded; };
        const QString folder = real ? fixture(root) : QString();
        IgnoredDownloadsStore* ignored = store.get();
        env.scanDownloads = [this, folder, ignored, ownArrival](const DownloadScanMode& mode, double now, const std::atomic<bool>*) {
            if (!realScan) return DownloadScanReport{fixed, {}, total < 0 ? int(fixed.size()) : total};
            StaleAssetsScanner::DownloadScanOptions options;
            options.ignoredStore = ignored;
            options.installedApps = QList<ApplicationCatalog::AppEntry>{
                {QStringLiteral("Harbour Editor"), QStringLiteral("/usr/share/applications/harbour-editor.desktop"), std::nullopt,
                 QStringLiteral("2.1"), 0, 0}};
            if (!ownArrival)
                options.dateExtractor = [](const QString& path) {
                    return double(QFileInfo(path).lastModified().toMSecsSinceEpoch()) / 1000.0;
                };
            options.recentlyUsedFile = QStringLiteral("/nonexistent/recently-used.xbel");
            return StaleAssetsScanner::scanSmartDownloadsChecked(folder, mode, now, options);
        };
        model = std::make_shared<StaleCleanerModel>(std::move(env), tab);
        StudioPageCallbacks callbacks;
        callbacks.onClose = [this] { ++closes; };
        view = std::make_unique<StaleCleanerView>(model, nullptr, *defaults, callbacks, true, false);
        view->resize(1100, 700);
    }
    // A scan still running on the pool reads this page's fixtures: let it
    // finish before they go.
    ~Page() {
        view.reset();
        model.reset();
        QThreadPool::globalInstance()->waitForDone(60'000);
    }
    // The scans, thumbnails and text recognition the page waits for run on
    // other threads: between turns of the event loop it leaves them the core.
    static constexpr int pauseMs = 2;
    void show() {
        view->show();
        ASSERT_TRUE(waitForEvents([this] { return !model->isLoading(); }, 20000, 20, pauseMs));
        settle();
    }
    void settle() {
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
    }
    QImage shot() {
        settle();
        // Let the page's fades and slides end before the picture (none of
        // them lasts longer than this).
        waitForEvents([] { return !anyWindowAnimating(); }, 300, 20, pauseMs);
        // Thumbnails arrive from the thumbnail worker; draw once they are in.
        view->grab();
        bool idle = false;
        Thumbnails::shared().whenIdle(8, [&idle] { idle = true; });
        waitForEvents([&idle] { return idle; }, 12000, 20, pauseMs);
        // The inspector's text recognition runs on the global pool; its text
        // is part of the picture once it is in.
        QThreadPool::globalInstance()->waitForDone(12000);
        settle();
        return view->grab().toImage();
    }
};

TEST(StaleCleanerViewTest, HeaderClicksCheckboxStripAndHeaderCheckbox) {
    Page page(StaleCleanerTab::downloads);
    page.fixed = {listedDownload("b.zip", 3000, 40, DownloadStaleCategory::archive), listedDownload("a.pdf", 1000, 50, DownloadStaleCategory::document),
                  listedDownload("c.iso", 2000, 60, DownloadStaleCategory::installer)};
    page.model->setViewMode(StudioViewMode::list);
    page.model->setSort(DownloadSortColumn::name, true);
    page.show();
    StaleCleanerItemsView* list = page.view->itemsView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->style(), StaleCleanerItemsView::Style::list);
    QWidget* port = list->viewport();
    // "Size" sits right-most; the first click sorts descending.
    const QPoint size(port->width() - 20 - 30, StaleCleanerItemsView::headerHeight / 2);
    QTest::mouseClick(port, Qt::LeftButton, {}, size);
    EXPECT_EQ(page.model->sortColumn(), DownloadSortColumn::size);
    EXPECT_FALSE(page.model->sortAscending());
    QTest::mouseClick(port, Qt::LeftButton, {}, size);
    EXPECT_TRUE(page.model->sortAscending());
    // "Added", from another column, sorts ascending.
    const QPoint added(port->width() - 20 - 74 - 10 - 88 - 10 - 40, StaleCleanerItemsView::headerHeight / 2);
    QTest::mouseClick(port, Qt::LeftButton, {}, added);
    EXPECT_EQ(page.model->sortColumn(), DownloadSortColumn::dateAdded);
    EXPECT_TRUE(page.model->sortAscending());
    page.settle();
    // A click within the leftmost 34 points only ticks the row.
    const QRect second = list->rowRect(1);
    const auto focusBefore = page.model->focusedDownloadID();
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(second.left() + 14, second.center().y()));
    EXPECT_EQ(page.model->selectedDownloadIDs().size(), 1);
    EXPECT_EQ(page.model->focusedDownloadID(), focusBefore);
    // A click further right focuses without ticking.
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(second.left() + 120, second.center().y()));
    EXPECT_EQ(page.model->focusedDownloadID(), std::optional<QUuid>(page.model->visibleDownload(1).id));
    EXPECT_EQ(page.model->selectedDownloadIDs().size(), 1);
    // The header checkbox keeps a hidden selection.
    const QUuid hidden = page.model->visibleDownload(1).id;
    page.model->setSearchQuery(QStringLiteral("zip"));
    page.model->toggleDownloadSelection(hidden);  // pruned by the search; tick it back while hidden
    page.settle();
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(26, StaleCleanerItemsView::headerHeight / 2));
    EXPECT_TRUE(page.model->selectedDownloadIDs().contains(hidden));
    const int withHidden = page.model->selectedDownloadIDs().size();
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(26, StaleCleanerItemsView::headerHeight / 2));
    EXPECT_EQ(page.model->selectedDownloadIDs().size(), withHidden - 1);
    EXPECT_TRUE(page.model->selectedDownloadIDs().contains(hidden));
}

TEST(StaleCleanerViewTest, DownloadsEmptyStateTable) {
    struct Case {
        int total;
        bool filtered;
        QString title;
        QString message;
        std::optional<QString> button;
        bool saysWhatAgeIs;  // files that were passed over: what made them not old
    };
    const std::vector<Case> cases{
        {0, true, "No Matching Downloads", "No files in Downloads match these filters.", QStringLiteral("Reset Filters"), false},
        {3, true, "No Matching Downloads", "No files in Downloads match these filters.", QStringLiteral("Reset Filters"), true},
        {0, false, "No Forgotten Downloads", "Your Downloads folder is clean.", std::nullopt, false},
        {1, false, "No Forgotten Downloads", "The 1 file in Downloads does not look stale or redundant.",
         QStringLiteral("Browse the 1 File"), true},
        {7, false, "No Forgotten Downloads", "None of the 7 files in Downloads look stale or redundant.",
         QStringLiteral("Browse All 7 Files"), true},
    };
    const QString ageNote = QStringLiteral("Age counts from when a file was saved or moved into Downloads, or its "
                                           "details last changed, not from its modification date alone.");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        Page page(StaleCleanerTab::downloads);
        page.total = test.total;
        page.show();
        if (test.filtered) page.model->setSearchQuery(QStringLiteral("nothing"));
        page.settle();
        WorkflowStateView* state = page.view->stateView();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->content().state.title(), test.title);
        EXPECT_EQ(state->content().state.message(), test.message);
        EXPECT_EQ(state->content().actionTitle, test.button);
        EXPECT_EQ(state->content().footnote, test.saysWhatAgeIs ? std::optional(ageNote) : std::nullopt);
    }
}

// Files laid into the folder a moment ago keep their old modification dates,
// while their status-change time is now: what the scan rates redundant (an
// archive beside the folder it unpacked to, a browser's second copy) is
// listed, not passed over as just arrived.
QString unpackedFixture(const TempFolder& root) {
    const QString folder = root.file("Downloads");
    oldFile(folder + "/harbour-photos.zip", 3 * 1'048'576, 40, "PK\x03\x04");
    oldFile(folder + "/harbour-photos/beach.jpg", 200'000, 40);
    oldFile(folder + "/invoice-4471.pdf", 90'000, 30, "%PDF-1.4 invoice");
    oldFile(folder + "/invoice-4471 (1).pdf", 90'000, 30, "%PDF-1.4 invoice");
    return folder;
}

TEST(StaleCleanerViewTest, RedundantDownloadsAreListedNotCalledClean) {
    Page page(StaleCleanerTab::downloads, true, unpackedFixture, true);
    page.show();
    EXPECT_EQ(page.view->stateView(), nullptr);
    ASSERT_NE(page.view->itemsView(), nullptr);
    std::map<QString, StaleDownloadItem> listed;
    for (const StaleDownloadItem& item : page.model->filteredDownloads()) listed.emplace(item.name, item);
    ASSERT_TRUE(listed.contains(QStringLiteral("harbour-photos.zip")));
    const StaleDownloadItem& archive = listed.at(QStringLiteral("harbour-photos.zip"));
    EXPECT_EQ(archive.primaryReason(), DownloadFlagReason::extractedArchive);
    EXPECT_EQ(archive.suggestionTier, DownloadSuggestionTier::strong);
    ASSERT_TRUE(listed.contains(QStringLiteral("invoice-4471 (1).pdf")));
    EXPECT_EQ(listed.at(QStringLiteral("invoice-4471 (1).pdf")).primaryReason(), DownloadFlagReason::duplicateDownload);
    // The original has nothing against it yet.
    EXPECT_FALSE(listed.contains(QStringLiteral("invoice-4471.pdf")));
}

TEST(StaleCleanerViewTest, ReviewSheetTransitionsAndConfirmLabels) {
    auto a = listedDownload("a.deb", 1'048'576, 100), b = listedDownload("b.zip", 2'097'152, 100);
    a.lastAccessDate = nowSeconds() - 2 * daySeconds;  // opened two days ago: a caution
    DownloadTrashReviewState state({a, b});
    EXPECT_EQ(state.row(a.id), DownloadTrashReviewState::Row::included);
    EXPECT_EQ(state.cautionCount(nowSeconds()), 1);
    EXPECT_TRUE(state.cautionText(nowSeconds()).startsWith(QStringLiteral("1 item opened recently")));
    EXPECT_TRUE(state.summary().startsWith(QStringLiteral("2 files · ")));
    EXPECT_TRUE(state.confirmIsDestructive());
    state.toggleCheckbox(a.id);  // Included → Excluded
    EXPECT_EQ(state.row(a.id), DownloadTrashReviewState::Row::excluded);
    EXPECT_TRUE(state.cautionText(nowSeconds()).isEmpty());
    state.toggleKeep(a.id);  // Excluded → Kept
    EXPECT_EQ(state.row(a.id), DownloadTrashReviewState::Row::kept);
    EXPECT_EQ(state.footerNote(), QStringLiteral("1 will be ignored in future suggestions"));
    state.toggleCheckbox(b.id);  // nothing queued, one kept
    EXPECT_EQ(state.confirmLabel(), QStringLiteral("Save Keep List (1)"));
    EXPECT_TRUE(state.confirmEnabled());
    EXPECT_FALSE(state.confirmIsDestructive());
    state.toggleCheckbox(a.id);  // Kept → Included
    EXPECT_EQ(state.row(a.id), DownloadTrashReviewState::Row::included);
    state.toggleCheckbox(a.id);
    EXPECT_FALSE(state.confirmEnabled());
    EXPECT_TRUE(state.confirmLabel().startsWith(QStringLiteral("Move 0 to Trash (")));
    // Confirm: keep first, then trash, each in the given order; cancel runs nothing.
    QStringList calls;
    {
        DownloadTrashReviewSheet sheet({a, b}, [&](auto items) { calls << "keep:" + items.front().name; },
                                       [&](auto items) { calls << QStringLiteral("trash:%1").arg(items.size()); });
        sheet.toggleKeep(a.id);
        sheet.confirm();
    }
    EXPECT_EQ(calls, (QStringList{"keep:a.deb", "trash:1"}));
    calls.clear();
    {
        DownloadTrashReviewSheet sheet({a, b}, [&](auto) { calls << "keep"; }, [&](auto) { calls << "trash"; });
        sheet.show();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible());
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST(StaleCleanerViewTest, KeptFilesSheetRestoresAndShowsTheHomeAsTilde) {
    EXPECT_EQ(IgnoredDownloadsSheet::displayedPath("/home/u/Downloads/home/u/x", "/home/u"), QStringLiteral("~/Downloads~/x"));
    EXPECT_EQ(IgnoredDownloadsSheet::displayedPath("/srv/file", "/home/u"), QStringLiteral("/srv/file"));
    TempFolder root;
    IgnoredDownloadsStore store(root.file("store"));
    store.ignore(root.write("a.deb", "a"));
    store.ignore(root.write("b.zip", "b"));
    QStringList restored;
    int cleared = 0;
    IgnoredDownloadsSheet sheet(store, [&](const QString& path) { restored << QFileInfo(path).fileName(); }, [&] { ++cleared; });
    ASSERT_EQ(sheet.entries().size(), 2u);
    sheet.restore(sheet.entries().front().standardizedPath);
    EXPECT_EQ(restored.size(), 1);
    EXPECT_EQ(store.count(), 1);
    sheet.restoreAll();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(sheet.restoreAllButton()->isHidden());
}

TEST(StaleCleanerViewTest, MenusPerTabAndModeGridAndColumns) {
    EXPECT_EQ(StaleCleanerItemsView::gridColumns(1024, 240), 4);
    EXPECT_EQ(StaleCleanerItemsView::gridColumns(1000, 240), 3);
    EXPECT_EQ(StaleCleanerItemsView::gridColumns(148, 240), 1);
    EXPECT_DOUBLE_EQ(StaleCleanerItemsView::cardHeight(64), 0.72 * 88);
    EXPECT_DOUBLE_EQ(StaleCleanerView::columnsPreviewHeight(400), 240);
    EXPECT_DOUBLE_EQ(StaleCleanerView::columnsPreviewHeight(700), 336);
    EXPECT_DOUBLE_EQ(StaleCleanerView::columnsPreviewHeight(1000), 440);

    Page page(StaleCleanerTab::downloads);
    page.fixed = {listedDownload("a.zip", 3000, 40), listedDownload("b.zip", 3000, 40)};
    page.defaults->setText(QStringLiteral("gridCardStyle"), QStringLiteral("Studio"));  // only "studio" means studio
    page.show();
    EXPECT_FALSE(page.view->gridStudioCards());
    page.model->keepDownloads({page.model->downloads().front()});
    page.settle();
    auto* more = page.view->topBar()->findChild<WorkflowMoreMenu*>();
    ASSERT_NE(more, nullptr);
    more->rebuildMenu();
    QStringList entries;
    for (QAction* action : more->pullDown()->actions()) entries << action->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("Show Kept Files (1)…")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Card Style"))) << entries.join(",").toStdString();
    // List mode: no grid entries; the row menu reviews just that row.
    page.model->setViewMode(StudioViewMode::list);
    page.settle();
    more = page.view->topBar()->findChild<WorkflowMoreMenu*>();
    more->rebuildMenu();
    entries.clear();
    for (QAction* action : more->pullDown()->actions()) entries << action->text();
    EXPECT_FALSE(entries.contains(QStringLiteral("Card Style")));
    EXPECT_EQ(page.view->itemsView()->menuTexts(0),
              (QStringList{"Preview", "Open", "Show in File Manager", "-", "Select", "Keep & Ignore in Future", "-",
                           "Review & Move to Trash…"}));
    // Columns mode: the pane, no drawer.
    page.model->setViewMode(StudioViewMode::columns);
    page.settle();
    EXPECT_EQ(page.view->drawer(), nullptr);
    EXPECT_NE(page.view->columnsPane(), nullptr);
    // The popover on the downloads tab offers the six pickers.
    page.view->openFilterPopover();
    page.settle();
    ASSERT_NE(page.view->filterPopover(), nullptr);
    EXPECT_EQ(page.view->filterPopover()->findChildren<QComboBox*>().size(), 6);
    // Under the age picker: what a download's age counts from.
    const auto* ageNote = page.view->filterPopover()->findChild<QLabel*>(QStringLiteral("staleCleanerAgeNote"));
    ASSERT_NE(ageNote, nullptr);
    EXPECT_TRUE(ageNote->text().contains(QStringLiteral("not from its modification date"))) << ageNote->text().toStdString();
    page.view->filterPopover()->close();
}

// Every window state in light and dark, over the generated Downloads folder.
TEST(StaleCleanerShots, StatesInBothAppearances) {
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QString suffix = QString::fromLatin1(look) + QStringLiteral(".png");
        {
            Page page(StaleCleanerTab::downloads, true);
            page.model->setViewMode(StudioViewMode::list);
            page.show();
            ASSERT_GE(page.model->downloads().size(), 3u) << "the scanner found the fixture's forgotten files";
            keepShot(page.shot(), "stale-downloads-list-" + suffix);
            page.model->setSort(DownloadSortColumn::name, true);
            page.model->selectAllVisible();
            keepShot(page.shot(), "stale-downloads-list-selected-" + suffix);
            page.model->deselectAllVisible();
            page.model->setSort(DownloadSortColumn::suggested, false);
            page.model->setViewMode(StudioViewMode::grid);
            keepShot(page.shot(), "stale-downloads-grid-" + suffix);
            page.model->setViewMode(StudioViewMode::columns);
            keepShot(page.shot(), "stale-downloads-columns-" + suffix);
            page.model->selectAllVisible();
            page.model->trashSelectedItems();
            ASSERT_TRUE(waitForEvents([&] { return page.view->reviewSheet() != nullptr; }, 20000));
            page.settle();
            keepShot(page.view->reviewSheet()->grab().toImage(), "stale-review-sheet-" + suffix);
            page.view->reviewSheet()->toggleKeep(page.view->reviewSheet()->state().initialItems.front().id);
            page.settle();
            keepShot(page.view->reviewSheet()->grab().toImage(), "stale-review-sheet-kept-" + suffix);
            page.view->reviewSheet()->reject();
            page.settle();
            page.model->keepDownloads({page.model->visibleDownload(0)});
            page.model->setShowingIgnoredSheet(true);
            ASSERT_TRUE(waitForEvents([&] { return page.view->ignoredSheet() != nullptr; }, 20000));
            page.settle();
            keepShot(page.view->ignoredSheet()->grab().toImage(), "stale-kept-sheet-" + suffix);
            page.view->ignoredSheet()->restoreAll();
            keepShot(page.view->ignoredSheet()->grab().toImage(), "stale-kept-sheet-empty-" + suffix);
            page.view->ignoredSheet()->accept();
            page.settle();
            page.model->setViewMode(StudioViewMode::list);
            page.view->openFilterPopover();
            page.settle();
            keepShot(page.view->filterPopover()->grab().toImage(), "stale-filter-popover-" + suffix);
            page.view->filterPopover()->close();
            page.model->setSearchQuery(QStringLiteral("no such file"));
            keepShot(page.shot(), "stale-downloads-no-match-" + suffix);
        }
        {
            Page page(StaleCleanerTab::downloads);
            page.show();
            keepShot(page.shot(), "stale-downloads-clean-" + suffix);
            page.model->rescanCurrentTab(true);
            keepShot(page.shot(), "stale-downloads-loading-" + suffix);
            ASSERT_TRUE(waitForEvents([&] { return !page.model->isLoading(); }, 20000));
        }
        {
            Page page(StaleCleanerTab::screenshots);
            for (int index = 0; index < 9; ++index) {
                QString path = page.root.file(QStringLiteral("Screenshots/Screenshot from 2024-0%1-11 10-00-00.png").arg(index % 9 + 1));
                QDir().mkpath(QFileInfo(path).path());
                QImage picture(640, 400, QImage::Format_RGB32);
                picture.fill(QColor::fromHsv(index * 40, 90, 230));
                QPainter painter(&picture);
                painter.setPen(Qt::black);
                painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
                painter.drawText(picture.rect(), Qt::AlignCenter, index == 2 ? QStringLiteral("Invoice total 42.00") : QStringLiteral("Window %1").arg(index));
                // One name with an address in it, which the shield masks.
                if (index == 4) path = page.root.file(QStringLiteral("Screenshots/Screenshot mail to jane.doe@example.com.png"));
                painter.end();
                picture.save(path);
                StaleScreenshotItem item;
                item.id = index + 1;
                item.path = path;
                item.size = QFileInfo(path).size();
                item.modified = nowSeconds() - (20 + index * 9) * daySeconds;
                item.hasFinancialText = index == 2;
                item.safetyVerified = true;
                page.screenshots.push_back(item);
            }
            page.show();
            keepShot(page.shot(), "stale-screenshots-grid-" + suffix);
            // The other card styles and fits: studio × fit, finder × fill, studio × fill.
            for (const auto& [studio, fill, name] : {std::tuple{true, false, "studio-fit"}, std::tuple{false, true, "finder-fill"},
                                                     std::tuple{true, true, "studio-fill"}}) {
                page.view->setGridStudioCards(studio);
                page.view->setGridFills(fill);
                keepShot(page.shot(), QStringLiteral("stale-screenshots-grid-%1-").arg(QLatin1String(name)) + suffix);
            }
            page.view->setGridStudioCards(false);
            page.view->setGridFills(false);
            page.model->setViewMode(StudioViewMode::list);
            keepShot(page.shot(), "stale-screenshots-list-" + suffix);
            page.model->setViewMode(StudioViewMode::columns);
            keepShot(page.shot(), "stale-screenshots-columns-" + suffix);
            page.shielded = true;
            page.model->privacyChanged();
            keepShot(page.shot(), "stale-screenshots-columns-shielded-" + suffix);
            page.model->setViewMode(StudioViewMode::grid);
            keepShot(page.shot(), "stale-screenshots-grid-shielded-" + suffix);
            page.shielded = false;
            page.model->privacyChanged();
            page.screenshots.clear();
            page.model->rescanCurrentTab(true);
            ASSERT_TRUE(waitForEvents([&] { return !page.model->isLoading(); }, 20000));
            keepShot(page.shot(), "stale-screenshots-clean-" + suffix);
            page.failScreens = true;
            page.model->rescanCurrentTab(true);
            ASSERT_TRUE(waitForEvents([&] { return !page.model->isLoading(); }, 20000));
            keepShot(page.shot(), "stale-screenshots-error-" + suffix);
        }
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace

// Old screenshots go to the Trash only after a question whose Return keeps
// them, as downloads pass their review sheet first.
TEST(StaleCleanerViewTest, ScreenshotsAskBeforeTheTrashAndReturnKeepsThem) {
    Page page(StaleCleanerTab::screenshots);
    for (int index = 0; index < 2; ++index) {
        const QString path = page.root.file(QStringLiteral("Screenshots/Screenshot %1.png").arg(index));
        QDir().mkpath(QFileInfo(path).path());
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        picture.save(path);
        StaleScreenshotItem item;
        item.id = index + 1;
        item.path = path;
        item.size = QFileInfo(path).size();
        item.modified = nowSeconds() - 40 * daySeconds;
        item.safetyVerified = true;
        page.screenshots.push_back(item);
    }
    page.show();
    page.model->selectAllVisible();
    page.model->trashSelectedItems();
    ASSERT_TRUE(waitForEvents([&] { return page.view->trashQuestion() && page.view->trashQuestion()->isVisible(); }, 20000));
    QMessageBox* box = page.view->trashQuestion();
    EXPECT_EQ(box->text(), QStringLiteral("Move 2 Screenshots to Trash?"));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::RejectRole);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(waitForEvents([&] { return !page.view->trashQuestion(); }, 20000));
    page.settle();
    EXPECT_FALSE(page.model->isOperating());
    for (const StaleScreenshotItem& item : page.screenshots) EXPECT_TRUE(QFileInfo::exists(item.path)) << item.path.toStdString();
}

// File › Move to Trash (Delete, Ctrl+Backspace through the main menu) on
// this page is the page's own trash: it asks about the selected screenshots,
// and Edit › Undo is the page's too; Rename… is no command here.
TEST(StaleCleanerViewTest, TheMainMenusTrashAndUndoAreThePages) {
    Page page(StaleCleanerTab::screenshots);
    for (int index = 0; index < 2; ++index) {
        const QString path = page.root.file(QStringLiteral("Screenshots/Screenshot %1.png").arg(index));
        QDir().mkpath(QFileInfo(path).path());
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        picture.save(path);
        StaleScreenshotItem item;
        item.id = index + 1;
        item.path = path;
        item.size = QFileInfo(path).size();
        item.modified = nowSeconds() - 40 * daySeconds;
        item.safetyVerified = true;
        page.screenshots.push_back(item);
    }
    page.show();
    page.model->selectAllVisible();
    EXPECT_TRUE(page.view->performMenuCommand(QStringLiteral("file.trash")));
    ASSERT_TRUE(waitForEvents([&] { return page.view->trashQuestion() && page.view->trashQuestion()->isVisible(); }, 20000));
    EXPECT_EQ(page.view->trashQuestion()->text(), QStringLiteral("Move 2 Screenshots to Trash?"));
    QTest::keyClick(page.view->trashQuestion(), Qt::Key_Return);
    ASSERT_TRUE(waitForEvents([&] { return !page.view->trashQuestion(); }, 20000));
    EXPECT_TRUE(page.view->performMenuCommand(QStringLiteral("edit.undo")));
    EXPECT_FALSE(page.view->performMenuCommand(QStringLiteral("file.rename")));
    page.settle();
    for (const StaleScreenshotItem& item : page.screenshots) EXPECT_TRUE(QFileInfo::exists(item.path)) << item.path.toStdString();
}

// On a desktop without an icon theme the rows and the review sheet still
// draw an icon for every file: the kit's sheet, never an empty slot.
TEST(StaleCleanerViewTest, FileIconsWithoutAnIconThemeAreNeverEmptySlots) {
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    {
        Page page(StaleCleanerTab::downloads);
        page.fixed = {listedDownload("b.zip", 3000, 40, DownloadStaleCategory::archive),
                      listedDownload("a.pdf", 1000, 50, DownloadStaleCategory::document)};
        page.model->setViewMode(StudioViewMode::list);
        page.show();
        page.model->selectAllVisible();
        page.model->trashSelectedItems();
        ASSERT_TRUE(waitForEvents([&] { return page.view->reviewSheet() != nullptr; }, 20000));
        page.settle();
        const auto icons = page.view->reviewSheet()->findChildren<QLabel*>(QStringLiteral("fileIcon"));
        ASSERT_EQ(icons.size(), 2);
        for (QLabel* icon : icons) {
            const QImage picture = icon->pixmap().toImage();
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x) drawn = qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn);
        }
        page.view->reviewSheet()->reject();
        page.settle();
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
}

// A narrow list (the inspector open, the window small) keeps its Name
// column: the columns that tell least give way, the size stays.
TEST(StaleCleanerViewTest, NarrowListKeepsTheNameColumn) {
    Page page(StaleCleanerTab::downloads);
    page.fixed = {listedDownload("meeting-notes-quarterly-review.pdf", 3000, 40, DownloadStaleCategory::document)};
    page.model->setViewMode(StudioViewMode::list);
    page.show();
    StaleCleanerItemsView* list = page.view->itemsView();
    ASSERT_NE(list, nullptr);
    const QStringList all{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Added"),
                          QStringLiteral("Last Opened"), QStringLiteral("Size")};
    EXPECT_EQ(list->columnTitles(), all);
    for (const int width : {760, 660, 600}) {
        page.view->resize(width, 700);
        page.settle();
        EXPECT_GE(list->nameColumnWidth(), StaleCleanerItemsView::minimumNameWidth) << width;
        EXPECT_TRUE(list->columnTitles().contains(QStringLiteral("Size"))) << width;
    }
    EXPECT_EQ(list->columnTitles(), (QStringList{QStringLiteral("Name"), QStringLiteral("Size")}));
}
