// The Indexed Folders pane over a recording backend: which control reaches
// which controller or engine call and whether the pane asks for a refresh,
// the drives offered from a stand-in mount root, the folder list before and
// after the summaries, the permission row and banner, and the undo of removals.
#include "FoldersPaneRig.h"

#include "settings/FolderStatusRow.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsCatalog.h"
#include "settings/SettingsEmptyRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowLabel.h"
#include "settings/TypeExclusionsEditor.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The calls a control made, without the page model's own summary requests.
QStringList actions(const QStringList& calls)
{
    // The order and repeats of the calls are kept, so a test can compare the exact sequence. A
    // recorded list of a summary request followed by "rescan" comes out as just "rescan", and an
    // empty list stays empty.
    QStringList out;
    for (const QString& call : calls)
        if (!call.startsWith(u"rootSummaries")) out << call;
    return out;
}

// One chosen root, with the other settings left at their defaults. The path is just text here:
// nothing creates /data/a on disk.
AppSettings oneFolder()
{
    AppSettings settings;
    settings.roots = {QStringLiteral("/data/a")};
    return settings;
}

// qobject_cast gives null both for an entry without an anchor and for an anchor that is not a
// SettingsRow. Either case comes back as "<no row>", so the comparison in the test fails with a
// readable value instead of a crash.
QString subtitleOf(FoldersPane& pane, const char* entry)
{
    auto* row = qobject_cast<SettingsRow*>(pane.anchor(QString::fromLatin1(entry)));
    return row ? row->label()->subtitleText() : QStringLiteral("<no row>");
}

} // namespace

// Table-driven: a case first brings about the state in which its control is shown and enabled,
// then clicks it and compares two things, the calls that were recorded and whether the refresh
// generation grew.
TEST(FoldersPaneTest, EachControlReachesItsCallAndRefreshesWhenItShould)
{
    struct Case {
        const char* name;
        const char* control;
        // Runs before the rig exists, because the rig takes the settings and status when it is
        // built. The backend passed in is therefore a scratch one, and recheckAnswer and
        // screenAccess are the two fields carried over from it. A new case that sets another
        // backend field needs a copy for it as well.
        std::function<void(AppSettings&, IndexStatus&, RecordingSettingsBackend&)> given;
        QStringList calls;
        // Checked in both directions: a control marked false fails the test if it does move the
        // refresh generation.
        bool refresh;
    };
    const Case cases[] = {
        {"banner grant", "bannerGrant", [](AppSettings&, IndexStatus& s, auto&) { s.unreadableRoots = {"/data/a"}; },
         {"unlockAllUnreadableFolders"}, true},
        {"files row grant", "filesAccessGrant", [](AppSettings&, IndexStatus& s, auto&) { s.code.unreadableRoots = {"/code/x"}; },
         {"unlockAllUnreadableFolders"}, true},
        {"files row assistant", "filesAccessOpen", [](AppSettings&, IndexStatus& s, auto&) { s.unreadableRoots = {"/data/a"}; },
         {"showPermissionAssistant folders"}, false},
        {"resume", "indexingResume", [](AppSettings&, IndexStatus& s, auto&) { s.paused = true; s.pending = 2; },
         {"setIndexingPaused false"}, false},
        {"index now", "indexingIndexNow",
         [](AppSettings&, IndexStatus& s, auto&) { s.pending = 2; s.waitingFor = QStringLiteral("on battery"); },
         {"indexNowOnBattery"}, false},
        {"pause", "indexingPause",
         [](AppSettings&, IndexStatus& s, auto&) { s.activity = IndexActivity::indexing(3, 10); s.pending = 7; },
         {"setIndexingPaused true"}, false},
        {"rescan", "rescanButton", [](AppSettings&, IndexStatus&, auto&) {}, {"rescan"}, true},
        {"add folder", "addFolderButton", [](AppSettings&, IndexStatus&, auto&) {}, {"addFolders"}, false},
        {"check again, something came back", "checkAgain", [](AppSettings&, IndexStatus&, auto& b) { b.recheckAnswer = true; },
         {"recheckUnreadableRoots", "playSuccessSound"}, true},
        {"check again, nothing changed", "checkAgain", [](AppSettings&, IndexStatus&, auto&) {}, {"recheckUnreadableRoots"}, true},
        {"screen recording refused", "screenAllow", [](AppSettings&, IndexStatus&, auto& b) { b.screenAccess = false; },
         {"requestScreenRecordingAccess", "showPermissionAssistant screenRecording"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings = oneFolder();
        IndexStatus status;
        RecordingSettingsBackend scratch;
        c.given(settings, status, scratch);
        // A rig for each case keeps recorded calls and the refresh counter from leaking into the
        // next one.
        FoldersPaneRig rig(settings, status);
        rig.backend.recheckAnswer = scratch.recheckAnswer;
        rig.backend.screenAccess = scratch.screenAccess;
        // Adding folders goes through a callback on the state, not straight to the backend.
        // Routing it to the recorder makes "addFolders" appear among the calls like the other
        // actions.
        rig.state->addFolders = [&] { rig.backend.addFolders(); };
        rig.state->refresh();
        rig.make();
        // Cleared after the setup refresh and the building of the pane, so what remains at the end
        // was recorded from here on.
        rig.backend.calls.clear();
        // Read after the setup refresh above, which would otherwise count as one caused by the
        // click.
        const int refreshes = rig.state->refreshGeneration();
        auto* control = rig.find<QAbstractButton>(c.control);
        ASSERT_NE(control, nullptr);
        // isVisibleTo tells whether the control would show if the pane did, so the pane need not
        // be on screen. The enabled check matters too, since click() does nothing on a disabled
        // button and the failure would then look like a missing call. A failed ASSERT leaves the
        // whole test, not just this case.
        ASSERT_TRUE(control->isVisibleTo(rig.pane.get()));
        ASSERT_TRUE(control->isEnabled());
        control->click();
        rig.settle();
        EXPECT_EQ(actions(rig.backend.calls), c.calls);
        // Growth is compared, not an exact count, so a control that asks for two refreshes passes
        // as well.
        EXPECT_EQ(rig.state->refreshGeneration() > refreshes, c.refresh);
    }
}

// Checks the paused state first and then moves the same pane on to running, so it covers both the
// initial look of the row and its update in place.
TEST(FoldersPaneTest, OnlyTheButtonThatAppliesShowsAndRescanWaitsForResume)
{
    IndexStatus status;
    status.paused = true;
    // Paused with nothing pending: Resume has to show even when no work is waiting.
    FoldersPaneRig rig(oneFolder(), status);
    rig.make();
    // The button is looked up on each call and dereferenced at once, so the name must belong to a
    // widget that exists even while it is hidden.
    auto visible = [&](const char* name) { return rig.find<QAbstractButton>(name)->isVisibleTo(rig.pane.get()); };
    EXPECT_TRUE(visible("indexingResume"));
    EXPECT_FALSE(visible("indexingPause"));
    // This pointer is used again after the status change, so the row has to update its Rescan
    // button rather than replace it.
    auto* rescan = rig.find<QAbstractButton>("rescanButton");
    EXPECT_FALSE(rescan->isEnabled());
    EXPECT_EQ(rescan->toolTip(), QStringLiteral("Resume indexing to rescan folders"));

    // The status moves on: the row follows without being told.
    status.paused = false;
    // Progress is set along with the pending count, 1 of 4 done and 3 left, because Pause belongs
    // to a pass that is running.
    status.activity = IndexActivity::indexing(1, 4);
    status.pending = 3;
    // The model alone is told; nothing on the pane is called.
    rig.model->setStatus(status);
    rig.settle();
    EXPECT_FALSE(visible("indexingResume"));
    EXPECT_TRUE(visible("indexingPause"));
    EXPECT_TRUE(rescan->isEnabled());
    // Compared with the model's own line instead of a fixed sentence, so the wording may change as
    // long as the two agree.
    EXPECT_EQ(rig.pane->findChild<QLabel*>(QStringLiteral("indexingStatusLine"))->text(), rig.model->statusLine());
}

// The text travels to the backend as one raw string, commas and spaces included. Splitting it into
// types is not the pane's task.
TEST(FoldersPaneTest, TypedTypesGoToTheController)
{
    FoldersPaneRig rig(oneFolder());
    rig.make();
    rig.backend.calls.clear();
    rig.pane->typeEditor()->setText(QStringLiteral("heic, txt"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the call can be checked on the next line
    // without settling.
    QApplication::sendEvent(rig.pane->typeEditor(), &press);
    EXPECT_EQ(actions(rig.backend.calls), QStringList{QStringLiteral("setExcludedTypes heic, txt")});
    // The controller stores its parsed list; the field shows that.
    rig.model->editSettings([](AppSettings& s) { s.excludedTypes = {QStringLiteral("heic"), QStringLiteral("txt")}; });
    // Unfinished text, with no Return after it. It is set after the model edit, so the field has
    // to be rewritten from the settings while the rig settles; an update made only inside
    // editSettings would leave "half" standing.
    rig.pane->typeEditor()->setText(QStringLiteral("half"));
    rig.settle();
    EXPECT_EQ(rig.pane->typeEditor()->text(), QStringLiteral("heic, txt"));
}

// Five folders lie under the mount root and two may be offered. The test follows them through
// listing, stopping, adding and ejecting.
TEST(FoldersPaneTest, DrivesComeFromTheMountRootsAndKnowWhetherTheyAreSearched)
{
    AppSettings settings = oneFolder();
    FoldersPaneRig rig(settings);
    // The mount root is reached through a link, so a drive's listed path and
    // the canonical path the chosen folders are stored under differ.
    for (const char* name : {"USBSTICK", "Backup", ".hidden", "Dropbox", "Timeshift-2024"})
        QDir().mkpath(rig.mounts.file(QStringLiteral("real/") + QString::fromLatin1(name)));
    const QString root = rig.mounts.file(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(rig.mounts.file(QStringLiteral("real")), root));
    const QString backup = root + QStringLiteral("/Backup");
    // Backup becomes a chosen folder under its real path, real/Backup, while the pane will list it
    // as linked/Backup. The folder must already exist at this point, since canonicalPath() returns
    // an empty string for a path that does not.
    rig.model->editSettings([&](AppSettings& s) { s.roots << QDir(backup).canonicalPath(); });
    rig.make();
    rig.pane->setMountRoots({root});
    rig.waitForDrives();

    QMap<QString, QString> details;
    QMap<QString, QAbstractButton*> buttons;
    for (QWidget* row : rig.pane->findChildren<QWidget*>(QStringLiteral("driveRow"))) {
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        QStringList texts;
        for (QLabel* label : labels) texts << label->text();
        // The name and the detail are the last two labels of a row, and labels before them are
        // passed over. This check also keeps the index size() - 2 from going negative.
        ASSERT_GE(texts.size(), 2);
        const QString name = texts.at(texts.size() - 2);
        details[name] = texts.last();
        buttons[name] = row->findChild<QAbstractButton*>(QStringLiteral("driveButton"));
    }
    // QMap returns its keys sorted, so the order of the rows on screen is not tested. The hidden
    // folder, Dropbox and Timeshift-2024 must be missing.
    EXPECT_EQ(details.keys(), (QStringList{QStringLiteral("Backup"), QStringLiteral("USBSTICK")}));
    // The prefix depends on matching the listed path with the stored canonical one. A plain text
    // comparison of linked/Backup with real/Backup would leave it out.
    EXPECT_EQ(details.value(QStringLiteral("Backup")), QStringLiteral("Searched \u00B7 Mounted volume or connected disk image"));
    EXPECT_EQ(details.value(QStringLiteral("USBSTICK")), QStringLiteral("Mounted volume or connected disk image"));
    EXPECT_EQ(buttons.value(QStringLiteral("Backup"))->text(), QStringLiteral("Stop Searching"));
    EXPECT_EQ(buttons.value(QStringLiteral("USBSTICK"))->text(), QStringLiteral("Search This Drive"));

    rig.backend.calls.clear();
    int refreshes = rig.state->refreshGeneration();
    buttons.value(QStringLiteral("Backup"))->click();
    rig.settle();
    // If both spellings were equal, the next check would pass without showing which of them was
    // sent.
    ASSERT_NE(QDir(backup).canonicalPath(), backup);
    // Removal has to name the folder as the settings store it, or nothing in the list of roots
    // would match.
    EXPECT_EQ(actions(rig.backend.calls), QStringList{QStringLiteral("removeFolder ") + QDir(backup).canonicalPath()});
    EXPECT_GT(rig.state->refreshGeneration(), refreshes);

    rig.backend.calls.clear();
    refreshes = rig.state->refreshGeneration();
    // The pointer was taken before the first click, so the refresh in between must leave the drive
    // rows standing.
    buttons.value(QStringLiteral("USBSTICK"))->click();
    rig.settle();
    // Adding sends the path as it was listed, through the link, whereas stopping sent the
    // canonical one.
    EXPECT_EQ(actions(rig.backend.calls), QStringList{QStringLiteral("addFolder ") + root + QStringLiteral("/USBSTICK")});
    EXPECT_GT(rig.state->refreshGeneration(), refreshes);

    // Ejected: the listing that lands replaces the list, and an empty one hides the section.
    QDir(rig.mounts.file(QStringLiteral("real"))).removeRecursively();
    // Removing "real" leaves the link pointing at nothing, so this covers a mount root that is
    // gone, not merely one without entries.
    rig.pane->detectDrives();
    rig.waitForDrives();
    EXPECT_TRUE(rig.pane->drives().isEmpty());
    // The section is still found in the pane; it is hidden, not deleted.
    EXPECT_FALSE(rig.find("drivesSection")->isVisibleTo(rig.pane.get()));
}

// Goes through three states in turn: loading while no answer has come, the empty message after an
// empty answer, and rows after an answer with entries.
TEST(FoldersPaneTest, FolderListWaitsForTheSummariesThenShowsOneRowEach)
{
    FoldersPaneRig rig(oneFolder());
    // Answers are kept in pendingSummaries until the test runs them. Without this the loading
    // state could be over before it is checked.
    rig.backend.holdSummaries = true;
    rig.make();
    EXPECT_NE(rig.find("foldersLoading"), nullptr);
    // Asks again while the first request may still be unanswered, so the loop below can have more
    // than one answer to deliver.
    rig.state->refresh();
    while (!rig.backend.pendingSummaries.empty()) {
        // Answers run oldest first. Each is moved out and erased before it is called, because the
        // call may add another request to the same container, and the loop then picks that one up
        // too.
        auto next = std::move(rig.backend.pendingSummaries.front());
        rig.backend.pendingSummaries.erase(rig.backend.pendingSummaries.begin());
        next();
    }
    rig.settle();
    auto* empty = rig.pane->findChild<SettingsEmptyRow*>();
    // The settings hold /data/a all along, yet the empty message shows: the list follows the
    // summaries, not the chosen roots.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No folders yet. Tallow only searches the folders you add."));

    rig.backend.holdSummaries = false;
    // The entries differ in their path and in the first flag, which is set for the one expected to
    // carry the "Not connected" badge.
    rig.backend.mainSummaries = {{QStringLiteral("/data/a"), false, false, {}},
                                 {QStringLiteral("/mnt/Old/Photos"), true, false, {}}};
    rig.state->refresh();
    rig.settle();
    const QList<FolderStatusRow*> rows = rig.pane->folderRows();
    // An ASSERT, since the lines after it index both rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->summary().path, QStringLiteral("/data/a"));
    EXPECT_EQ(rows.at(1)->presentation().badge, QStringLiteral("Not connected"));
}

// The backend records calls without changing any settings, so the test makes the controller's edit
// itself between the removal and the undo.
TEST(FoldersPaneTest, RemovingAFolderOffersAnUndoThatPutsItBack)
{
    AppSettings settings;
    settings.roots = {QStringLiteral("/data/a"), QStringLiteral("/data/b"), QStringLiteral("/data/c")};
    // One skip lies inside the folder to be removed and one outside it, so the undo can be seen to
    // bring back the first and keep the second.
    settings.excludedFolders = {QStringLiteral("/data/a/tmp"), QStringLiteral("/data/b/cache")};
    FoldersPaneRig rig(settings);
    // The summaries are filled in before the refresh because the rows are made from them. Row 1 is
    // /data/b.
    for (const QString& root : settings.roots) rig.backend.mainSummaries.push_back({root, false, false, {}});
    rig.state->refresh();
    rig.make();
    rig.backend.calls.clear();
    rig.pane->folderRows().at(1)->removeButton()->click();
    EXPECT_EQ(actions(rig.backend.calls),
              (QStringList{QStringLiteral("removeFolder /data/b"), QStringLiteral("toast Stopped searching 'b' [Undo]")}));
    // What the controller does: the folder and the skips inside it go.
    rig.model->editSettings([](AppSettings& s) {
        s.roots = {QStringLiteral("/data/a"), QStringLiteral("/data/c")};
        s.excludedFolders = {QStringLiteral("/data/a/tmp")};
    });
    rig.backend.calls.clear();
    // By now the settings hold neither /data/b nor its skip, so the undo has to rely on what was
    // kept from before the click. It sends both lists whole, which puts /data/b back in the middle
    // and not at the end.
    rig.backend.toastAction();
    EXPECT_EQ(actions(rig.backend.calls),
              QStringList{QStringLiteral("applyFolders [/data/a,/data/b,/data/c] [/data/a/tmp,/data/b/cache]")});
}

// setExcluded takes the complete list and not a difference, so adding, removing and undoing each
// have to send the folders that stay as well.
TEST(FoldersPaneTest, SkippedFoldersAddOnlyNewOnesAndRemoveWithUndo)
{
    AppSettings settings = oneFolder();
    settings.excludedFolders = {QStringLiteral("/data/a/tmp")};
    struct Case {
        const char* name;
        QStringList picked;
        QStringList calls;
    };
    // In the first case the current list is tmp and the pick is tmp, cache, cache. The known tmp
    // is dropped, the repeated cache counts once, and the result is tmp, cache with the current
    // entry first. A pick that adds nothing must not write.
    const Case cases[] = {
        {"new ones after the current", {"/data/a/tmp", "/data/a/cache", "/data/a/cache"},
         {"pickFolders Skip", "setExcluded [/data/a/tmp,/data/a/cache]"}},
        {"all already skipped", {"/data/a/tmp"}, {"pickFolders Skip"}},
        {"cancelled", {}, {"pickFolders Skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoldersPaneRig rig(settings);
        rig.make();
        rig.backend.calls.clear();
        // An empty list stands for a dialog that was cancelled.
        rig.backend.picked = c.picked;
        rig.find<QAbstractButton>("skipFoldersAdd")->click();
        EXPECT_EQ(actions(rig.backend.calls), c.calls);
    }

    FoldersPaneRig rig(settings);
    rig.make();
    rig.backend.calls.clear();
    // One folder is skipped, so there is a single row to find.
    QWidget* row = rig.find("skipFolderRow");
    ASSERT_NE(row, nullptr);
    auto* remove = row->findChild<QAbstractButton*>();
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Stop skipping tmp"));
    remove->click();
    // Removing the last skip sends an empty list. The toast names the folder by its last path
    // component.
    EXPECT_EQ(actions(rig.backend.calls),
              (QStringList{QStringLiteral("setExcluded []"), QStringLiteral("toast Stopped skipping 'tmp' [Undo]")}));
    rig.model->editSettings([](AppSettings& s) { s.excludedFolders = {}; });
    rig.settle();
    // The row must be gone from the pane, not just hidden.
    EXPECT_EQ(rig.find("skipFolderRow"), nullptr);
    rig.backend.calls.clear();
    // The undo runs after its row has disappeared, so it must not depend on that row.
    rig.backend.toastAction();
    EXPECT_EQ(actions(rig.backend.calls), QStringList{QStringLiteral("setExcluded [/data/a/tmp]")});
}

// The main index and the code index keep separate lists of roots and of unreadable folders; the
// pane has to treat them as one set.
TEST(FoldersPaneTest, PermissionRowAndBannerNameTheBlockedFoldersOnce)
{
    struct Case {
        const char* name;
        QStringList roots;
        QStringList codeRoots;
        QStringList unreadable;
        QStringList codeUnreadable;
        QString subtitle;
        bool banner;
    };
    const Case cases[] = {
        {"no folders", {}, {}, {}, {}, QStringLiteral("Tallow reads only the folders you add."), false},
        {"only code folders", {}, {"/code/x"}, {}, {}, QStringLiteral("Every added folder can be read."), false},
        {"all readable", {"/data/a"}, {}, {}, {}, QStringLiteral("Every added folder can be read."), false},
        {"the same folder blocked in both indexes", {"/srv/Shared"}, {"/srv/Shared"}, {"/srv/Shared"}, {"/srv/Shared"},
         QStringLiteral("Blocked: Shared."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.roots = c.roots;
        settings.codeRoots = c.codeRoots;
        IndexStatus status;
        status.unreadableRoots = c.unreadable;
        status.code.unreadableRoots = c.codeUnreadable;
        FoldersPaneRig rig(settings, status);
        rig.make();
        rig.pane->show();
        rig.settle();
        // The sentence for "no folders" needs both root lists to be empty. A code folder alone
        // already counts as an added folder.
        EXPECT_EQ(subtitleOf(*rig.pane, "filesAccess"), c.subtitle);
        QWidget* banner = rig.find("foldersBanner");
        EXPECT_EQ(banner->isVisibleTo(rig.pane.get()), c.banner);
        // The allowed mark shows when there is at least one folder and none is blocked. The table
        // has no column for it: the case without folders is recognised by its subtitle starting
        // with "Tallow".
        EXPECT_EQ(rig.find("filesAccessAllowed")->isVisibleTo(rig.pane.get()), !c.banner && !c.subtitle.startsWith(u"Tallow"));
        if (c.banner) {
            QStringList texts;
            for (QLabel* label : banner->findChildren<QLabel*>()) texts << label->text();
            // /srv/Shared is blocked in both indexes but counted once, hence the singular. On
            // failure the message lists the texts that were found.
            EXPECT_TRUE(texts.contains(QStringLiteral("Tallow can't read 1 folder"))) << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("Tallow has no permission to read Shared. Grant access to search it.")));
        }
    }
}

// The pane's rows are the catalogue's Indexed Folders rows, so the settings
// search finds exactly what the pane shows; neither has a row for a
// read-everything grant, which Linux does not have.
TEST(FoldersPaneTest, RowsAreTheCataloguesFolderRowsWithoutADiskWideGrant)
{
    FoldersPaneRig rig(oneFolder());
    rig.make();
    rig.pane->show();
    rig.settle();
    QStringList shown;
    for (SettingsAnchor* anchor : rig.pane->findChildren<SettingsAnchor*>()) shown << anchor->entryId();
    QStringList catalogue;
    for (const SettingsEntry& entry : SettingsCatalog::entries(SettingsTab::folders)) catalogue << entry.id;
    // Sorting both lists leaves the order of the rows out of the comparison. They stay lists, not
    // sets, so an entry shown twice still fails.
    shown.sort();
    catalogue.sort();
    EXPECT_EQ(shown, catalogue);
    EXPECT_FALSE(catalogue.contains(QStringLiteral("fullDiskAccess")));
    EXPECT_EQ(rig.find("fullDiskOpen"), nullptr);
    for (const char* query : {"full disk", "disk access"}) {
        SCOPED_TRACE(query);
        // The search covers the whole catalogue, so a matching entry on another tab would fail
        // here too.
        EXPECT_TRUE(SettingsCatalog::matches(QString::fromLatin1(query), SettingsCatalog::all()).empty());
    }
}

// A drive's two lines take the theme's colours when the theme changes while
// the pane is open: a secondary line kept in the light theme's grey reads at
// barely 1.3:1 on the dark card.
TEST(FoldersPaneTest, DriveLinesFollowALiveThemeSwitch)
{
    AppSettings settings = oneFolder();
    FoldersPaneRig rig(settings);
    // A single drive directly under the mount root, so exactly two lines of text are expected
    // below.
    QDir().mkpath(rig.mounts.file(QStringLiteral("USBSTICK")));
    rig.make();
    rig.pane->setMountRoots({rig.mounts.path()});
    rig.waitForDrives();
    // Reads the colour a label draws with, by its own foreground role, with alpha included. Labels
    // without text are left out, as they have no line to colour.
    const auto colours = [&] {
        QStringList seen;
        for (QWidget* row : rig.pane->findChildren<QWidget*>(QStringLiteral("driveRow")))
            for (QLabel* label : row->findChildren<QLabel*>())
                if (!label->text().isEmpty()) seen << label->palette().color(label->foregroundRole()).name(QColor::HexArgb);
        return seen;
    };
    // Name first in the primary colour, then the detail in the secondary one, in the order the
    // labels are collected.
    const QStringList dark{SystemColors::primary().dark.name(QColor::HexArgb), SystemColors::secondary().dark.name(QColor::HexArgb)};
    // The switch comes after the rows exist; rows built under the dark theme would not show
    // whether they follow a change.
    ApplicationAppearance::choose(AppearanceMode::dark);
    QCoreApplication::processEvents();
    const QStringList afterSwitch = colours();
    // The appearance belongs to the whole application, so light is put back before the result is
    // checked. The colours were copied beforehand for that reason.
    ApplicationAppearance::choose(AppearanceMode::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(afterSwitch, dark);
}
