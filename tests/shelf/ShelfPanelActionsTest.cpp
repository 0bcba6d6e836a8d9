// The search panel's actions reach the stores: the stage command (one row
// toggles, several are added, the drop panel is asked for), a staged row can
// be the selection, the file menu pins and unpins, "Open With" and the
// panel's open record the files, against the scripted engine of the panel
// tests.
#include "ShelfTestSupport.h"
#include "panel/PanelFakes.h"

#include "files/FileContextMenu.h"
#include "files/FileMenuActions.h"
#include "panel/PanelChromeBinding.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"

#include <gtest/gtest.h>

namespace {
// A panel showing rows for three real files and a missing one.
struct StagingRig : PanelRig {
    // Declared before paths, whose initializer already makes files in this folder.
    ScratchFiles files;
    // This is the shared shelf, which outlasts the test. The constructor clears it so that rows
    // left by an earlier test do not count.
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // The tests address these by index. Number 3 is only a path: the panel shows a row for it, but
    // no file exists.
    QStringList paths{files.make("A.png"), files.make("B.pdf"), files.make("C.txt"), files.path("D.txt")};
    StagingRig() {
        shelf.clear();
        panel->show(false);
        type(QStringLiteral("files"));
        // The engine gives no answer by itself. Typing opens a search, the newest open one is
        // answered with a hit for each path, and the clock is then moved by hand before a test
        // reads the rows.
        engine.answerSearch(engine.openSearches().back(), hitsAt(paths));
        clock.advance(0.2);
    }
    ResultRow row(int i) const { return panel->rows().at(i); }
    // Paths come in shelf order, so comparing with this list checks the order of staging too.
    QStringList staged() const {
        QStringList out;
        for (const ResultRow& each : shelf.stagedRows()) out << each.url;
        return out;
    }
};
} // namespace

TEST(ShelfPanelActions, StagingOneRowTogglesItAndAsksForTheDropPanel) {
    StagingRig rig;
    QList<double> shows;
    Emissions hides;
    // The lambdas refer to locals of this test while the shared shelf lives on, so both
    // connections are cut at the end. A later emission would otherwise write to variables that are
    // gone.
    const auto showing = QObject::connect(&rig.shelf, &StagingShelfStore::dropPanelShowRequested,
                                          [&](double seconds) { shows.append(seconds); });
    const auto hiding =
        QObject::connect(&rig.shelf, &StagingShelfStore::dropPanelHideRequested, [&] { hides.note(); });
    rig.panel->select(rig.row(0));
    rig.panel->stageSelected();
    EXPECT_EQ(rig.staged(), QStringList{rig.paths[0]});
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Staged A.png (Alt+D)"));
    ASSERT_EQ(shows.size(), 1);
    EXPECT_EQ(shows.front(), 4.0);
    // Hides from before this point are not of interest; only those caused by the second press are
    // counted.
    hides.clear();
    rig.panel->stageSelected();
    EXPECT_TRUE(rig.staged().isEmpty());
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Removed from Staging Shelf"));
    // At least one hide is asked for, not exactly one, so the test does not depend on how often
    // the shelf repeats the request while it becomes empty.
    EXPECT_GE(hides.size(), 1);

    // A shelf row of the same path under another id counts as staged.
    rig.shelf.stage(rowFor(rig.paths[1], FileKind::pdf, QStringLiteral("elsewhere")));
    // The panel's row has a different id from the one just staged, so only the equal path can make
    // this press a removal.
    rig.panel->select(rig.row(1));
    rig.panel->stageSelected();
    EXPECT_TRUE(rig.staged().isEmpty());

    // A missing file is not staged.
    rig.panel->select(rig.row(3));
    rig.panel->stageSelected();
    EXPECT_TRUE(rig.staged().isEmpty());
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Removed from Staging Shelf"));
    QObject::disconnect(showing);
    QObject::disconnect(hiding);
}

TEST(ShelfPanelActions, StagingMarkedRowsAddsTheRestAndCountsThemAll) {
    StagingRig rig;
    // B is staged beforehand so that the command meets a mixed set: A is new, B is already there
    // and D is missing.
    rig.shelf.stage(rig.row(1));
    for (int i : {0, 1, 3}) rig.panel->toggleMark(rig.row(i));
    rig.panel->stageSelected();
    // B keeps its place at the front and is not toggled off, A is appended, and D is left out
    // because it has no file.
    EXPECT_EQ(rig.staged(), (QStringList{rig.paths[1], rig.paths[0]}));
    // The number is that of the marked rows, 3, although only A was added.
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Staged 3 files (Alt+D)"));
}

TEST(ShelfPanelActions, TheBatchFooterStageButtonStagesTheMarkedRows) {
    StagingRig rig;
    for (int i : {0, 2}) rig.panel->toggleMark(rig.row(i));
    // The footer's action is fetched through the chrome binding with default actions, so this
    // checks that the button leads to the same command as stageSelected() on the panel.
    PanelChromeBinding::actions(*rig.panel, PanelChromeActions{}).stageSelected();
    EXPECT_EQ(rig.staged(), (QStringList{rig.paths[0], rig.paths[2]}));
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Staged 2 files (Alt+D)"));
}

TEST(ShelfPanelActions, AStagedRowCanBeTheSelection) {
    StagingRig rig;
    // The scripted search never returned this file, so the panel can know the row only through the
    // shelf.
    const QString other = rig.files.make("shelf-only.txt");
    rig.shelf.stage(rowFor(other));
    rig.panel->select(rowFor(other));
    const auto selected = rig.panel->selectedRow();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->url, other);
}

TEST(ShelfPanelActions, TheFileMenuPinsAndOpenWithRecords) {
    ScratchFiles files;
    ToastLog log;
    UserDefaults defaults(QStringLiteral("ShelfMenu"), files.path("defaults"));
    RememberedFilesServices services;
    services.toasts = &log.toasts;
    services.defaults = &defaults;
    PinnedFilesStore pins(files.path("store"), services);
    RecentlyOpenedStore recents(files.path("store"), services);
    FileMenuActions::Services menu;
    menu.toasts = &log.toasts;
    menu.pins = &pins;
    menu.recents = &recents;
    QList<QStringList> started;
    // This stands in for launching a program: it notes the command line and reports success, so
    // the test starts no process.
    menu.start = [&](const QString& program, const QStringList& arguments, const QString&) {
        started.append(QStringList{program} + arguments);
        return true;
    };
    FileMenuActions actions(menu);
    const QStringList targets{files.make("a.txt"), files.make("b.txt")};

    actions.togglePin(targets);
    EXPECT_EQ(log.messages.back(), QStringLiteral("Pinned 2 items to Home"));
    EXPECT_TRUE(pins.areAllPinned(targets));
    actions.togglePin({targets[0]});
    EXPECT_EQ(log.messages.back(), QStringLiteral("Unpinned from Home"));
    // With no targets nothing is pinned and no toast appears, so the count stays at the two
    // messages from before.
    actions.togglePin({});
    EXPECT_EQ(log.messages.size(), 2);

    // In a desktop entry %F takes the whole list of files, so the two targets need one start and
    // not two.
    const MimeApplications::Application viewer{QStringLiteral("viewer.desktop"), QStringLiteral("/a/viewer.desktop"),
                                               QStringLiteral("Viewer"), QStringLiteral("viewer %F"), QString()};
    actions.openWith(viewer, targets);
    ASSERT_EQ(recents.items().size(), 2u);
    // The targets are recorded in their given order and each goes to the front, so the last one
    // ends up first.
    EXPECT_EQ(recents.items()[0].filePath, targets[1]);
    EXPECT_EQ(recents.items()[1].filePath, targets[0]);
    EXPECT_EQ(started.size(), 1);
}

TEST(ShelfPanelActions, TheMenuTitlesThePinEntryByWhetherAllArePinned) {
    FileMenuFacts facts;
    // The facts are captured by reference, so setting allPinned below changes what the next call
    // returns.
    const auto titles = [&] {
        QStringList out;
        for (const SelectionAction& entry : FileContextMenu::entries(QStringLiteral("/p/a.txt"), QStringLiteral("Open"),
                                                                    {}, facts))
            out << entry.title;
        return out;
    };
    // Only the last four titles are compared, and the empty ones are separators. The entries
    // before them may change without touching this test.
    EXPECT_EQ(titles().mid(titles().size() - 4),
              (QStringList{"", "Pin to Home", "", "Move to Trash"}));
    facts.allPinned = true;
    EXPECT_TRUE(titles().contains(QStringLiteral("Unpin from Home")));

    ScratchFiles files;
    const QString file = files.make("pinned.txt");
    // factsFor takes no store as an argument, so the pin goes into the shared one. It is taken out
    // again at the end because that store outlasts the test.
    PinnedFilesStore::shared().pin(QStringList{file});
    EXPECT_TRUE(FileContextMenu::factsFor(file, file, {file}).allPinned);
    // One target without a pin is enough to make the answer false, so the menu would offer to pin.
    EXPECT_FALSE(FileContextMenu::factsFor(file, file, {file, files.make("other.txt")}).allPinned);
    PinnedFilesStore::shared().unpin(QStringList{file});
}

TEST(ShelfPanelActions, ThePanelsOpenRecordsInTheRecentlyOpenedFiles) {
    ScratchFiles files;
    AppModel model{AppSettings{}};
    const PanelHost host = PanelHost::live(model, [](const ResultRow&) {});
    const QString path = files.make("opened.pdf");
    host.recordOpen(rowFor(path, FileKind::pdf));
    // The shared store may hold entries from elsewhere, so only the front one is checked, after
    // making sure that there is one.
    ASSERT_FALSE(RecentlyOpenedStore::shared().items().empty());
    EXPECT_EQ(RecentlyOpenedStore::shared().items().front().filePath, path);
    EXPECT_EQ(RecentlyOpenedStore::shared().items().front().kindRaw, QStringLiteral("pdf"));
}
