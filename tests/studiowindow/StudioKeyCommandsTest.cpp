// The browsing window's key commands: which command each key position and
// exact modifier set picks under which conditions (decided from gathered
// facts, without running anything), the Return and Escape ladders, the
// effects that reach the model and the services (run through `handle` on a
// model over the scripted engine, the services recorded), and the adapter
// from key events to positions.
#include "RecordingKeyEnvironment.h"
#include "StudioWindowRig.h"
#include "studiowindow/StudioKeyCommands.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

namespace K = StudioKeyModifier;
constexpr unsigned cmd = K::command, sh = K::shift, opt = K::option, ctl = K::control;

ResultRow makeRow(const QString& name, FileKind kind = FileKind::doc, bool folder = false)
{
    ResultRow row;
    row.url = QStringLiteral("/files/") + name;
    row.id = row.url;
    row.name = name;
    row.folder = QStringLiteral("/files");
    row.kind = kind;
    row.isFolder = folder;
    return row;
}

// Results shown, one document selected and moved to, nothing focused.
StudioKeyFacts resultsFacts()
{
    StudioKeyFacts facts;
    facts.resultsContext = true;
    facts.navigated = true;
    facts.anySelected = true;
    facts.row = makeRow(QStringLiteral("notes.txt"));
    facts.query = QStringLiteral("notes");
    return facts;
}

struct Case {
    const char* what;
    StudioKey key;
    unsigned modifiers;
    std::function<void(StudioKeyFacts&)> tweak;
    QString expected;  // empty: the press passes on
};

auto noRow = [](StudioKeyFacts& f) { f.row.reset(); f.anySelected = false; };
auto inField = [](StudioKeyFacts& f) { f.textEditorFocused = true; f.searchFieldFocused = true; };
auto inEditor = [](StudioKeyFacts& f) { f.textEditorFocused = true; };
auto noResults = [](StudioKeyFacts& f) { f.resultsContext = false; };
auto kindOf(FileKind kind) { return [kind](StudioKeyFacts& f) { f.row->kind = kind; }; }

class KeyDecisions : public ::testing::Test {
protected:
    StudioWindowRig rig;
    RecordingKeyEnvironment environment;
    StudioKeyCommands commands{*rig.search, *rig.appModel, environment};

    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            StudioKeyFacts facts = resultsFacts();
            if (c.tweak) c.tweak(facts);
            const auto decision = commands.decide(StudioKeyPress{c.key, c.modifiers}, facts);
            EXPECT_EQ(decision.command, c.expected) << c.what;
            EXPECT_EQ(decision.consumes(), !c.expected.isEmpty()) << c.what;
        }
    }
};

TEST_F(KeyDecisions, NavigationSelectionAndTheSearchField)
{
    check({
        {"down moves", StudioKey::down, 0, {}, QStringLiteral("moveDown")},
        {"up moves", StudioKey::up, 0, {}, QStringLiteral("moveUp")},
        {"down from the search field still moves", StudioKey::down, 0, inField, QStringLiteral("moveDown")},
        {"down outside results passes", StudioKey::down, 0, noResults, {}},
        {"shift-down is no command", StudioKey::down, sh, {}, {}},
        {"cmd-up goes up", StudioKey::up, cmd, {}, QStringLiteral("goUp")},
        {"cmd-up in a field passes", StudioKey::up, cmd, inField, {}},
        {"cmd-down on a file passes", StudioKey::down, cmd, {}, {}},
        {"cmd-down on a folder browses", StudioKey::down, cmd,
         [](StudioKeyFacts& f) { f.row->isFolder = true; }, QStringLiteral("browseFolder")},
        {"left moves once navigated", StudioKey::left, 0, {}, QStringLiteral("moveLeft")},
        {"right before navigating passes", StudioKey::right, 0, [](StudioKeyFacts& f) { f.navigated = false; }, {}},
        {"right with the preview open moves", StudioKey::right, 0,
         [](StudioKeyFacts& f) { f.navigated = false; f.quickLookOpen = true; }, QStringLiteral("moveRight")},
        {"columns: right on a folder enters it", StudioKey::right, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; f.row->isFolder = true; },
         QStringLiteral("columnEnterFolder")},
        {"columns: right on a file moves", StudioKey::right, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; }, QStringLiteral("moveRight")},
        {"columns: left goes to the parent column", StudioKey::left, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; }, QStringLiteral("columnGoLeft")},
        {"cmd-[ goes back", StudioKey::leftBracket, cmd, {}, QStringLiteral("goBack")},
        {"cmd-[ on a workflow page leaves it", StudioKey::leftBracket, cmd,
         [](StudioKeyFacts& f) { f.workflow = true; }, QStringLiteral("workflowBack")},
        {"cmd-] goes forward", StudioKey::rightBracket, cmd, {}, QStringLiteral("goForward")},
        {"cmd-A selects all", StudioKey::a, cmd, {}, QStringLiteral("selectAll")},
        {"cmd-A in the field is the field's", StudioKey::a, cmd, inField, {}},
        {"cmd-shift-A is not cmd-A", StudioKey::a, cmd | sh, {}, {}},
        {"cmd-/ shows the shortcuts", StudioKey::slash, cmd, {}, QStringLiteral("toggleCheatSheet")},
        {"cmd-shift-/ too", StudioKey::slash, cmd | sh, {}, QStringLiteral("toggleCheatSheet")},
        {"/ focuses the field", StudioKey::slash, 0, {}, QStringLiteral("focusSearchField")},
        {"/ typed in an editor is text", StudioKey::slash, 0, inEditor, {}},
    });
}

TEST_F(KeyDecisions, SectionsViewOptionsAndPanes)
{
    check({
        {"ctrl-cmd-1 grid", StudioKey::digit1, ctl | cmd, {}, QStringLiteral("viewGrid")},
        {"shift-cmd-1 grid too", StudioKey::digit1, sh | cmd, {}, QStringLiteral("viewGrid")},
        {"shift-cmd-2 list", StudioKey::digit2, sh | cmd, {}, QStringLiteral("viewList")},
        {"ctrl-cmd-3 columns", StudioKey::digit3, ctl | cmd, {}, QStringLiteral("viewColumns")},
        {"shift-cmd-3 is no command", StudioKey::digit3, sh | cmd, {}, {}},
        {"shift-cmd-4 is no command", StudioKey::digit4, sh | cmd, {}, {}},
        {"ctrl-cmd-4 gallery", StudioKey::digit4, ctl | cmd, {}, QStringLiteral("viewGallery")},
        {"cmd-1 all files", StudioKey::digit1, cmd, {}, QStringLiteral("browseAll")},
        {"cmd-2 images", StudioKey::digit2, cmd, {}, QStringLiteral("browseImages")},
        {"cmd-5 audio", StudioKey::digit5, cmd, {}, QStringLiteral("browseAudio")},
        {"cmd-6 without code folders passes", StudioKey::digit6, cmd, {}, {}},
        {"cmd-6 with code folders", StudioKey::digit6, cmd, [](StudioKeyFacts& f) { f.hasCode = true; },
         QStringLiteral("browseCode")},
        {"cmd-comma settings", StudioKey::comma, cmd, inField, QStringLiteral("browseSettings")},
        {"opt-cmd-L downloads", StudioKey::l, opt | cmd, {}, QStringLiteral("browseDownloads")},
        {"ctrl-cmd-0 date groups", StudioKey::digit0, ctl | cmd, {}, QStringLiteral("toggleDateGroups")},
        {"cmd-0 card size", StudioKey::digit0, cmd, {}, QStringLiteral("resetCardSize")},
        {"cmd-minus", StudioKey::minus, cmd, {}, QStringLiteral("zoomOut")},
        {"cmd-shift-equal", StudioKey::equal, cmd | sh, {}, QStringLiteral("zoomIn")},
        {"opt-cmd-S sidebar", StudioKey::s, opt | cmd, {}, QStringLiteral("toggleSidebar")},
        {"shift-cmd-S save search", StudioKey::s, sh | cmd, {}, QStringLiteral("saveSmartBin")},
        {"shift-cmd-P preview", StudioKey::p, sh | cmd, {}, QStringLiteral("togglePreview")},
        {"shift-cmd-P outside results passes", StudioKey::p, sh | cmd, noResults, {}},
        {"cmd-B bins", StudioKey::b, cmd, noResults, QStringLiteral("toggleBins")},
        {"cmd-I info", StudioKey::i, cmd, {}, QStringLiteral("toggleFileInfo")},
        {"cmd-J info", StudioKey::j, cmd, {}, QStringLiteral("toggleFileInfo")},
        {"opt-cmd-H shield", StudioKey::h, opt | cmd, {}, QStringLiteral("togglePrivacyShield")},
        {"ctrl-opt-cmd-P hides", StudioKey::p, ctl | opt | cmd, {}, QStringLiteral("hideEverything")},
    });
}

TEST_F(KeyDecisions, OpeningPreviewingAndPlaying)
{
    check({
        {"cmd-Y preview", StudioKey::y, cmd, {}, QStringLiteral("toggleQuickLook")},
        {"cmd-Y in the field passes", StudioKey::y, cmd, inField, {}},
        {"space previews the row", StudioKey::space, 0, {}, QStringLiteral("toggleQuickLook")},
        {"space without a row passes", StudioKey::space, 0, noRow, {}},
        {"space typed in the field is text", StudioKey::space, 0, inField, {}},
        {"space in the field with the preview open closes it", StudioKey::space, 0,
         [](StudioKeyFacts& f) { f.textEditorFocused = f.searchFieldFocused = true; f.quickLookOpen = true; },
         QStringLiteral("toggleQuickLook")},
        {"shift-space plays a video", StudioKey::space, sh, kindOf(FileKind::video), QStringLiteral("togglePlayback")},
        {"shift-space on a document with nothing playing passes", StudioKey::space, sh, {}, {}},
        {"shift-space on a document pauses what plays", StudioKey::space, sh,
         [](StudioKeyFacts& f) { f.playingRow = makeRow(QStringLiteral("song.mp3"), FileKind::audio); },
         QStringLiteral("togglePlayPause")},
        {"[ steps a PDF back", StudioKey::leftBracket, 0, kindOf(FileKind::pdf), QStringLiteral("previousPDFPage")},
        {"] steps a PDF on", StudioKey::rightBracket, 0, kindOf(FileKind::pdf), QStringLiteral("nextPDFPage")},
        {"] on a document passes", StudioKey::rightBracket, 0, {}, {}},
        {"cmd-E editor", StudioKey::e, cmd, {}, QStringLiteral("openFolderInEditor")},
        {"cmd-E in the field passes", StudioKey::e, cmd, inField, {}},
        {"cmd-T terminal", StudioKey::t, cmd, {}, QStringLiteral("openFolderInTerminal")},
        {"cmd-P floating", StudioKey::p, cmd, {}, QStringLiteral("floatingReference")},
        {"cmd-P without a row passes", StudioKey::p, cmd, noRow, {}},
        {"opt-cmd-3 screen", StudioKey::digit3, opt | cmd, {}, QStringLiteral("captureScreen")},
        {"opt-cmd-4 area", StudioKey::digit4, opt | cmd, {}, QStringLiteral("captureArea")},
    });
}

TEST_F(KeyDecisions, FileOperationsAndCollections)
{
    check({
        {"cmd-backspace trashes", StudioKey::backspace, cmd, {}, QStringLiteral("trash")},
        {"Delete trashes", StudioKey::forwardDelete, 0, {}, QStringLiteral("trash")},
        {"Delete in the field is the field's", StudioKey::forwardDelete, 0, inField, {}},
        {"cmd-backspace in the field is the field's", StudioKey::backspace, cmd, inField, {}},
        {"cmd-Z undoes", StudioKey::z, cmd, {}, QStringLiteral("undoTrash")},
        {"cmd-Z in the field is the field's", StudioKey::z, cmd, inField, {}},
        {"shift-cmd-D duplicates", StudioKey::d, sh | cmd, {}, QStringLiteral("duplicate")},
        {"ctrl-cmd-N with nothing selected passes", StudioKey::n, ctl | cmd, noRow, {}},
        {"ctrl-cmd-N", StudioKey::n, ctl | cmd, {}, QStringLiteral("newFolderWithSelected")},
        {"shift-cmd-N needs no row", StudioKey::n, sh | cmd, noRow, QStringLiteral("newFolder")},
        {"shift-cmd-R renames", StudioKey::r, sh | cmd, {}, QStringLiteral("smartRename")},
        {"opt-R renames", StudioKey::r, opt, {}, QStringLiteral("smartRename")},
        {"shift-cmd-X on a document passes", StudioKey::x, sh | cmd, {}, {}},
        {"shift-cmd-X on a PDF cuts", StudioKey::x, sh | cmd, kindOf(FileKind::pdf), QStringLiteral("pdfCut")},
        {"cmd-S similar", StudioKey::s, cmd, {}, QStringLiteral("findSimilar")},
        {"opt-cmd-D needs two to compare", StudioKey::d, opt | cmd, {}, {}},
        {"opt-cmd-D compares", StudioKey::d, opt | cmd, [](StudioKeyFacts& f) { f.canCompare = true; },
         QStringLiteral("compare")},
        {"opt-D stages the row", StudioKey::d, opt, {}, QStringLiteral("stageToggle")},
        {"opt-D stages a multi-selection", StudioKey::d, opt, [](StudioKeyFacts& f) { f.multiSelection = true; },
         QStringLiteral("stageSelected")},
        {"opt-D with nothing passes", StudioKey::d, opt, noRow, {}},
        {"opt-shift-D clears the shelf", StudioKey::d, opt | sh, {}, QStringLiteral("clearShelf")},
        {"shift-cmd-B collects", StudioKey::b, sh | cmd, {}, QStringLiteral("addToCollection")},
    });
}

TEST_F(KeyDecisions, Clipboard)
{
    check({
        {"opt-C matched text", StudioKey::c, opt, {}, QStringLiteral("copyMatchedText")},
        {"opt-cmd-C on a picture copies pixels", StudioKey::c, opt | cmd, kindOf(FileKind::image),
         QStringLiteral("copyPicture")},
        {"opt-cmd-C on a video copies its path", StudioKey::c, opt | cmd, kindOf(FileKind::video),
         QStringLiteral("copyPath")},
        {"shift-cmd-C cites a document", StudioKey::c, sh | cmd, {}, QStringLiteral("copyCitation")},
        {"shift-cmd-C on a video frame copies a still", StudioKey::c, sh | cmd,
         [](StudioKeyFacts& f) { f.row->kind = FileKind::video; f.row->segment = SegmentKind::frame; },
         QStringLiteral("copyStillFrame")},
        {"shift-cmd-C with nothing selected and nothing playing passes", StudioKey::c, sh | cmd, noRow, {}},
        {"shift-cmd-C with nothing selected copies a still of what plays", StudioKey::c, sh | cmd,
         [](StudioKeyFacts& f) { f.row.reset(); f.playingRow = makeRow(QStringLiteral("clip.mp4"), FileKind::video); },
         QStringLiteral("copyStillFrame")},
        {"opt-shift-C needs a staged file", StudioKey::c, opt | sh, {}, {}},
        {"opt-shift-C copies the shelf", StudioKey::c, opt | sh, [](StudioKeyFacts& f) { f.shelfPresented = true; },
         QStringLiteral("copyStaged")},
        {"cmd-C copies the file", StudioKey::c, cmd, {}, QStringLiteral("copyFiles")},
        {"cmd-C before navigating passes", StudioKey::c, cmd, [](StudioKeyFacts& f) { f.navigated = false; }, {}},
        {"cmd-C in the field is the field's", StudioKey::c, cmd, inField, {}},
        {"opt-cmd-B on a picture cuts out", StudioKey::b, opt | cmd, kindOf(FileKind::screenshot),
         QStringLiteral("copyCutout")},
        {"opt-cmd-B on a PDF is swallowed", StudioKey::b, opt | cmd, kindOf(FileKind::pdf),
         QStringLiteral("cutoutNothing")},
    });
}

TEST_F(KeyDecisions, ReturnLadder)
{
    auto reveal = [](StudioKeyFacts& f) { f.returnAction = ReturnKeyAction::reveal; };
    check({
        {"return opens", StudioKey::returnKey, 0, {}, QStringLiteral("open")},
        {"keypad enter opens", StudioKey::keypadEnter, 0, {}, QStringLiteral("open")},
        {"return in the search field still acts", StudioKey::returnKey, 0, inField, QStringLiteral("open")},
        {"return in another editor passes", StudioKey::returnKey, 0, inEditor, {}},
        {"return outside results passes", StudioKey::returnKey, 0, noResults, {}},
        {"return without a row passes", StudioKey::returnKey, 0, noRow, {}},
        {"return on a folder browses whatever the preference", StudioKey::returnKey, 0,
         [](StudioKeyFacts& f) { f.row->isFolder = true; f.returnAction = ReturnKeyAction::quickLook; },
         QStringLiteral("browseFolder")},
        {"return reveals by preference", StudioKey::returnKey, 0, reveal, QStringLiteral("reveal")},
        {"return previews by preference", StudioKey::returnKey, 0,
         [](StudioKeyFacts& f) { f.returnAction = ReturnKeyAction::quickLook; }, QStringLiteral("toggleQuickLook")},
        {"cmd-return reveals", StudioKey::returnKey, cmd, {}, QStringLiteral("reveal")},
        {"cmd-return opens when the preference is reveal", StudioKey::returnKey, cmd, reveal, QStringLiteral("open")},
        {"cmd-return reveals a multi-selection", StudioKey::returnKey, cmd,
         [](StudioKeyFacts& f) { f.multiSelection = true; }, QStringLiteral("revealSelected")},
        {"shift-return passes", StudioKey::returnKey, sh, {}, {}},
    });
}

TEST_F(KeyDecisions, EscapeLadderTakesOneStepAtATime)
{
    StudioKeyFacts facts = resultsFacts();
    facts.quickLookOpen = true;
    facts.workflow = true;
    facts.multiSelection = true;
    facts.hasQueryImage = true;
    facts.searchFieldFocused = facts.textEditorFocused = true;
    const QStringList ladder{QStringLiteral("closeQuickLook"), QStringLiteral("workflowBack"),
                             QStringLiteral("clearMultiSelection"), QStringLiteral("clearQueryImage"),
                             QStringLiteral("clearQuery"), QStringLiteral("leaveSearchField"), QString()};
    for (const QString& step : ladder) {
        for (unsigned modifiers : {0u, cmd | sh})
            EXPECT_EQ(commands.decide(StudioKeyPress{StudioKey::escape, modifiers}, facts).command, step);
        if (step == u"closeQuickLook") facts.quickLookOpen = false;
        else if (step == u"workflowBack") facts.workflow = false;
        else if (step == u"clearMultiSelection") facts.multiSelection = false;
        else if (step == u"clearQueryImage") facts.hasQueryImage = false;
        else if (step == u"clearQuery") facts.query.clear();
        else if (step == u"leaveSearchField") facts.searchFieldFocused = facts.textEditorFocused = false;
    }
}

TEST_F(KeyDecisions, AnInputMethodComposingGetsEveryKey)
{
    StudioKeyFacts facts = resultsFacts();
    facts.composing = true;
    facts.quickLookOpen = true;
    for (const auto& [key, modifiers] : std::vector<std::pair<StudioKey, unsigned>>{
             {StudioKey::escape, 0}, {StudioKey::returnKey, 0}, {StudioKey::down, 0}, {StudioKey::a, cmd}})
        EXPECT_FALSE(commands.decide(StudioKeyPress{key, modifiers}, facts).consumes());
}

// MARK: effects through handle()

class KeyEffects : public ::testing::Test {
protected:
    KeyEffects()
    {
        rows = {makeRow(QStringLiteral("a.txt")), makeRow(QStringLiteral("b.pdf"), FileKind::pdf),
                makeRow(QStringLiteral("c.png"), FileKind::image)};
        rig.search->setQuery(QStringLiteral("report"));
        ResultSet results;
        results.ranked = rows;
        rig.search->setResults(results);
        rig.search->setHasResults(true);
        rig.search->setViewMode(StudioViewMode::list);
    }

    bool press(StudioKey key, unsigned modifiers = 0) { return commands.handle(StudioKeyPress{key, modifiers}); }
    void select(int index) { rig.search->select(rows[std::size_t(index)]); }

    StudioWindowRig rig;
    RecordingKeyEnvironment environment;
    StudioKeyCommands commands{*rig.search, *rig.appModel, environment};
    std::vector<ResultRow> rows;
};

TEST_F(KeyEffects, ArrowsMoveTheSelectionAndLeaveTheSearchField)
{
    rig.search->setColumns(1);
    select(0);
    environment.searchFieldFocused = true;
    environment.quickLookOpen = true;
    EXPECT_TRUE(press(StudioKey::down));
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    EXPECT_TRUE(press(StudioKey::down));
    EXPECT_EQ(rig.search->selection(), rows[2].id);
    EXPECT_TRUE(rig.search->navigated());
    EXPECT_EQ(environment.calls, (QStringList{"clearFocus", "updateQuickLook", "updateQuickLook"}));
    EXPECT_TRUE(press(StudioKey::up));
    EXPECT_EQ(rig.search->selection(), rows[1].id);
}

TEST_F(KeyEffects, ReturnRecordsTheQueryUnlessShieldedOrBlank)
{
    select(0);
    environment.returnAction = ReturnKeyAction::reveal;
    EXPECT_TRUE(press(StudioKey::returnKey));
    EXPECT_EQ(environment.calls, (QStringList{"recent report", "reveal a.txt"}));
    environment.calls.clear();
    // Passing presses record too.
    EXPECT_FALSE(press(StudioKey::returnKey, sh));
    EXPECT_EQ(environment.calls, QStringList{"recent report"});
    environment.calls.clear();
    environment.shield = true;
    press(StudioKey::returnKey);
    EXPECT_FALSE(environment.calls.contains(QStringLiteral("recent report")));
    environment.shield = false;
    environment.calls.clear();
    rig.search->setQuery(QStringLiteral("   "));
    ResultSet results;
    results.ranked = rows;
    rig.search->setResults(results);
    press(StudioKey::returnKey);
    EXPECT_TRUE(environment.calls.filter(QStringLiteral("recent")).isEmpty());
}

TEST_F(KeyEffects, EscapeClearsTheQueryThenLeavesTheField)
{
    environment.searchFieldFocused = true;
    EXPECT_TRUE(press(StudioKey::escape));
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_TRUE(press(StudioKey::escape));
    EXPECT_EQ(environment.calls, QStringList{"clearFocus"});
    EXPECT_FALSE(press(StudioKey::escape));
}

TEST_F(KeyEffects, ViewModesSectionsAndSheetsChangeTheModel)
{
    EXPECT_TRUE(press(StudioKey::digit4, ctl | cmd));
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::gallery);
    EXPECT_TRUE(press(StudioKey::digit2, sh | cmd));
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::list);
    rig.search->setGroupMode(ItemGroupMode::none);
    EXPECT_TRUE(press(StudioKey::digit0, ctl | cmd));
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::dateModified);
    EXPECT_TRUE(press(StudioKey::digit0, ctl | cmd));
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::none);
    rig.search->setGridCardSize(300);
    EXPECT_TRUE(press(StudioKey::digit0, cmd));
    EXPECT_EQ(rig.search->gridCardSize(), 240);
    select(1);
    EXPECT_TRUE(press(StudioKey::x, sh | cmd));
    EXPECT_EQ(rig.search->pdfCutTargetRow()->id, rows[1].id);
    EXPECT_TRUE(press(StudioKey::slash, cmd));
    EXPECT_TRUE(rig.search->isShowingCheatSheet());
    EXPECT_TRUE(press(StudioKey::digit3, cmd));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::documents));
    EXPECT_TRUE(press(StudioKey::comma, cmd));
    EXPECT_EQ(rig.search->navSection().kind(), StudioNavSection::Kind::settings);
    EXPECT_TRUE(press(StudioKey::leftBracket, cmd));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::documents));
}

TEST_F(KeyEffects, NotificationsCarryTheirObjects)
{
    select(1);
    rig.search->setNavigated(true);
    EXPECT_TRUE(press(StudioKey::rightBracket));
    EXPECT_TRUE(press(StudioKey::b, cmd));
    EXPECT_TRUE(press(StudioKey::i, cmd));
    rig.search->setViewMode(StudioViewMode::columns);
    EXPECT_TRUE(press(StudioKey::left));
    EXPECT_EQ(environment.calls, (QStringList{"post stepPDFPage 1", "post toggleStudioBins", "post toggleFileInfo",
                                              "post millerColumnGoLeft"}));
}

TEST_F(KeyEffects, StagingAndProjectCollectionsToast)
{
    select(0);
    EXPECT_TRUE(press(StudioKey::d, opt));
    EXPECT_TRUE(press(StudioKey::d, opt));
    EXPECT_TRUE(press(StudioKey::b, sh | cmd));
    EXPECT_TRUE(press(StudioKey::b, sh | cmd));
    ASSERT_EQ(environment.stored.size(), 1u);
    EXPECT_EQ(environment.stored[0].name, QStringLiteral("Project Collection 1"));
    EXPECT_EQ(environment.calls,
              (QStringList{"toggleStaged a.txt", "toast Staged for handoff (Alt+D)|tray.and.arrow.down.fill",
                           "toggleStaged a.txt", "toast Removed from handoff|tray",
                           "createCollection Project Collection 1",
                           "toast Created & added to Project Collection 1|folder.badge.plus",
                           "toast Already in Project Collection 1|bookmark.fill"}));
}

TEST_F(KeyEffects, CopiesFollowTheShield)
{
    select(0);
    rig.search->setNavigated(true);
    EXPECT_TRUE(press(StudioKey::c, cmd));
    environment.shield = true;
    EXPECT_TRUE(press(StudioKey::c, opt | cmd));
    rig.search->setSelectedIDs({rows[0].id, rows[1].id});
    EXPECT_TRUE(press(StudioKey::c, cmd));
    EXPECT_EQ(environment.calls,
              (QStringList{"copyFiles 1 0", "toast Copied file|doc.on.clipboard", "copyText /files/a.txt 1",
                           "toast Copied path (transient)|link", "copyFiles 2 1",
                           "toast Copied 2 files (transient)|doc.on.clipboard"}));
}

TEST_F(KeyEffects, ThePrivacyShieldSwitchAndHidingEverything)
{
    EXPECT_TRUE(press(StudioKey::h, opt | cmd));
    EXPECT_TRUE(environment.shield);
    EXPECT_TRUE(press(StudioKey::h, opt | cmd));
    EXPECT_FALSE(environment.shield);
    environment.calls.clear();
    rig.search->browse(StudioNavSection::secretVault(), true);
    rig.search->setQuery(QStringLiteral("private"));
    environment.quickLookOpen = true;
    EXPECT_TRUE(press(StudioKey::p, ctl | opt | cmd));
    EXPECT_TRUE(environment.shield);
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_EQ(rig.search->selection(), std::nullopt);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_EQ(environment.calls, (QStringList{"shield on", "closeQuickLook", "hideApplication"}));
}

// MARK: key events

TEST(StudioKeyPresses, KeyEventsMapToPositionsAndModifiers)
{
    // The X keycode names the place whatever the layout types there.
    const QKeyEvent azertyA(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, 38, 0, 0, QStringLiteral("q"));
    EXPECT_EQ(StudioKeyPress::from(azertyA).key, StudioKey::a);
    EXPECT_EQ(StudioKeyPress::from(azertyA).modifiers, cmd);
    // Without one (synthesised events), the Qt key; shifted symbols stand for their keys.
    const QKeyEvent question(QEvent::KeyPress, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(StudioKeyPress::from(question).key, StudioKey::slash);
    EXPECT_EQ(StudioKeyPress::from(question).modifiers, cmd | sh);
    // Arrows carry the keypad flag and still count as unmodified.
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier, 116, 0, 0);
    EXPECT_EQ(StudioKeyPress::from(down).key, StudioKey::down);
    EXPECT_EQ(StudioKeyPress::from(down).modifiers, 0u);
    const QKeyEvent meta(QEvent::KeyPress, Qt::Key_1, Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(StudioKeyPress::from(meta).modifiers, ctl | cmd | opt);
    EXPECT_EQ(StudioKeyPress::keyForScanCode(22), StudioKey::backspace);
    EXPECT_EQ(StudioKeyPress::keyForScanCode(119), StudioKey::forwardDelete);
    EXPECT_EQ(StudioKeyPress::keyForScanCode(104), StudioKey::keypadEnter);
    EXPECT_EQ(StudioKeyPress::keyForScanCode(87), StudioKey::none) << "keypad 1 is not the digit row's 1";
}

} // namespace
