// The panel chrome's decisions as tables: the status line per phase, the
// content area's state screens in their order, which section fills the
// panel, the header's variable parts, drops and the footer's compare rule.
#include "panel/PanelRootRules.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PanelRootRules;
using Phase = PanelChromeState::Phase;

namespace {

// Each test and table row starts from its own copy of this state, so a change in one can't reach
// another. The phase is left at its default, which two tables rely on: the rows named "empty with
// nothing" and "empty phase is blank" expect it to give no status text and a blank screen.
PanelChromeState base() {
    PanelChromeState state;
    state.roots = {QStringLiteral("/home/u/Desktop"), QStringLiteral("/home/u/Documents")};
    // Nonzero on purpose: rows that want the recovery view have to set this to 0 themselves as
    // well as marking the folders unavailable.
    state.searchable = 10;
    state.isExpanded = true;
    return state;
}

} // namespace

TEST(PanelStatusMessage, TextPerPhaseAndNote) {
    // One row: `set` changes a fresh base state by reference, and `name` is printed when the check
    // fails. An `expected` of nullopt means no line at all, which is not the same as an empty
    // string.
    struct Case {
        const char* name;
        std::function<void(PanelChromeState&)> set;
        std::optional<QString> expected;
    };
    // Several rows set a losing field beside the winning one, so they pin the order and not just
    // the text. The note row also sets the failed phase, and the code hint row sets a badge that
    // must not show. The percentage is cut, not rounded: 2 of 3 is 66.67 and reads 66%. A total of
    // 0 has no percentage, so that row must fall through to the badge.
    const std::vector<Case> cases{
        {"note wins over every phase", [](auto& s) { s.phase = Phase::failed; s.note = QStringLiteral("Copied path"); },
         QStringLiteral("Copied path")},
        {"words while the encoder starts", [](auto& s) { s.phase = Phase::words; s.encoder = PanelChromeState::Encoder::starting; },
         QStringLiteral("Matching words while meaning search warms up…")},
        {"words otherwise", [](auto& s) { s.phase = Phase::words; s.activityBadge = QStringLiteral("badge"); }, std::nullopt},
        {"words only, model text", [](auto& s) { s.phase = Phase::wordsOnly; s.meaningUnavailable = QStringLiteral("Model missing"); },
         QStringLiteral("Model missing")},
        {"words only, default", [](auto& s) { s.phase = Phase::wordsOnly; },
         QStringLiteral("Matching words only: meaning search isn't available")},
        {"code hint has no line", [](auto& s) { s.phase = Phase::codeHint; s.activityBadge = QStringLiteral("badge"); }, std::nullopt},
        {"code off", [](auto& s) { s.phase = Phase::codeOff; }, QStringLiteral("Code search is off")},
        {"failed", [](auto& s) { s.phase = Phase::failed; }, QStringLiteral("Search unavailable")},
        {"code still reading, truncated percent",
         [](auto& s) { s.phase = Phase::meaning; s.isCode = true; s.codeIndexing = PanelChromeState::CodeProgress{2, 3}; },
         QStringLiteral("Still reading code (66%), so some isn't in yet")},
        {"code progress without a total falls to the badge",
         [](auto& s) { s.isCode = true; s.codeIndexing = PanelChromeState::CodeProgress{0, 0}; s.resultsCaveat = QStringLiteral("caveat");
                       // A caveat is set too, yet the badge is expected: with `isCode` on, the
                       // caveat doesn't take the line.
                       s.activityBadge = QStringLiteral("Indexing 40%"); },
         QStringLiteral("Indexing 40%")},
        {"caveat for a non-code search", [](auto& s) { s.phase = Phase::meaning; s.resultsCaveat = QStringLiteral("Partial index");
                                                      // Here the badge loses: in a search that isn't for
                                                      // code, the caveat comes first.
                                                      s.activityBadge = QStringLiteral("badge"); },
         QStringLiteral("Partial index")},
        {"empty with nothing", [](auto&) {}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        // Must be built inside the loop. With a shared state, the note set by the first row would
        // stay and win over every later row.
        PanelChromeState state = base();
        testCase.set(state);
        EXPECT_EQ(statusMessage(state), testCase.expected) << testCase.name;
    }
}

// Ties the footer to the status text of the table above: the code hint phase has no text, so there
// is no footer, while the failed phase has text and gets the status line. Marked rows then replace
// that line, even with a note set.
TEST(PanelStatusMessage, BatchFooterReplacesTheStatusLine) {
    PanelChromeState state = base();
    state.phase = Phase::codeHint;
    EXPECT_EQ(footer(state), Footer::none);
    state.phase = Phase::failed;
    EXPECT_EQ(footer(state), Footer::statusLine);
    state.note = QStringLiteral("note");
    // A single default-built row is enough to switch the footer over.
    state.markedRows = {PanelChromeState::MarkedRow{}};
    EXPECT_EQ(footer(state), Footer::batchFooter);
}

// Flags are switched on one after another and the earlier ones stay on, so each check shows that
// the newer flag outranks those before it. Clearing a flag between steps would lose that proof.
// For sections the order, strongest first, is slash commands, clipboard history, expanded,
// collapsed.
TEST(PanelRootPrecedence, SectionAndContentOrder) {
    PanelChromeState state = base();
    state.isExpanded = false;
    EXPECT_EQ(section(state), Section::collapsed);
    state.isExpanded = true;
    EXPECT_EQ(section(state), Section::expanded);
    state.isClipboardHistoryMode = true;
    EXPECT_EQ(section(state), Section::clipboardHistory);
    state.isSlashCommandActive = true;
    EXPECT_EQ(section(state), Section::slashCommands);

    // This variable has the same name as the rule function and hides it, which is why the calls
    // below spell out the namespace. With no results the state screen shows, then results, the
    // just-landed list and the code-off phase each take over in turn.
    PanelChromeState content = base();
    EXPECT_EQ(PanelRootRules::content(content), Content::stateScreen);
    content.hasResults = true;
    EXPECT_EQ(PanelRootRules::content(content), Content::results);
    content.showsJustLandedList = true;
    EXPECT_EQ(PanelRootRules::content(content), Content::justLanded);
    content.phase = Phase::codeOff;
    EXPECT_EQ(PanelRootRules::content(content), Content::codeHint);
}

// The screen is chosen by the first condition that holds, so the tests matter most where several
// hold at once. Reordering the conditions in `stateScreen` should make one of these rows fail.
TEST(PanelStateScreen, FirstMatchingLineWins) {
    using Kind = StateScreen::Kind;
    // Kinds that aren't a full screen leave `title` as {}. QString compares null and empty as
    // equal, so either one passes.
    struct Case {
        const char* name;
        std::function<void(PanelChromeState&)> set;
        Kind kind;
        QString title;
        ScreenAction action;
    };
    // Image states come before folder states, and folder states before the phase. The recovery
    // view needs all folders missing: with one of two gone, even at 0 searchable, the failed phase
    // decides. Without the application controller the same state is blank. Code search without
    // matches comes before progress, progress before paused, and paused before pending. Progress
    // is cut, so 0.4567 reads 45%. A folder scope is named by its last part despite the trailing
    // slash, "/home/u/Projects/Alpha/" giving Alpha; without a scope, the names of the roots are
    // joined with commas.
    const std::vector<Case> cases{
        {"reading an image hides even missing folders",
         [](auto& s) { s.imageQueryState = PanelChromeState::ImageQuery::preparing; s.roots.clear(); }, Kind::screen,
         QStringLiteral("Reading Image…"), ScreenAction::none},
        {"failed image before any folder state",
         [](auto& s) { s.imageQueryState = PanelChromeState::ImageQuery::failed; s.roots.clear(); s.phase = Phase::failed; },
         Kind::screen, QStringLiteral("Couldn't Read Image"), ScreenAction::removeImage},
        {"no folders chosen", [](auto& s) { s.roots.clear(); s.phase = Phase::failed; }, Kind::screen,
         QStringLiteral("No Folders Chosen Yet"), ScreenAction::chooseFolders},
        {"one of two folders missing: no recovery",
         [](auto& s) { s.unavailableRoots = {s.roots[0]}; s.searchable = 0; s.phase = Phase::failed; }, Kind::screen,
         QStringLiteral("Couldn't Read the Index"), ScreenAction::retry},
        {"every folder missing and nothing searchable", [](auto& s) { s.unavailableRoots = s.roots; s.searchable = 0; },
         Kind::recoveryView, {}, ScreenAction::none},
        {"every folder missing without the application controller",
         [](auto& s) { s.unavailableRoots = s.roots; s.searchable = 0; s.hasAppController = false; }, Kind::blank, {},
         ScreenAction::none},
        {"words while warming up", [](auto& s) { s.phase = Phase::words; s.encoder = PanelChromeState::Encoder::starting; },
         Kind::screen, QStringLiteral("Warming Up Meaning Search…"), ScreenAction::none},
        {"words otherwise: a small spinner", [](auto& s) { s.phase = Phase::words; s.encoder = PanelChromeState::Encoder::ready; },
         Kind::smallSpinner, {}, ScreenAction::none},
        {"code search without matches", [](auto& s) { s.isCode = true; s.phase = Phase::meaning; s.progress = 0.5; }, Kind::screen,
         QStringLiteral("No Code Matches"), ScreenAction::none},
        {"progress wins over paused", [](auto& s) { s.progress = 0.4567; s.paused = true; s.pending = 3; }, Kind::screen,
         QStringLiteral("Still Indexing Files (45%)"), ScreenAction::pauseIndexing},
        {"progress of one", [](auto& s) { s.progress = 1.0; }, Kind::screen, QStringLiteral("Still Indexing Files (100%)"),
         ScreenAction::pauseIndexing},
        {"paused wins over pending", [](auto& s) { s.paused = true; s.pending = 3; }, Kind::screen,
         QStringLiteral("Indexing Is Paused"), ScreenAction::resumeIndexing},
        {"pending work", [](auto& s) { s.pending = 1; s.statusLine = QStringLiteral("Indexing 3 of 9"); }, Kind::screen,
         QStringLiteral("Indexing in Progress"), ScreenAction::none},
        {"pills alone excluded everything",
         [](auto& s) { s.phase = Phase::meaning; s.activePills = {PanelChromeState::Pill{QStringLiteral("doc"), QStringLiteral("Kind: PDF"), {}}}; },
         Kind::screen, QStringLiteral("Filters Excluded Everything"), ScreenAction::clearFilters},
        {"no match under a folder scope",
         [](auto& s) { s.phase = Phase::wordsOnly; s.filterPathPrefix = QStringLiteral("/home/u/Projects/Alpha/"); }, Kind::screen,
         QStringLiteral("No Matches in “Alpha”"), ScreenAction::none},
        {"no match in the chosen folders", [](auto& s) { s.phase = Phase::meaning; }, Kind::screen,
         QStringLiteral("No Matches in Desktop, Documents"), ScreenAction::none},
        {"empty phase is blank", [](auto&) {}, Kind::blank, {}, ScreenAction::none},
    };
    for (const auto& testCase : cases) {
        PanelChromeState state = base();
        testCase.set(state);
        const StateScreen screen = stateScreen(state);
        EXPECT_EQ(screen.kind, testCase.kind) << testCase.name;
        EXPECT_EQ(screen.title, testCase.title) << testCase.name;
        EXPECT_EQ(screen.action, testCase.action) << testCase.name;
    }
    // Just under one must not read as done: 0.999 becomes 99%, and the table's row for 1.0 gives
    // 100%. The screen still carries the uncut fraction, so the text and the progress value can
    // differ slightly.
    PanelChromeState indexing = base();
    indexing.progress = 0.999;
    const StateScreen screen = stateScreen(indexing);
    EXPECT_EQ(screen.title, QStringLiteral("Still Indexing Files (99%)"));
    EXPECT_TRUE(screen.isLoading);
    EXPECT_EQ(screen.progress, 0.999);
    EXPECT_FALSE(screen.isProminentAction);
    // Choosing folders is the prominent action, unlike pausing the indexing above.
    PanelChromeState none = base();
    none.roots.clear();
    EXPECT_TRUE(stateScreen(none).isProminentAction);
}

TEST(PanelClipboardScreen, ShieldThenSwitchThenEmpty) {
    PanelChromeState state = base();
    state.shieldActive = true;
    // Both reasons to hide the list hold at once here, so the first check proves that the shield
    // is reported before the switch.
    state.clipboardHistoryEnabled = false;
    EXPECT_EQ(clipboardScreen(state).title, QStringLiteral("Clipboard Hidden by Privacy Shield"));
    state.shieldActive = false;
    EXPECT_EQ(clipboardScreen(state).title, QStringLiteral("Clipboard History Is Off"));
    EXPECT_EQ(clipboardScreen(state).action, ScreenAction::openSettings);
    state.clipboardHistoryEnabled = true;
    EXPECT_EQ(clipboardScreen(state).message, QStringLiteral("Copy text, images, or files to access them from Tallow Bar."));
    // One entry is enough to remove the hint for an empty history, and a blank kind means there is
    // no message left to show.
    state.clipboardItems = {PanelChromeState::ClipboardEntry{}};
    EXPECT_EQ(clipboardScreen(state).kind, StateScreen::Kind::blank);

    // The index is clamped to the rows there are: 7 of 3 gives 2, the last row, and -4 gives 0.
    // With no rows even 0 would be out of range, so the result is nullopt and callers must handle
    // it.
    EXPECT_EQ(highlightedClipboardRow(7, 3), 2);
    EXPECT_EQ(highlightedClipboardRow(-4, 3), 0);
    EXPECT_EQ(highlightedClipboardRow(0, 0), std::nullopt);
}

TEST(PanelHeaderRules, GlyphPlaceholderChipsAndOffers) {
    PanelChromeState state = base();
    ModeGlyph glyph = modeGlyph(state);
    EXPECT_EQ(glyph.symbol, QStringLiteral("magnifyingglass"));
    EXPECT_EQ(glyph.pixels, 20);
    EXPECT_FALSE(glyph.accent);
    EXPECT_EQ(placeholder(state), QStringLiteral("Search files, folders, content…"));

    // A query of blanks: the glyph turns accent, the offer still shows.
    state.query = QStringLiteral("   ");
    // Image and colour are both available from here on, so the first offer check shows that the
    // image wins. Setting a null QImage further down takes it away and lets the colour through.
    state.clipboardImage = QImage(4, 4, QImage::Format_RGB32);
    state.clipboardHexColor = QStringLiteral("#FF0000");
    EXPECT_TRUE(modeGlyph(state).accent);
    EXPECT_EQ(clipboardOffer(state), ClipboardOffer::image);
    state.clipboardImage = QImage();
    EXPECT_EQ(clipboardOffer(state), ClipboardOffer::color);
    state.shieldActive = true;
    EXPECT_EQ(clipboardOffer(state), ClipboardOffer::none);
    state.shieldActive = false;
    // Real text ends the offer, though blanks alone did not. The glyph is stricter, as blanks
    // already turned it accent.
    state.query = QStringLiteral("cat");
    EXPECT_EQ(clipboardOffer(state), ClipboardOffer::none);

    state.isCode = true;
    glyph = modeGlyph(state);
    EXPECT_EQ(glyph.symbol, QStringLiteral("chevron.left.forwardslash.chevron.right"));
    EXPECT_EQ(glyph.pixels, 17);
    EXPECT_EQ(glyph.tooltip, QStringLiteral("Searching your code"));
    // Code search is still on, so this also shows that clipboard mode outranks it for the glyph.
    state.isClipboardHistoryMode = true;
    EXPECT_EQ(modeGlyph(state).symbol, QStringLiteral("doc.on.clipboard"));
    EXPECT_EQ(placeholder(state), QStringLiteral("Filter clipboard history…"));

    PanelChromeState picture = base();
    // The label sources are added from weakest to strongest: the fixed text, then the source
    // label, then the file name taken from the path.
    picture.queryImageThumbnail = QImage(4, 4, QImage::Format_RGB32);
    EXPECT_EQ(placeholder(picture), QStringLiteral("Refine image search…"));
    EXPECT_EQ(visualQueryLabel(picture), QStringLiteral("Visual Query"));
    picture.queryImageSourceLabel = QStringLiteral("Copied Image");
    EXPECT_EQ(visualQueryLabel(picture), QStringLiteral("Copied Image"));
    picture.queryImagePath = QStringLiteral("/home/u/Pictures/beach.jpg");
    EXPECT_EQ(visualQueryLabel(picture), QStringLiteral("beach.jpg"));
    // The shield by itself leaves the file name visible. Only when the flag for visual previews is
    // set as well does the label change to the cloaked text, which then hides the name.
    picture.shieldActive = true;
    EXPECT_EQ(visualQueryLabel(picture), QStringLiteral("beach.jpg"));
    picture.shieldHidesVisualPreviews = true;
    EXPECT_TRUE(visualQueryCloaked(picture));
    EXPECT_EQ(visualQueryLabel(picture), QStringLiteral("Visual Query (Cloaked)"));

    PanelChromeState warming = base();
    warming.phase = Phase::words;
    warming.encoder = PanelChromeState::Encoder::starting;
    EXPECT_TRUE(showsWarmUpSpinner(warming));
    // The encoder is still starting here, so the phase alone is enough to stop the spinner.
    warming.phase = Phase::meaning;
    EXPECT_FALSE(showsWarmUpSpinner(warming));

    // The second path ends in a slash, and its name must still come out as "Photos" and not as an
    // empty string.
    const QStringList locked{QStringLiteral("/home/u/Desktop"), QStringLiteral("/mnt/Photos/")};
    EXPECT_EQ(lockedNoticeText(locked), QStringLiteral("2 locked"));
    EXPECT_TRUE(lockedNoticeTooltip(locked).contains(QStringLiteral("Desktop, Photos")));
    EXPECT_EQ(lockedNoticeTooltip(locked), QStringLiteral("These folders can't be read: Desktop, Photos. Click to grant access."));
}

TEST(PanelDrops, FirstItemDecides) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Uses EXPECT because gtest's ASSERT macros return without a value and so can't be used in a
    // lambda that returns a string. The file holds a single "x", so the picture row below also
    // shows that the outcome doesn't depend on the image being decodable.
    auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return file.fileName();
    };
    QDir(dir.path()).mkdir(QStringLiteral("Folder"));
    const QString folder = dir.filePath(QStringLiteral("Folder"));
    const QString picture = touch(QStringLiteral("beach.jpg"));
    // Differs from the accepted picture only by the leading dot, so the dot alone must cause the
    // refusal.
    const QString hidden = touch(QStringLiteral(".beach.jpg"));
    // Has an image extension, yet is expected to be turned down because of the rest of its name.
    const QString secret = touch(QStringLiteral("id_rsa.png"));
    const QString unsupported = touch(QStringLiteral("archive.xyz"));

    struct Case {
        const char* name;
        QString path;
        DropOutcome outcome;
    };
    for (const Case& testCase : std::vector<Case>{{"folder", folder, DropOutcome::addFolder},
                                                  {"picture", picture, DropOutcome::queryImage},
                                                  {"hidden", hidden, DropOutcome::nothing},
                                                  {"secret", secret, DropOutcome::nothing},
                                                  {"unsupported", unsupported, DropOutcome::nothing},
                                                  {"no URL", QString(), DropOutcome::nothing}})
        EXPECT_EQ(fileDropOutcome(testCase.path), testCase.outcome) << testCase.name;

    QMimeData several;
    // The folder would be accepted, but it comes second. The plan must keep the first URL and not
    // search on for a usable one. It also doesn't judge the file: an unsupported type still gives
    // a file URL plan, and `fileDropOutcome` is what turns it down.
    several.setUrls({QUrl::fromLocalFile(unsupported), QUrl::fromLocalFile(folder)});
    const DropPlan first = planDrop(&several);
    EXPECT_EQ(first.kind, DropPlan::Kind::fileURL);
    EXPECT_EQ(first.url.toLocalFile(), unsupported);

    QMimeData text;
    text.setText(QStringLiteral("plain words"));
    EXPECT_EQ(planDrop(&text).kind, DropPlan::Kind::refuse);
    EXPECT_EQ(planDrop(nullptr).kind, DropPlan::Kind::refuse);

    // Raw image data without a URL. The plan must hand on the encoded bytes exactly as they came,
    // so they are compared with the PNG itself and not with a decoded picture.
    QMimeData image;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(3, 3, QImage::Format_RGB32).save(&buffer, "PNG");
    image.setData(QStringLiteral("image/png"), png);
    const DropPlan pictureData = planDrop(&image);
    EXPECT_EQ(pictureData.kind, DropPlan::Kind::image);
    EXPECT_EQ(pictureData.imageData, png);
}

// Comparing takes exactly two rows, neither of them a folder, and both of a kind that can be
// compared. The kinds may differ, as a picture with a PDF shows.
TEST(PanelFooterRules, CompareNeedsTwoComparableFiles) {
    using Row = PanelChromeState::MarkedRow;
    struct Case {
        const char* name;
        QList<Row> rows;
        bool compare;
    };
    // The last row uses image kinds for both entries, so the folder flag is the only thing that
    // can rule it out.
    const std::vector<Case> cases{
        {"one row", {Row{FileKind::image, false}}, false},
        {"two pictures", {Row{FileKind::image, false}, Row{FileKind::screenshot, false}}, true},
        {"two videos", {Row{FileKind::video, false}, Row{FileKind::video, false}}, true},
        {"picture and PDF", {Row{FileKind::image, false}, Row{FileKind::pdf, false}}, true},
        {"two documents", {Row{FileKind::doc, false}, Row{FileKind::doc, false}}, false},
        {"three pictures", {Row{FileKind::image, false}, Row{FileKind::image, false}, Row{FileKind::image, false}}, false},
        {"a folder", {Row{FileKind::image, true}, Row{FileKind::image, false}}, false},
    };
    for (const auto& testCase : cases) EXPECT_EQ(canCompare(testCase.rows), testCase.compare) << testCase.name;
    EXPECT_EQ(markedCountText(1), QStringLiteral("1 marked"));
}
