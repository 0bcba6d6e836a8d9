// The stale cleaner's model with fakes for the scans, the file operations,
// the ignored-downloads store and the clock: generation-checked scans, the
// active-tab rule, pruning, the trash and undo message tables, keep, the
// session exclusion of screenshots, busy guards and the key table; then a
// real trash and undo round trip under a temporary XDG_DATA_HOME.
#include "workflows/stale/StaleCleanerModel.h"

#include "cleanup/FileIdentity.h"
#include "cleanup/IgnoredDownloadsStore.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// Builds a suggestion that exists only in memory, with no file behind its path. The id is fresh on
// every call, so two items with the same name are still different rows, and a test must keep the
// returned item if it wants to compare ids later. The category is left at its default, and tests
// that filter by it set it themselves.
StaleDownloadItem download(const QString& name, std::int64_t size = 1000, int score = 5) {
    StaleDownloadItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.url = QStringLiteral("/home/u/Downloads/") + name;
    item.size = size;
    item.cleanupScore = score;
    item.dateAdded = fixedPresent - 40 * daySeconds;
    return item;
}

// Unlike a download, the id comes from the caller, so a test can send the same screenshot again in
// a second scan. The size follows from it: id 2 gives 200 bytes. The default age of 30 days is
// well past the seven-day cutoff the model starts with.
StaleScreenshotItem screenshot(std::int64_t id, const QString& name, double age = 30 * daySeconds) {
    StaleScreenshotItem item;
    item.id = id;
    item.path = QStringLiteral("/home/u/Pictures/Screenshots/") + name;
    item.size = 100 * id;
    item.modified = fixedPresent - age;
    item.safetyVerified = true;
    return item;
}

// Holds the model and everything its environment calls back into. The lambdas capture the rig's
// address, which stays valid because the mutex member makes the rig impossible to copy or move.
// Operations can run on pool threads, so a test replaces a hook or reads what it recorded while no
// operation is using it.
struct StaleModelRig {
    TempFolder storeDir;
    std::unique_ptr<IgnoredDownloadsStore> store;
    // Replies are stored instead of called, so a test decides when each scan answers, in what
    // order, and with what: a list, or nullopt for a failed scan.
    std::vector<StaleCleanerModel::ScreenshotReply> screenshotReplies;
    std::vector<double> screenshotCutoffs;
    // Guards report and downloadScans, which the download scan touches from wherever the model
    // runs it.
    std::mutex lock;
    DownloadScanReport report;
    int downloadScans = 0;
    // The environment calls through these two members instead of holding the functions themselves.
    // That is why a test can assign a new one after the model was built and have the next
    // operation use it.
    std::function<CleanupFileOperations::TrashResult(const std::vector<CleanupCandidate>&)> trash;
    std::function<CleanupFileOperations::RestoreResult(const std::vector<CleanupRecord>&)> restore;
    std::vector<std::pair<QString, std::optional<ToastStyle>>> toasts;
    QStringList opened, revealed, looked, retargeted;
    // The privacy shield as the model reads it.
    bool masks = false, blurs = false;
    // Empty means that nothing is cloaked.
    QString cloakedFolder;
    std::unique_ptr<StaleCleanerModel> model;

    explicit StaleModelRig(StaleCleanerTab tab = StaleCleanerTab::downloads) {
        // The store has to exist before the environment takes its raw pointer. The rig keeps the
        // ownership, and tests can ask the store directly what the model wrote to it.
        store = std::make_unique<IgnoredDownloadsStore>(storeDir.path());
        StaleCleanerModel::Environment env;
        // Returns without answering, so the scan stays in flight until the test calls the stored
        // reply.
        env.scanScreenshots = [this](double cutoff, StaleCleanerModel::ScreenshotReply reply) {
            screenshotCutoffs.push_back(cutoff);
            screenshotReplies.push_back(std::move(reply));
        };
        // Mode, cutoff and cancel flag are ignored: the scan returns a copy of whatever report
        // holds at that moment. A test that changes what a scan finds therefore changes report
        // first and rescans after.
        env.scanDownloads = [this](const DownloadScanMode&, double, const std::atomic<bool>*) {
            std::lock_guard guard(lock);
            ++downloadScans;
            return report;
        };
        env.trash = [this](const std::vector<CleanupCandidate>& candidates) { return trash(candidates); };
        env.restore = [this](const std::vector<CleanupRecord>& records) { return restore(records); };
        env.ignoredStore = store.get();
        // Time stands still, so cutoffs can be compared as exact doubles.
        env.now = [] { return fixedPresent; };
        env.toast = [this](const QString& message, const QString&, std::optional<ToastStyle> style) {
            toasts.emplace_back(message, style);
        };
        env.open = [this](const QString& path) { opened << path; };
        env.reveal = [this](const QString& path) { revealed << path; };
        env.quickLookToggle = [this](const QString& path) { looked << path; };
        env.quickLookUpdateIfVisible = [this](const QString& path) { retargeted << path; };
        env.masksTitles = [this] { return masks; };
        env.masksPaths = [this] { return masks; };
        env.blursPreviews = [this] { return blurs; };
        // The added slash keeps the match to whole folder names: with .../Private cloaked,
        // .../Private/b.zip matches but .../Private2/b.zip does not. Without the check for empty,
        // the prefix would be a bare slash and every absolute path would count as cloaked.
        env.isCloaked = [this](const QString& path) {
            return !cloakedFolder.isEmpty() && path.startsWith(cloakedFolder + QLatin1Char('/'));
        };
        // By default each candidate gets a record and nothing counts as failed. No file is
        // touched; the trashed path is just the old one behind a prefix.
        trash = [](const std::vector<CleanupCandidate>& candidates) {
            CleanupFileOperations::TrashResult result;
            for (const auto& candidate : candidates)
                result.records.push_back({QUuid::createUuid(), candidate.url, QStringLiteral("/trash/") + candidate.url,
                                          QFileInfo(candidate.url).fileName(), 1});
            return result;
        };
        // By default every record counts as restored and none is handed back for a retry.
        restore = [](const std::vector<CleanupRecord>& records) {
            return CleanupFileOperations::RestoreResult{int(records.size()), {}};
        };
        model = std::make_unique<StaleCleanerModel>(std::move(env), tab);
    }
    // A scan or trash still running on the pool calls back into this rig:
    // let it finish before the members it reads go.
    ~StaleModelRig() {
        model.reset();
        QThreadPool::globalInstance()->waitForDone(60'000);
    }
    // Loads the fake folder and waits for the model to take it over. A negative total means that
    // the folder holds just these items; passing 10 with three items stands for a folder with
    // seven other files. The function returns void because ASSERT_TRUE needs that, and a failure
    // there leaves only this helper, not the calling test.
    void scanDownloadsNow(std::vector<StaleDownloadItem> items, int total = -1) {
        {
            // The inner block releases the mutex before the rescan starts, because the scan takes
            // the same one.
            std::lock_guard guard(lock);
            report.candidates = std::move(items);
            report.totalDirectoryFilesCount = total < 0 ? int(report.candidates.size()) : total;
        }
        // The argument has to be true: a quiet rescan does not raise isLoading, and the wait below
        // would then end before the new list had arrived.
        model->rescanCurrentTab(true);
        ASSERT_TRUE(waitForEvents([this] { return !model->isLoading(); }, 20000));
    }
    // Covers trash and restore operations, not scans. It returns false on a timeout, so callers
    // wrap it in ASSERT_TRUE before they read results.
    bool waitIdle() { return waitForEvents([this] { return !model->isOperating(); }, 20000); }
    // Names come in display order after filters and cloaking, so it serves for checks of both
    // order and visibility.
    QStringList visibleNames() const {
        QStringList names;
        for (const auto& item : model->filteredDownloads()) names << item.name;
        return names;
    }
    // The parameters are ordered for short calls, while KeyPress itself takes the text second,
    // before the modifiers. Code that builds a KeyPress by hand has to follow the struct's order.
    StaleCleanerModel::KeyPress key(int code, Qt::KeyboardModifiers modifiers = {}, bool repeat = false,
                                    QString text = {}) {
        return {code, text, modifiers, repeat};
    }
};

// Two scans are left open at once and answered in reverse. Taking the late answer would show as
// one screenshot with id 9 in place of the two from the newer scan.
TEST(StaleCleanerModelTest, ScreenshotScansAreGenerationChecked) {
    StaleModelRig rig(StaleCleanerTab::screenshots);
    rig.model->appeared();
    ASSERT_EQ(rig.screenshotReplies.size(), 1u);
    EXPECT_TRUE(rig.model->isLoading());
    EXPECT_EQ(rig.screenshotCutoffs[0], fixedPresent - 7 * daySeconds);
    rig.model->rescanCurrentTab(true);
    ASSERT_EQ(rig.screenshotReplies.size(), 2u);
    // The newer scan answers first; the older one's late answer is dropped.
    rig.screenshotReplies[1](std::vector<StaleScreenshotItem>{screenshot(1, "a.png"), screenshot(2, "b.png")});
    // Loading ends with the newest scan's answer even though the first scan has not replied yet.
    EXPECT_FALSE(rig.model->isLoading());
    rig.screenshotReplies[0](std::vector<StaleScreenshotItem>{screenshot(9, "late.png")});
    ASSERT_EQ(rig.model->screenshots().size(), 2u);
    // Nobody clicked anything: the scan itself put the focus on the first row.
    EXPECT_EQ(rig.model->focusedScreenshotID(), std::optional<std::int64_t>(1));
    // A failure shows the message; a quiet rescan leaves isLoading alone.
    rig.model->rescanCurrentTab(false);
    EXPECT_FALSE(rig.model->isLoading());
    rig.screenshotReplies.back()(std::nullopt);
    EXPECT_EQ(rig.model->scanError(), std::optional<QString>(
                                          QStringLiteral("The screenshot index is unavailable. Check Sources and try again.")));
    EXPECT_EQ(rig.model->screenshots().size(), 2u);  // a failed scan keeps the lists
}

TEST(StaleCleanerModelTest, HorizonOfTheOtherTabDoesNotRescanAndFiltersCount) {
    StaleModelRig rig(StaleCleanerTab::downloads);
    rig.scanDownloadsNow({download("a.zip")});
    // Counts are taken after the first scan, so the checks below measure only what the horizon
    // change sets off.
    const std::size_t replies = rig.screenshotReplies.size();
    const int scans = rig.downloadScans;
    rig.model->setScreenshotHorizon(ScreenshotAgeHorizon::all);
    EXPECT_EQ(rig.screenshotReplies.size(), replies);
    EXPECT_EQ(rig.downloadScans, scans);
    EXPECT_EQ(rig.model->activeFilterCount(), 0);
    rig.model->setSelectedDownloadCategory(DownloadStaleCategory::archive);
    rig.model->setSearchQuery(QStringLiteral("  "));
    // The category counts as one filter; a search made of blanks counts as none.
    EXPECT_EQ(rig.model->activeFilterCount(), 1);
    // Coming to the screenshots tab scans with the new horizon, and that tab counts it.
    rig.model->setWindowTab(StaleCleanerTab::screenshots);
    ASSERT_EQ(rig.screenshotReplies.size(), replies + 1);
    // The widest horizon asks with a cutoff in the distant future instead of one counted back from
    // the clock.
    EXPECT_EQ(rig.screenshotCutoffs.back(), distantFuture);
    // Still 1, but for another reason: the horizon is counted here, and the archive category
    // belongs to the downloads tab.
    EXPECT_EQ(rig.model->activeFilterCount(), 1);
}

// The filter hides one of two ticked rows, and that row also has the focus. Whatever pointed at it
// must go, so that no later key or trash acts on a row the user cannot see.
TEST(StaleCleanerModelTest, NarrowingFiltersPrunesSelectionFocusAndAnchor) {
    StaleModelRig rig;
    auto a = download("a.pdf"), b = download("b.zip"), c = download("c.zip");
    a.category = DownloadStaleCategory::document;
    b.category = c.category = DownloadStaleCategory::archive;
    rig.scanDownloadsNow({a, b, c});
    rig.model->handleDownloadRowClick(a, Qt::ControlModifier);
    rig.model->handleDownloadRowClick(b, Qt::ControlModifier);
    EXPECT_EQ(rig.model->selectedDownloadIDs().size(), 2);
    // A plain click leaves both ticks alone and puts the focus on a. Before it the anchor was on
    // b, from the second Ctrl click, and b stays visible under the filter.
    rig.model->handleDownloadRowClick(a, {});
    rig.model->setSelectedDownloadCategory(DownloadStaleCategory::archive);
    EXPECT_EQ(rig.model->selectedDownloadIDs(), QSet<QUuid>{b.id});
    EXPECT_FALSE(rig.model->selectionAnchorDownloadID().has_value());
    ASSERT_TRUE(rig.model->focusedDownloadID().has_value());
    // Only the hidden row is ruled out; which visible row takes the focus is left open.
    EXPECT_NE(*rig.model->focusedDownloadID(), a.id);
    rig.model->setSelectedDownloadCategory(std::nullopt);
    EXPECT_EQ(rig.model->selectedDownloadIDs(), QSet<QUuid>{b.id});  // widening restores nothing
}

TEST(StaleCleanerModelTest, ClicksRangesAndHeaderOrder) {
    StaleModelRig rig;
    std::vector<StaleDownloadItem> items;
    // Sizes and dates are equal and the scores fall from 9 to 5, so f0 to f4 is also the order on
    // screen that the ranges below count on.
    for (int index = 0; index < 5; ++index) items.push_back(download(QStringLiteral("f%1").arg(index), 1000, 9 - index));
    rig.scanDownloadsNow(items);
    // The scan focused the first row: Shift without an anchor starts there
    // and anchors the clicked row; the next range adds to the selection.
    rig.model->handleDownloadRowClick(items[1], Qt::ShiftModifier);
    EXPECT_EQ(rig.model->selectedDownloadIDs().size(), 2);
    EXPECT_EQ(rig.model->selectionAnchorDownloadID(), std::optional<QUuid>(items[1].id));
    // The range runs from the anchor f1 to f3. Joined with f0, which was already ticked, that
    // makes four rows.
    rig.model->handleDownloadRowClick(items[3], Qt::ShiftModifier);
    EXPECT_EQ(rig.model->selectedDownloadIDs().size(), 4);
    rig.model->handleDownloadRowClick(items[4], {});  // a plain click selects nothing
    EXPECT_EQ(rig.model->selectedDownloadIDs().size(), 4);
    rig.model->handleDownloadRowClick(items[0], Qt::ControlModifier);  // Ctrl unticks and moves the anchor
    EXPECT_EQ(rig.model->selectedDownloadIDs().size(), 3);
    EXPECT_EQ(rig.model->selectionAnchorDownloadID(), std::optional<QUuid>(items[0].id));
    // The first click on size sorts descending and the second turns it round. Going on to the date
    // and name columns leaves the order ascending.
    rig.model->clickSortHeader(DownloadSortColumn::size);
    EXPECT_FALSE(rig.model->sortAscending());
    rig.model->clickSortHeader(DownloadSortColumn::size);
    EXPECT_TRUE(rig.model->sortAscending());
    rig.model->clickSortHeader(DownloadSortColumn::dateAdded);
    EXPECT_TRUE(rig.model->sortAscending());
    rig.model->clickSortHeader(DownloadSortColumn::name);
    EXPECT_TRUE(rig.model->sortAscending());
    EXPECT_EQ(rig.visibleNames(), (QStringList{"f0", "f1", "f2", "f3", "f4"}));
}

// The table covers singular and plural on both halves of the message. Each case gets its own rig,
// so the toasts and the undo stack start out empty.
TEST(StaleCleanerModelTest, TrashMessagesUndoAndRetry) {
    struct Case {
        int files;
        int failing;
        QString message;
        std::optional<ToastStyle> style;
    };
    const std::vector<Case> cases{
        {1, 0, "Moved 1 file to Trash", ToastStyle::success},
        {3, 1, "Moved 2 files to Trash; 1 protected, modified, or unavailable file kept", ToastStyle::warning},
        {3, 3, "Moved 0 files to Trash; 3 protected, modified, or unavailable files kept", ToastStyle::warning},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        StaleModelRig rig;
        std::vector<StaleDownloadItem> items;
        for (int index = 0; index < test.files; ++index) items.push_back(download(QStringLiteral("d%1").arg(index)));
        // The folder count of 10 is larger than the list on purpose. With three files and one
        // failure it must drop by the two that moved, to 8, and not become the length of the list.
        rig.scanDownloadsNow(items, 10);
        const int failing = test.failing;
        // Fails the first candidates and moves the rest. A failed one adds to the count but gets
        // no record, so undo never hears of it.
        rig.trash = [failing](const std::vector<CleanupCandidate>& candidates) {
            CleanupFileOperations::TrashResult result;
            for (std::size_t index = 0; index < candidates.size(); ++index) {
                if (int(index) < failing) {
                    ++result.failed;
                    continue;
                }
                result.records.push_back({QUuid::createUuid(), candidates[index].url, "/t", "n", 1});
            }
            return result;
        };
        rig.model->selectAllVisible();
        // For downloads this only opens a review. No file operation starts until
        // confirmTrashReview is called with the items to move.
        rig.model->trashSelectedOrFocused();
        ASSERT_TRUE(rig.model->pendingTrashReview().has_value());
        rig.model->confirmTrashReview({}, rig.model->pendingTrashReview()->items);
        ASSERT_TRUE(rig.waitIdle());
        ASSERT_FALSE(rig.toasts.empty());
        EXPECT_EQ(rig.toasts.back().first, test.message);
        EXPECT_EQ(rig.toasts.back().second, test.style);
        const int moved = test.files - test.failing;
        EXPECT_EQ(int(rig.model->downloads().size()), test.failing);
        EXPECT_EQ(rig.model->totalDirectoryDownloadsCount(), 10 - moved);
        // When nothing moved there is nothing to undo, so no entry is pushed.
        EXPECT_EQ(rig.model->undoStack().size(), moved > 0 ? 1u : 0u);
    }
    // Undo where one of three files stays in the Trash: a retry record
    // with the restored record's timestamp takes its place.
    StaleModelRig rig;
    rig.scanDownloadsNow({download("a"), download("b"), download("c")});
    rig.model->selectAllVisible();
    rig.model->trashSelectedOrFocused();
    rig.model->confirmTrashReview({}, rig.model->pendingTrashReview()->items);
    ASSERT_TRUE(rig.waitIdle());
    // Copied before the undo, which replaces the entry it is read from.
    const double stamp = rig.model->undoStack().back().timestamp;
    // Hands the last record back as not restored: of three, two are counted and one is left for
    // the retry entry.
    rig.restore = [](const std::vector<CleanupRecord>& records) {
        return CleanupFileOperations::RestoreResult{int(records.size()) - 1, {records.back()}};
    };
    rig.model->undoLastAction();
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Restored 2 files; 1 could not be restored. Undo to retry."));
    ASSERT_EQ(rig.model->undoStack().size(), 1u);
    EXPECT_EQ(rig.model->undoStack().back().description, QStringLiteral("Retry restore"));
    EXPECT_EQ(rig.model->undoStack().back().records.size(), 1u);
    EXPECT_EQ(rig.model->undoStack().back().timestamp, stamp);
    // The list was empty after the trash. It returns to three, and not two, because the rig's
    // report still names all three files and the rescan takes its list from there.
    ASSERT_TRUE(waitForEvents([&] { return rig.model->downloads().size() == 3; }, 20000));  // the quiet rescan
}

// A mutex held by the test keeps the trash unfinished, so the busy state can be examined for as
// long as needed. This works only because the trash runs on another thread; on this one it would
// wait for a lock its own caller holds.
TEST(StaleCleanerModelTest, BusyGuardsAndReviewRequests) {
    StaleModelRig rig;
    rig.scanDownloadsNow({download("a")});
    std::mutex gate;
    // Until the unlock below, checks should be EXPECT and not ASSERT: an early return would
    // destroy the mutex while it is locked and the trash is waiting on it.
    gate.lock();
    rig.trash = [&gate](const std::vector<CleanupCandidate>& candidates) {
        std::lock_guard wait(gate);
        return CleanupFileOperations::TrashResult{{{QUuid::createUuid(), candidates[0].url, "/t", "a", 1}}, 0};
    };
    // Goes straight to the operation without a review, which makes the model busy before the call
    // returns.
    rig.model->trashCandidates({StaleCleanerModel::candidateFor(rig.model->downloads()[0])});
    EXPECT_TRUE(rig.model->isOperating());
    // A busy model drops the request; it is not queued for later.
    rig.model->requestTrashReview({rig.model->downloads()[0]});
    EXPECT_FALSE(rig.model->pendingTrashReview().has_value());
    rig.model->undoLastAction();  // nothing to undo yet, and busy
    // Keeping still works while a trash runs.
    auto other = download("b");
    // This item was never part of the scanned list, and it can be kept all the same.
    rig.model->keepDownloads({other});
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Kept \"b\" · excluded from future suggestions"));
    gate.unlock();
    ASSERT_TRUE(rig.waitIdle());
    // One entry, from the trash that was held up: the undo asked for while busy neither ran nor
    // waited to run afterwards.
    EXPECT_EQ(rig.model->undoStack().size(), 1u);
}

// Keeping takes a file out of the suggestions but not out of the folder, so the folder count stays
// at 7 while the list shrinks. The second keep of b must not add a second entry to the ignored
// list.
TEST(StaleCleanerModelTest, KeepRemovesDuplicatesAndLeavesTheFolderCount) {
    StaleModelRig rig;
    auto a = download("a"), b = download("b"), c = download("c");
    rig.scanDownloadsNow({a, b, c}, 7);
    rig.model->handleDownloadRowClick(b, {});
    rig.model->keepDownloads({b});
    rig.model->keepDownloads({b});
    EXPECT_EQ(rig.model->ignoredDownloads().size(), 1u);
    EXPECT_EQ(rig.model->totalDirectoryDownloadsCount(), 7);
    // b had the focus, and it moves on to the row after it, not back to a.
    EXPECT_EQ(rig.model->focusedDownloadID(), std::optional<QUuid>(c.id));
    rig.model->keepDownloads({a, c});
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Kept 2 files · excluded from future suggestions"));
    EXPECT_TRUE(rig.store->isIgnored(a.url));
    // With the last rows gone there is nothing left to focus.
    EXPECT_FALSE(rig.model->focusedDownloadID().has_value());
}

TEST(StaleCleanerModelTest, ExcludedScreenshotStaysOutForTheSession) {
    StaleModelRig rig(StaleCleanerTab::screenshots);
    rig.model->appeared();
    const std::vector<StaleScreenshotItem> list{screenshot(1, "a.png"), screenshot(2, "b.png")};
    rig.screenshotReplies.back()(list);
    rig.model->whitelistScreenshot(list[0]);
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Excluded \"a.png\" from cleanups"));
    EXPECT_EQ(rig.model->focusedScreenshotID(), std::optional<std::int64_t>(2));
    rig.model->rescanCurrentTab(true);
    // The scan reports both screenshots again, so it is the model that has to remember the
    // exclusion and leave out the first.
    rig.screenshotReplies.back()(list);
    ASSERT_EQ(rig.model->screenshots().size(), 1u);
    EXPECT_EQ(rig.model->screenshots()[0].id, 2);
}

// One file has a plain name, one has an e-mail address in its name and one lies in a folder that
// is cloaked later, so masking and hiding can be told apart.
TEST(StaleCleanerModelTest, PrivacyShieldMasksNamesAndHidesCloakedFolders) {
    StaleModelRig rig;
    auto plain = download("report.pdf"), mail = download("note to jane.doe@example.com.txt"), hidden = download("b.zip");
    hidden.url = QStringLiteral("/home/u/Downloads/Private/b.zip");
    rig.scanDownloadsNow({plain, mail, hidden});
    ASSERT_EQ(rig.model->visibleDownloadCount(), 3u);
    EXPECT_EQ(rig.model->shownName(mail.name), mail.name);
    EXPECT_FALSE(rig.model->shouldBlurPreviews());
    rig.model->toggleDownloadSelection(hidden.id);
    rig.model->handleDownloadRowClick(hidden, {});
    // The shield comes on: the cloaked folder's file leaves the list, its
    // selection and the focus; names and paths are masked; previews blur.
    rig.masks = rig.blurs = true;
    rig.cloakedFolder = QStringLiteral("/home/u/Downloads/Private");
    // The model reads the shield through callbacks and cannot notice that their answers changed.
    // This call makes it filter again and drop the selection and focus on rows that have just
    // disappeared.
    rig.model->privacyChanged();
    EXPECT_EQ(rig.visibleNames().size(), 2);
    EXPECT_FALSE(rig.visibleNames().contains(QStringLiteral("b.zip")));
    EXPECT_TRUE(rig.model->selectedDownloadIDs().isEmpty());
    EXPECT_NE(rig.model->focusedDownloadID(), std::optional<QUuid>(hidden.id));
    // Masking changes only names that contain something to mask.
    EXPECT_EQ(rig.model->shownName(plain.name), plain.name);
    EXPECT_FALSE(rig.model->shownName(mail.name).contains(QStringLiteral("jane.doe")));
    EXPECT_FALSE(rig.model->shownPath(QStringLiteral("/home/jane.doe@example.com/x")).contains(QStringLiteral("jane.doe")));
    EXPECT_TRUE(rig.model->shouldBlurPreviews());
    // The toast quotes a file name as well, so it has to go through the same masking.
    rig.model->keepDownloads({mail});
    ASSERT_FALSE(rig.toasts.empty());
    EXPECT_TRUE(rig.toasts.back().first.startsWith(QStringLiteral("Kept \"")));
    EXPECT_FALSE(rig.toasts.back().first.contains(QStringLiteral("jane.doe")));
    // Off again: everything is back as it was.
    rig.masks = rig.blurs = false;
    rig.cloakedFolder.clear();
    rig.model->privacyChanged();
    // No scan ran in between: the cloaked file had stayed in the model's list and was only
    // filtered out of view.
    EXPECT_TRUE(rig.visibleNames().contains(QStringLiteral("b.zip")));

    StaleModelRig shots(StaleCleanerTab::screenshots);
    // Masking and blurring stay off here, so cloaking is shown to work without them, and on a list
    // that arrives after the folder was cloaked.
    shots.cloakedFolder = QStringLiteral("/home/u/Pictures/Screenshots/Hidden");
    shots.model->appeared();
    auto inside = screenshot(2, "b.png");
    inside.path = shots.cloakedFolder + QStringLiteral("/b.png");
    shots.screenshotReplies.back()(std::vector<StaleScreenshotItem>{screenshot(1, "a.png"), inside});
    ASSERT_EQ(shots.model->filteredScreenshots().size(), 1u);
    EXPECT_EQ(shots.model->filteredScreenshots()[0].id, 1);
}

// One session from start to end, in which each step relies on the state the last one left. A key
// returns true when the model took it and false when it should go on to other handlers, so the
// return values are checked as closely as the effects.
TEST(StaleCleanerModelTest, KeyTable) {
    StaleModelRig rig;
    // The lower score puts b second, which makes a the first visible row.
    auto a = download("a"), b = download("b", 1000, 4);
    rig.scanDownloadsNow({a, b});
    auto& model = *rig.model;
    // X, K and Return: no modifiers, no auto-repeat.
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_K, Qt::ControlModifier)));
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_K, {}, true)));
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_X, Qt::ControlModifier)));
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_X)));
    EXPECT_EQ(model.selectedDownloadIDs(), QSet<QUuid>{a.id});  // the first visible counts as focused
    EXPECT_EQ(model.selectionAnchorDownloadID(), std::optional<QUuid>(a.id));
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Return)));
    EXPECT_EQ(rig.opened, QStringList{a.url});
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Return, Qt::ControlModifier)));
    EXPECT_EQ(rig.revealed, QStringList{a.url});
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Space)));
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Y, Qt::ControlModifier)));
    EXPECT_EQ(rig.looked.size(), 2);
    // Arrows repeat and clamp.
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Down, {}, true)));
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Down, {}, true)));
    EXPECT_EQ(model.focusedDownloadID(), std::optional<QUuid>(b.id));
    EXPECT_EQ(rig.retargeted.back(), b.url);  // an open preview follows the focus
    // Both shortcuts toggle the same inspector, which starts out shown: the first hides it and the
    // second brings it back.
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_I, Qt::ControlModifier)));
    EXPECT_FALSE(model.showsInspector());
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_TRUE(model.showsInspector());
    // The popover blocks Delete, Ctrl+A and the single keys, not the arrows or Escape.
    model.setShowingFilterPopover(true);
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_Backspace)));
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_A, Qt::ControlModifier)));
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_X)));
    // Besides showing that arrows pass, this moves the focus from b back to a, the row that K
    // keeps further down.
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Up)));
    model.setShowingFilterPopover(false);
    // Escape deselects first, then leaves.
    int closes = 0;
    model.onClose = [&closes] { ++closes; };
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Escape)));
    EXPECT_TRUE(model.selectedDownloadIDs().isEmpty());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Escape)));
    EXPECT_EQ(closes, 1);
    // With nothing ticked, this closes at once like the second Escape.
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_BracketLeft, Qt::ControlModifier)));
    EXPECT_EQ(closes, 2);
    // K keeps the focused download once; Delete sends the focused one to review.
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_K)));
    EXPECT_EQ(model.downloads().size(), 1u);
    EXPECT_TRUE(model.handleKey(rig.key(Qt::Key_Delete)));
    ASSERT_TRUE(model.pendingTrashReview().has_value());
    // While the review is pending the keys go to the sheet.
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_Down)));
    EXPECT_FALSE(model.handleKey(rig.key(Qt::Key_Escape)));
}

// Screenshots go to the Trash without a review, so a focus that merely came from the scan is not
// enough for Delete. An arrow key turns it into a choice.
TEST(StaleCleanerModelTest, DeleteOnScreenshotsNeedsAChosenFocus) {
    StaleModelRig rig(StaleCleanerTab::screenshots);
    rig.model->appeared();
    rig.screenshotReplies.back()(std::vector<StaleScreenshotItem>{screenshot(1, "a.png"), screenshot(2, "b.png")});
    int trashes = 0;
    rig.trash = [&trashes](const std::vector<CleanupCandidate>& candidates) {
        ++trashes;
        return CleanupFileOperations::TrashResult{{{QUuid::createUuid(), candidates[0].url, "/t", "x", 1}}, 0};
    };
    // The key is taken, though nothing is trashed.
    EXPECT_TRUE(rig.model->handleKey({Qt::Key_Backspace, {}, {}, false}));
    EXPECT_FALSE(rig.model->isOperating());
    EXPECT_EQ(trashes, 0);
    // Moves the focus from screenshot 1 to 2, which is why 1 is the one left at the end.
    EXPECT_TRUE(rig.model->handleKey({Qt::Key_Down, {}, {}, false}));
    EXPECT_TRUE(rig.model->handleKey({Qt::Key_Backspace, {}, {}, false}));
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(trashes, 1);
    ASSERT_EQ(rig.model->screenshots().size(), 1u);
    EXPECT_EQ(rig.model->screenshots()[0].id, 1);
}

// Here the real file operations replace the fakes, while the scan still comes from the rig. The
// root folder is declared before the rig, so the files outlast any operation that the rig's
// destructor waits for.
TEST(StaleCleanerModelTest, RealTrashAndUndoRoundTrip) {
    TempFolder root;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // Has to be set before the first trash, since the Trash folder is found through it; otherwise
    // the test files would land in the user's own Trash.
    qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
    QDir().mkpath(root.path() + "/Downloads");
    std::vector<StaleDownloadItem> items;
    // The space in the second name has to be escaped in the .trashinfo file, so restoring it also
    // checks that the path is read back correctly.
    for (const QString& name : {QStringLiteral("old.deb"), QStringLiteral("report (1).pdf")}) {
        const QString path = root.path() + "/Downloads/" + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content of " + name.toUtf8());
        // Closing writes the content out, so the size and time read next are those of the finished
        // file.
        file.close();
        StaleDownloadItem item = download(name, QFileInfo(path).size());
        item.url = path;
        // The fakes have no use for identity or modification time, but the real trash gets
        // candidates that describe the file as it is on disk.
        item.fileIdentity = FileIdentity::of(path);
        // Milliseconds become seconds with a fraction: 1500 ms gives 1.5.
        item.modificationDate = double(QFileInfo(path).lastModified().toMSecsSinceEpoch()) / 1000.0;
        items.push_back(item);
    }
    StaleModelRig rig;
    rig.trash = [](const std::vector<CleanupCandidate>& candidates) { return CleanupFileOperations::trash(candidates); };
    rig.restore = [](const std::vector<CleanupRecord>& records) { return CleanupFileOperations::restore(records); };
    rig.scanDownloadsNow(items);
    rig.model->selectAllVisible();
    rig.model->trashSelectedItems();
    ASSERT_TRUE(rig.model->pendingTrashReview().has_value());
    rig.model->confirmTrashReview({}, rig.model->pendingTrashReview()->items);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Moved 2 files to Trash"));
    EXPECT_FALSE(QFile::exists(items[0].url));
    // Where the Trash is was settled by the first trash of this process.
    ASSERT_EQ(rig.model->undoStack().size(), 1u);
    // Taken as a copy, because the undo removes the record it comes from.
    const QString trashed = rig.model->undoStack().back().records.front().trashedURL;
    EXPECT_TRUE(QFile::exists(trashed));
    // Goes up two levels and down again: from Trash/files/old.deb to Trash/files, then to Trash,
    // then to Trash/info, where the matching .trashinfo file lies.
    const QString info = QFileInfo(QFileInfo(trashed).path()).path() + QStringLiteral("/info");
    rig.model->undoLastAction();
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.toasts.back().first, QStringLiteral("Restored 2 files"));
    EXPECT_TRUE(QFile::exists(items[0].url));
    EXPECT_TRUE(QFile::exists(items[1].url));
    // A restore has to remove the info file along with the trashed one, or the Trash would go on
    // listing a file that is no longer there.
    EXPECT_FALSE(QFile::exists(info + QStringLiteral("/") + QFileInfo(trashed).fileName() + QStringLiteral(".trashinfo")));
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_TRUE(rig.model->undoStack().empty());
    // qgetenv gives an empty value for a variable that is not set, so empty is put back as unset.
    if (previous.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", previous);
}

} // namespace

// The forgotten downloads and the old screenshots are two pages: a trash on
// one is undone there, never by an undo on the other.
TEST(StaleCleanerModelTest, EachTabUndoesOnlyItsOwnTrash) {
    StaleModelRig rig;
    rig.scanDownloadsNow({download("a"), download("b")});
    rig.model->selectAllVisible();
    rig.model->trashSelectedOrFocused();
    rig.model->confirmTrashReview({}, rig.model->pendingTrashReview()->items);
    ASSERT_TRUE(rig.waitIdle());
    int restores = 0;
    // Counts the calls, since the undo stack alone would not show whether a restore was attempted.
    rig.restore = [&restores](const std::vector<CleanupRecord>& records) {
        ++restores;
        return CleanupFileOperations::RestoreResult{int(records.size()), {}};
    };
    // Each tab has its own view of the history: the same trash gives the downloads an undo title
    // and leaves the screenshots with nothing to undo.
    EXPECT_EQ(rig.model->undoHistory(StaleCleanerTab::downloads).undoTitle(), QStringLiteral("Undo Move to Trash"));
    EXPECT_FALSE(rig.model->undoHistory(StaleCleanerTab::screenshots).canUndo());

    rig.model->setLocalTab(StaleCleanerTab::screenshots);
    ASSERT_TRUE(rig.waitIdle());
    rig.model->undoLastAction();
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(restores, 0) << "the screenshots page undid the downloads' trash";
    // The entry is still there while the other tab is showing: the undo skipped it without using
    // it up.
    EXPECT_EQ(rig.model->undoStack().size(), 1u);

    rig.model->setLocalTab(StaleCleanerTab::downloads);
    ASSERT_TRUE(rig.waitIdle());
    // The same call now finds an entry that belongs to the current tab, restores it once and
    // empties the stack.
    rig.model->undoLastAction();
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(rig.model->undoStack().empty());
    EXPECT_FALSE(rig.model->undoHistory(StaleCleanerTab::downloads).canUndo());
}
