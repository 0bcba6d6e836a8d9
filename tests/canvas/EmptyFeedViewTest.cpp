// The empty feed: which of its five screens shows, with which texts and
// controls, and what each control asks of the window model and the
// application controller; and the preparation state's symbol.
#include "studio/canvas/EmptyFeedView.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using PreparationAction = LibraryPreparationPresentation::Action;
using Variant = EmptyFeedView::Variant;

// The rows run from the strongest rule to the weakest, and several keep a weaker condition set to
// prove the order. The first row is failed and also offers to resume, yet expects the plain folder
// because nothing has been chosen yet. The failed row still carries the resume action and must not
// show the pause symbol. The paused and battery rows are busy, so their action has to win over the
// busy symbol.
TEST(EmptyFeedView, PreparationSymbolFirstMatchWins)
{
    struct Case {
        const char* name;
        bool busy;
        // Empty when the presentation offers no action; the last two rows then differ by the busy
        // flag alone, folder against clock.
        std::optional<PreparationAction> action;
        bool hasFolders;
        bool failed;
        QString symbol;
    };
    const Case cases[] = {
        {"no folders, failed and paused", false, PreparationAction::resumeIndexing, false, true, QStringLiteral("folder")},
        {"failed", false, PreparationAction::resumeIndexing, true, true, QStringLiteral("exclamationmark.triangle")},
        {"paused", true, PreparationAction::resumeIndexing, true, false, QStringLiteral("pause.circle")},
        {"on battery", true, PreparationAction::powerSettings, true, false, QStringLiteral("bolt.slash")},
        {"preparing", true, std::nullopt, true, false, QStringLiteral("folder")},
        {"otherwise", false, std::nullopt, true, false, QStringLiteral("clock")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Title and detail are the same filler in each row, so a differing symbol can only come
        // from the busy flag, the action or the two arguments beside the presentation.
        const LibraryPreparationPresentation p{QStringLiteral("t"), QStringLiteral("d"), c.busy, c.action};
        EXPECT_EQ(EmptyFeedView::emptyFeedSymbol(p, c.hasFolders, c.failed), c.symbol);
    }
}

// One row of the screen table: the first fields are put into the models, and the last three are
// what the view must then show.
struct FeedCase {
    const char* name;
    bool folders;
    StudioNavSection section;
    // Edits a status that is already idle. It may be left empty, as in the model download row, so
    // it has to be tested before the call: calling an empty std::function throws.
    std::function<void(IndexStatus&)> change;
    DownloadState::Phase download;
    std::optional<QString> readError;
    Variant variant;
    QString symbol;
    QStringList texts;  // title, message, then the controls
};

// Each row builds its own window and view, so nothing carries over between rows and a new one can
// be added anywhere in the table.
TEST(EmptyFeedView, ChoosesItsScreenAndControls)
{
    const QString preparing = QStringLiteral("Preparing your library");
    const QString preparingDetail = QStringLiteral(
        "Real files will appear here as they become searchable. You can keep using your computer while Tallow works.");
    // Rows with searchable files expect one of the feed's own screens. The recent and tag sections
    // come back further down without this change, and there the preparation screen takes their
    // place.
    const auto searchable = [](IndexStatus& s) { s.searchable = 40; };
    const auto ready = DownloadState::Phase::ready;
    const FeedCase cases[] = {
        {"read error wins while files are searchable", true, StudioNavSection::folder(QStringLiteral("/srv/x")),
         searchable, ready, QStringLiteral("Permission denied: /srv/x"), Variant::unreadableFolder,
         QStringLiteral("lock.trianglebadge.exclamationmark"),
         {QStringLiteral("Could Not Read Folder"), QStringLiteral("Permission denied: /srv/x"),
          QStringLiteral("Check Permissions…"), QStringLiteral("Refresh")}},
        {"recent", true, StudioNavSection::recent(), searchable, ready, std::nullopt, Variant::noRecentlyOpened,
         QStringLiteral("clock"),
         {QStringLiteral("No recently opened files"),
          QStringLiteral("Files you open in Tallow or in other applications will appear here.")}},
        {"another view", true, StudioNavSection::tag(QStringLiteral("Red")), searchable, ready, std::nullopt,
         Variant::emptyView, QStringLiteral("tray"),
         {QStringLiteral("No files in this view"),
          QStringLiteral("No files match this view. Refresh or choose another category."), QStringLiteral("Refresh")}},
        {"no folders, whatever the engine says", false, StudioNavSection::library(ResultGroupKind::video),
         [](IndexStatus& s) {
             // Paused and failed at once, both of which have screens of their own further down;
             // with no folder chosen the view must still ask for folders first.
             s.paused = true;
             s.activity = IndexActivity::failed(QStringLiteral("x"));
         },
         ready, std::nullopt, Variant::preparation, QStringLiteral("folder"),
         {QStringLiteral("Your files, easier to find"),
          QStringLiteral("Add your folders once. Then find files by their name or by what you remember about them."),
          QStringLiteral("Choose Folders…")}},
        {"paused", true, StudioNavSection::recent(), [](IndexStatus& s) { s.paused = true; }, ready, std::nullopt,
         Variant::preparation, QStringLiteral("pause.circle"),
         {QStringLiteral("Indexing is paused"),
          QStringLiteral("Resume indexing to make more files searchable. Your chosen folders are saved."),
          QStringLiteral("Resume Indexing")}},
        {"waiting for power", true, StudioNavSection::library(ResultGroupKind::audio),
         [](IndexStatus& s) {
             // The waiting reason selects this screen, and its words also appear inside the
             // expected message: "waits while on battery to preserve battery life".
             s.waitingFor = QStringLiteral("on battery");
             s.pending = 8;
         },
         ready, std::nullopt, Variant::preparation, QStringLiteral("bolt.slash"),
         {QStringLiteral("Waiting for power"),
          QStringLiteral("Content indexing waits while on battery to preserve battery life. Plug in your computer to "
                         "continue, or search by filename right now."),
          QStringLiteral("Index Now"), QStringLiteral("Power Settings…")}},
        {"failed", true, StudioNavSection::tag(QStringLiteral("Red")),
         [](IndexStatus& s) { s.activity = IndexActivity::failed(QStringLiteral("disk full")); }, ready,
         std::nullopt, Variant::preparation, QStringLiteral("exclamationmark.triangle"),
         {QStringLiteral("Your library needs attention"),
          QStringLiteral("Review your folder settings to see what needs attention."), QStringLiteral("Review Setup…")}},
        {"model downloading", true, StudioNavSection::recent(), {}, DownloadState::Phase::downloading, std::nullopt,
         Variant::preparation, QStringLiteral("folder"), {preparing, preparingDetail, QStringLiteral("Refresh")}},
        {"warm", true, StudioNavSection::recent(),
         [](IndexStatus& s) {
             // Unlike the battery row, this reason is not repeated in the message, and the
             // expected controls hold neither Index Now nor Power Settings, just Refresh.
             s.waitingFor = QStringLiteral("Mac is warm");
             s.unfinished = 3;
         },
         ready, std::nullopt, Variant::preparation, QStringLiteral("clock"),
         {QStringLiteral("Waiting to cool down"),
          QStringLiteral("Content indexing paused automatically to keep your computer cool and quiet. It will resume "
                         "on its own shortly. Filename search is ready."),
          QStringLiteral("Refresh")}},
    };
    // Declared outside the loop so that the folder stays on disk while each row's window names it
    // as a root.
    TempFolder scratch;
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        if (c.folders) settings.roots = {scratch.path()};
        StudioWindowRig rig({}, settings);
        IndexStatus status;
        // The idle activity goes in before the row's change, so the rows that set a failure
        // overwrite it and not the other way round.
        status.activity = IndexActivity::idle();
        if (c.change) c.change(status);
        rig.appModel->setStatus(status);
        DownloadState download;
        download.phase = c.download;
        rig.appModel->setDownload(download);
        rig.search->browse(c.section, false);
        // Set after browsing, so that the row's own value is the one standing when the view is
        // built; a row without an error sets it to none.
        rig.search->setFolderReadError(c.readError);
        // Built after the models are filled, so its first state is already the expected one and
        // neither a refresh nor a turn of the event loop is needed.
        EmptyFeedView view(*rig.context);
        // The static choice made from the models and the state held by the built view are checked
        // apart, since a view could choose well and still show something else.
        EXPECT_EQ(EmptyFeedView::variantFor(*rig.search, *rig.appModel), c.variant);
        EXPECT_EQ(view.variant(), c.variant);
        EXPECT_EQ(view.symbol(), c.symbol);
        // The whole list is compared in order, so a surplus control or two swapped buttons fail as
        // surely as a wrong text.
        EXPECT_EQ(view.shownTexts(), c.texts);
    }
}

// A folder that is moved or deleted while it is shown is not a question of
// permissions: the listing tells it apart, and the screen offers the nearest
// folder still there and the way back. A path that exists but is no folder
// keeps the unreadable screen.
TEST(EmptyFeedView, AFolderTakenAwayOffersTheNearestFolderNotPermissions)
{
    TempFolder scratch;
    // Two levels are made so that removing Photos takes Trip's parent along. The nearest folder
    // left is then the root, which shows that the search climbs further than one step.
    const QString photos = scratch.file(QStringLiteral("Photos"));
    const QString trip = photos + QStringLiteral("/Trip");
    ASSERT_TRUE(QDir().mkpath(trip));
    AppSettings settings;
    settings.roots = {scratch.path()};
    StudioWindowRig rig({}, settings);
    IndexStatus status;
    status.activity = IndexActivity::idle();
    // Some files are searchable, so the preparation screen does not stand in for the folder's own.
    status.searchable = 5;
    rig.appModel->setStatus(status);
    EmptyFeedView view(*rig.context);
    // Starts a fetch and spins the event loop until the model reports it finished; the result is
    // asserted by the callers, so a listing that never ends stops the test there.
    const auto load = [&] {
        rig.search->loadRecent(false, true);
        return StudioWindowRig::spinUntil([&] { return !rig.search->isRecentFetching(); });
    };

    // The root is visited before Trip so that there is an earlier place to return to, which the
    // Back button in the expected texts relies on.
    rig.search->browse(StudioNavSection::folder(scratch.path()), false);
    rig.search->browse(StudioNavSection::folder(trip), true);
    // The first load happens while Trip exists, so the second one meets a folder that vanished
    // while shown rather than one that was never there.
    ASSERT_TRUE(load());
    ASSERT_TRUE(QDir(photos).removeRecursively());
    ASSERT_TRUE(load());
    view.refresh();
    EXPECT_EQ(view.variant(), Variant::goneFolder);
    EXPECT_EQ(view.symbol(), QStringLiteral("folder.badge.questionmark"));
    // The temporary folder's name differs from run to run, so the button's title is put together
    // from the path.
    const QString nearest = QDir(scratch.path()).dirName();
    EXPECT_EQ(view.shownTexts(),
              (QStringList{QStringLiteral("Folder Not Found"),
                           QStringLiteral("\u201cTrip\u201d is no longer there. It was moved or deleted, or its drive "
                                          "is not connected."),
                           QStringLiteral("Go to \u201c") + nearest + QStringLiteral("\u201d"), QStringLiteral("Back"),
                           QStringLiteral("Refresh")}));
    // pressButton gives false when no such control is shown, which makes it a check for absence as
    // well.
    EXPECT_FALSE(view.pressButton(QStringLiteral("Check Permissions…")));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Go to \u201c") + nearest + QStringLiteral("\u201d")));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::folder(scratch.path()));

    // An empty file will do: the path has to exist without being a folder.
    QFile file(scratch.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    rig.search->browse(StudioNavSection::folder(file.fileName()), true);
    ASSERT_TRUE(load());
    view.refresh();
    EXPECT_EQ(view.variant(), Variant::unreadableFolder);
    EXPECT_TRUE(view.pressButton(QStringLiteral("Check Permissions…")));
}

// One view is led through its screens in turn. The order matters: each step first clears the state
// that would otherwise keep its screen up, and the counts in the recording application add up from
// step to step.
TEST(EmptyFeedView, ControlsCallTheModelAndTheController)
{
    TempFolder scratch;
    AppSettings settings;
    settings.roots = {scratch.path()};
    StudioWindowRig rig({}, settings);
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.searchable = 5;
    rig.appModel->setStatus(status);
    DownloadState download;
    download.phase = DownloadState::Phase::ready;
    rig.appModel->setDownload(download);
    rig.search->browse(StudioNavSection::tag(QStringLiteral("Blue")), false);
    EmptyFeedView view(*rig.context);

    // Refresh reloads the same feed.
    std::int64_t generation = rig.search->recentGeneration;
    ASSERT_EQ(view.variant(), Variant::emptyView);
    EXPECT_TRUE(view.pressButton(QStringLiteral("Refresh")));
    // Only growth is asked for, so the test does not depend on how many steps a reload adds.
    EXPECT_GT(rig.search->recentGeneration, generation);

    // The screen follows the models by itself, on the next turn.
    rig.search->setFolderReadError(QStringLiteral("Operation not permitted"));
    // No refresh is called here, on purpose: the wait passes only if the view notices the model's
    // change on its own.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return view.variant() == Variant::unreadableFolder; }));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Check Permissions…")));
    EXPECT_EQ(rig.app.permissionAssistantCount, 1);
    // Read afresh, because the first Refresh has already raised the number and the old value would
    // let this check pass without a reload.
    generation = rig.search->recentGeneration;
    EXPECT_TRUE(view.pressButton(QStringLiteral("Refresh")));
    EXPECT_GT(rig.search->recentGeneration, generation);

    // The read error wins over the other screens even with searchable files, so it goes first; the
    // searchable count then drops to zero to let the preparation screen in.
    rig.search->setFolderReadError(std::nullopt);
    status.searchable = 0;
    status.paused = true;
    rig.appModel->setStatus(status);
    view.refresh();
    EXPECT_TRUE(view.pressButton(QStringLiteral("Resume Indexing")));
    // Comparing with a list of one false checks two things: the button asked to end the pause, and
    // it asked once.
    EXPECT_EQ(rig.app.pausedCalls, std::vector<bool>{false});

    status.paused = false;
    status.pending = 2;
    status.waitingFor = QStringLiteral("on battery");
    rig.appModel->setStatus(status);
    view.refresh();
    EXPECT_TRUE(view.pressButton(QStringLiteral("Index Now")));
    EXPECT_EQ(rig.app.indexNowCount, 1);
    EXPECT_TRUE(view.pressButton(QStringLiteral("Power Settings…")));
    EXPECT_EQ(rig.app.settingsTabs, QStringList{QStringLiteral("engine")});

    status.waitingFor.reset();
    status.activity = IndexActivity::failed(QStringLiteral("x"));
    rig.appModel->setStatus(status);
    view.refresh();
    // Two files are still pending from the step before, yet a failure must not offer to index them
    // now.
    EXPECT_FALSE(view.pressButton(QStringLiteral("Index Now")));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Review Setup…")));
    // The recorded tabs accumulate, so "engine" is still there from the Power Settings press and
    // "folders" is the new one.
    EXPECT_EQ(rig.app.settingsTabs, (QStringList{QStringLiteral("engine"), QStringLiteral("folders")}));

    // The activity is still failed here, so this also shows in the live view that missing folders
    // win over a failure.
    rig.appModel->editSettings([](AppSettings& s) { s.roots.clear(); });
    view.refresh();
    EXPECT_TRUE(view.pressButton(QStringLiteral("Choose Folders…")));
    EXPECT_EQ(rig.app.chooseFoldersCount, 1);
}

} // namespace
