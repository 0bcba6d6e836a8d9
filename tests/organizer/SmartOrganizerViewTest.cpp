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

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using Model = SmartOrganizerModel;

namespace {

bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

OrganizerAction action(const QString& root, const QString& name, const QString& folder, qint64 size)
{
    OrganizerAction a;
    a.sourceURL = root + QLatin1Char('/') + name;
    a.targetURL = root + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    a.folderName = folder;
    if (size > 0) {
        OrganizerFileFingerprint print{};
        print.fileSize = size;
        a.sourceFingerprint = print;
    }
    return a;
}

struct ViewRig {
    enum class Scans { plan, tidy, failing, slow, many };
    explicit ViewRig(Scans scans = Scans::plan)
    {
        root = dir.filePath(QStringLiteral("Downloads"));
        QDir().mkpath(root + QStringLiteral("/Images"));
        defaults = std::make_unique<UserDefaults>(QStringLiteral("OrganizerViewTest"), dir.path());
        Model::Environment env;
        env.defaults = defaults.get();
        env.scan = [scans](const QString& folder, OrganizerRecipe recipe) {
            OrganizerPlan plan;
            plan.rootDirectory = folder;
            plan.recipe = recipe;
            if (scans == Scans::failing) throw std::runtime_error("The folder “Gone” couldn’t be opened.");
            if (scans == Scans::tidy) return plan;
            if (scans == Scans::slow) QThread::msleep(1500);
            if (scans == Scans::many) {
                for (int i = 0; i < 600; ++i)
                    plan.actions.push_back(action(folder, QStringLiteral("f%1.txt").arg(i), QStringLiteral("Documents"), 10));
                return plan;
            }
            plan.actions = {action(folder, QStringLiteral("Holiday.jpg"), QStringLiteral("Images"), 2'400'000),
                            action(folder, QStringLiteral("Beach.png"), QStringLiteral("Images"), 830'000),
                            action(folder, QStringLiteral("Scan 0001.png"), QStringLiteral("Images"), 120'000),
                            action(folder, QStringLiteral("Invoice March.pdf"), QStringLiteral("Documents"), 64'000),
                            action(folder, QStringLiteral("Notes.txt"), QStringLiteral("Documents"), 0),
                            action(folder, QStringLiteral("Song.mp3"), QStringLiteral("Music"), 5'100'000),
                            action(folder, QStringLiteral("IMG_0042.HEIC"), QStringLiteral("2024/03 - March"), 1'900'000)};
            plan.actions[1].targetURL = folder + QStringLiteral("/Images/Beach 2.png");
            plan.actions[0].sidecarURLs = {folder + QStringLiteral("/Holiday.xmp")};
            plan.skipped = {OrganizerSkippedItem{folder + QStringLiteral("/Projects"), OrganizerSkippedItem::Reason::folder},
                            OrganizerSkippedItem{folder + QStringLiteral("/Tool.app"), OrganizerSkippedItem::Reason::appOrLibrary}};
            return plan;
        };
        env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
            OrganizerPlan next = plan;
            for (OrganizerAction& a : next.actions)
                if (ids.contains(a.id)) a.folderName = folder;
            return next;
        };
        env.execute = [](const OrganizerPlan& plan) {
            OrganizerJournalEntry journal;
            journal.rootDirectoryPath = plan.rootDirectory;
            for (const OrganizerAction& a : plan.selectedActions())
                journal.movedPairs.push_back({a.sourceURL, a.targetURL, std::nullopt, {}});
            return journal;
        };
        env.recentJournals = [this] { return journals; };
        env.undo = [this](const QUuid& id) {
            OrganizerUndoResult result;
            result.journalID = id;
            for (const OrganizerJournalEntry& journal : journals)
                if (journal.id == id) result.restoredPairs = journal.movedPairs;
            result.restoredCount = int(result.restoredPairs.size());
            journals.clear();
            return result;
        };
        env.commonFolderTable = [this, scans] {
            if (scans == Scans::slow) QThread::msleep(1500);
            return QList<std::pair<QString, QString>>{{root, QStringLiteral("Downloads")},
                                                      {dir.filePath(QStringLiteral("Desktop")), QStringLiteral("Desktop")}};
        };
        QDir().mkpath(dir.filePath(QStringLiteral("Desktop")));
        for (const char* name : {"a.txt", "b.txt"}) QFile(root + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
        env.updateStoredPaths = [](const Model::MovePairs&) {};
        env.openFile = [](const QString&) {};
        env.reveal = [](const QStringList&) {};
        env.quickLook = [](const QString&) {};
        env.folderNameProblem = [](const QString& name, const QString&) -> std::optional<QString> {
            if (name.isEmpty()) return QStringLiteral("Enter a name for the folder.");
            if (name.contains(QLatin1Char('/'))) return QStringLiteral("Folder names can't contain “/” or “:”.");
            return std::nullopt;
        };
        view = std::make_unique<SmartOrganizerView>(env, StudioPageCallbacks{}, true, false);
        view->resize(980, 720);
    }
    Model& model() { return view->model(); }
    void settle()
    {
        ASSERT_TRUE(waitFor([this] { return model().pendingTasks() == 0; }));
        QDeadlineTimer flush(50);
        while (!flush.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void shoot(const QString& name, const char* look, QWidget* target = nullptr)
    {
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        if (outDir.isEmpty()) return;
        view->show();
        QDeadlineTimer settleTime(300);
        while (!settleTime.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QDir().mkpath(outDir);
        (target ? target : view.get())->grab().save(outDir + QStringLiteral("/organizer-%1-%2.png").arg(name, QLatin1String(look)));
    }
    void addRun()
    {
        OrganizerJournalEntry journal;
        journal.timestamp = OrganizerJournalEntry::now() - 7200;
        journal.rootDirectoryPath = root;
        journal.movedPairs = {{root + QStringLiteral("/a.png"), root + QStringLiteral("/Images/a.png"), std::nullopt, {}},
                              {root + QStringLiteral("/b.pdf"), root + QStringLiteral("/Documents/b.pdf"), std::nullopt, {}}};
        journals.push_back(journal);
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    QList<OrganizerJournalEntry> journals;
    std::unique_ptr<SmartOrganizerView> view;
};

} // namespace

TEST(SmartOrganizerViewTest, StagesActionBarAndConfirmation)
{
    ViewRig r;
    r.addRun();
    r.view->show();
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("choose"));
    EXPECT_EQ(r.view->actionBar()->leadingLabel()->text(), QStringLiteral("Nothing moves until you approve it"));
    EXPECT_TRUE(r.view->undoButton()->isShown());
    EXPECT_FALSE(r.view->primaryButton()->isVisible());
    EXPECT_NE(r.view->findChild<QWidget*>(QStringLiteral("history")), nullptr);
    EXPECT_EQ(r.view->findChildren<QPushButton*>(QStringLiteral("historyUndo")).size(), 1);

    r.model().open(r.root);
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 7 files"));
    EXPECT_FALSE(r.view->primaryButton()->content().isDisabled);
    EXPECT_TRUE(r.view->topBar()->findChild<QWidget*>() != nullptr);
    // Row positions follow the group order: Images holds three rows.
    const auto groups = r.model().grouped();
    const auto images = groups.value(QStringLiteral("Images"));
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(r.view->row(images[0].id)->content().position, OrganizerRowPosition::first);
    EXPECT_EQ(r.view->row(images[1].id)->content().position, OrganizerRowPosition::middle);
    EXPECT_EQ(r.view->row(images[2].id)->content().position, OrganizerRowPosition::last);
    const auto music = groups.value(QStringLiteral("Music"));
    EXPECT_EQ(r.view->row(music[0].id)->content().position, OrganizerRowPosition::only);
    // A row without a fingerprint keeps an empty size column.
    const auto docs = groups.value(QStringLiteral("Documents"));
    EXPECT_EQ(r.view->row(docs[1].id)->sizeLabelText(), QString());
    EXPECT_EQ(r.view->row(images[1].id)->content().note,
              QStringLiteral("Saved as “Beach 2.png” so it doesn’t replace a file already there"));

    // Focus shows the hover actions; a drop hover over the row's folder wins.
    r.model().setFocusedActionID(images[0].id);
    EXPECT_TRUE(r.view->row(images[0].id)->showsHoverActions());
    EXPECT_FALSE(r.view->row(images[1].id)->showsHoverActions());
    const QColor focused = r.view->row(images[0].id)->backgroundColor();
    r.model().setDropHover(true, QStringLiteral("header:Images"), Model::DropTarget::toFolder(QStringLiteral("Images")));
    EXPECT_NE(r.view->row(images[0].id)->backgroundColor(), focused);
    EXPECT_TRUE(r.view->row(images[2].id)->content().isDropTarget);
    r.model().setDropHover(false, QStringLiteral("header:Images"), Model::DropTarget::toFolder(QStringLiteral("Images")));

    // The checkbox asks the model and always shows the plan's tick.
    r.view->row(music[0].id)->checkbox()->click();
    r.settle();
    EXPECT_FALSE(r.model().plan()->actions[5].isSelected);
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 6 files"));

    // Menus: a ticked row never offers its own folder and ends with Keep in.
    QMenu move;
    r.view->fillMoveMenu(move, r.model().plan()->actions[0]);
    QStringList titles;
    for (QAction* entry : move.actions())
        if (!entry->isSeparator()) titles << entry->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("2024 › 03 - March"), QStringLiteral("Documents"), QStringLiteral("Music"),
                                   QStringLiteral("New Folder…"), QStringLiteral("Keep in Downloads")}));
    QMenu folder;
    r.view->fillFolderMenu(folder, QStringLiteral("2024/03 - March"));
    EXPECT_NE(folder.actions().front()->text(), QStringLiteral("Rename Folder…"));
    QMenu images2;
    r.view->fillFolderMenu(images2, QStringLiteral("Images"));
    EXPECT_EQ(images2.actions().front()->text(), QStringLiteral("Rename Folder…"));
    EXPECT_EQ(images2.actions().last()->text(), QStringLiteral("Show Folder in File Manager"));

    // Organize asks first; Organize in the question runs.
    r.view->primaryButton()->content().action();
    r.settle();
    ASSERT_TRUE(r.view->confirmation());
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
    r.view->primaryButton()->content().action();
    r.settle();
    EXPECT_EQ(r.view->contentKey(), QStringLiteral("choose"));
}

TEST(SmartOrganizerViewTest, EverySymbolThePageDrawsIsBundled)
{
    for (const char* name : {"folder.badge.gearshape", "folder.badge.plus", "chevron.right", "chevron.down", "folder.fill",
                             "pin", "eye", "folder", "checkmark.circle", "checkmark.circle.fill",
                             "exclamationmark.triangle.fill", "xmark", "arrow.up.forward"})
        EXPECT_TRUE(SymbolIcons::has(QString::fromLatin1(name))) << name;
}

TEST(SmartOrganizerViewTest, RowsAreMadeAsTheyScrollIntoView)
{
    ViewRig r(ViewRig::Scans::many);
    r.view->show();
    r.model().open(r.root);
    r.settle();
    ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    // Rows are made once the page has laid out, which can take a while on a loaded machine.
    EXPECT_TRUE(waitFor([&] { return r.view->builtRowCount() > 0; }));
    const int first = r.view->builtRowCount();
    EXPECT_LT(first, 100);
    r.view->scrollArea()->verticalScrollBar()->setValue(r.view->scrollArea()->verticalScrollBar()->maximum());
    r.settle();
    EXPECT_TRUE(waitFor([&] { return r.view->builtRowCount() > first; }));
    EXPECT_LT(r.view->builtRowCount(), 300);
    // Keys walk every row whether made or not; the focused one is made.
    for (int i = 0; i < 300; ++i) r.model().handleKey(Model::Key::down);
    r.settle();
    ASSERT_TRUE(r.model().focusedActionID());
    EXPECT_TRUE(r.view->row(*r.model().focusedActionID())->content().isFocused);
}

TEST(SmartOrganizerViewTest, TheGroupUnderTheTopEdgeKeepsItsHeaderPinned)
{
    ViewRig r(ViewRig::Scans::many);
    // Two sections: the first 300 files stay, the other 300 go to Documents.
    r.model().open(r.root);
    r.settle();
    QList<QUuid> archive;
    for (int i = 0; i < 300; ++i) archive.push_back(r.model().plan()->actions[i].id);
    r.model().setMoves(archive, false);
    r.view->show();
    r.settle();
    ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    QScrollBar* bar = r.view->scrollArea()->verticalScrollBar();
    QWidget* viewport = r.view->scrollArea()->viewport();
    // The header in the column (a refill leaves the old ones hidden until they go).
    const auto shown = [&](const QString& name) -> QWidget* {
        for (QWidget* w : r.view->findChildren<QWidget*>(name))
            if (!w->isHidden()) return w;
        return nullptr;
    };
    // Headers are made once the refilled column has laid out, which can take a while on a loaded machine.
    ASSERT_TRUE(waitFor([&] {
        return shown(QStringLiteral("folderHeader:Documents")) && shown(QStringLiteral("stayingHeader"));
    }));
    QWidget* documents = shown(QStringLiteral("folderHeader:Documents"));
    QWidget* staying = shown(QStringLiteral("stayingHeader"));
    ASSERT_NE(documents, nullptr);
    ASSERT_NE(staying, nullptr);
    const auto scrollTo = [&](int value) {
        bar->setValue(value);
        r.settle();
    };
    const auto canvasY = [&](QWidget* w) { return w->mapTo(viewport, QPoint(0, 0)).y() + bar->value(); };
    // At the top every header is in its own place.
    scrollTo(0);
    EXPECT_EQ(r.view->pinnedHeader(), nullptr);
    // Inside the Documents rows its header is pinned at the top edge.
    scrollTo(canvasY(documents) + 2000);
    ASSERT_NE(r.view->pinnedHeader(), nullptr);
    EXPECT_EQ(r.view->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_EQ(r.view->pinnedHeader()->geometry().top(), 0);
    EXPECT_EQ(r.view->pinnedHeader()->height(), documents->height());
    r.shoot(QStringLiteral("review-pinned"), "light");
    // A row under the header is hidden by it (it is drawn on the canvas fill, above the rows).
    EXPECT_TRUE(r.view->pinnedHeader()->isVisible());
    // Inside the staying rows the staying header replaces it.
    scrollTo(canvasY(staying) + 1000);
    ASSERT_NE(r.view->pinnedHeader(), nullptr);
    EXPECT_EQ(r.view->pinnedHeader()->objectName(), QStringLiteral("pinned:stayingHeader"));
    EXPECT_EQ(r.view->pinnedFolder(), QString());
    // Just before the staying header reaches the top, it pushes the pinned one up.
    scrollTo(canvasY(staying) - documents->height() / 2);
    ASSERT_NE(r.view->pinnedHeader(), nullptr);
    EXPECT_EQ(r.view->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_LT(r.view->pinnedHeader()->geometry().top(), 0);
    EXPECT_EQ(r.view->pinnedHeader()->geometry().bottom() + 1, staying->mapTo(viewport, QPoint(0, 0)).y());
    // With its header exactly at the top edge nothing is pinned.
    scrollTo(canvasY(documents));
    EXPECT_EQ(r.view->pinnedHeader(), nullptr);
    // A collapsed group's header is its whole section: once it has gone past
    // the top edge and the next header sits there, nothing is pinned.
    r.model().toggleCollapsed(QStringLiteral("Documents"));
    r.settle();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("stayingHeader")) != nullptr; }));
    staying = shown(QStringLiteral("stayingHeader"));
    ASSERT_NE(staying, nullptr);
    scrollTo(canvasY(staying));
    EXPECT_EQ(r.view->pinnedHeader(), nullptr);
    scrollTo(canvasY(staying) - 4);
    ASSERT_NE(r.view->pinnedHeader(), nullptr);
    EXPECT_EQ(r.view->pinnedFolder(), QStringLiteral("Documents"));
    EXPECT_EQ(r.view->pinnedHeader()->geometry().bottom() + 1, 4);
}

TEST(SmartOrganizerViewTest, TickingARowKeepsTheOtherRowsAndTheScrollPosition)
{
    ViewRig r(ViewRig::Scans::many);
    r.view->show();
    r.model().open(r.root);
    r.settle();
    ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
    QScrollBar* bar = r.view->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    r.settle();
    const int scrolled = bar->value();
    const QList<OrganizerAction> actions = r.model().plan()->actions;
    QWidget* content = r.view->content();
    OrganizerFileRow* other = r.view->row(actions[300].id);
    OrganizerFileRow* ticked = r.view->row(actions[299].id);
    r.view->row(actions[299].id)->checkbox()->click();
    r.settle();
    EXPECT_EQ(r.view->content(), content);
    EXPECT_EQ(bar->value(), scrolled);
    // Untouched rows stay the same widgets; the ticked one and its neighbours
    // (whose corners change) are made again and show the new state.
    EXPECT_EQ(r.view->row(actions[300].id), other);
    EXPECT_NE(r.view->row(actions[299].id), ticked);
    EXPECT_FALSE(r.view->row(actions[299].id)->content().action.isSelected);
    EXPECT_EQ(r.view->row(actions[299].id)->content().position, OrganizerRowPosition::only);
    EXPECT_EQ(r.view->row(actions[298].id)->content().position, OrganizerRowPosition::middle);
    EXPECT_EQ(r.view->row(actions[300].id)->content().position, OrganizerRowPosition::middle);
    EXPECT_TRUE(waitFor([&] { return r.view->findChild<QWidget*>(QStringLiteral("stayingHeader")) != nullptr; }));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 599 files"));
    // Ticking it again takes it back to its place in the group, and the staying group goes.
    r.view->row(actions[299].id)->checkbox()->click();
    r.settle();
    EXPECT_TRUE(r.view->row(actions[299].id)->content().action.isSelected);
    EXPECT_EQ(r.view->row(actions[300].id), other);
    EXPECT_TRUE(waitFor([&] { return r.view->findChild<QWidget*>(QStringLiteral("stayingHeader")) == nullptr; }));
    EXPECT_EQ(r.view->primaryButton()->content().title, QStringLiteral("Organize 600 files"));
}

TEST(SmartOrganizerViewTest, AStageChangeCrossFadesButARefillDoesNot)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        PlatformFlags::shared().setReduceMotion(reduce);
        ViewRig r;
        r.view->show();
        r.settle();
        ASSERT_EQ(r.view->contentKey(), QStringLiteral("choose"));
        const auto fading = [&] { return r.view->findChild<QWidget*>(QStringLiteral("fadingPicture")); };
        ASSERT_TRUE(waitFor([&] { return fading() == nullptr || fading()->isHidden(); }));
        // Choose → scanning: a picture of the chooser lies over the content and fades away.
        r.model().open(r.root);
        ASSERT_TRUE(waitFor([&] { return fading() != nullptr && !fading()->isHidden(); }));
        EXPECT_FALSE(fading()->size().isEmpty());
        EXPECT_TRUE(fading()->testAttribute(Qt::WA_TransparentForMouseEvents));
        r.settle();
        ASSERT_EQ(r.view->contentKey(), QStringLiteral("plan"));
        ASSERT_TRUE(waitFor([&] {
            for (QWidget* w : r.view->findChildren<QWidget*>(QStringLiteral("fadingPicture")))
                if (!w->isHidden()) return false;
            return true;
        }));
        // Ticking a row refills the review in place: nothing fades.
        r.model().setMoves(QList<QUuid>{r.model().plan()->actions[0].id}, false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (QWidget* w : r.view->findChildren<QWidget*>(QStringLiteral("fadingPicture"))) EXPECT_TRUE(w->isHidden());
    }
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(SmartOrganizerViewTest, KeysReachTheModel)
{
    ViewRig r;
    r.view->show();
    r.model().open(r.root);
    r.settle();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(r.view.get(), &down);
    ASSERT_TRUE(r.model().focusedActionID());
    const QUuid first = *r.model().focusedActionID();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(r.view.get(), &shifted);
    EXPECT_EQ(*r.model().focusedActionID(), first);  // a modifier: ignored
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(r.view.get(), &x);
    EXPECT_EQ(r.model().staying().size(), 1);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(r.view.get(), &all);
    EXPECT_TRUE(r.model().staying().isEmpty());

    // Ctrl+Z is claimed from the window's Undo only while a run can be undone.
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    claim.ignore();
    QApplication::sendEvent(r.view.get(), &claim);
    EXPECT_FALSE(claim.isAccepted());
    r.addRun();
    r.model().goToChooser();
    r.settle();
    QKeyEvent again(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    again.ignore();
    QApplication::sendEvent(r.view.get(), &again);
    EXPECT_TRUE(again.isAccepted());
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(r.view.get(), &undo);
    r.settle();
    ASSERT_TRUE(r.model().notice());
    EXPECT_EQ(r.model().notice()->text, QStringLiteral("Undone. 2 files are back in Downloads."));
}

TEST(SmartOrganizerViewTest, FolderNameSheetTrimsValidatesAndCommits)
{
    QStringList committed;
    OrganizerFolderNameSheet::Content content;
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
        OrganizerFolderNameSheet sheet(content);
        sheet.field()->setText(QStringLiteral("   "));
        EXPECT_FALSE(sheet.commitButton()->isEnabled());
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
        OrganizerFolderNameSheet sheet(content);
        sheet.field()->setText(QStringLiteral("  Receipts \n"));
        sheet.commitButton()->click();
        EXPECT_EQ(committed, QStringList{QStringLiteral("Receipts")});
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    // The screen's validator without a folder.
    ViewRig r;
    EXPECT_EQ(r.model().validateFolderName(QStringLiteral("X")), QStringLiteral("Choose a folder first."));
}

TEST(SmartOrganizerViewTest, Photographs)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        ViewRig r;
        r.addRun();
        r.settle();
        r.shoot(QStringLiteral("choose"), look);
        r.model().open(r.root);
        r.settle();
        r.shoot(QStringLiteral("review"), look);
        // A collapsed group, a staying file, the left-alone section, a drop
        // hover over a header and a notice.
        const auto actions = r.model().plan()->actions;
        r.model().setMoves(QList<QUuid>{actions[4].id}, false);
        r.model().toggleCollapsed(QStringLiteral("Music"));
        r.model().setShowsLeftAlone(true);
        r.model().setFocusedActionID(actions[3].id);
        r.model().setDropHover(true, QStringLiteral("header:Documents"), Model::DropTarget::toFolder(QStringLiteral("Documents")));
        r.view->resize(980, 1100);
        r.settle();
        r.shoot(QStringLiteral("review-adjusted"), look);
        r.view->resize(980, 720);
        r.model().setDropHover(false, QStringLiteral("header:Documents"), Model::DropTarget::toFolder(QStringLiteral("Documents")));
        r.model().requestNewFolder({actions[0].id});
        r.settle();
        if (auto* sheet = r.view->folderNameSheet()) {
            sheet->field()->setText(QStringLiteral("a/b"));
            sheet->commit();
            r.shoot(QStringLiteral("sheet"), look, sheet);
            sheet->reject();
        }
        r.settle();
        r.model().setConfirming(true);
        r.settle();
        if (auto* box = r.view->confirmation()) {
            r.shoot(QStringLiteral("confirm"), look, box);
            box->reject();
        }
        r.settle();
        r.model().organize();
        r.settle();
        r.shoot(QStringLiteral("done"), look);
        r.settle();
        r.model().undo(*r.model().undoTarget());
        r.settle();
        r.shoot(QStringLiteral("choose-notice"), look);
        // A tidy folder and a failed scan.
        for (const auto& [scans, name] : {std::pair{ViewRig::Scans::tidy, "tidy"}, std::pair{ViewRig::Scans::failing, "error"},
                                          std::pair{ViewRig::Scans::slow, "scanning"}}) {
            ViewRig other(scans);
            other.view->show();
            if (scans == ViewRig::Scans::slow) other.shoot(QStringLiteral("choose-counting"), look);
            other.settle();
            other.model().open(other.root);
            if (scans != ViewRig::Scans::slow) other.settle();
            other.shoot(QStringLiteral("review-%1").arg(QLatin1String(name)), look);
        }
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
