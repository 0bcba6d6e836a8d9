// The organizer screen's model with fake services: stale scans, kept-in-place
// files across rescans, reassign after a plan change, a failed run, undo
// notices and what follows an undo in each stage, the keys and keyboard
// order, drop rules, folder-name requests, common folder counts and the
// stored-path repair; and over the real scanner and engine on a generated
// folder (a pinned file follows its move and its undo), and on a run whose
// rollback fails half-way (a collection follows, through the file operation
// service's stores, what stays moved and what was put back).
#include "workflows/organizer/SmartOrganizerModel.h"

#include "Platform/UserDefaults.h"
#include "collections/CollectionsStore.h"
#include "files/FileOperationManager.h"
#include "files/PathKeepingStores.h"
#include "organize/OrganizerError.h"
#include "organize/SmartOrganizerEngine.h"
#include "organize/SmartOrganizerScanner.h"
#include "shelf/PinnedFilesStore.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <cerrno>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using Model = SmartOrganizerModel;
using Key = SmartOrganizerModel::Key;

namespace {

// A one-shot gate a fake service waits on.
struct Gate {
    // Guards open; both sides take it, so a release that comes before the wait is not lost.
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping and after each wake-up, so a gate that is
        // already open lets the caller straight through and a spurious wake-up does not.
        cv.wait(lock, [this] { return open; });
    }
    // Opens the gate for good: nothing sets open back to false, so a test that needs to block
    // again makes a new Gate.
    void release() {
        { std::lock_guard lock(mutex); open = true; }
        // The inner block has given up the lock by now, so a woken thread does not have to wait
        // for this one to let go of the mutex.
        cv.notify_all();
    }
};

// Builds one planned move without touching the disk. With root "/r", name "a.png" and folder
// "Images" the source is "/r/a.png" and the target "/r/Images/a.png". A size of zero means that no
// fingerprint is set.
OrganizerAction action(const QString& root, const QString& name, const QString& folder, qint64 size = 0)
{
    OrganizerAction a;
    a.sourceURL = root + QLatin1Char('/') + name;
    a.targetURL = root + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    a.folderName = folder;
    a.category = folder;
    if (size > 0) {
        OrganizerFileFingerprint print{};
        print.fileSize = size;
        a.sourceFingerprint = print;
    }
    return a;
}

// Three images, one document, one skipped folder under `root`.
OrganizerPlan samplePlan(const QString& root, OrganizerRecipe recipe)
{
    // The tests pick actions by index, so the order is part of the contract: 0, 1 and 3 are images
    // and 2 is the document. Putting a file in between would shift what many of them check.
    OrganizerPlan plan;
    plan.rootDirectory = root;
    plan.recipe = recipe;
    plan.actions = {action(root, QStringLiteral("a.png"), QStringLiteral("Images"), 100),
                    action(root, QStringLiteral("b.png"), QStringLiteral("Images"), 200),
                    action(root, QStringLiteral("c.pdf"), QStringLiteral("Documents")),
                    action(root, QStringLiteral("d.png"), QStringLiteral("Images"))};
    // The skipped folder is not among the actions, so it must not show up in any count of files to
    // sort.
    plan.skipped = {OrganizerSkippedItem{root + QStringLiteral("/Sub"), OrganizerSkippedItem::Reason::folder}};
    return plan;
}

// Holds the model, its fake services and what those services were asked to do. The lambdas capture
// this, so they read the fields at the time of the call: a test can change scanGate or scanError
// between two scans. A fake that a test replaces in env is set before make().
struct Rig {
    Rig()
    {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("OrganizerModelTest"), dir.path());
        env.defaults = defaults.get();
        // A fixed clock, so nothing that depends on the time of day can differ between two runs.
        env.now = [] { return 1000.0; };
        // Every call is recorded first, even one that then blocks or fails, so scanCount() counts
        // scans started, not scans that gave a plan. The plan has the same four files for whatever
        // folder is asked for.
        env.scan = [this](const QString& folder, OrganizerRecipe recipe) {
            {
                // The lock ends with this block, before the wait on the gate. Held any longer, it
                // would block scanCount() on the test's thread, which could then never get as far
                // as releasing the gate.
                std::lock_guard lock(mutex);
                scans.push_back({folder, recipe});
            }
            if (scanGate) scanGate->wait();
            if (scanError) throw OrganizerError(OrganizerError::organizerDomain, 1, *scanError);
            return samplePlan(folder, recipe);
        };
        // Locked because a fake run may replace the journals while it executes, as the test of the
        // failed run does.
        env.recentJournals = [this] {
            std::lock_guard lock(mutex);
            return journals;
        };
        // An empty table keeps the folder count away from the real folders of whoever runs the
        // tests.
        env.commonFolderTable = [] { return QList<std::pair<QString, QString>>{}; };
        // One entry for each call, holding all its pairs, so a test can tell one update with three
        // moves from three updates with one move each.
        env.updateStoredPaths = [this](const Model::MovePairs& pairs) { stored.push_back(pairs); };
        env.openFile = [this](const QString& path) { opened.push_back(path); };
        env.reveal = [this](const QStringList& paths) { revealed += paths; };
        env.quickLook = [this](const QString& path) { looked.push_back(path); };
        // Refuses only blank names: "  " trims to nothing and gets the message, while "Pictures"
        // passes. The second argument is ignored, so clashes with existing names are not covered
        // here.
        env.folderNameProblem = [](const QString& name, const QString&) -> std::optional<QString> {
            if (name.trimmed().isEmpty()) return QStringLiteral("Enter a name for the folder.");
            return std::nullopt;
        };
        // The folder is real but stays empty. The files in the sample plan are only paths, which
        // is enough because the fake scan does not read the disk.
        root = dir.file(QStringLiteral("Mess"));
        QDir().mkpath(root);
    }
    // A second call replaces the model, so a reference returned earlier is no longer valid after
    // it.
    Model& make()
    {
        model = std::make_unique<Model>(env);
        return *model;
    }
    // Runs the event loop until the model reports no pending task. On a timeout the assertion
    // leaves only this helper, and the test itself goes on with a recorded failure. It watches the
    // rig's own model; tests that build another Model wait on that one themselves.
    void settle() { ASSERT_TRUE(waitForEvents([this] { return model->pendingTasks() == 0; }, 20000, 10)); }
    // Takes the lock because a scan can be running on another thread while the test asks.
    int scanCount()
    {
        std::lock_guard lock(mutex);
        return int(scans.size());
    }

    TempFolder dir;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    Model::Environment env;
    std::unique_ptr<Model> model;
    std::mutex mutex;
    std::vector<std::pair<QString, OrganizerRecipe>> scans;
    // Null lets scans run through; when set, each scan waits here after it has been recorded.
    std::shared_ptr<Gate> scanGate;
    std::optional<QString> scanError;
    QList<OrganizerJournalEntry> journals;
    std::vector<Model::MovePairs> stored;
    QStringList opened, revealed, looked;
};

} // namespace

TEST(SmartOrganizerModel, StartsInTheChooserAndCountsFoldersOnce)
{
    // The folder table is replaced before make(), and the home folder holds one entry of each sort
    // that the count has to tell apart.
    Rig r;
    TempFolder home;
    // Making the nested folder also makes Desktop itself, which the files below need: opening a
    // file for writing does not create its parent folders.
    QDir(home.path()).mkpath(QStringLiteral("Desktop/Nested"));
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement.
    QFile(home.file(QStringLiteral("Desktop/a.txt"))).open(QIODevice::WriteOnly);
    QFile(home.file(QStringLiteral("Desktop/.hidden"))).open(QIODevice::WriteOnly);
    QDir(home.path()).mkpath(QStringLiteral("Desktop/Tool.app"));
    QDir(home.path()).mkpath(QStringLiteral("Documents"));  // empty: still listed
    r.env.commonFolderTable = [&home] {
        return QList<std::pair<QString, QString>>{{home.file(QStringLiteral("Desktop")), QStringLiteral("Desktop")},
                                                  {home.file(QStringLiteral("Downloads")), QStringLiteral("Downloads")},
                                                  {home.file(QStringLiteral("Documents")), QStringLiteral("Documents")}};
    };
    Model& m = r.make();
    EXPECT_EQ(m.stage().kind, Model::StageKind::choose);
    // True before appear() has run, so the chooser can show that the counts are still to come
    // instead of a wrong zero.
    EXPECT_TRUE(m.isCountingFolders());
    EXPECT_EQ(m.headerSubtitle(), QStringLiteral("Sort a messy folder into clear subfolders"));
    EXPECT_EQ(m.actionSummary(), QStringLiteral("Nothing moves until you approve it"));
    m.appear();
    r.settle();
    EXPECT_FALSE(m.isCountingFolders());
    ASSERT_EQ(m.commonFolders().size(), 2);  // Downloads does not exist
    EXPECT_EQ(m.commonFolders()[0].name, QStringLiteral("Desktop"));
    EXPECT_EQ(m.commonFolders()[0].looseCount, 1);  // no folder, hidden file or bundle
    // An existing folder with nothing loose in it is listed with 0, unlike Downloads, which is
    // left out. The table's order is kept, so Documents moves up to index 1.
    EXPECT_EQ(m.commonFolders()[1].looseCount, 0);
    EXPECT_FALSE(m.hasInnerBack());
}

TEST(SmartOrganizerModel, OpenRemembersMethodAndAStaleScanIsDropped)
{
    Rig r;
    Model& m = r.make();
    // A folder remembered as "date" switches the method before its scan.
    r.defaults->setText(Model::methodKey, QStringLiteral("kind"));
    m.setMethod(QStringLiteral("kind"));
    m.open(r.root);
    r.settle();
    EXPECT_EQ(r.scans.back().second, OrganizerRecipe::categoryTidy);
    ASSERT_TRUE(m.plan());
    // The title uses the last part of the folder's path, and the 4 is the number of ticked
    // actions, without the skipped folder.
    EXPECT_EQ(m.headerSubtitle(), QStringLiteral("Mess · 4 files to sort"));
    EXPECT_TRUE(m.hasInnerBack());
    EXPECT_EQ(m.backTitle(), QStringLiteral("Folders"));

    // Changing the method while a scan runs: the first result is dropped
    // even though it arrives last.
    auto gate = std::make_shared<Gate>();
    r.scanGate = gate;
    m.setMethod(QStringLiteral("date"));  // scan 2 (blocked)
    ASSERT_TRUE(waitForEvents([&] { return r.scanCount() == 2; }, 20000, 10));
    EXPECT_TRUE(m.isScanning());
    // The old plan goes as soon as the new scan starts, so nobody can approve moves worked out by
    // the previous method.
    EXPECT_FALSE(m.plan());
    r.scanGate.reset();
    m.setMethod(QStringLiteral("source"));  // scan 3 (free)
    // Waits for the plan itself and not for all work to end, because scan 2 is still held at its
    // gate.
    ASSERT_TRUE(waitForEvents([&] { return m.plan().has_value(); }, 20000, 10));
    EXPECT_EQ(m.plan()->recipe, OrganizerRecipe::sourceOrigin);
    // Only now can scan 2 finish, after the newer plan is in place. Each plan carries the recipe
    // it was scanned with, so a stale result that got through would show as a changed recipe
    // below.
    gate->release();
    r.settle();
    EXPECT_EQ(m.plan()->recipe, OrganizerRecipe::sourceOrigin);
    EXPECT_FALSE(m.isScanning());
    // Choosing the same method again does nothing.
    m.setMethod(QStringLiteral("source"));
    // The three are the scans by kind, by date and by source; a fourth would mean that choosing
    // the same method again started a scan.
    EXPECT_EQ(r.scanCount(), 3);

    // The method was remembered for the folder: reopening it with another
    // current method takes it back. (Choosing in the chooser would change
    // the memory too, so the stored value is changed directly.)
    m.goToChooser();
    r.settle();
    r.defaults->setText(Model::methodKey, QStringLiteral("kind"));
    m.open(r.root);
    // Checked before settling: open() itself takes the remembered method back, before the scan has
    // delivered anything.
    EXPECT_EQ(m.methodRaw(), QStringLiteral("source"));
    r.settle();
}

TEST(SmartOrganizerModel, AnUnknownMethodScansByKindAndAFailedScanShowsItsError)
{
    Rig r;
    r.defaults->setText(Model::methodKey, QStringLiteral("colour"));
    Model& m = r.make();
    r.scanError = QStringLiteral("Target must be a local file URL.");
    m.open(r.root);
    r.settle();
    EXPECT_EQ(r.scans.back().second, OrganizerRecipe::categoryTidy);
    ASSERT_TRUE(m.scanError());
    // The error's text is shown as it is, with no words put in front, unlike the notices of a
    // failed run or undo.
    EXPECT_EQ(*m.scanError(), QStringLiteral("Target must be a local file URL."));
    EXPECT_FALSE(m.isScanning());
    // The fake looks at this field on each call, so clearing it is enough to let the next scan of
    // the same folder succeed.
    r.scanError.reset();
    m.scan(r.root);
    r.settle();
    EXPECT_FALSE(m.scanError());
    ASSERT_TRUE(m.plan());
}

TEST(SmartOrganizerModel, KeptFilesSurviveARescanAndOpeningAnotherFolderForgetsThem)
{
    Rig r;
    Model& m = r.make();
    m.open(r.root);
    r.settle();
    // A copy, because the rescan replaces the plan and its actions.
    const OrganizerAction first = m.plan()->actions[0];
    m.setMoves(QList<QUuid>{first.id}, false);
    // The choice is remembered by the file's path. A rescan builds new actions, but the path stays
    // the same, so the tick can be carried over to the new plan.
    EXPECT_TRUE(m.keptInPlace().contains(first.sourceURL));
    m.toggleCollapsed(QStringLiteral("Images"));
    m.scan(r.root);
    r.settle();
    EXPECT_FALSE(m.plan()->actions[0].isSelected);
    EXPECT_TRUE(m.plan()->actions[1].isSelected);
    m.open(r.root);  // the same folder keeps both
    r.settle();
    EXPECT_FALSE(m.plan()->actions[0].isSelected);
    EXPECT_TRUE(m.collapsedFolders().contains(QStringLiteral("Images")));
    // The fake plan has the same file names under this root too, so the checks below look at the
    // two sets themselves and not only at the ticks.
    const QString other = r.dir.file(QStringLiteral("Other"));
    QDir().mkpath(other);
    m.open(other);
    r.settle();
    EXPECT_TRUE(m.keptInPlace().isEmpty());
    EXPECT_TRUE(m.collapsedFolders().isEmpty());
    // Empty lists and no plan change nothing.
    const auto before = *m.plan();
    m.setMoves(QList<QUuid>{}, false);
    EXPECT_EQ(m.plan()->actions, before.actions);
}

TEST(SmartOrganizerModel, AReassignKeepsOtherTicksAndIsDroppedAfterThePlanChanged)
{
    Rig r;
    auto gate = std::make_shared<Gate>();
    // The fake works on the plan it was given when the call was made. The test changes another
    // tick while it waits, so the returned plan is out of date in that one place.
    r.env.reassign = [gate](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
        gate->wait();
        OrganizerPlan next = plan;
        for (OrganizerAction& a : next.actions)
            if (ids.contains(a.id)) {
                a.folderName = folder;
                // The target has to follow the folder: for "a.png" sent to "Keep" it becomes
                // root/Keep/a.png.
                a.targetURL = plan.rootDirectory + QLatin1Char('/') + folder + QLatin1Char('/') +
                              QFileInfo(a.sourceURL).fileName();
            }
        return next;
    };
    Model& m = r.make();
    m.open(r.root);
    r.settle();
    const auto actions = m.plan()->actions;
    // Unticked first, so that the checks below can show that sending a file to a folder also ticks
    // it and takes it off the kept list.
    m.setMoves(QList<QUuid>{actions[0].id}, false);
    m.reassign({actions[0].id}, QStringLiteral("Keep"));
    // The running reassign does not know of this choice and will return c.pdf still ticked. The
    // model has to keep the newer tick and take over only what the reassign was asked to change.
    m.setMoves(QList<QUuid>{actions[2].id}, false);  // while it runs
    gate->release();
    r.settle();
    EXPECT_EQ(m.plan()->actions[0].folderName, QStringLiteral("Keep"));
    EXPECT_TRUE(m.plan()->actions[0].isSelected);
    EXPECT_FALSE(m.keptInPlace().contains(actions[0].sourceURL));
    EXPECT_FALSE(m.plan()->actions[2].isSelected);  // the other choice stays

    // After a rescan replaced the plan the late result is dropped.
    auto second = std::make_shared<Gate>();
    r.env.reassign = nullptr;
    // A copy of the rig's services with its own reassign. The scan fake still belongs to the rig,
    // so both models record their scans in the same list.
    Model::Environment env = r.env;
    env.reassign = [second](const OrganizerPlan& plan, const QSet<QUuid>&, const QString&) {
        second->wait();
        OrganizerPlan next = plan;
        // Renames every action, not just the one asked for, so even a partly applied result would
        // be caught by the loop at the end.
        for (OrganizerAction& a : next.actions) a.folderName = QStringLiteral("Late");
        return next;
    };
    Model late(env);
    late.open(r.root);
    ASSERT_TRUE(waitForEvents([&] { return late.pendingTasks() == 0; }, 20000, 10));
    late.reassign({late.plan()->actions[0].id}, QStringLiteral("Late"));
    // Asked for before the gate opens, so the reassign can only deliver after the plan it was made
    // from has been given up.
    late.scan(r.root);
    second->release();
    ASSERT_TRUE(waitForEvents([&] { return late.pendingTasks() == 0; }, 20000, 10));
    for (const OrganizerAction& a : late.plan()->actions) EXPECT_NE(a.folderName, QStringLiteral("Late"));
}

// A run that stopped with moves the rollback could not take back says so
// instead of "Nothing was moved", and the run shows in the history, where
// its undo is.
TEST(SmartOrganizerModel, AFailedRunThatLeftMovesOffersTheirUndo)
{
    Rig r;
    // Plays a run that stops half-way: two files are moved and reported, the journal is written,
    // and the third move fails.
    r.env.execute = [&r](const OrganizerPlan& plan, const Model::MoveObserver& moved) -> OrganizerJournalEntry {
        OrganizerJournalEntry journal;
        journal.rootDirectoryPath = plan.rootDirectory;
        // The original path comes first and the current one second.
        journal.movedPairs.push_back({plan.actions[0].sourceURL, plan.actions[0].targetURL, std::nullopt, {}});
        journal.movedPairs.push_back({plan.actions[1].sourceURL, plan.actions[1].targetURL, std::nullopt, {}});
        for (const auto& pair : journal.movedPairs) moved(pair.originalPath, pair.currentPath);
        {
            // The journal has to be in place before the throw, because the model reads the history
            // again after the failure and the undo is offered from there.
            std::lock_guard lock(r.mutex);
            r.journals = {journal};
        }
        // The count of moves left is what separates this from a run that changed nothing, and
        // ENOSPC is the code that the notice puts into words as a full disk.
        throw OrganizerError::moveFailed(plan.actions[2].sourceURL, plan.actions[2].targetURL, ENOSPC).withMovesLeft(2);
    };
    Model& m = r.make();
    m.open(r.root);
    r.settle();
    // Empty before the run, so the single entry found later can only come from it.
    EXPECT_TRUE(m.history().isEmpty());
    m.organize();
    r.settle();
    ASSERT_TRUE(m.notice());
    const QString failed = m.notice()->text;
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Stopped. “"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("because the disk is full. "))) << failed.toStdString();
    EXPECT_TRUE(failed.endsWith(QStringLiteral(" couldn’t go back and stay moved; Undo puts them back.")))
        << failed.toStdString();
    EXPECT_TRUE(m.notice()->isProblem);
    ASSERT_EQ(m.history().size(), 1);
    EXPECT_EQ(m.history()[0].fileCount, 2);
    // The stores followed the two files that stay moved, without waiting for the undo.
    ASSERT_EQ(r.stored.size(), 1u);
    // Only the two files that moved are passed on, old place first. c.pdf failed and is not in the
    // list, since a store that followed it would point to a file that is not there.
    EXPECT_EQ(r.stored[0], (Model::MovePairs{{r.root + QStringLiteral("/a.png"), r.root + QStringLiteral("/Images/a.png")},
                                             {r.root + QStringLiteral("/b.png"), r.root + QStringLiteral("/Images/b.png")}}));
}

TEST(SmartOrganizerModel, OrganizeRunsOnceReportsAndAFailureRescansWithANotice)
{
    Rig r;
    int runs = 0;
    r.env.execute = [&runs](const OrganizerPlan& plan, const Model::MoveObserver& moved) -> OrganizerJournalEntry {
        ++runs;
        // Thrown before any move is reported, so the notice can say that nothing was moved.
        if (runs == 1) throw OrganizerError(OrganizerError::organizerDomain, 2, QStringLiteral("A file changed."));
        OrganizerJournalEntry journal;
        journal.rootDirectoryPath = plan.rootDirectory;
        for (const OrganizerAction& a : plan.selectedActions()) {
            journal.movedPairs.push_back({a.sourceURL, a.targetURL, std::nullopt, {}});
            moved(a.sourceURL, a.targetURL);
        }
        return journal;
    };
    Model& m = r.make();
    // Without a plan nothing happens, not even clearing the notice.
    m.organize();
    EXPECT_FALSE(m.isWorking());
    m.open(r.root);
    r.settle();
    m.organize();
    // Set within the call, before any event is processed; that is what lets the second organize()
    // below be ignored.
    EXPECT_TRUE(m.isWorking());
    EXPECT_FALSE(m.organizeEnabled());
    m.organize();  // ignored while working
    r.settle();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(m.notice());
    EXPECT_EQ(m.notice()->text, QStringLiteral("Nothing was moved. A file changed."));
    EXPECT_TRUE(m.notice()->isProblem);
    // One scan came from opening the folder and one from the failure: the plan may no longer match
    // the folder after a failed run, so it is made anew.
    EXPECT_EQ(r.scanCount(), 2);  // rescanned
    EXPECT_EQ(m.stage().kind, Model::StageKind::review);

    // The id is read from the current plan, because the rescan has replaced the earlier one.
    // Without d.png three files are left, two for Images and one for Documents, which gives the 3
    // files and 2 folders below.
    m.setMoves(QList<QUuid>{m.plan()->actions[3].id}, false);
    EXPECT_EQ(m.organizeTitle(), QStringLiteral("Organize 3 files"));
    m.organize();
    // The old problem is cleared when the run starts, not when it ends, so it does not stay on
    // screen beside the progress.
    EXPECT_FALSE(m.notice());
    r.settle();
    ASSERT_EQ(m.stage().kind, Model::StageKind::done);
    EXPECT_EQ(m.stage().report->fileCount, 3);
    EXPECT_EQ(m.actionSummary(), QStringLiteral("Moved 3 files into 2 folders"));
    EXPECT_TRUE(m.keptInPlace().isEmpty());
    ASSERT_EQ(r.stored.size(), 1u);
    EXPECT_EQ(r.stored[0].size(), 3u);
    EXPECT_EQ(r.stored[0][0].first, r.root + QStringLiteral("/a.png"));
    EXPECT_EQ(r.stored[0][0].second, r.root + QStringLiteral("/Images/a.png"));
    // The method was remembered for the run's folder.
    EXPECT_TRUE(r.defaults->dictionary(QStringLiteral("smartOrganizer.methodByFolder")));
}

TEST(SmartOrganizerModel, UndoNoticesFollowTheResult)
{
    struct Case {
        int restored, failed;
        QStringList reasons;
        QString text;
        bool problem;
    };
    // Only 1 takes the singular; 0 and 2 both take "files are". Once something has failed the text
    // gives the first reason, or a general one when there is none, and counts as a problem even
    // though some files went back.
    const Case cases[] = {
        {1, 0, {}, QStringLiteral("Undone. 1 file is back in Mess."), false},
        {2, 0, {}, QStringLiteral("Undone. 2 files are back in Mess."), false},
        {0, 0, {}, QStringLiteral("Undone. 0 files are back in Mess."), false},
        {2, 3, {}, QStringLiteral("Put back 2 files. 3 files couldn’t go back: they were moved or replaced. Try Undo again later."), true},
        {1, 1, {QStringLiteral("Original path is already occupied: /x")},
         QStringLiteral("Put back 1 file. 1 file couldn’t go back: Original path is already occupied: /x. Try Undo again later."), true},
    };
    for (const Case& c : cases) {
        OrganizerUndoResult result;
        result.restoredCount = c.restored;
        result.failedCount = c.failed;
        result.failureReasons = c.reasons;
        // Starts as the opposite of what is expected, so the case fails if undoNotice leaves the
        // flag alone.
        bool problem = !c.problem;
        // The trailing slash is deliberate input: the name in the text must still be "Mess" and
        // not empty.
        EXPECT_EQ(Model::undoNotice(result, QStringLiteral("/h/Mess/"), problem), c.text);
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(SmartOrganizerModel, AfterAnUndoEachStageGoesItsWay)
{
    Rig r;
    // A null id stands for a run that the journal does not know. Any other id puts one file back,
    // at paths that have nothing to do with the folder under review.
    r.env.undo = [](const QUuid& id) {
        if (id.isNull()) throw OrganizerError(OrganizerError::organizerDomain, 404, QStringLiteral("Journal entry not found."));
        OrganizerUndoResult result;
        result.journalID = id;
        result.restoredCount = 1;
        result.restoredPairs = {{QStringLiteral("/m/a.png"), QStringLiteral("/m/Images/a.png"), std::nullopt, {}}};
        return result;
    };
    Model& m = r.make();
    OrganizerRunReport report;
    report.id = QUuid::createUuid();

    // Review of the run's own folder: rescans.
    report.root = r.root;
    m.open(r.root);
    r.settle();
    // Taken after the opening scan, so the check below measures only what the undo sets off.
    const int before = r.scanCount();
    m.undo(report);
    EXPECT_TRUE(m.isWorking());
    m.undo(report);  // ignored
    r.settle();
    EXPECT_EQ(r.scanCount(), before + 1);
    EXPECT_EQ(m.notice()->text, QStringLiteral("Undone. 1 file is back in Mess."));
    // The pairs are reversed: from where the file was to where it is back.
    ASSERT_EQ(r.stored.size(), 1u);
    EXPECT_EQ(r.stored[0][0].first, QStringLiteral("/m/Images/a.png"));
    EXPECT_EQ(r.stored[0][0].second, QStringLiteral("/m/a.png"));

    // Review of another folder: left alone.
    report.root = QStringLiteral("/elsewhere");
    const int again = r.scanCount();
    m.undo(report);
    r.settle();
    EXPECT_EQ(r.scanCount(), again);
    EXPECT_EQ(m.stage().kind, Model::StageKind::review);

    // The done stage goes back to the chooser.
    r.env.execute = [](const OrganizerPlan& plan, const Model::MoveObserver& moved) {
        OrganizerJournalEntry j;
        j.rootDirectoryPath = plan.rootDirectory;
        j.movedPairs.push_back({plan.actions[0].sourceURL, plan.actions[0].targetURL, std::nullopt, {}});
        moved(plan.actions[0].sourceURL, plan.actions[0].targetURL);
        return j;
    };
    // A second model, because the first one is still in review and this case needs a finished run
    // to undo.
    Model done(r.env);
    done.open(r.root);
    ASSERT_TRUE(waitForEvents([&] { return done.pendingTasks() == 0; }, 20000, 10));
    done.organize();
    ASSERT_TRUE(waitForEvents([&] { return done.pendingTasks() == 0; }, 20000, 10));
    ASSERT_EQ(done.stage().kind, Model::StageKind::done);
    done.undo(*done.stage().report);
    ASSERT_TRUE(waitForEvents([&] { return done.pendingTasks() == 0; }, 20000, 10));
    EXPECT_EQ(done.stage().kind, Model::StageKind::choose);

    // A failed undo.
    report.id = QUuid();
    m.goToChooser();
    m.undo(report);
    r.settle();
    EXPECT_EQ(m.notice()->text, QStringLiteral("Couldn’t undo. Journal entry not found."));
    EXPECT_TRUE(m.notice()->isProblem);
    EXPECT_EQ(m.stage().kind, Model::StageKind::choose);
}

TEST(SmartOrganizerModel, HistoryKeepsRunsThatMovedFilesNewestFirst)
{
    Rig r;
    // The journals carry the times 100, 99 and 98. The middle one moved nothing, so it is left out
    // and two remain; the newest of them is the undo target.
    for (int i = 0; i < 3; ++i) {
        OrganizerJournalEntry journal;
        journal.timestamp = 100 - i;
        journal.rootDirectoryPath = r.root;
        if (i != 1) journal.movedPairs.push_back({QStringLiteral("/a"), QStringLiteral("/b"), std::nullopt, {}});
        r.journals.push_back(journal);
    }
    Model& m = r.make();
    m.appear();
    r.settle();
    ASSERT_EQ(m.history().size(), 2);
    EXPECT_EQ(m.history()[0].id, r.journals[0].id);
    EXPECT_EQ(m.undoTarget()->id, r.journals[0].id);
}

TEST(SmartOrganizerModel, KeysWalkTheVisibleRows)
{
    Rig r;
    Model& m = r.make();
    EXPECT_FALSE(m.handleKey(Key::down));  // outside the review
    m.open(r.root);
    r.settle();
    // Plan order and screen order differ: the rows show c, then a, b and d, because the groups are
    // sorted by folder name. A copy keeps the ids at hand while the plan changes.
    const auto actions = m.plan()->actions;  // a, b (Images), c (Documents), d (Images)
    // Documents sorts before Images; no focus: the first visible row.
    EXPECT_TRUE(m.handleKey(Key::down));
    EXPECT_EQ(*m.focusedActionID(), actions[2].id);
    // The key is still taken at the edge, so holding it down does not pass the press on to
    // something else.
    EXPECT_TRUE(m.handleKey(Key::up));  // clamped
    EXPECT_EQ(*m.focusedActionID(), actions[2].id);
    EXPECT_TRUE(m.handleKey(Key::x));  // untick c: it stays, now last
    EXPECT_FALSE(m.plan()->actions[2].isSelected);
    EXPECT_TRUE(m.keptInPlace().contains(actions[2].sourceURL));
    // Collapsing Images leaves only the staying row.
    m.toggleCollapsed(QStringLiteral("Images"));
    // The three image rows are hidden and c.pdf is left, since it now belongs to the staying group
    // and not to a folder.
    ASSERT_EQ(m.visibleActions().size(), 1);
    m.toggleCollapsed(QStringLiteral("Images"));
    ASSERT_EQ(m.visibleActions().size(), 4);
    EXPECT_EQ(m.visibleActions()[3].id, actions[2].id);
    // c.pdf is already the last of the four rows, so all six presses ask to go past the end.
    for (int i = 0; i < 6; ++i) m.handleKey(Key::down);
    EXPECT_EQ(*m.focusedActionID(), actions[2].id);  // stays on the last
    EXPECT_TRUE(m.handleKey(Key::space));
    EXPECT_EQ(r.looked, QStringList{actions[2].sourceURL});
    EXPECT_TRUE(m.handleKey(Key::returnKey));
    EXPECT_TRUE(m.handleKey(Key::commandReturn));
    EXPECT_EQ(r.opened, QStringList{actions[2].sourceURL});
    EXPECT_EQ(r.revealed, QStringList{actions[2].sourceURL});
    // False tells the caller that the key was not used and may be handled elsewhere.
    EXPECT_FALSE(m.handleKey(Key::other));
    EXPECT_TRUE(m.handleKey(Key::commandA));
    EXPECT_TRUE(m.staying().isEmpty());
    EXPECT_TRUE(m.keptInPlace().isEmpty());
    // Without focus the row keys are taken and do nothing.
    m.setFocusedActionID(std::nullopt);
    EXPECT_TRUE(m.handleKey(Key::x));
    EXPECT_TRUE(m.staying().isEmpty());
}

TEST(SmartOrganizerModel, DropsMoveRowsBetweenGroupsAndTheStayingGroup)
{
    Rig r;
    // Changes only the folder name and leaves the target path alone, which is enough here because
    // the checks look at folder names and ticks.
    r.env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
        OrganizerPlan next = plan;
        for (OrganizerAction& a : next.actions)
            if (ids.contains(a.id)) a.folderName = folder;
        return next;
    };
    Model& m = r.make();
    m.open(r.root);
    r.settle();
    const auto actions = m.plan()->actions;
    // Dragged rows travel as text: the action's id in capitals and without braces. Text that is
    // not such an id is refused further down.
    const QString a = actions[0].id.toString(QUuid::WithoutBraces).toUpper();
    m.setDropHover(true, QStringLiteral("header:Images"), Model::DropTarget::toFolder(QStringLiteral("Images")));
    EXPECT_EQ(m.dropHovers().size(), 1);
    // Onto its own folder: not taken; every hover is cleared anyway.
    EXPECT_FALSE(m.dropFiles({a}, Model::DropTarget::toFolder(QStringLiteral("Images"))));
    EXPECT_TRUE(m.dropHovers().isEmpty());
    EXPECT_FALSE(m.dropFiles({QStringLiteral("some text")}, Model::DropTarget::stay()));
    // A drop on a folder goes through reassign, so its result is there only after settling. A drop
    // on the staying group, below, takes effect within the call.
    EXPECT_TRUE(m.dropFiles({a}, Model::DropTarget::toFolder(QStringLiteral("Documents"))));
    r.settle();
    EXPECT_EQ(m.plan()->actions[0].folderName, QStringLiteral("Documents"));
    EXPECT_TRUE(m.dropFiles({a}, Model::DropTarget::stay()));
    EXPECT_FALSE(m.plan()->actions[0].isSelected);
    EXPECT_FALSE(m.dropFiles({a}, Model::DropTarget::stay()));  // already staying
    // A staying file dropped on a folder is ticked and sent there.
    EXPECT_TRUE(m.dropFiles({a}, Model::DropTarget::toFolder(QStringLiteral("Documents"))));
    r.settle();
    EXPECT_TRUE(m.plan()->actions[0].isSelected);
}

TEST(SmartOrganizerModel, FolderNameRequestsRenameAndMoveToANewFolder)
{
    Rig r;
    r.env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
        OrganizerPlan next = plan;
        for (OrganizerAction& a : next.actions)
            if (ids.contains(a.id)) a.folderName = folder;
        return next;
    };
    Model& m = r.make();
    // Without a plan there is no folder to check the name against, so the model answers by itself.
    EXPECT_EQ(*m.validateFolderName(QStringLiteral("X")), QStringLiteral("Choose a folder first."));
    m.open(r.root);
    r.settle();
    // Collapsed before the rename, to show that the collapsed state moves to the new name and does
    // not stay behind under the old one.
    m.toggleCollapsed(QStringLiteral("Images"));
    m.requestRename(QStringLiteral("Images"));
    ASSERT_TRUE(m.folderNameRequest());
    EXPECT_EQ(m.folderNameRequest()->initialName, QStringLiteral("Images"));
    EXPECT_EQ(*m.validateFolderName(QStringLiteral("  ")), QStringLiteral("Enter a name for the folder."));
    m.commitFolderName(QStringLiteral("Pictures"));
    r.settle();
    EXPECT_FALSE(m.folderNameRequest());
    EXPECT_TRUE(m.collapsedFolders().contains(QStringLiteral("Pictures")));
    EXPECT_FALSE(m.collapsedFolders().contains(QStringLiteral("Images")));
    EXPECT_EQ(m.movingFolderNames(), (QStringList{QStringLiteral("Documents"), QStringLiteral("Pictures")}));
    // A rename starts from the current name, while a new folder starts from an empty one and
    // concerns only the rows passed in.
    m.requestNewFolder({m.plan()->actions[2].id});
    EXPECT_TRUE(m.folderNameRequest()->initialName.isEmpty());
    m.commitFolderName(QStringLiteral("Papers"));
    r.settle();
    EXPECT_EQ(m.plan()->actions[2].folderName, QStringLiteral("Papers"));
}

TEST(SmartOrganizerModel, RowNotesAndNames)
{
    Rig r;
    Model& m = r.make();
    OrganizerAction a = action(QStringLiteral("/m"), QStringLiteral("x.jpg"), QStringLiteral("2024/03 - March"));
    EXPECT_EQ(m.rowNote(a), QString());
    a.sidecarURLs = {QStringLiteral("/m/x.xmp")};
    EXPECT_EQ(m.rowNote(a), QStringLiteral("“x.xmp” goes with it"));
    // With three companions the first is named and the other two are counted.
    a.sidecarURLs += {QStringLiteral("/m/x.aae"), QStringLiteral("/m/x.json")};
    EXPECT_EQ(m.rowNote(a), QStringLiteral("“x.xmp” and 2 more go with it"));
    // The companions are still set, so this also checks the order of the notes: a changed file
    // name comes before them, and staying in place, below, comes before both.
    a.targetURL = QStringLiteral("/m/2024/03 - March/x 2.jpg");
    EXPECT_EQ(m.rowNote(a), QStringLiteral("Saved as “x 2.jpg” so it doesn’t replace a file already there"));
    a.isSelected = false;
    EXPECT_EQ(m.rowNote(a), QStringLiteral("Was going to 2024 › 03 - March"));
    EXPECT_EQ(Model::rowDropTarget(a), Model::DropTarget::stay());
    EXPECT_EQ(m.folderNameForTexts(), QStringLiteral("the folder"));
    // The times are in seconds: 7200 is two hours, and a day and a half, 36 hours, counts as
    // yesterday.
    EXPECT_EQ(Model::relativeDate(0, 7200), QStringLiteral("2 hours ago"));
    EXPECT_EQ(Model::relativeDate(0, 86400 * 1.5), QStringLiteral("yesterday"));
}

TEST(SmartOrganizerModel, ExistingFolderNamesCountOnlyFolders)
{
    TempFolder dir;
    QDir(dir.path()).mkpath(QStringLiteral("Images"));
    QDir(dir.path()).mkpath(QStringLiteral("2024/03"));
    // A plain file with the name of a target folder; it must not be taken for an existing folder.
    QFile(dir.file(QStringLiteral("Documents"))).open(QIODevice::WriteOnly);
    OrganizerPlan plan = samplePlan(dir.path(), OrganizerRecipe::categoryTidy);
    // Adds a nested target, which has to come back as the whole "2024/03" and not as its first
    // part.
    plan.actions.push_back(action(dir.path(), QStringLiteral("e.jpg"), QStringLiteral("2024/03")));
    EXPECT_EQ(Model::existingFolderNames(plan), (QSet<QString>{QStringLiteral("Images"), QStringLiteral("2024/03")}));
    int calls = 0;
    // With no pairs the callback is not called at all, so stores are not written for nothing.
    Model::updateStoredPaths({}, [&calls](const Model::MovePairs&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// The real scanner and engine on thirty generated files: everything moves,
// a pinned file follows, and undo puts every file back.
TEST(SmartOrganizerModel, OrganizesAndUndoesAGeneratedFolderForReal)
{
    TempFolder dir;
    const QString root = dir.file(QStringLiteral("Downloads"));
    QDir().mkpath(root);
    const char* extensions[] = {"png", "pdf", "txt", "mp3", "zip", "jpg"};
    QStringList originals;
    for (int i = 0; i < 30; ++i) {
        // The six extensions repeat, giving five files of each: "file 0.png", "file 1.pdf" and so
        // on up to "file 29.jpg".
        const QString path = root + QStringLiteral("/file %1.%2").arg(i).arg(QLatin1String(extensions[i % 6]));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 + i, 'x'));
        originals.push_back(path);
    }
    PinnedFilesStore pins(dir.file(QStringLiteral("store")));
    pins.pin(QStringList{originals[0]});
    UserDefaults defaults(QStringLiteral("OrganizerRealTest"), dir.path());
    SmartOrganizerEngine engine(dir.file(QStringLiteral("support")));
    // The scan stays the standard one and reads the disk. The other services set here are swapped
    // so that the journal, the defaults and the pins belong to this test and not to the user.
    Model::Environment env = Model::standardEnvironment();
    env.defaults = &defaults;
    env.execute = [&engine](const OrganizerPlan& plan, const Model::MoveObserver& moved) {
        return engine.execute(plan, moved);
    };
    env.undo = [&engine](const QUuid& id) { return engine.undo(id); };
    env.recentJournals = [&engine] { return engine.recentJournals(); };
    env.commonFolderTable = [] { return QList<std::pair<QString, QString>>{}; };
    env.updateStoredPaths = [&pins](const Model::MovePairs& pairs) { pins.updatePaths(pairs); };
    Model m(env);
    m.open(root);
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0; }, 20000, 10));
    ASSERT_TRUE(m.plan());
    ASSERT_EQ(m.plan()->actions.size(), 30);
    m.organize();
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0 && !m.isWorking(); }, 20000, 10));
    // If the run failed, its notice is printed with the failure, which is the quickest way to see
    // why.
    ASSERT_EQ(m.stage().kind, Model::StageKind::done) << (m.notice() ? m.notice()->text.toStdString() : "");
    for (const QString& path : originals) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    ASSERT_EQ(pins.items().size(), 1u);
    const QString pinned = pins.visibleRows(false).front().url;
    EXPECT_NE(pinned, originals[0]);
    EXPECT_TRUE(QFile::exists(pinned));
    ASSERT_EQ(m.history().size(), 1);
    EXPECT_EQ(m.history()[0].fileCount, 30);

    m.undo(*m.undoTarget());
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0 && !m.isWorking(); }, 20000, 10));
    EXPECT_EQ(m.stage().kind, Model::StageKind::choose);
    ASSERT_TRUE(m.notice());
    EXPECT_EQ(m.notice()->text, QStringLiteral("Undone. 30 files are back in Downloads."));
    for (const QString& path : originals) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(pins.visibleRows(false).front().url, originals[0]);
    // Once all its files are back the run is no longer listed, as there is nothing left to undo.
    EXPECT_TRUE(m.history().isEmpty());
    // The folders the run made are gone again.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// The stores of the file operation service, with a collection of the test's
// own: what the organizer moved reaches it the way the service's own moves do.
class CollectionOnlyStores : public PathKeepingStores {
public:
    // Keeps a reference and not a copy, so the collection must outlive this object and the service
    // must let go of it first.
    explicit CollectionOnlyStores(CollectionsStore& collections) : m_collections(collections) {}
    void updateCollections(const MovedPaths& moves) override { m_collections.updatePaths(moves); }
    void updatePinned(const MovedPaths&) override {}
    void updateRecents(const MovedPaths&) override {}
    void updateStaging(const QString&, const QString&) override {}
    void removeRecent(const QString&) override {}

private:
    CollectionsStore& m_collections;
};

// A run fails on its last file, and its rollback fails on its second file
// (the first file's place was taken meanwhile): the collection holds the
// file the rollback put back at its old place and the one that stays moved
// at its new place, as soon as the run has ended; the undo later brings the
// last one back, and the collection follows that at once too.
TEST(SmartOrganizerModel, ARunWhoseRollbackFailsHalfWayIsFollowedAtOnce)
{
    TempFolder dir;
    const QString root = dir.file(QStringLiteral("Mess"));
    QDir().mkpath(root);
    QStringList originals;
    for (const char* name : {"a.png", "b.png", "c.pdf"}) {
        originals << root + QLatin1Char('/') + QLatin1String(name);
        QFile file(originals.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    CollectionsStore collections(dir.file(QStringLiteral("collections")));
    const QUuid work = collections.createCollection(QStringLiteral("Work")).id;
    ASSERT_EQ(collections.add(originals, work), 3);
    // The paths, sorted, one a line.
    const auto lines = [](QStringList paths) {
        paths.sort();
        return paths.join(u'\n').toStdString();
    };
    const auto heldPaths = [&collections, &work, &lines] {
        QStringList paths;
        for (const CollectionItem& item : collections.collection(work)->items) paths << item.filePath;
        return lines(paths);
    };
    // The service is shared by the whole process, so the stores set here would stay in use after
    // this test if nobody took them off.
    FileOperationManager::shared().setStores(std::make_shared<CollectionOnlyStores>(collections));
    // A destructor does this because a failed ASSERT returns early. It is declared after the
    // collection, so it runs before the collection is destroyed.
    struct Reset {
        ~Reset() { FileOperationManager::shared().setStores(nullptr); }
    } reset;

    UserDefaults defaults(QStringLiteral("OrganizerRollbackTest"), dir.path());
    SmartOrganizerEngine engine(dir.file(QStringLiteral("support")));
    QString firstTarget, blocker;
    Model::Environment env = Model::standardEnvironment();
    env.defaults = &defaults;
    env.execute = [&](const OrganizerPlan& plan, const Model::MoveObserver& moved) {
        // The first and last files are taken from the plan and not by name, since the order is the
        // scanner's choice.
        const QList<OrganizerAction> actions = plan.selectedActions();
        // The last file's target is taken: the run stops there.
        QFile taken(actions.back().targetURL);
        // The target's folder may not exist yet, and opening a file for writing would not create
        // it.
        QDir().mkpath(QFileInfo(actions.back().targetURL).path());
        taken.open(QIODevice::WriteOnly);
        taken.close();
        firstTarget = actions.front().targetURL;
        blocker = actions.front().sourceURL;
        // Wraps the model's observer: each move is passed on first and only then disturbed, so the
        // model sees the same reports as in an ordinary run.
        return engine.execute(plan, [&moved, &actions](const QString& from, const QString& to) {
            moved(from, to);
            // Something new takes the first file's old place, so the
            // rollback cannot put it back.
            if (from == actions.front().sourceURL) QFile(from).open(QIODevice::WriteOnly);
        });
    };
    env.undo = [&engine](const QUuid& id) { return engine.undo(id); };
    env.recentJournals = [&engine] { return engine.recentJournals(); };
    env.commonFolderTable = [] { return QList<std::pair<QString, QString>>{}; };
    Model m(env);
    m.open(root);
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0; }, 20000, 10));
    ASSERT_TRUE(m.plan());
    ASSERT_EQ(m.plan()->selectedActions().size(), 3);
    m.organize();
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0 && !m.isWorking(); }, 20000, 10));
    ASSERT_TRUE(m.notice());
    EXPECT_TRUE(m.notice()->text.startsWith(QStringLiteral("Stopped. "))) << m.notice()->text.toStdString();
    ASSERT_TRUE(QFile::exists(firstTarget));
    QStringList expected = originals;
    // Only the first file is at a new path: the second was moved and put back, and the third never
    // left its place.
    expected.replace(expected.indexOf(blocker), firstTarget);
    EXPECT_EQ(heldPaths(), lines(expected));

    // With its old place free again, the undo puts the first file back.
    ASSERT_TRUE(QFile::remove(blocker));
    // The run is listed because one of its moves still stands, and that is the move the undo takes
    // back.
    ASSERT_EQ(m.history().size(), 1);
    m.undo(m.history().front());
    ASSERT_TRUE(waitForEvents([&] { return m.pendingTasks() == 0 && !m.isWorking(); }, 20000, 10));
    ASSERT_TRUE(QFile::exists(blocker));
    EXPECT_EQ(heldPaths(), lines(originals));
}
