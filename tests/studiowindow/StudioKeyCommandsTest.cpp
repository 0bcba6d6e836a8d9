// The browsing window's key commands: which command each key position and
// exact modifier set picks under which conditions (decided from gathered
// facts, without running anything), the Return and Escape ladders, the
// effects that reach the model and the services (run through `handle` on a
// model over the scripted engine, the services recorded), and the adapter
// from key events to positions.
#include "RecordingKeyEnvironment.h"
#include "StudioWindowRig.h"
#include "menus/MenuBarRig.h"
#include "components/CommandKeys.h"
#include "files/SelectionActions.h"
#include "studio/window/StudioKeyCommands.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

namespace K = StudioKeyModifier;
// Each name is one bit, so a chord is an OR of them and cmd | sh is a different value from cmd.
// The mapping from Qt is checked at the end of the tests: Qt's Control gives cmd, Meta gives ctl
// and Alt gives opt.
constexpr unsigned cmd = K::command, sh = K::shift, opt = K::option, ctl = K::control;

// Builds a row that lives in memory alone, under the fixed folder /files. The id is the same
// string as the url, so "a.txt" has the id "/files/a.txt"; that is why a copied path can be
// compared with a literal and a selection with a row's id.
ResultRow commandRow(const QString& name, FileKind kind = FileKind::doc, bool folder = false)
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
    // Facts not set here keep their defaults, and the cases lean on that: no focus, no preview,
    // nothing playing, no multi-selection, a view mode other than columns and a Return preference
    // that opens.
    StudioKeyFacts facts;
    facts.resultsContext = true;
    facts.navigated = true;
    facts.anySelected = true;
    facts.row = commandRow(QStringLiteral("notes.txt"));
    facts.query = QStringLiteral("notes");
    return facts;
}

// One row of a decision table: the baseline facts, changed by tweak, are put to the press, and the
// name of the chosen command is compared with expected. No command is run.
struct Case {
    const char* what;
    int key;
    unsigned modifiers;
    // Written as {} when the baseline facts will do. That leaves the function empty, and calling
    // an empty std::function throws, so check tests it first.
    std::function<void(StudioKeyFacts&)> tweak;
    QString expected;  // empty: the press passes on
};

// The row and anySelected are separate facts and do not follow each other, so a case for an empty
// selection has to clear both.
auto noRow = [](StudioKeyFacts& f) { f.row.reset(); f.anySelected = false; };
// The search field is a text editor as well, so it sets both flags, whereas inEditor sets just the
// general one. The difference matters for Return, which still opens from the search field but
// passes in another editor.
auto inField = [](StudioKeyFacts& f) { f.textEditorFocused = true; f.searchFieldFocused = true; };
auto inEditor = [](StudioKeyFacts& f) { f.textEditorFocused = true; };
auto noResults = [](StudioKeyFacts& f) { f.resultsContext = false; };
// The returned function changes the row in place, so it needs facts that have one and cannot be
// combined with noRow. It holds the kind by value and can therefore be stored in a case after this
// call has returned.
auto kindOf(FileKind kind) { return [kind](StudioKeyFacts& f) { f.row->kind = kind; }; }

// The press of the first key CommandKeys holds for `id`.
StudioKeyPress pressOf(const char* id)
{
    // Reads the key table when the test runs, so a case built on it follows a changed key without
    // an edit here. An entry that maps to no key position gives a default press, which avoids
    // reading an empty optional.
    return StudioKeyPress::from(CommandKeys::key(QString::fromLatin1(id))[0]).value_or(StudioKeyPress{});
}

// Tests of decide on hand-made facts. The facts are passed in rather than gathered, so the state
// of the rig and the environment plays no part in the expected answers.
class KeyDecisions : public ::testing::Test {
protected:
    StudioWindowRig rig;
    RecordingKeyEnvironment environment;
    // Built from the rig and the environment, so it has to be declared after both: members are
    // initialised in the order they are declared.
    StudioKeyCommands commands{*rig.search, *rig.appModel, environment};

    // Runs a table of cases. Expectations rather than assertions are used, so one wrong row does
    // not hide the rows after it, and each failure is labelled with the case's own text.
    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Fresh facts for each case, so that what one tweak changes cannot leak into the next
            // row.
            StudioKeyFacts facts = resultsFacts();
            if (c.tweak) c.tweak(facts);
            const auto decision = commands.decide(StudioKeyPress{c.key, c.modifiers}, facts);
            EXPECT_EQ(decision.command, c.expected) << c.what;
            // The two answers must agree: a named command means the press is taken, and an empty
            // name means it is left for the focused widget or the menu bar.
            EXPECT_EQ(decision.consumes(), !c.expected.isEmpty()) << c.what;
        }
    }
};

// Vertical arrows work even from the search field, while cmd-Up and cmd-A are left to a focused
// field. Left and Right need either earlier navigation or an open preview: with navigated false
// Right passes, and with quickLookOpen set as well it gives moveRight.
TEST_F(KeyDecisions, NavigationSelectionAndTheSearchField)
{
    // In columns mode Left goes to the parent column, but Right depends on the row: a folder is
    // entered, while a file falls back to the ordinary moveRight. Most chords sit beside a near
    // miss, such as Down with shift, to show that an extra modifier stops the match.
    check({
        {"down moves", KeyPosition::Down, 0, {}, QStringLiteral("moveDown")},
        {"up moves", KeyPosition::Up, 0, {}, QStringLiteral("moveUp")},
        {"down from the search field still moves", KeyPosition::Down, 0, inField, QStringLiteral("moveDown")},
        {"down outside results passes", KeyPosition::Down, 0, noResults, {}},
        {"shift-down is no command", KeyPosition::Down, sh, {}, {}},
        {"cmd-up goes up", KeyPosition::Up, cmd, {}, QStringLiteral("goUp")},
        {"cmd-up in a field passes", KeyPosition::Up, cmd, inField, {}},
        {"cmd-down on a file passes", KeyPosition::Down, cmd, {}, {}},
        {"cmd-down on a folder browses", KeyPosition::Down, cmd,
         [](StudioKeyFacts& f) { f.row->isFolder = true; }, QStringLiteral("browseFolder")},
        {"left moves once navigated", KeyPosition::Left, 0, {}, QStringLiteral("moveLeft")},
        {"right before navigating passes", KeyPosition::Right, 0, [](StudioKeyFacts& f) { f.navigated = false; }, {}},
        {"right with the preview open moves", KeyPosition::Right, 0,
         [](StudioKeyFacts& f) { f.navigated = false; f.quickLookOpen = true; }, QStringLiteral("moveRight")},
        {"columns: right on a folder enters it", KeyPosition::Right, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; f.row->isFolder = true; },
         QStringLiteral("columnEnterFolder")},
        {"columns: right on a file moves", KeyPosition::Right, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; }, QStringLiteral("moveRight")},
        {"columns: left goes to the parent column", KeyPosition::Left, 0,
         [](StudioKeyFacts& f) { f.viewMode = StudioViewMode::columns; }, QStringLiteral("columnGoLeft")},
        {"cmd-[ goes back", KeyPosition::LeftBracket, cmd, {}, QStringLiteral("goBack")},
        {"cmd-[ on a workflow page leaves it", KeyPosition::LeftBracket, cmd,
         [](StudioKeyFacts& f) { f.workflow = true; }, QStringLiteral("workflowBack")},
        {"cmd-] goes forward", KeyPosition::RightBracket, cmd, {}, QStringLiteral("goForward")},
        {"cmd-A selects all", KeyPosition::A, cmd, {}, QStringLiteral("selectAll")},
        {"cmd-A in the field is the field's", KeyPosition::A, cmd, inField, {}},
        {"cmd-shift-A is not cmd-A", KeyPosition::A, cmd | sh, {}, {}},
        {"cmd-/ is the Help menu's", KeyPosition::Slash, cmd, {}, {}},
        {"cmd-shift-/ shows the shortcuts", KeyPosition::Slash, cmd | sh, {}, QStringLiteral("toggleCheatSheet")},
        {"/ focuses the field", KeyPosition::Slash, 0, {}, QStringLiteral("focusSearchField")},
        {"/ typed in an editor is text", KeyPosition::Slash, 0, inEditor, {}},
    });
}

// The same digit means different things by its modifiers: key 1 picks viewGrid with ctrl-cmd,
// browseAll with cmd, and nothing with shift-cmd. The cases that expect nothing matter as much as
// the others, because a press taken here would not reach the menu item bound to it.
TEST_F(KeyDecisions, SectionsViewOptionsAndPanes)
{
    // Some of these depend on more than the key. Key 6 with cmd browses code only when hasCode is
    // set, and cmd-comma works from inside the search field, unlike cmd-A or cmd-C.
    check({
        {"ctrl-cmd-1 grid", KeyPosition::One, ctl | cmd, {}, QStringLiteral("viewGrid")},
        {"ctrl-cmd-3 columns", KeyPosition::Three, ctl | cmd, {}, QStringLiteral("viewColumns")},
        // The View menu's items take the keys of the modes they list.
        {"shift-cmd-1 is the View menu's", KeyPosition::One, sh | cmd, {}, {}},
        {"shift-cmd-3 is the View menu's", KeyPosition::Three, sh | cmd, {}, {}},
        {"shift-cmd-4 gallery", KeyPosition::Four, sh | cmd, {}, QStringLiteral("viewGallery")},
        {"ctrl-cmd-4 gallery", KeyPosition::Four, ctl | cmd, {}, QStringLiteral("viewGallery")},
        // The key CommandKeys holds for the gallery, whatever it is.
        {"the gallery key of the table", pressOf("view.gallery").key, pressOf("view.gallery").modifiers, {},
         QStringLiteral("viewGallery")},
        {"cmd-1 all files", KeyPosition::One, cmd, {}, QStringLiteral("browseAll")},
        {"cmd-2 images", KeyPosition::Two, cmd, {}, QStringLiteral("browseImages")},
        {"cmd-5 audio", KeyPosition::Five, cmd, {}, QStringLiteral("browseAudio")},
        {"cmd-6 without code folders passes", KeyPosition::Six, cmd, {}, {}},
        {"cmd-6 with code folders", KeyPosition::Six, cmd, [](StudioKeyFacts& f) { f.hasCode = true; },
         QStringLiteral("browseCode")},
        {"cmd-comma settings", KeyPosition::Comma, cmd, inField, QStringLiteral("browseSettings")},
        {"opt-cmd-L downloads", KeyPosition::L, opt | cmd, {}, QStringLiteral("browseDownloads")},
        {"ctrl-cmd-0 date groups", KeyPosition::Zero, ctl | cmd, {}, QStringLiteral("toggleDateGroups")},
        {"cmd-0 is the View menu's", KeyPosition::Zero, cmd, {}, {}},
        {"cmd-shift-equal is the View menu's", KeyPosition::Equal, cmd | sh, {}, {}},
        {"opt-cmd-S is the View menu's", KeyPosition::S, opt | cmd, {}, {}},
        {"shift-cmd-S save search", KeyPosition::S, sh | cmd, {}, QStringLiteral("saveSmartBin")},
        {"shift-cmd-P is the View menu's", KeyPosition::P, sh | cmd, {}, {}},
        {"cmd-B is the View menu's", KeyPosition::B, cmd, noResults, {}},
        {"cmd-I is the View menu's", KeyPosition::I, cmd, {}, {}},
        {"cmd-J info", KeyPosition::J, cmd, {}, QStringLiteral("toggleFileInfo")},
        {"opt-cmd-H shield", KeyPosition::H, opt | cmd, {}, QStringLiteral("togglePrivacyShield")},
        {"ctrl-opt-cmd-P hides", KeyPosition::P, ctl | opt | cmd, {}, QStringLiteral("hideEverything")},
    });
}

// Space depends on focus, then on the preview: typed in the field it is text, unless the preview
// is open, in which case it closes it. Shift-Space looks at the selected row first, then at what
// is playing: a video row toggles its own playback, a document row pauses a playing song, and a
// document with nothing playing passes.
TEST_F(KeyDecisions, OpeningPreviewingAndPlaying)
{
    // The bare brackets are page steps for a PDF row and pass on a document. With cmd the same
    // keys are back and forward, so the modifier check has to keep the two uses apart.
    check({
        {"cmd-Y preview", KeyPosition::Y, cmd, {}, QStringLiteral("toggleQuickLook")},
        {"cmd-Y in the field passes", KeyPosition::Y, cmd, inField, {}},
        {"space previews the row", KeyPosition::Space, 0, {}, QStringLiteral("toggleQuickLook")},
        {"space without a row passes", KeyPosition::Space, 0, noRow, {}},
        {"space typed in the field is text", KeyPosition::Space, 0, inField, {}},
        {"space in the field with the preview open closes it", KeyPosition::Space, 0,
         [](StudioKeyFacts& f) { f.textEditorFocused = f.searchFieldFocused = true; f.quickLookOpen = true; },
         QStringLiteral("toggleQuickLook")},
        {"shift-space plays a video", KeyPosition::Space, sh, kindOf(FileKind::video), QStringLiteral("togglePlayback")},
        {"shift-space on a document with nothing playing passes", KeyPosition::Space, sh, {}, {}},
        {"shift-space on a document pauses what plays", KeyPosition::Space, sh,
         [](StudioKeyFacts& f) { f.playingRow = commandRow(QStringLiteral("song.mp3"), FileKind::audio); },
         QStringLiteral("togglePlayPause")},
        {"[ steps a PDF back", KeyPosition::LeftBracket, 0, kindOf(FileKind::pdf), QStringLiteral("previousPDFPage")},
        {"] steps a PDF on", KeyPosition::RightBracket, 0, kindOf(FileKind::pdf), QStringLiteral("nextPDFPage")},
        {"] on a document passes", KeyPosition::RightBracket, 0, {}, {}},
        {"cmd-E editor", KeyPosition::E, cmd, {}, QStringLiteral("openFolderInEditor")},
        {"cmd-E in the field passes", KeyPosition::E, cmd, inField, {}},
        {"cmd-T terminal", KeyPosition::T, cmd, {}, QStringLiteral("openFolderInTerminal")},
        {"cmd-P floating", KeyPosition::P, cmd, {}, QStringLiteral("floatingReference")},
        {"cmd-P without a row passes", KeyPosition::P, cmd, noRow, {}},
        {"opt-cmd-3 is the Tools menu's", KeyPosition::Three, opt | cmd, {}, {}},
    });
}

// Key D shows the exact matching at work: shift-cmd duplicates, opt-cmd compares, opt alone
// stages, and opt-shift passes to the menu bar. For opt-D a multi-selection outranks the single
// row, since that case has both and expects stageSelected.
TEST_F(KeyDecisions, FileOperationsAndCollections)
{
    // Preconditions differ between neighbours. Making a folder with the selection needs something
    // selected, making an empty one does not; cutting needs a PDF row; comparing needs canCompare,
    // which the baseline with its single document does not have.
    check({
        // The File and Edit menus' items take Delete, F2 and Ctrl+Z.
        {"Delete is the File menu's", KeyPosition::ForwardDelete, 0, {}, {}},
        {"cmd-backspace is the File menu's", KeyPosition::Delete, cmd, {}, {}},
        {"F2 is the File menu's", KeyPosition::F2, 0, {}, {}},
        {"cmd-Z is the Edit menu's", KeyPosition::Z, cmd, {}, {}},
        {"shift-cmd-D duplicates", KeyPosition::D, sh | cmd, {}, QStringLiteral("duplicate")},
        {"ctrl-cmd-N with nothing selected passes", KeyPosition::N, ctl | cmd, noRow, {}},
        {"ctrl-cmd-N", KeyPosition::N, ctl | cmd, {}, QStringLiteral("newFolderWithSelected")},
        {"shift-cmd-N needs no row", KeyPosition::N, sh | cmd, noRow, QStringLiteral("newFolder")},
        {"shift-cmd-R renames", KeyPosition::R, sh | cmd, {}, QStringLiteral("smartRename")},
        {"opt-R renames", KeyPosition::R, opt, {}, QStringLiteral("smartRename")},
        {"shift-cmd-X on a document passes", KeyPosition::X, sh | cmd, {}, {}},
        {"shift-cmd-X on a PDF cuts", KeyPosition::X, sh | cmd, kindOf(FileKind::pdf), QStringLiteral("pdfCut")},
        {"cmd-S similar", KeyPosition::S, cmd, {}, QStringLiteral("findSimilar")},
        {"opt-cmd-D needs two to compare", KeyPosition::D, opt | cmd, {}, {}},
        {"opt-cmd-D compares", KeyPosition::D, opt | cmd, [](StudioKeyFacts& f) { f.canCompare = true; },
         QStringLiteral("compare")},
        {"opt-D stages the row", KeyPosition::D, opt, {}, QStringLiteral("stageToggle")},
        {"opt-D stages a multi-selection", KeyPosition::D, opt, [](StudioKeyFacts& f) { f.multiSelection = true; },
         QStringLiteral("stageSelected")},
        {"opt-D with nothing passes", KeyPosition::D, opt, noRow, {}},
        // The View menu's shelf toggle; the shelf is emptied only where Undo is offered.
        {"opt-shift-D is the View menu's", KeyPosition::D, opt | sh, {}, {}},
        {"shift-cmd-B collects", KeyPosition::B, sh | cmd, {}, QStringLiteral("addToCollection")},
    });
}

// Key C carries several copies, told apart by modifiers and then by the row. With opt-cmd an image
// gives its pixels and a video its path; with shift-cmd a document gives a citation and a video
// frame a still.
TEST_F(KeyDecisions, Clipboard)
{
    // When there is no row, shift-cmd-C turns to the playing row, and passes if there is none
    // either. Plain cmd-C needs navigation first and a focus outside the text field, so that text
    // selected in the field can still be copied.
    check({
        {"opt-C is the Edit menu's", KeyPosition::C, opt, {}, {}},
        {"opt-cmd-C on a picture copies pixels", KeyPosition::C, opt | cmd, kindOf(FileKind::image),
         QStringLiteral("copyPicture")},
        {"opt-cmd-C on a video copies its path", KeyPosition::C, opt | cmd, kindOf(FileKind::video),
         QStringLiteral("copyPath")},
        {"shift-cmd-C cites a document", KeyPosition::C, sh | cmd, {}, QStringLiteral("copyCitation")},
        {"shift-cmd-C on a video frame copies a still", KeyPosition::C, sh | cmd,
         [](StudioKeyFacts& f) { f.row->kind = FileKind::video; f.row->segment = SegmentKind::frame; },
         QStringLiteral("copyStillFrame")},
        {"shift-cmd-C with nothing selected and nothing playing passes", KeyPosition::C, sh | cmd, noRow, {}},
        {"shift-cmd-C with nothing selected copies a still of what plays", KeyPosition::C, sh | cmd,
         [](StudioKeyFacts& f) { f.row.reset(); f.playingRow = commandRow(QStringLiteral("clip.mp4"), FileKind::video); },
         QStringLiteral("copyStillFrame")},
        {"opt-shift-C needs a staged file", KeyPosition::C, opt | sh, {}, {}},
        {"opt-shift-C copies the shelf", KeyPosition::C, opt | sh, [](StudioKeyFacts& f) { f.shelfPresented = true; },
         QStringLiteral("copyStaged")},
        {"cmd-C copies the file", KeyPosition::C, cmd, {}, QStringLiteral("copyFiles")},
        {"cmd-C before navigating passes", KeyPosition::C, cmd, [](StudioKeyFacts& f) { f.navigated = false; }, {}},
        {"cmd-C in the field is the field's", KeyPosition::C, cmd, inField, {}},
        {"opt-cmd-B is the Edit menu's", KeyPosition::B, opt | cmd, kindOf(FileKind::screenshot), {}},
    });
}

TEST_F(KeyDecisions, ReturnLadder)
{
    // Shared by two cases that must mirror each other: with this preference Return reveals and
    // cmd-Return opens, so both actions stay within reach whichever is preferred.
    auto reveal = [](StudioKeyFacts& f) { f.returnAction = ReturnKeyAction::reveal; };
    // The order of the checks shows in the mixed cases. A folder is browsed even though the
    // preference says quickLook, and cmd-Return on a multi-selection picks revealSelected instead
    // of the single reveal.
    check({
        {"return opens", KeyPosition::Return, 0, {}, QStringLiteral("open")},
        {"keypad enter opens", KeyPosition::KeypadEnter, 0, {}, QStringLiteral("open")},
        {"return in the search field still acts", KeyPosition::Return, 0, inField, QStringLiteral("open")},
        {"return in another editor passes", KeyPosition::Return, 0, inEditor, {}},
        {"return outside results passes", KeyPosition::Return, 0, noResults, {}},
        {"return without a row passes", KeyPosition::Return, 0, noRow, {}},
        {"return on a folder browses whatever the preference", KeyPosition::Return, 0,
         [](StudioKeyFacts& f) { f.row->isFolder = true; f.returnAction = ReturnKeyAction::quickLook; },
         QStringLiteral("browseFolder")},
        {"return reveals by preference", KeyPosition::Return, 0, reveal, QStringLiteral("reveal")},
        {"return previews by preference", KeyPosition::Return, 0,
         [](StudioKeyFacts& f) { f.returnAction = ReturnKeyAction::quickLook; }, QStringLiteral("toggleQuickLook")},
        {"cmd-return reveals", KeyPosition::Return, cmd, {}, QStringLiteral("reveal")},
        {"cmd-return opens when the preference is reveal", KeyPosition::Return, cmd, reveal, QStringLiteral("open")},
        {"cmd-return reveals a multi-selection", KeyPosition::Return, cmd,
         [](StudioKeyFacts& f) { f.multiSelection = true; }, QStringLiteral("revealSelected")},
        {"shift-return passes", KeyPosition::Return, sh, {}, {}},
    });
}

TEST_F(KeyDecisions, EscapeLadderTakesOneStepAtATime)
{
    // Every state that Escape can undo is switched on at once. A step can then be reached only
    // when the steps above it have been dealt with, which tests the order and not just the
    // existence of each step.
    StudioKeyFacts facts = resultsFacts();
    facts.quickLookOpen = true;
    facts.workflow = true;
    facts.multiSelection = true;
    facts.hasQueryImage = true;
    facts.searchFieldFocused = facts.textEditorFocused = true;
    // The expected order, from the top. The query "notes" in the baseline facts is what makes
    // clearQuery due. The empty last entry is the end of the ladder: a plain selected row is still
    // there, yet Escape passes.
    const QStringList ladder{QStringLiteral("closeQuickLook"), QStringLiteral("workflowBack"),
                             QStringLiteral("clearMultiSelection"), QStringLiteral("clearQueryImage"),
                             QStringLiteral("clearQuery"), QStringLiteral("leaveSearchField"), QString()};
    for (const QString& step : ladder) {
        // Escape ignores modifiers, unlike the other commands, so each step is tried bare and with
        // cmd-shift. The bare one is written 0u because the elements of the braced list must share
        // one type.
        for (unsigned modifiers : {0u, cmd | sh})
            EXPECT_EQ(commands.decide(StudioKeyPress{KeyPosition::Escape, modifiers}, facts).command, step);
        // decide changes nothing, so the test itself plays the effect of the command just named.
        // Without this the next round would get the same answer again.
        if (step == u"closeQuickLook") facts.quickLookOpen = false;
        else if (step == u"workflowBack") facts.workflow = false;
        else if (step == u"clearMultiSelection") facts.multiSelection = false;
        else if (step == u"clearQueryImage") facts.hasQueryImage = false;
        else if (step == u"clearQuery") facts.query.clear();
        else if (step == u"leaveSearchField") facts.searchFieldFocused = facts.textEditorFocused = false;
    }
}

// Composing outranks everything else, including the open preview that would otherwise be the first
// thing Escape closes. The keys chosen are ones an input method needs for its candidates, plus a
// cmd chord to show that those are held back too.
TEST_F(KeyDecisions, AnInputMethodComposingGetsEveryKey)
{
    StudioKeyFacts facts = resultsFacts();
    facts.composing = true;
    facts.quickLookOpen = true;
    for (const auto& [key, modifiers] : std::vector<std::pair<int, unsigned>>{
             {KeyPosition::Escape, 0}, {KeyPosition::Return, 0}, {KeyPosition::Down, 0}, {KeyPosition::A, cmd}})
        EXPECT_FALSE(commands.decide(StudioKeyPress{key, modifiers}, facts).consumes());
}

// MARK: effects through handle()

class KeyEffects : public ::testing::Test {
protected:
    // Fills the model with three rows of different kinds, which the tests address by index: 0 is a
    // text document, 1 a PDF and 2 an image. The query is set before the results, and the view is
    // list, so the columns rules stay out of play unless a test asks for them.
    KeyEffects()
    {
        rows = {commandRow(QStringLiteral("a.txt")), commandRow(QStringLiteral("b.pdf"), FileKind::pdf),
                commandRow(QStringLiteral("c.png"), FileKind::image)};
        rig.search->setQuery(QStringLiteral("report"));
        ResultSet results;
        results.ranked = rows;
        rig.search->setResults(results);
        rig.search->setHasResults(true);
        rig.search->setViewMode(StudioViewMode::list);
    }

    // Goes through handle, which gathers the facts from the model and the environment, decides,
    // and runs the command. The result tells whether the press was taken: false means it passes
    // on.
    bool press(int key, unsigned modifiers = 0) { return commands.handle(StudioKeyPress{key, modifiers}); }
    // The index is not checked and must be 0, 1 or 2. Tests of commands that need earlier
    // navigation set that flag themselves after selecting.
    void select(int index) { rig.search->select(rows[std::size_t(index)]); }

    StudioWindowRig rig;
    RecordingKeyEnvironment environment;
    StudioKeyCommands commands{*rig.search, *rig.appModel, environment};
    std::vector<ResultRow> rows;
};

TEST_F(KeyEffects, ArrowsMoveTheSelectionAndLeaveTheSearchField)
{
    // With a single column, Down goes to the next row in the ranking: a.txt, then b.pdf, then
    // c.png.
    rig.search->setColumns(1);
    select(0);
    // The focus starts in the search field with the preview open, so one press has to move the
    // selection, give up the focus and refresh the preview.
    environment.searchFieldFocused = true;
    environment.quickLookOpen = true;
    EXPECT_TRUE(press(KeyPosition::Down));
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    EXPECT_TRUE(press(KeyPosition::Down));
    EXPECT_EQ(rig.search->selection(), rows[2].id);
    EXPECT_TRUE(rig.search->navigated());
    // Two moves but one clearFocus: after the first Down the field no longer has the focus, so the
    // second has nothing to clear. The preview is refreshed for both moves because it shows the
    // selected row.
    EXPECT_EQ(environment.calls, (QStringList{"clearFocus", "updateQuickLook", "updateQuickLook"}));
    EXPECT_TRUE(press(KeyPosition::Up));
    EXPECT_EQ(rig.search->selection(), rows[1].id);
}

TEST_F(KeyEffects, ReturnRecordsTheQueryUnlessShieldedOrBlank)
{
    select(0);
    environment.returnAction = ReturnKeyAction::reveal;
    EXPECT_TRUE(press(KeyPosition::Return));
    // The query is recorded before the action runs. The recorder keeps calls in order, so swapping
    // the two would fail here.
    EXPECT_EQ(environment.calls, (QStringList{"recent report", "reveal a.txt"}));
    // The recorder keeps adding to one list, so it is emptied between steps to let each
    // expectation describe a single press.
    environment.calls.clear();
    // Passing presses record too.
    EXPECT_FALSE(press(KeyPosition::Return, sh));
    EXPECT_EQ(environment.calls, QStringList{"recent report"});
    environment.calls.clear();
    // Under the shield the query must leave no trace among the recent searches. Only the missing
    // record is checked, not what else the press did.
    environment.shield = true;
    press(KeyPosition::Return);
    EXPECT_FALSE(environment.calls.contains(QStringLiteral("recent report")));
    environment.shield = false;
    environment.calls.clear();
    // Spaces alone count as no query. The results are handed to the model again after the query
    // change, so that the press still happens over the same rows.
    rig.search->setQuery(QStringLiteral("   "));
    ResultSet results;
    results.ranked = rows;
    rig.search->setResults(results);
    press(KeyPosition::Return);
    // Looks for the word anywhere in the calls instead of one exact entry, so a record of the
    // blank text itself would be caught too.
    EXPECT_TRUE(environment.calls.filter(QStringLiteral("recent")).isEmpty());
}

TEST_F(KeyEffects, EscapeClearsTheQueryThenLeavesTheField)
{
    // Nothing is selected and no preview is open, so the ladder starts at the query. The three
    // presses clear "report", give up the focus, and then pass.
    environment.searchFieldFocused = true;
    EXPECT_TRUE(press(KeyPosition::Escape));
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_TRUE(press(KeyPosition::Escape));
    // A single recorded call also shows that clearing the query is done in the model alone and
    // leaves the focus in the field.
    EXPECT_EQ(environment.calls, QStringList{"clearFocus"});
    EXPECT_FALSE(press(KeyPosition::Escape));
}

TEST_F(KeyEffects, ViewModesSectionsAndSheetsChangeTheModel)
{
    // The fixture starts in list mode, so going to the gallery first makes the return to list a
    // visible change.
    EXPECT_TRUE(press(KeyPosition::Four, ctl | cmd));
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::gallery);
    EXPECT_TRUE(press(KeyPosition::Two, ctl | cmd));
    EXPECT_EQ(rig.search->viewMode(), StudioViewMode::list);
    // The starting mode is set by hand because the key is a toggle: none becomes dateModified on
    // the first press and none again on the second.
    rig.search->setGroupMode(ItemGroupMode::none);
    EXPECT_TRUE(press(KeyPosition::Zero, ctl | cmd));
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::dateModified);
    EXPECT_TRUE(press(KeyPosition::Zero, ctl | cmd));
    EXPECT_EQ(rig.search->groupMode(), ItemGroupMode::none);
    select(1);
    EXPECT_TRUE(press(KeyPosition::X, sh | cmd));
    // The command does not cut by itself; it stores the PDF row as the target for the sheet. Row 1
    // is selected because the key passes on a row that is no PDF.
    EXPECT_EQ(rig.search->pdfCutTargetRow()->id, rows[1].id);
    EXPECT_TRUE(press(KeyPosition::Slash, cmd | sh));
    EXPECT_TRUE(rig.search->isShowingCheatSheet());
    EXPECT_TRUE(press(KeyPosition::Three, cmd));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::documents));
    EXPECT_TRUE(press(KeyPosition::Comma, cmd));
    EXPECT_EQ(rig.search->navSection().kind(), StudioNavSection::Kind::settings);
    // Settings was entered from the documents section, so going back must return there and not to
    // the section the window started with.
    EXPECT_TRUE(press(KeyPosition::LeftBracket, cmd));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::documents));
}

TEST_F(KeyEffects, NotificationsCarryTheirObjects)
{
    select(1);
    // Set for the Left press below. The page step needs the PDF row selected above, and the info
    // panel key needs neither.
    rig.search->setNavigated(true);
    EXPECT_TRUE(press(KeyPosition::RightBracket));
    EXPECT_TRUE(press(KeyPosition::J, cmd));
    // In list mode Left would move the selection; in columns mode it posts a notification and
    // leaves the step to the receiver.
    rig.search->setViewMode(StudioViewMode::columns);
    EXPECT_TRUE(press(KeyPosition::Left));
    // The number after stepPDFPage is the object sent along: 1 for the next page.
    EXPECT_EQ(environment.calls, (QStringList{"post stepPDFPage 1", "post toggleFileInfo", "post millerColumnGoLeft"}));
}

TEST_F(KeyEffects, StagingAndProjectCollectionsToast)
{
    select(0);
    // The first opt-D puts the file on the shelf and the second takes it off, with the toast
    // worded for the resulting state.
    EXPECT_TRUE(press(KeyPosition::D, opt));
    EXPECT_TRUE(press(KeyPosition::D, opt));
    EXPECT_TRUE(press(KeyPosition::B, sh | cmd));
    EXPECT_TRUE(press(KeyPosition::B, sh | cmd));
    // An assertion, because the next line reads the first element. One stored collection after two
    // presses shows that the second press found the existing one instead of creating another.
    ASSERT_EQ(environment.stored.size(), 1u);
    EXPECT_EQ(environment.stored[0].name, QStringLiteral("Project Collection 1"));
    // Each toast is written as its message, a bar and the icon name, and follows the call it
    // reports. The last one has no call before it, since the file was already in the collection.
    EXPECT_EQ(environment.calls,
              (QStringList{"toggleStaged a.txt", "toast Added to the staging shelf (Alt+D)|tray.and.arrow.down.fill",
                           "toggleStaged a.txt", "toast Removed from the staging shelf|tray",
                           "createCollection Project Collection 1",
                           "toast Created & added to Project Collection 1|folder.badge.plus",
                           "toast Already in Project Collection 1|bookmark.fill"}));
}

TEST_F(KeyEffects, CopiesFollowTheShield)
{
    select(0);
    rig.search->setNavigated(true);
    EXPECT_TRUE(press(KeyPosition::C, cmd));
    environment.shield = true;
    // The selected row is a text document, so this chord copies its path as text and not a
    // picture.
    EXPECT_TRUE(press(KeyPosition::C, opt | cmd));
    // Two selected ids make the same cmd-C copy both files, which also changes the wording of the
    // toast from "file" to a count.
    rig.search->setSelectedIDs({rows[0].id, rows[1].id});
    EXPECT_TRUE(press(KeyPosition::C, cmd));
    // The last number of each copy is the concealed flag, and it follows the shield: 0 for the
    // first copy, 1 for the two made after the shield went on. The toasts say "(transient)" in the
    // same cases.
    EXPECT_EQ(environment.calls,
              (QStringList{"copyFiles 1 0", "toast Copied file|doc.on.clipboard", "copyText /files/a.txt 1",
                           "toast Copied path (transient)|link", "copyFiles 2 1",
                           "toast Copied 2 files (transient)|doc.on.clipboard"}));
}

TEST_F(KeyEffects, ThePrivacyShieldSwitchAndHidingEverything)
{
    EXPECT_TRUE(press(KeyPosition::H, opt | cmd));
    EXPECT_TRUE(environment.shield);
    EXPECT_TRUE(press(KeyPosition::H, opt | cmd));
    EXPECT_FALSE(environment.shield);
    // Switching the shield is recorded too, so those entries are dropped before the order of the
    // hiding steps is checked.
    environment.calls.clear();
    // Starts from the state that most needs hiding: a private section, a query and an open
    // preview. Each must be gone afterwards, with the library shown in their place.
    rig.search->browse(StudioNavSection::secretVault(), true);
    rig.search->setQuery(QStringLiteral("private"));
    environment.quickLookOpen = true;
    EXPECT_TRUE(press(KeyPosition::P, ctl | opt | cmd));
    EXPECT_TRUE(environment.shield);
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_EQ(rig.search->selection(), std::nullopt);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    // The order is part of the rule: the shield goes on and the preview closes before the
    // application hides, so neither is left for when the window comes back.
    EXPECT_EQ(environment.calls, (QStringList{"shield on", "closeQuickLook", "hideApplication"}));
}

// Every key the result menu prints, pressed in the window with the row the
// menu was made for selected: the window's key table acts on it, or else a
// menu bar item binds it (the bar's items take what the table passes on).
TEST_F(KeyEffects, EveryKeyTheResultMenuPrintsActsInTheWindow)
{
    // A std::function because a lambda cannot call itself by the name of an auto variable. It
    // walks submenus to any depth and keeps each shortcut once, in the order of first appearance.
    std::function<void(const std::vector<SelectionAction>&, QStringList&)> keysOf =
        [&](const std::vector<SelectionAction>& items, QStringList& out) {
            for (const SelectionAction& item : items) {
                if (!item.shortcut.isEmpty() && !out.contains(item.shortcut)) out << item.shortcut;
                keysOf(item.submenu, out);
            }
        };
    SelectionFacts facts;
    QStringList printed;
    // One menu for each kind of row, then one for a pair, because an item such as Compare is
    // printed for two selected files.
    for (int index : {0, 1, 2}) {
        const ContextualFileActionResolver set(rows[std::size_t(index)], {});
        keysOf(SelectionActions::items(set, facts), printed);
    }
    const ContextualFileActionResolver two(rows[0], {rows[0], rows[1]});
    keysOf(SelectionActions::items(two, facts), printed);
    // Guards the loops below: if no shortcuts were collected they would run zero times and the
    // test would pass without checking anything. These two are also keys that the window's table
    // leaves to the menu bar.
    ASSERT_TRUE(printed.contains(QStringLiteral("F2")));
    ASSERT_TRUE(printed.contains(QStringLiteral("Del")));

    MenuBarRig bar;
    for (const QString& text : printed) {
        // Each key is tried on all three rows, including rows whose own menu did not print it.
        for (int index : {0, 1, 2}) {
            select(index);
            rig.search->setNavigated(true);
            // Compare is printed for two selected files; these two can be compared.
            if (text == QStringLiteral("Ctrl+Alt+D")) rig.search->setSelectedIDs({rows[1].id, rows[2].id});
            // Portable text is read the same on each platform, so "Ctrl" becomes Qt's Control and,
            // further on, cmd.
            const QKeyCombination combination = QKeySequence(text, QKeySequence::PortableText)[0];
            // There is no native keycode for a printed shortcut, so 0 is passed and the position
            // comes from the Qt key. The assertion below protects the dereference that follows.
            const std::optional<int> key = KeyPosition::of(combination.key(), combination.keyboardModifiers(), 0);
            ASSERT_TRUE(key) << text.toStdString();
            const StudioKeyPress press{*key, StudioKeyPress::modifiersFor(combination.keyboardModifiers())};
            const QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            // Uses decide instead of handle, so no command runs and the rows stay as they are for
            // the next key. F2, for example, gets no command from the table and has to be found as
            // a menu bar item.
            EXPECT_TRUE(commands.decide(press, commands.facts()).consumes() || bar.builder.actionForKey(event))
                << text.toStdString() << " does nothing on " << rows[std::size_t(index)].name.toStdString();
        }
    }

    select(0);
    rig.search->setNavigated(true);
    // Like the PDF cut, this key only names a target in the model: the row waiting for a
    // destination folder.
    EXPECT_TRUE(press(KeyPosition::M, opt));
    EXPECT_EQ(rig.search->moveToFolderTarget(), rows[0]);
}

// MARK: key events

TEST(StudioKeyPresses, KeyEventsMapToPositionsAndModifiers)
{
    // The X keycode names the place whatever the layout types there.
    const QKeyEvent azertyA(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, 38, 0, 0, QStringLiteral("q"));
    // The Qt key says Q, but keycode 38 is the place where a US layout has A. Going by the typed
    // letter would turn select-all into another command on a French keyboard.
    EXPECT_EQ(StudioKeyPress::from(azertyA).key, KeyPosition::A);
    EXPECT_EQ(StudioKeyPress::from(azertyA).modifiers, cmd);
    // Without one (synthesised events), the Qt key; shifted symbols stand for their keys.
    const QKeyEvent question(QEvent::KeyPress, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    // A question mark is the shifted slash, so it maps to the slash key while shift stays among
    // the modifiers. Together they form the cmd-shift-/ chord that shows the shortcuts.
    EXPECT_EQ(StudioKeyPress::from(question).key, KeyPosition::Slash);
    EXPECT_EQ(StudioKeyPress::from(question).modifiers, cmd | sh);
    // Arrows carry the keypad flag and still count as unmodified.
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier, 116, 0, 0);
    EXPECT_EQ(StudioKeyPress::from(down).key, KeyPosition::Down);
    // The keypad flag has to be dropped: modifiers are matched exactly, so a plain Down that
    // carried an extra bit would match nothing.
    EXPECT_EQ(StudioKeyPress::from(down).modifiers, 0u);
    const QKeyEvent meta(QEvent::KeyPress, Qt::Key_1, Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(StudioKeyPress::from(meta).modifiers, ctl | cmd | opt);
    // The keys only the window's commands name.
    const std::pair<quint32, int> keycodes[] = {{34, KeyPosition::LeftBracket}, {35, KeyPosition::RightBracket},
                                                {61, KeyPosition::Slash}, {119, KeyPosition::ForwardDelete},
                                                {22, KeyPosition::Delete}, {104, KeyPosition::KeypadEnter}};
    for (const auto& [keycode, position] : keycodes) {
        const QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, keycode, 0, 0);
        EXPECT_EQ(StudioKeyPress::from(event).key, position) << keycode;
    }
    const QKeyEvent keypadOne(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87, 0, 0);
    // The value -1 means no known position. Without the distinction, cmd with the keypad's 1 would
    // switch to the all-files section.
    EXPECT_EQ(StudioKeyPress::from(keypadOne).key, -1) << "keypad 1 is not the digit row's 1";
    const QKeyEvent brace(QEvent::KeyPress, Qt::Key_BraceRight, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(StudioKeyPress::from(brace).key, KeyPosition::RightBracket);
}

} // namespace
