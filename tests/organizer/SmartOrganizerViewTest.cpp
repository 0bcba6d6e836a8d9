// The organizer page over fake services: the stage contents and their keys,
// the action bar, the confirmation, the rows' positions, menus and flags,
// the folder-name sheet's trimming and validation; and the pictures of every
// stage in light and dark (TALLOWMERE_SHOTS names the folder).
#include "workflows/organizer/SmartOrganizerView.h"

#include "Platform/UserDefaults.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SymbolIcons.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowUndoButton.h"
#include "components/ElidedLabel.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "workflows/organizer/OrganizerReviewList.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"

#include "components/PageUndoHistory.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QAction>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using Model = SmartOrganizerModel;

namespace {

// Runs `body` with full motion, then again under reduce motion.
void inBothMotions(const std::function<void()>& body)
{
    // The body runs twice, so it should build its own ViewRig rather than carry one over from the
    // first pass. SCOPED_TRACE adds the motion setting to a failure message, which otherwise could
    // not tell the two passes apart.
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        PlatformFlags::shared().setReduceMotion(reduce);
        body();
    }
    // The flag is shared by the whole process, so it is put back for the tests that follow. A
    // failed ASSERT in the body returns from that lambda only, so this line is still reached.
    PlatformFlags::shared().setReduceMotion(false);
}

// Sends one synthetic mouse event straight to the widget, with no real pointer involved. `buttons`
// is what is held after the event: Left for a press, none for a release. sendEvent delivers at
// once, so a caller may check the result on the next line, though anything the model queues still
// needs settle().
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // Qt's convention: a move is caused by no button, while a press or release names the button
    // that changed.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target, QPoint at)
{
    mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Builds one planned move from names alone; no file is created. `folder` may hold a slash, so
// "2024/03 - March" gives a target two levels below the root. The action keeps whatever selection
// state OrganizerAction starts with, and the tests count on that being ticked.
OrganizerAction plannedMove(const QString& root, const QString& name, const QString& folder, qint64 size)
{
    OrganizerAction a;
    a.sourceURL = root + QLatin1Char('/') + name;
    a.targetURL = root + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    a.folderName = folder;
    // A size of 0 means no fingerprint at all, not an empty file. Notes.txt uses this to get a row
    // whose size is unknown.
    if (size > 0) {
        OrganizerFileFingerprint print{};
        print.fileSize = size;
        a.sourceFingerprint = print;
    }
    return a;
}

// One organizer page over services that live in memory, apart from a temporary folder and the
// settings kept there. The constructor fills the environment for the chosen kind of scan and then
// builds the view. Tests drive the model or send events, call settle(), and then read the view.
struct ViewRig {
    // `plan` gives seven files for four folders, `tidy` an empty plan, `failing` an exception, and
    // `many` 600 files for Documents. `slow` gives the same seven files as `plan`, but both its
    // scan and its folder table wait until their gates are opened.
    enum class Scans { plan, tidy, failing, slow, many };
    explicit ViewRig(Scans scans = Scans::plan)
    {
        root = dir.file(QStringLiteral("Downloads"));
        QDir().mkpath(root + QStringLiteral("/Images"));
        defaults = std::make_unique<UserDefaults>(QStringLiteral("OrganizerViewTest"), dir.path());
        Model::Environment env;
        env.defaults = defaults.get();
        // Captures the kind of scan and the gate by value and not the rig, so a scan still waiting
        // at the gate keeps the semaphore alive through its shared_ptr. The folder on disk is not
        // read: the plan is made up from the path passed in.
        env.scan = [scans, held = scanHeld](const QString& folder, OrganizerRecipe recipe) {
            OrganizerPlan plan;
            plan.rootDirectory = folder;
            plan.recipe = recipe;
            // The exception stands for a folder that cannot be read; its text is the only detail
            // the page gets about the failure.
            if (scans == Scans::failing) throw std::runtime_error("The folder “Gone” couldn’t be opened.");
            if (scans == Scans::tidy) return plan;
            if (scans == Scans::slow) holdUntilLetGo(*held);
            if (scans == Scans::many) {
                // One group of 600 equal rows, with nothing skipped, so row positions and the
                // height of the list can be worked out exactly by the tests that use it.
                for (int i = 0; i < 600; ++i)
                    plan.actions.push_back(plannedMove(folder, QStringLiteral("f%1.txt").arg(i), QStringLiteral("Documents"), 10));
                return plan;
            }
            // The tests address these by index, so their order must stay: 0 to 2 go to Images, 3
            // and 4 to Documents, 5 is Song.mp3 for Music and 6 is the one with a nested folder.
            // Adding or moving an entry changes the titles and counts expected further down.
            plan.actions = {plannedMove(folder, QStringLiteral("Holiday.jpg"), QStringLiteral("Images"), 2'400'000),
                            plannedMove(folder, QStringLiteral("Beach.png"), QStringLiteral("Images"), 830'000),
                            plannedMove(folder, QStringLiteral("Scan 0001.png"), QStringLiteral("Images"), 120'000),
                            plannedMove(folder, QStringLiteral("Invoice March.pdf"), QStringLiteral("Documents"), 64'000),
                            plannedMove(folder, QStringLiteral("Notes.txt"), QStringLiteral("Documents"), 0),
                            plannedMove(folder, QStringLiteral("Song.mp3"), QStringLiteral("Music"), 5'100'000),
                            plannedMove(folder, QStringLiteral("IMG_0042.HEIC"), QStringLiteral("2024/03 - March"), 1'900'000)};
            // The target's file name now differs from the source's, as when Beach.png is already
            // taken in Images. This is what gives the row its "Saved as" note.
            plan.actions[1].targetURL = folder + QStringLiteral("/Images/Beach 2.png");
            plan.actions[0].sidecarURLs = {folder + QStringLiteral("/Holiday.xmp")};
            plan.skipped = {OrganizerSkippedItem{folder + QStringLiteral("/Projects"), OrganizerSkippedItem::Reason::folder},
                            OrganizerSkippedItem{folder + QStringLiteral("/Tool.app"), OrganizerSkippedItem::Reason::appOrLibrary}};
            return plan;
        };
        // Works on a copy, so the plan the model passed in is left as it was. Only folderName
        // changes; targetURL keeps the path the scan gave it.
        env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
            OrganizerPlan next = plan;
            for (OrganizerAction& a : next.actions)
                if (ids.contains(a.id)) a.folderName = folder;
            return next;
        };
        // Moves nothing on disk. It reports each ticked action to the observer in plan order and
        // returns the same pairs as a journal, so the finished stage can count files and folders
        // without any real files.
        env.execute = [](const OrganizerPlan& plan, const Model::MoveObserver& moved) {
            OrganizerJournalEntry journal;
            journal.rootDirectoryPath = plan.rootDirectory;
            for (const OrganizerAction& a : plan.selectedActions()) {
                journal.movedPairs.push_back({a.sourceURL, a.targetURL, std::nullopt, {}});
                moved(a.sourceURL, a.targetURL);
            }
            return journal;
        };
        env.recentJournals = [this] { return journals; };
        // Restores the pairs of the run with this id, then empties the whole list whatever the id
        // was. After one undo there is therefore no run left to undo, which the Ctrl+Z tests
        // check. An id that is not found gives a count of 0.
        env.undo = [this](const QUuid& id) {
            OrganizerUndoResult result;
            result.journalID = id;
            for (const OrganizerJournalEntry& journal : journals)
                if (journal.id == id) result.restoredPairs = journal.movedPairs;
            result.restoredCount = int(result.restoredPairs.size());
            journals.clear();
            return result;
        };
        // This one does capture the rig, because it reads `root` and `dir` when it is called. On a
        // slow rig it waits at its own gate, apart from the scan's, so the counting and the
        // scanning can be shown one after the other.
        env.commonFolderTable = [this, scans, held = tableHeld] {
            if (scans == Scans::slow) holdUntilLetGo(*held);
            return QList<std::pair<QString, QString>>{{root, QStringLiteral("Downloads")},
                                                      {dir.file(QStringLiteral("Desktop")), QStringLiteral("Desktop")}};
        };
        QDir().mkpath(dir.file(QStringLiteral("Desktop")));
        // Real files, so that Downloads is not empty on disk. Each QFile is a temporary and closes
        // at the end of its statement, leaving an empty file behind. The fake scan does not list
        // them.
        for (const char* name : {"a.txt", "b.txt"}) QFile(root + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
        // These services do nothing, so a test can run any menu entry or row action without
        // opening a program on the machine that runs it.
        env.updateStoredPaths = [](const Model::MovePairs&) {};
        env.openFile = [](const QString&) {};
        env.reveal = [](const QStringList&) {};
        env.quickLook = [](const QString&) {};
        // No value means the name is acceptable. The empty name is tested first so that it gets
        // its own message.
        env.folderNameProblem = [](const QString& name, const QString&) -> std::optional<QString> {
            if (name.isEmpty()) return QStringLiteral("Enter a name for the folder.");
            if (name.contains(QLatin1Char('/'))) return QStringLiteral("Folder names can't contain “/” or “:”.");
            return std::nullopt;
        };
        // Comes after every service is set, because the page is given the environment here. The
        // fixed size keeps the number of rows on screen the same for each test until one resizes
        // the page itself.
        view = std::make_unique<SmartOrganizerView>(env, StudioPageCallbacks{}, true, false);
        view->resize(980, 720);
    }
    // A slow scan or count that is still held ends now.
    ~ViewRig()
    {
        // A destructor's body runs before any member is destroyed, so both gates open while the
        // view, the journals and the folder still exist. Opening a gate that is already open only
        // adds a permit.
        letTheCountGo();
        scanHeld->release();
    }
    // Opens the folder table's gate alone. A slow scan started afterwards still waits, which is
    // how the scanning stage can be held for its picture.
    void letTheCountGo() { tableHeld->release(); }
    // The slow scans and folder counts take until the rig lets them go, so a
    // picture can show them under way.
    static void holdUntilLetGo(QSemaphore& gate)
    {
        // The permit is taken and put straight back, so a single release() opens the gate for
        // good. Without the second call the first waiter would use the permit up and the next scan
        // or count would block.
        gate.acquire();
        gate.release();
    }
    Model& model() { return view->model(); }
    // Nothing left to run or draw: no task, no queued refresh, the review
    // laid out in its place and no motion under way.
    bool idle()
    {
        // The first of several conditions that must all hold. A finished task may still have a
        // refresh queued behind it, so checking the tasks alone would let a test read the page
        // before it shows the new state.
        if (model().pendingTasks() != 0 || view->isRefreshPending()) return false;
        // The page laid out (new content starts at a default size).
        if (view->isVisible() && view->content() && view->content()->width() != view->width()) return false;
        // There is no review outside the plan stage, and then nothing more is checked. The sizes
        // are compared only while the page is visible, since a hidden page need not have been laid
        // out yet.
        if (OrganizerReviewList* list = view->review()) {
            // Laid out by the page (a new list starts at a default size).
            if (view->isVisible() && (list->width() != view->width() || list->viewport()->height() == 0)) return false;
            // Rows and headers report places in between while they ease, so positions are exact
            // only once this is false.
            if (list->isAnimating()) return false;
        }
        return true;
    }
    // ASSERT_TRUE returns from this function only. A timeout marks the test as failed, but the
    // test itself carries on with its next line.
    void settle() { ASSERT_TRUE(waitForEvents([this] { return idle(); }, 20000, 10)); }
    // Shows the page on the review of the folder (null when it did not get there).
    OrganizerReviewList* openReview()
    {
        // Shown before the folder is opened, so that idle() also waits for the layout and the rows
        // have their real places when the list is returned. The wait is written out here because a
        // gtest ASSERT cannot be used in a function that returns a value.
        view->show();
        model().open(root);
        if (!waitForEvents([this] { return idle(); }, 20000, 10)) return nullptr;
        return view->contentKey() == u"plan" ? view->review() : nullptr;
    }
    void shoot(const QString& name, const char* look, QWidget* target = nullptr)
    {
        // Without the variable this returns before touching the page, so an ordinary run writes no
        // pictures and does not wait. It also means that shoot() cannot be relied on to show the
        // page.
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        if (outDir.isEmpty()) return;
        view->show();
        // A fixed time rather than idle(): some pictures are of a scan or count that is still
        // held, and waiting for that to finish would never end.
        QDeadlineTimer settleTime(300);
        while (!settleTime.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QDir().mkpath(outDir);
        (target ? target : view.get())->grab().save(outDir + QStringLiteral("/organizer-%1-%2.png").arg(name, QLatin1String(look)));
    }
    // Adds a past run of two files to the list that the fake history service returns. That alone
    // tells the model nothing, so tests on an open page follow it with a step such as
    // goToChooser() before they look for the run. The two files need not exist, because the fake
    // undo only counts pairs.
    void addRun()
    {
        OrganizerJournalEntry journal;
        journal.timestamp = OrganizerJournalEntry::now() - 7200;
        journal.rootDirectoryPath = root;
        journal.movedPairs = {{root + QStringLiteral("/a.png"), root + QStringLiteral("/Images/a.png"), std::nullopt, {}},
                              {root + QStringLiteral("/b.pdf"), root + QStringLiteral("/Documents/b.pdf"), std::nullopt, {}}};
        journals.push_back(journal);
    }

    // Members are destroyed from the bottom up. The view goes first, while the journals, the
    // settings, the folder and the gates that its services use are still there. Moving `view`
    // above them would leave those services pointing at destroyed members. The gates must also
    // exist before the constructor's body, which copies them into the services.
    std::shared_ptr<QSemaphore> tableHeld = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> scanHeld = std::make_shared<QSemaphore>();
    TempFolder dir;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    QList<OrganizerJournalEntry> journals;
    std::unique_ptr<SmartOrganizerView> view;
};

} // namespace

// One rig walks the whole path, from choosing to reviewing, confirming, finishing and choosing
// again. Later steps build on earlier ones: the file unticked halfway through is why the
// confirmation counts six files and three folders.
TEST(SmartOrganizerViewTest, StagesActionBarAndConfirmation)
{
    ViewRig r;
    r.addRun();
    r.view->show();
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("choose"));
    EXPECT_EQ(r.view->actionBar()->leadingLabel()->text(), QStringLiteral("Nothing moves until you approve it"));
    // The run added above gives the chooser something to undo. The primary button has no job until
    // there is a plan.
    EXPECT_TRUE(r.view->undoButton()->isShown());
    EXPECT_FALSE(r.view->primaryButton()->isVisible());
    EXPECT_NE(r.view->findChild<QWidget*>(QStringLiteral("history")), nullptr);
    EXPECT_EQ(r.view->findChildren<QAbstractButton*>(QStringLiteral("historyUndo")).size(), 1);
    EXPECT_TRUE(r.view->findChildren<QPushButton*>(QStringLiteral("historyUndo")).isEmpty()) << "the kit's button";

    r.model().open(r.root);
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 7 files"));
    EXPECT_FALSE(r.view->primaryButton()->content().isDisabled);
    EXPECT_TRUE(r.view->topBar()->findChild<QWidget*>() != nullptr);
    // Row positions follow the group order: Images holds three rows.
    OrganizerReviewList* list = r.view->review();
    ASSERT_NE(list, nullptr);
    // A snapshot of the groups from before any change. Below, only the ids are used to find rows
    // again, since the copied actions do not follow later ticks.
    const auto groups = r.model().grouped();
    const auto images = groups.value(QStringLiteral("Images"));
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(list->rowContent(images[0].id).position, OrganizerRowPosition::first);
    EXPECT_EQ(list->rowContent(images[1].id).position, OrganizerRowPosition::middle);
    EXPECT_EQ(list->rowContent(images[2].id).position, OrganizerRowPosition::last);
    const auto music = groups.value(QStringLiteral("Music"));
    EXPECT_EQ(list->rowContent(music[0].id).position, OrganizerRowPosition::only);
    // A row without a fingerprint keeps an empty size column.
    const auto docs = groups.value(QStringLiteral("Documents"));
    EXPECT_EQ(OrganizerRows::sizeText(list->rowContent(docs[1].id).action), QString());
    // Sizes are in decimal units: 64,000 bytes divided by 1,000 is 64 KB, where dividing by 1,024
    // would give 62.5.
    EXPECT_EQ(OrganizerRows::sizeText(list->rowContent(docs[0].id).action), QStringLiteral("64 KB"));
    EXPECT_EQ(list->rowContent(images[1].id).note,
              QStringLiteral("Saved as “Beach 2.png” so it doesn’t replace a file already there"));
    // Rows follow each other at the fixed height, Images' under its header.
    EXPECT_EQ(list->rowRect(images[1].id).top(), list->rowRect(images[0].id).bottom() + 1);
    // rowRect() is measured in the viewport and headerTop() in the scrolled content. Adding the
    // scroll bar's value turns the first into the second.
    EXPECT_EQ(list->rowRect(images[0].id).top() + list->verticalScrollBar()->value(),
              list->headerTop(QStringLiteral("Images")) + list->headerHeight(false));

    // Focus shows the hover actions over the row; a drop hover over the row's folder wins.
    r.model().setFocusedActionID(images[0].id);
    r.settle();
    EXPECT_TRUE(list->showsHoverActions(images[0].id));
    EXPECT_FALSE(list->showsHoverActions(images[1].id));
    ASSERT_NE(list->rowActions(images[0].id), nullptr);
    EXPECT_TRUE(list->rowRect(images[0].id).contains(list->rowActions(images[0].id)->geometry()));
    EXPECT_EQ(list->rowActions(images[1].id), nullptr);
    // Kept so the colour can be compared twice: it must change while the folder is hovered and
    // come back exactly once the hover ends.
    const QColor focused = list->rowBackground(images[0].id);
    r.model().setDropHover(true, QStringLiteral("header:Images"), Model::DropTarget::toFolder(QStringLiteral("Images")));
    r.settle();
    EXPECT_NE(list->rowBackground(images[0].id), focused);
    EXPECT_TRUE(list->rowContent(images[2].id).isDropTarget);
    // The tint eases, so 1.0 is its value only after settle() has let the motion finish.
    EXPECT_DOUBLE_EQ(list->dropTint(Model::DropTarget::toFolder(QStringLiteral("Images"))), 1.0);
    // The hover is taken off with the same key and target that put it on.
    r.model().setDropHover(false, QStringLiteral("header:Images"), Model::DropTarget::toFolder(QStringLiteral("Images")));
    r.settle();
    EXPECT_EQ(list->rowBackground(images[0].id), focused);

    // Hovering a row shows its actions too; clicking a row focuses it.
    const QRect beach = list->rowRect(images[1].id);
    mouse(list->viewport(), QEvent::MouseMove, beach.center());
    EXPECT_EQ(list->hoveredRow(), images[1].id);
    EXPECT_TRUE(list->showsHoverActions(images[1].id));
    EXPECT_NE(list->rowActions(images[1].id), nullptr);
    // Moving onto a header leaves the row.
    QWidget* imagesHeader = list->header(QStringLiteral("Images"));
    ASSERT_NE(imagesHeader, nullptr);
    // A header is a widget of its own above the painted rows, so the viewport gets no move event
    // when the pointer goes onto it. The header's enter event is what has to clear the hovered
    // row.
    QEnterEvent onHeader(QPointF(10, 10), QPointF(10, 10), QPointF(imagesHeader->mapToGlobal(QPoint(10, 10))));
    QApplication::sendEvent(imagesHeader, &onHeader);
    EXPECT_EQ(list->hoveredRow(), std::nullopt);
    click(list->viewport(), QPoint(list->rowRect(images[2].id).center().x() - 60, list->rowRect(images[2].id).center().y()));
    EXPECT_EQ(r.model().focusedActionID(), images[2].id);

    // The checkbox asks the model and always shows the plan's tick.
    click(list->viewport(), list->checkboxRect(music[0].id).center());
    r.settle();
    EXPECT_FALSE(r.model().plan()->actions[5].isSelected);
    EXPECT_FALSE(list->rowContent(music[0].id).action.isSelected);
    EXPECT_EQ(list->rowContent(music[0].id).note, QStringLiteral("Was going to Music"));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 6 files"));

    // Menus: a ticked row never offers its own folder and ends with Keep in.
    QMenu move;
    // actions[0] is ticked and bound for Images, so Images is missing from the list. Music is
    // still offered although its only file was just unticked.
    r.view->fillMoveMenu(move, r.model().plan()->actions[0]);
    QStringList titles;
    for (QAction* entry : move.actions())
        if (!entry->isSeparator()) titles << entry->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("2024 › 03 - March"), QStringLiteral("Documents"), QStringLiteral("Music"),
                                   QStringLiteral("New Folder…"), QStringLiteral("Keep in Downloads")}));
    QMenu folder;
    r.view->fillFolderMenu(folder, QStringLiteral("2024/03 - March"));
    // A nested folder such as "2024/03 - March" does not start with the rename entry, while the
    // plain folder Images below does.
    EXPECT_NE(folder.actions().front()->text(), QStringLiteral("Rename Folder…"));
    QMenu images2;
    r.view->fillFolderMenu(images2, QStringLiteral("Images"));
    EXPECT_EQ(images2.actions().front()->text(), QStringLiteral("Rename Folder…"));
    EXPECT_EQ(images2.actions().last()->text(), QStringLiteral("Show Folder in File Manager"));

    // Organize asks first; Organize in the question runs.
    r.view->primaryButton()->content().action();
    r.settle();
    ASSERT_TRUE(r.view->confirmation());
    // Six files remain ticked, in Images, Documents and the nested 2024 folder. Music no longer
    // counts, because its only file stays.
    EXPECT_EQ(r.view->confirmation()->text(), OrganizerCopy::confirmTitle(6, 3, QStringLiteral("Downloads")));
    EXPECT_EQ(r.view->confirmation()->informativeText(), OrganizerCopy::confirmMessage(1));
    QAbstractButton* organize = nullptr;
    for (QAbstractButton* button : r.view->confirmation()->buttons())
        if (button->text() == QStringLiteral("Organize")) organize = button;
    ASSERT_NE(organize, nullptr);
    organize->click();
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("done"));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Done"));
    EXPECT_EQ(r.view->actionBar()->leadingLabel()->text(), QStringLiteral("Moved 6 files into 3 folders"));
    // The same button now carries the finished stage's action, which leads back to the chooser.
    r.view->primaryButton()->content().action();
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("choose"));
}

TEST(SmartOrganizerViewTest, EverySymbolThePageDrawsIsBundled)
{
    // The list is kept by hand, so a symbol newly used on the page is covered only once its name
    // is added here. EXPECT rather than ASSERT lets one run report every missing name.
    for (const char* name : {"folder.badge.gearshape", "folder.badge.plus", "chevron.right", "chevron.down", "folder.fill",
                             "pin", "eye", "folder", "checkmark.circle", "checkmark.circle.fill",
                             "exclamationmark.triangle.fill", "xmark", "arrow.up.forward"})
        EXPECT_TRUE(SymbolIcons::has(QString::fromLatin1(name))) << name;
}

TEST(SmartOrganizerViewTest, RowsArePaintedWithoutAWidgetEachAndTheFocusScrollsIntoView)
{
    ViewRig r(ViewRig::Scans::many);
    OrganizerReviewList* list = r.openReview();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 600);
    // A screenful of rows is painted; the list holds a handful of widgets, not one per row.
    ASSERT_TRUE(waitForEvents([&] { return list->paintedRowCount() > 0; }, 20000, 10));
    // Both limits are loose on purpose: a list that painted or built something for each file would
    // reach at least 600.
    EXPECT_LT(list->paintedRowCount(), 40);
    EXPECT_LT(list->findChildren<QWidget*>().size(), 80);
    QScrollBar* bar = list->verticalScrollBar();
    // In a scroll area the largest value plus one page is the height of the whole content. Here
    // that is everything above Documents, its header, 600 rows and the bottom margin; no other
    // group follows, since the plan has nothing skipped or staying.
    EXPECT_EQ(bar->maximum() + bar->pageStep(),
              list->headerTop(QStringLiteral("Documents")) + list->headerHeight(false) + 600 * OrganizerFileRow::height() +
                  OrganizerReviewList::bottomMargin);
    // The last row at the bottom of the scroll range.
    bar->setValue(bar->maximum());
    r.settle();
    const QUuid lastID = r.model().plan()->actions.last().id;
    EXPECT_EQ(list->rowRect(lastID).bottom() + 1 + OrganizerReviewList::bottomMargin, list->viewport()->height());
    EXPECT_EQ(list->rowAt(list->rowRect(lastID).center()), lastID);
    // Keys walk every row; the focused one scrolls into view, below the pinned header.
    bar->setValue(0);
    r.settle();
    // With nothing focused, the first press lands on row 0, so 300 presses end on row 299 and not
    // 300.
    for (int i = 0; i < 300; ++i) r.model().handleKey(Model::Key::down);
    r.settle();
    ASSERT_TRUE(r.model().focusedActionID());
    const QUuid focused = *r.model().focusedActionID();
    EXPECT_EQ(focused, r.model().plan()->actions[299].id);
    EXPECT_TRUE(list->rowContent(focused).isFocused);
    EXPECT_TRUE(list->viewport()->rect().contains(list->rowRect(focused)));
    // Back up: the row comes out from under the pinned header.
    for (int i = 0; i < 40; ++i) r.model().handleKey(Model::Key::up);
    r.settle();
    const QUuid up = *r.model().focusedActionID();
    ASSERT_NE(list->pinnedHeader(), nullptr);
    EXPECT_GE(list->rowRect(up).top(), list->pinnedHeader()->geometry().bottom() + 1);
}

// The rows are painted, so a screen reader finds them only through the interfaces the list's
// viewport offers. The test reads one row's name, note and states, then unticks it through its
// checkbox the way an assistive tool would.
TEST(SmartOrganizerViewTest, AssistiveTechnologySeesNamedRowsAndTheSelectedOne)
{
    ViewRig r;
    OrganizerReviewList* list = r.openReview();
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(list->viewport());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::List);
    // The rows follow the live widgets (intro, headers, left-alone section, hover actions).
    QHash<QString, QAccessibleInterface*> rows;
    for (int i = 0; i < canvas->childCount(); ++i)
        if (QAccessibleInterface* child = canvas->child(i); child && child->role() == QAccessible::ListItem)
            rows.insert(child->text(QAccessible::Name), child);
    EXPECT_EQ(rows.size(), 7);
    ASSERT_TRUE(rows.contains(QStringLiteral("Beach.png")));
    QAccessibleInterface* beach = rows.value(QStringLiteral("Beach.png"));
    EXPECT_EQ(beach->text(QAccessible::Description),
              QStringLiteral("Saved as “Beach 2.png” so it doesn’t replace a file already there"));
    EXPECT_EQ(canvas->indexOfChild(beach) >= 0, true);
    EXPECT_FALSE(beach->state().selected);
    EXPECT_TRUE(beach->state().selectable);
    EXPECT_TRUE(beach->state().checked);
    ASSERT_EQ(beach->childCount(), 1);
    QAccessibleInterface* box = beach->child(0);
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_EQ(box->parent(), beach);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Will move"));
    // Focus makes the row selected; the box's toggle unticks it.
    QUuid beachID;
    for (const OrganizerAction& a : r.model().plan()->actions)
        if (a.sourceURL.endsWith(QStringLiteral("/Beach.png"))) beachID = a.id;
    r.model().setFocusedActionID(beachID);
    r.settle();
    // The same `beach` and `box` are asked again after each change. They must stay valid through a
    // refresh and answer from the row as it is now, not from when they were fetched.
    EXPECT_TRUE(beach->state().selected);
    EXPECT_EQ(canvas->focusChild(), beach);
    auto* toggle = box->actionInterface();
    ASSERT_NE(toggle, nullptr);
    // Works through the accessibility action, with no mouse event, and must reach the plan just as
    // a click on the box does.
    toggle->doAction(QAccessibleActionInterface::toggleAction());
    r.settle();
    EXPECT_FALSE(list->rowContent(beachID).action.isSelected);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Stays"));
    EXPECT_FALSE(beach->state().checked);
    EXPECT_EQ(beach->text(QAccessible::Description), QStringLiteral("Was going to Images"));
}

// Drag events are built by hand and sent to the viewport in the order Qt would send them: enter,
// move, drop. A real drag would need a pointer and its own event loop.
TEST(SmartOrganizerViewTest, RowsDroppedOnARowGoWhereThatRowGoes)
{
    ViewRig r;
    OrganizerReviewList* list = r.openReview();
    ASSERT_NE(list, nullptr);
    // A copy, so indexes and ids stay usable while the plan changes underneath.
    const QList<OrganizerAction> actions = r.model().plan()->actions;
    // Notes.txt stays; Song.mp3 is then dragged onto it.
    r.model().setMoves(QList<QUuid>{actions[4].id}, false);
    r.settle();
    // Read after settle(), because unticking Notes.txt has moved its row into the staying group.
    const QPoint notes = list->rowRect(actions[4].id).center();
    QMimeData data;
    // A dragged row travels as plain text: its id without braces, in capitals. The same form
    // serves below as the key of the hover over a row.
    data.setText(actions[5].id.toString(QUuid::WithoutBraces).toUpper());
    QDragEnterEvent enter(notes, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(notes, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    const QString spot = actions[4].id.toString(QUuid::WithoutBraces).toUpper();
    // The hover is recorded in the model as the event is handled, so it is checked at once. The
    // tint that shows it eases in and has to wait for settle().
    EXPECT_TRUE(r.model().dropHovers().contains(spot));
    EXPECT_TRUE(r.model().dropHovers().value(spot).isStay);
    r.settle();
    EXPECT_DOUBLE_EQ(list->dropTint(Model::DropTarget::stay()), 1.0);
    QDropEvent drop(QPointF(notes), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(r.model().dropHovers().isEmpty());
    r.settle();
    EXPECT_FALSE(list->rowContent(actions[5].id).action.isSelected);
    // The staying group keeps the plan's order: Notes.txt is entry 4 and Song.mp3 entry 5, so
    // Song.mp3 comes last.
    EXPECT_EQ(list->rowContent(actions[5].id).position, OrganizerRowPosition::last);
    EXPECT_DOUBLE_EQ(list->dropTint(Model::DropTarget::stay()), 0.0);
    // A folder from the file manager is the page's, not the rows'.
    QMimeData folder;
    // Carries text as well as a URL, as a file manager may send. The rows must not take that text
    // for the id of a row.
    folder.setUrls({QUrl::fromLocalFile(r.root)});
    folder.setText(r.root);
    QDragEnterEvent outside(notes, Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    outside.setAccepted(false);
    QApplication::sendEvent(list->viewport(), &outside);
    EXPECT_TRUE(r.model().dropHovers().isEmpty());
}

TEST(SmartOrganizerViewTest, TheGroupUnderTheTopEdgeKeepsItsHeaderPinned)
{
    ViewRig r(ViewRig::Scans::many);
    // Two sections: the first 300 files stay, the other 300 go to Documents.
    r.model().open(r.root);
    r.settle();
    QList<QUuid> archive;
    // Unticks entries 0 to 299, which leaves 300 rows under Documents and puts 300 under the
    // staying header below it. Both groups are taller than the page, so each can be scrolled far
    // enough to pin its header.
    for (int i = 0; i < 300; ++i) archive.push_back(r.model().plan()->actions[i].id);
    r.model().setMoves(archive, false);
    r.view->show();
    r.settle();
    ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    OrganizerReviewList* list = r.view->review();
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->verticalScrollBar();
    // Both tops are measured in the content, so they do not change with scrolling. The `true` asks
    // for the staying group, which has no folder name. A group that is not there gives -1, which
    // the checks below rule out.
    const int documents = list->headerTop(QStringLiteral("Documents"));
    const int staying = list->headerTop(QString(), true);
    ASSERT_GT(documents, 0);
    ASSERT_GT(staying, documents);
    const int height = list->headerHeight(false);
    // Settles after each jump, so the pinned header has been worked out for the new position
    // before it is read.
    const auto scrollTo = [&](int value) {
        bar->setValue(value);
        r.settle();
    };
    // At the top every header is in its own place.
    scrollTo(0);
    EXPECT_EQ(list->pinnedHeader(), nullptr);
    ASSERT_NE(list->header(QStringLiteral("Documents")), nullptr);
    EXPECT_EQ(list->header(QStringLiteral("Documents"))->geometry().top(), documents);
    // Inside the Documents rows its header is pinned at the top edge.
    scrollTo(documents + 2000);
    ASSERT_NE(list->pinnedHeader(), nullptr);
    EXPECT_EQ(list->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_EQ(list->pinnedHeader()->objectName(), QStringLiteral("folderHeader:Documents"));
    EXPECT_EQ(list->pinnedHeader()->geometry().top(), 0);
    EXPECT_EQ(list->pinnedHeader()->height(), height);
    // A row under the header is hidden by it: the header lies above the painted rows.
    EXPECT_TRUE(list->pinnedHeader()->isVisible());
    EXPECT_EQ(list->viewport()->childAt(QPoint(list->viewport()->width() / 2, 4)) != nullptr, true);
    r.shoot(QStringLiteral("review-pinned"), "light");
    // Inside the staying rows the staying header replaces it.
    scrollTo(staying + 1000);
    ASSERT_NE(list->pinnedHeader(), nullptr);
    EXPECT_TRUE(list->pinnedIsStay());
    EXPECT_EQ(list->pinnedHeader()->objectName(), QStringLiteral("stayingHeader"));
    EXPECT_EQ(list->pinnedFolder(), QString());
    // Just before the staying header reaches the top, it pushes the pinned one up.
    scrollTo(staying - height / 2);
    ASSERT_NE(list->pinnedHeader(), nullptr);
    EXPECT_EQ(list->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_LT(list->pinnedHeader()->geometry().top(), 0);
    EXPECT_EQ(list->pinnedHeader()->geometry().bottom() + 1, staying - bar->value());
    ASSERT_NE(list->header(QString(), true), nullptr);
    EXPECT_EQ(list->header(QString(), true)->geometry().top(), staying - bar->value());
    // With its header exactly at the top edge nothing is pinned.
    scrollTo(documents);
    EXPECT_EQ(list->pinnedHeader(), nullptr);
    // A collapsed group's header is its whole section: once it has gone past
    // the top edge and the next header sits there, nothing is pinned.
    scrollTo(0);
    r.model().toggleCollapsed(QStringLiteral("Documents"));
    r.settle();
    const int stayingNow = list->headerTop(QString(), true);
    EXPECT_EQ(stayingNow, documents + height);
    scrollTo(stayingNow);
    EXPECT_EQ(list->pinnedHeader(), nullptr);
    // Four pixels short of the staying header, so only the last four pixels of the collapsed
    // Documents header are left in view.
    scrollTo(stayingNow - 4);
    ASSERT_NE(list->pinnedHeader(), nullptr);
    EXPECT_EQ(list->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_EQ(list->pinnedHeader()->geometry().bottom() + 1, 4);
}

TEST(SmartOrganizerViewTest, CollapsingAGroupEasesItsRowsAway)
{
    inBothMotions([&] {
        ViewRig r;
        OrganizerReviewList* list = r.openReview();
        ASSERT_NE(list, nullptr);
        const int images = list->headerTop(QStringLiteral("Images"));
        const int next = list->headerTop(QStringLiteral("Music"));
        // The height that closing Images must take away from everything below it, since the group
        // holds three rows.
        const int rows = 3 * OrganizerFileRow::height();
        // Music follows Images' three rows.
        ASSERT_EQ(next, images + list->headerHeight(false) + rows);
        // It closes with an ease (the next header climbs through the places in
        // between); once closed its rows are gone.
        const int collapses = list->collapsesStarted();
        QList<int> seen;
        const QUuid first = r.model().grouped().value(QStringLiteral("Images")).front().id;
        r.model().toggleCollapsed(QStringLiteral("Images"));
        // The predicate also records each new place of the Music header while it waits. All three
        // end conditions are needed: just after the toggle the list is not animating yet, so
        // stillness alone would look like the end. Only the final place is checked, as reduce
        // motion may pass through fewer.
        ASSERT_TRUE(waitForEvents([&] {
            const int now = list->headerTop(QStringLiteral("Music"));
            if (seen.isEmpty() || seen.last() != now) seen << now;
            return !r.view->isRefreshPending() && !list->isAnimating() && now == next - rows;
        }, 20000, 10));
        EXPECT_FALSE(list->hasRow(first));
        EXPECT_EQ(seen.last(), next - rows);
        // Opening brings them back at their places.
        r.model().toggleCollapsed(QStringLiteral("Images"));
        r.settle();
        EXPECT_TRUE(list->hasRow(first));
        EXPECT_EQ(list->headerTop(QStringLiteral("Music")), next);
        // Closing and opening each count as one, and the count is the same with reduced motion.
        EXPECT_EQ(list->collapsesStarted(), collapses + 2);
    });
}

TEST(SmartOrganizerViewTest, TickingARowKeepsTheListAndTheScrollPositionAndSpringsTheRows)
{
    ViewRig r(ViewRig::Scans::many);
    OrganizerReviewList* list = r.openReview();
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->verticalScrollBar();
    // Halfway down 600 rows, entries 299 and 300 lie near the middle of the viewport, so the click
    // below hits a box that is on screen and the rows on either side are laid out.
    bar->setValue(bar->maximum() / 2);
    r.settle();
    const int scrolled = bar->value();
    const QList<OrganizerAction> actions = r.model().plan()->actions;
    QWidget* content = r.view->content();
    QWidget* topBar = r.view->topBar();
    const int springs = list->movesStarted();
    const QRect beforeRow = list->rowRect(actions[300].id);
    click(list->viewport(), list->checkboxRect(actions[299].id).center());
    r.settle();
    // Compares the widgets by address. A page that rebuilt its content on every tick would look
    // the same but would lose the scroll position and the running motion.
    EXPECT_EQ(r.view->content(), content);
    EXPECT_EQ(r.view->review(), list);
    EXPECT_EQ(r.view->topBar(), topBar);  // nothing on it changed
    EXPECT_EQ(bar->value(), scrolled);
    // The rows below the ticked one moved up one place, with a spring.
    EXPECT_GT(list->movesStarted(), springs);
    // Entry 299 has left the group, so entry 300 moves up by exactly one row while the scroll
    // position stays where it was.
    EXPECT_EQ(list->rowRect(actions[300].id).top(), beforeRow.top() - OrganizerFileRow::height());
    EXPECT_FALSE(list->rowContent(actions[299].id).action.isSelected);
    // Entry 299 is alone in the staying group, hence `only`. Entries 298 and 300 are now
    // neighbours with others on both sides, so neither has become the end of its group.
    EXPECT_EQ(list->rowContent(actions[299].id).position, OrganizerRowPosition::only);
    EXPECT_EQ(list->rowContent(actions[298].id).position, OrganizerRowPosition::middle);
    EXPECT_EQ(list->rowContent(actions[300].id).position, OrganizerRowPosition::middle);
    EXPECT_GE(list->headerTop(QString(), true), 0);
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 599 files"));
    // Ticking it again takes it back to its place in the group, and the staying group goes.
    r.model().setMoves(QList<QUuid>{actions[299].id}, true);
    r.settle();
    EXPECT_TRUE(list->rowContent(actions[299].id).action.isSelected);
    // The whole rectangle is compared, so the row has to return to the same place as well as the
    // same size.
    EXPECT_EQ(list->rowRect(actions[300].id), beforeRow);
    EXPECT_EQ(list->headerTop(QString(), true), -1);
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 600 files"));
}

TEST(SmartOrganizerViewTest, AStageChangeCrossFadesButARefillDoesNot)
{
    inBothMotions([&] {
        ViewRig r;
        r.view->show();
        r.settle();
        ASSERT_EQ(r.view->contentKey(), QStringLiteral("choose"));
        // Looks the picture up afresh at each call instead of holding a pointer, since the widget
        // may not exist yet or may be replaced between two looks.
        const auto fading = [&] { return r.view->findChild<QWidget*>(QStringLiteral("fadingPicture")); };
        // Any fade left from first showing the page has to be over, or the check after open()
        // could mistake it for the stage change.
        ASSERT_TRUE(waitForEvents([&] { return fading() == nullptr || fading()->isHidden(); }, 20000, 10));
        // Choose → scanning: a picture of the chooser lies over the content and fades away.
        r.model().open(r.root);
        ASSERT_TRUE(waitForEvents([&] { return fading() != nullptr && !fading()->isHidden(); }, 20000, 10));
        EXPECT_FALSE(fading()->size().isEmpty());
        EXPECT_TRUE(fading()->testAttribute(Qt::WA_TransparentForMouseEvents));
        r.settle();
        ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
        ASSERT_TRUE(waitForEvents([&] {
            // Opening a folder passes through two stage changes, to scanning and then to the plan,
            // so more than one picture may exist. Each one has to be hidden, where findChild would
            // look at just one.
            for (QWidget* w : r.view->findChildren<QWidget*>(QStringLiteral("fadingPicture")))
                if (!w->isHidden()) return false;
            return true;
        }, 20000, 10));
        // Ticking a row refills the review in place: nothing fades.
        OrganizerReviewList* list = r.view->review();
        r.model().setMoves(QList<QUuid>{r.model().plan()->actions[0].id}, false);
        // Waits for the refresh only. settle() could take long enough for a wrongly started fade
        // to end unseen.
        ASSERT_TRUE(waitForEvents([&] { return !r.view->isRefreshPending(); }, 20000, 10));
        EXPECT_EQ(r.view->review(), list);
        EXPECT_FALSE(list->rowContent(r.model().plan()->actions[0].id).action.isSelected);
        for (QWidget* w : r.view->findChildren<QWidget*>(QStringLiteral("fadingPicture"))) EXPECT_TRUE(w->isHidden());
    });
}

TEST(SmartOrganizerViewTest, TheFolderDropHighlightFadesInAndOut)
{
    inBothMotions([&] {
        ViewRig r;
        r.view->show();
        r.settle();
        QMimeData folder;
        folder.setUrls({QUrl::fromLocalFile(r.root)});
        // The drag goes to the page itself, not to the review's rows. The same event object is
        // sent again further down for the pointer coming back.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(r.view.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(r.view->showsDropHighlight());
        QWidget* highlight = r.view->dropHighlight();
        EXPECT_TRUE(highlight->isVisible());
        // The opacity effect exists only while the highlight is fading and is removed when the
        // fade ends, so its presence tells that a fade is under way.
        EXPECT_NE(highlight->graphicsEffect(), nullptr);  // fading in
        ASSERT_TRUE(waitForEvents([&] { return highlight->graphicsEffect() == nullptr; }, 20000, 10));
        EXPECT_EQ(highlight->geometry(), r.view->content()->geometry());
        QDragLeaveEvent leave;
        QApplication::sendEvent(r.view.get(), &leave);
        EXPECT_FALSE(r.view->showsDropHighlight());
        EXPECT_TRUE(highlight->isVisible());  // fading out
        EXPECT_NE(highlight->graphicsEffect(), nullptr);
        ASSERT_TRUE(waitForEvents([&] { return highlight->isHidden(); }, 20000, 10));
        // Coming back while it fades out shows it again.
        QApplication::sendEvent(r.view.get(), &enter);
        // Leave and enter follow with no events handled between them, so the fade out is cut
        // short. Its end must not hide the highlight that has just been asked for again.
        QApplication::sendEvent(r.view.get(), &leave);
        QApplication::sendEvent(r.view.get(), &enter);
        ASSERT_TRUE(waitForEvents([&] { return highlight->graphicsEffect() == nullptr; }, 20000, 10));
        EXPECT_TRUE(highlight->isVisible());
        QApplication::sendEvent(r.view.get(), &leave);
        ASSERT_TRUE(waitForEvents([&] { return highlight->isHidden(); }, 20000, 10));
    });
}

TEST(SmartOrganizerViewTest, KeysReachTheModel)
{
    ViewRig r;
    r.view->show();
    r.model().open(r.root);
    r.settle();
    // These keys are sent to the page rather than straight to the model, so the page's own mapping
    // of keys and modifiers is part of what is tested.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(r.view.get(), &down);
    ASSERT_TRUE(r.model().focusedActionID());
    const QUuid first = *r.model().focusedActionID();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(r.view.get(), &shifted);
    EXPECT_EQ(*r.model().focusedActionID(), first);  // a modifier: ignored
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // Unticks the focused row, which puts one file into the staying list. Ctrl+A then ticks every
    // row again and empties that list.
    QApplication::sendEvent(r.view.get(), &x);
    EXPECT_EQ(r.model().staying().size(), 1);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(r.view.get(), &all);
    EXPECT_TRUE(r.model().staying().isEmpty());

    // Ctrl+Z is never the page's own: it is Edit ▸ Undo's, which undoes
    // the page's newest entry, the newest run.
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    claim.ignore();
    QApplication::sendEvent(r.view.get(), &claim);
    EXPECT_FALSE(claim.isAccepted());
    r.addRun();
    // Going back to the chooser lets the page take up the run that was just added, so that its
    // history has an entry to undo.
    r.model().goToChooser();
    r.settle();
    QKeyEvent again(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    again.ignore();
    QApplication::sendEvent(r.view.get(), &again);
    EXPECT_FALSE(again.isAccepted());
    PageUndoHistory* history = PageUndoHistory::ownedBy(r.view.get());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->undoTitle(), QStringLiteral("Undo Organize"));
    ASSERT_TRUE(history->undoNewest());
    r.settle();
    ASSERT_TRUE(r.model().notice());
    // The two files are the two pairs that addRun() put into the journal.
    EXPECT_EQ(r.model().notice()->text, QStringLiteral("Undone. 2 files are back in Downloads."));
}

// The Ctrl+Z the undo button prints, pressed in a window whose Undo holds the
// key (as Edit ▸ Undo does: the newest entry of the page on screen), with the
// page or any of its controls holding the keyboard: the key reaches the
// window's Undo and the newest run is undone.
TEST(SmartOrganizerViewTest, CtrlZUndoesTheNewestRunWhicheverControlHasTheKeyboard)
{
    // A named way to bring a settled page to a state where a run can be undone. Each is run again
    // for every control, so it has to work on a fresh rig.
    struct Stage {
        const char* what;
        std::function<void(ViewRig&)> reach;
    };
    const Stage stages[] = {
        {"the chooser with a past run", [](ViewRig& r) { r.addRun(); r.model().goToChooser(); r.settle(); }},
        // (The rig's runs are not journaled; the past run is the one undone.)
        {"a finished run", [](ViewRig& r) { r.addRun(); r.model().open(r.root); r.settle(); r.model().organize(); r.settle(); }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        int pressedFrom = 0;
        // One fresh page per control, so each press has a run of its own to undo.
        for (int index = -1;; ++index) {
            QWidget window;  // outlives the rig's page, which it holds
            ViewRig r;
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            // The window becomes the page's parent while the rig still owns it. The rig is
            // declared later and so destroyed first; the page then removes itself from the
            // window's children and is not deleted a second time.
            r.view->setParent(&window);
            layout->addWidget(r.view.get());
            int windowUndos = 0;
            auto* windowUndo = new QAction(QStringLiteral("Undo"), &window);
            windowUndo->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
            // The shortcut works only while its action belongs to a widget of the active window,
            // hence this call and the wait for activation below.
            window.addAction(windowUndo);
            QObject::connect(windowUndo, &QAction::triggered, &window, [&] {
                ++windowUndos;
                if (PageUndoHistory* history = PageUndoHistory::ownedBy(&window)) history->undoNewest();
            });
            window.resize(980, 720);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            r.settle();
            stage.reach(r);
            ASSERT_TRUE(r.model().undoTarget());
            ASSERT_TRUE(r.view->undoButton()->isShown());
            ASSERT_TRUE(r.view->undoButton()->toolTip().contains(QStringLiteral("Ctrl+Z"))) << r.view->undoButton()->toolTip().toStdString();
            // Gathered after the stage is reached, since each stage has its own controls. Hidden,
            // disabled and unfocusable ones cannot hold the keyboard.
            QList<QWidget*> controls;
            for (QWidget* child : r.view->findChildren<QWidget*>())
                if (child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) controls << child;
            if (index >= controls.size()) {
                // Keeps the loop from passing on nothing: the page and at least one control must
                // really have taken the focus.
                EXPECT_GT(pressedFrom, 1) << "a control besides the page to press from";
                break;
            }
            QWidget* focus = index < 0 ? r.view.get() : controls[index];
            focus->setFocus(Qt::OtherFocusReason);
            // A control that does not keep the keyboard is no place a person presses from.
            if (QApplication::focusWidget() == focus) {
                const std::string name = std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString();
                ++pressedFrom;
                // Taken just before the press, so the checks measure what this one key did: a
                // shorter history and exactly one more call of the window's Undo.
                const qsizetype undone = r.model().history().size();
                const int undosBefore = windowUndos;
                QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
                r.settle();
                EXPECT_FALSE(r.model().undoTarget()) << "Ctrl+Z does nothing with " << name << " focused";
                EXPECT_LT(r.model().history().size(), undone) << name;
                EXPECT_EQ(windowUndos, undosBefore + 1) << "Ctrl+Z did not reach the window's Undo from " << name;
            }
        }
    }
}

// With the keyboard outside the page (where a closed menu leaves it, here a
// button of the window beside the page), Ctrl+Z still reaches the window's
// Undo and undoes the page's newest run: no control of the page binds the
// key a second time, which would leave it to neither.
TEST(SmartOrganizerViewTest, CtrlZUndoesTheNewestRunWithTheKeyboardOutsideThePage)
{
    QWidget window;
    ViewRig r;
    auto* layout = new QVBoxLayout(&window);
    auto* outside = new QPushButton(QStringLiteral("Elsewhere"), &window);
    outside->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(outside);
    r.view->setParent(&window);
    layout->addWidget(r.view.get());
    int windowUndos = 0;
    auto* windowUndo = new QAction(QStringLiteral("Undo"), &window);
    windowUndo->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    window.addAction(windowUndo);
    QObject::connect(windowUndo, &QAction::triggered, &window, [&] {
        ++windowUndos;
        if (PageUndoHistory* history = PageUndoHistory::ownedBy(&window)) history->undoNewest();
    });
    window.resize(980, 760);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    r.settle();
    // Added once the page has settled, so going to the chooser is what brings the run onto the
    // page.
    r.addRun();
    r.model().goToChooser();
    r.settle();
    ASSERT_TRUE(r.model().undoTarget());
    ASSERT_TRUE(r.view->undoButton()->isShown());
    outside->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), outside);
    QTest::keyClick(outside, Qt::Key_Z, Qt::ControlModifier);
    r.settle();
    // Exactly one: a second binding of the key in the window would make the shortcut ambiguous,
    // and Qt then does not trigger the action at all.
    EXPECT_EQ(windowUndos, 1);
    EXPECT_FALSE(r.model().undoTarget()) << "Ctrl+Z did not undo the run";
}

// Tests the sheet by itself with a validator of its own, without a page. `committed` collects what
// the sheet hands over, so an empty list proves that a refused or cancelled name went nowhere.
TEST(SmartOrganizerViewTest, FolderNameSheetTrimsValidatesAndCommits)
{
    QStringList committed;
    NameSheet::Content content;
    content.title = QStringLiteral("Move to a New Folder");
    content.commitTitle = QStringLiteral("Move");
    content.validate = [](const QString& name) -> std::optional<QString> {
        if (name.isEmpty()) return QStringLiteral("Enter a name for the folder.");
        if (name.contains(QLatin1Char('/'))) return QStringLiteral("Folder names can't contain “/” or “:”.");
        if (name == u"taken") return QStringLiteral("A file named “taken” is already there.");
        return std::nullopt;
    };
    content.onCommit = [&committed](const QString& name) { committed << name; };
    {
        NameSheet sheet(content);
        sheet.field()->setText(QStringLiteral("   "));
        EXPECT_FALSE(sheet.commitButton()->isEnabled());
        // The button is disabled for a blank name, so commit() is called directly. Three spaces
        // reach the validator as an empty name, which shows that trimming comes before the check.
        sheet.commit();  // Return in the field still runs the check
        EXPECT_EQ(sheet.problem(), QStringLiteral("Enter a name for the folder."));
        sheet.field()->setText(QStringLiteral("a/b"));
        EXPECT_FALSE(sheet.problem());  // typing clears it
        sheet.commit();
        EXPECT_EQ(sheet.problem(), QStringLiteral("Folder names can't contain “/” or “:”."));
        EXPECT_EQ(sheet.field()->text(), QStringLiteral("a/b"));  // kept
        sheet.cancelButton()->click();
        EXPECT_TRUE(committed.isEmpty());
    }
    {
        NameSheet sheet(content);
        // Spaces and a line break around the name must not reach onCommit, or they would end up in
        // a folder's name.
        sheet.field()->setText(QStringLiteral("  Receipts \n"));
        sheet.commitButton()->click();
        EXPECT_EQ(committed, QStringList{QStringLiteral("Receipts")});
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    // The screen's validator without a folder.
    ViewRig r;
    // No folder has been opened on this rig, so even a good name is refused with a request to
    // choose one first.
    EXPECT_EQ(r.model().validateFolderName(QStringLiteral("X")), QStringLiteral("Choose a folder first."));
}

// Takes the page through each stage in light and then in dark, with one picture at each stop. It
// has almost no checks of its own: the pictures are meant to be looked at. Without the output
// folder the same steps still run, so a crash or a page that does not settle shows up anyway.
TEST(SmartOrganizerViewTest, Photographs)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // The appearance is set in the shared flags and applied to the application before the rig
        // is built, so the page is made in its final colours.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        ViewRig r;
        r.addRun();
        r.settle();
        r.shoot(QStringLiteral("choose"), look);
        r.model().open(r.root);
        r.settle();
        r.shoot(QStringLiteral("review"), look);
        // The pointer over a row shows its actions.
        if (OrganizerReviewList* list = r.view->review()) {
            const auto images = r.model().grouped().value(QStringLiteral("Images"));
            mouse(list->viewport(), QEvent::MouseMove, list->rowRect(images[1].id).center());
            r.settle();
            r.shoot(QStringLiteral("review-hover"), look);
            // Moves the pointer off the row, so its hover actions do not appear in the pictures
            // that follow.
            mouse(list->viewport(), QEvent::MouseMove, QPoint(2, 2));
        }
        // A collapsed group, a staying file, the left-alone section, a drop
        // hover over a header and a notice.
        const auto actions = r.model().plan()->actions;
        r.model().setMoves(QList<QUuid>{actions[4].id}, false);
        r.model().toggleCollapsed(QStringLiteral("Music"));
        r.model().setShowsLeftAlone(true);
        r.model().setFocusedActionID(actions[3].id);
        r.model().setDropHover(true, QStringLiteral("header:Documents"), Model::DropTarget::toFolder(QStringLiteral("Documents")));
        // Made taller for this one picture, so that more of the adjusted review fits, and put back
        // just below.
        r.view->resize(980, 1100);
        r.settle();
        r.shoot(QStringLiteral("review-adjusted"), look);
        r.view->resize(980, 720);
        r.model().setDropHover(false, QStringLiteral("header:Documents"), Model::DropTarget::toFolder(QStringLiteral("Documents")));
        r.model().requestNewFolder({actions[0].id});
        r.settle();
        if (auto* sheet = r.view->folderNameSheet()) {
            sheet->field()->setText(QStringLiteral("a/b"));
            // "a/b" is refused, so the sheet stays open with its message showing for the picture.
            // Rejecting it afterwards clears the way for the confirmation.
            sheet->commit();
            r.shoot(QStringLiteral("sheet"), look, sheet);
            sheet->reject();
        }
        r.settle();
        r.model().setConfirming(true);
        r.settle();
        if (auto* box = r.view->confirmation()) {
            r.shoot(QStringLiteral("confirm"), look, box);
            // Only the picture of the question is wanted. Closing it leaves the plan as it was,
            // and organize() is then called directly.
            box->reject();
        }
        r.settle();
        r.model().organize();
        r.settle();
        r.shoot(QStringLiteral("done"), look);
        r.settle();
        // The target is the run from addRun(), since the fake execute() adds nothing to the
        // history. Without that run there would be no value to read here.
        r.model().undo(*r.model().undoTarget());
        r.settle();
        r.shoot(QStringLiteral("choose-notice"), look);
        // A long plan scrolled: the group's header pinned over its rows.
        {
            ViewRig many(ViewRig::Scans::many);
            many.view->show();
            many.model().open(many.root);
            many.settle();
            if (OrganizerReviewList* list = many.view->review()) {
                // Far enough past the Documents header for it to be pinned over its rows in the
                // picture.
                list->verticalScrollBar()->setValue(list->headerTop(QStringLiteral("Documents")) + 1000 + 20);
                many.model().setFocusedActionID(many.model().plan()->actions[30].id);
                many.settle();
                many.shoot(QStringLiteral("review-pinned"), look);
            }
        }
        // A tidy folder and a failed scan.
        for (const auto& [scans, name] : {std::pair{ViewRig::Scans::tidy, "tidy"}, std::pair{ViewRig::Scans::failing, "error"},
                                          std::pair{ViewRig::Scans::slow, "scanning"}}) {
            ViewRig other(scans);
            other.view->show();
            if (scans == ViewRig::Scans::slow) {
                other.shoot(QStringLiteral("choose-counting"), look);
                // The folder table is let go only after its picture is taken. The scan's gate
                // stays closed, so the page can settle on the chooser now and be held at scanning
                // afterwards.
                other.letTheCountGo();
            }
            other.settle();
            other.model().open(other.root);
            // A held scan does not finish before the rig is destroyed, so settling here would run
            // into its time limit. shoot() gives the page its short fixed time instead.
            if (scans != ViewRig::Scans::slow) other.settle();
            other.shoot(QStringLiteral("review-%1").arg(QLatin1String(name)), look);
        }
    }
    // The appearance is shared by the whole process, so light is restored for the tests that run
    // after this one.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
