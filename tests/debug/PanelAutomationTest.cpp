// The panel scenario's list readings and report lines.
#include "debug/PanelAutomation.h"

#include "prefs/clipboard/Pasteboard.h"

#include <gtest/gtest.h>

namespace {

// Builds a row with just the fields the readings below use. id and url are the same string, so
// row("notes.txt") has "/files/notes.txt" in both; the rest keeps ResultRow's defaults.
ResultRow row(const QString& name, FileKind kind = FileKind::doc) {
    ResultRow r;
    r.id = QStringLiteral("/files/") + name;
    r.url = r.id;
    r.name = name;
    r.kind = kind;
    return r;
}

} // namespace

// Empty parts are dropped before the trimming, not after it. ", ," splits into "", " " and ""; the
// two empty ones go, and the blank one stays and is then trimmed to "". ",," has only empty parts,
// so nothing is left.
TEST(PanelAutomation, KeyListsSplitAtCommasAndTrimOnlyBlanksAndTabs) {
    struct Case {
        const char* value;
        QStringList words;
    };
    const std::vector<Case> cases{
        {"down,cmd+c", {"down", "cmd+c"}},
        {" down ,\tup\t", {"down", "up"}},
        // Two commas with a blank between them: one empty word, which stays.
        {", ,", {""}},
        {",,", {}},
        {"", {}},
        // Line breaks are not trimmed.
        {"up\n", {"up\n"}},
    };
    // EXPECT rather than ASSERT, so one failing value does not hide the others; the value itself
    // labels the failure.
    for (const Case& c : cases) EXPECT_EQ(PanelAutomation::keyWords(QString::fromUtf8(c.value)), c.words) << c.value;
}

// Unlike key words, texts are never trimmed, because a blank is something to type. " red car |"
// gives one text with both outer blanks, and the empty part after the bar is dropped.
TEST(PanelAutomation, TypedTextsSplitAtBarsAndKeepTheirBlanks) {
    struct Case {
        const char* value;
        QStringList texts;
    };
    const std::vector<Case> cases{
        {"red|blue", {"red", "blue"}},
        {"red||blue", {"red", "blue"}},
        {" red car |", {" red car "}},
        {"|", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelAutomation::typedTexts(QString::fromUtf8(c.value)), c.texts) << c.value;
    // Only a missing interval takes the default of 0.09. A given 0 has to stay 0, so it must not
    // be read as "not set".
    EXPECT_DOUBLE_EQ(PanelAutomation::typeInterval(std::nullopt), 0.09);
    EXPECT_DOUBLE_EQ(PanelAutomation::typeInterval(0.0), 0.0);
    EXPECT_DOUBLE_EQ(PanelAutomation::typeInterval(0.25), 0.25);
}

// "RED" is in both the second and the third name, so that case shows that list order decides.
TEST(PanelAutomation, SelectionTakesTheFirstRowWhoseNameContainsTheTextInAnyCase) {
    const QList<ResultRow> rows{row("Budget.pdf"), row("red-barn.txt"), row("Red Sky.png")};
    struct Case {
        const char* text;
        std::optional<QString> name;
    };
    const std::vector<Case> cases{
        {"RED", "red-barn.txt"}, {"sky", "Red Sky.png"}, {"budget", "Budget.pdf"}, {"zebra", std::nullopt}};
    for (const Case& c : cases) {
        const auto found = PanelAutomation::firstNamedLike(rows, QString::fromUtf8(c.text));
        // The row is reduced to an optional name so that a hit and a miss go through one
        // comparison. The explicit optional gives both branches of the conditional a common type.
        EXPECT_EQ(found ? std::optional<QString>(found->name) : std::nullopt, c.name) << c.text;
    }
}

TEST(PanelAutomation, SelectedAndPlaybackLines) {
    const ResultRow plain = row("notes.txt");
    // The reason is taken from the row itself, so this fixes the line around it and not the
    // reason's wording.
    EXPECT_EQ(PanelAutomation::selectedLine(plain),
              QStringLiteral("debug: selected notes.txt (no page or moment, %1)").arg(plain.reason()));
    // A row without a moment counts as starting at 0:00, and a position of -1 is printed as it is.
    EXPECT_EQ(PanelAutomation::playbackLine(plain, -1, false),
              QStringLiteral("debug: playback of notes.txt from 0:00 is at -1.00 s after 1.5 s (stopped)"));
    ResultRow video = row("talk.mp4", FileKind::video);
    // The frame segment and loc together give the row its moment; 75 seconds is printed as 1:15.
    video.segment = SegmentKind::frame;
    video.loc = 75;
    ASSERT_TRUE(video.moment());
    EXPECT_EQ(PanelAutomation::playbackLine(video, 76.5, true),
              QStringLiteral("debug: playback of talk.mp4 from 1:15 is at 76.50 s after 1.5 s (playing)"));
}

TEST(PanelAutomation, PanelStateLineNamesSelectionPanelAndPasteboard) {
    // With nothing set, the position prints as "-", the name as "(none)", and the pasteboard part
    // is left out altogether.
    PanelAutomation::PanelFacts empty;
    EXPECT_EQ(PanelAutomation::panelStateLine(empty),
              QStringLiteral("row - of 0 (none) · weaker folded · query \"\" · panel hidden · Quick Look closed · panel has "
                             "keys: false · app active: false"));

    PanelAutomation::PanelFacts selected;
    selected.position = 1;
    selected.count = 4;
    selected.selectedName = QStringLiteral("red-barn.txt");
    selected.showWeaker = true;
    selected.query = QStringLiteral("red");
    selected.panelOpen = true;
    selected.panelHasKeys = true;
    selected.appActive = true;
    selected.pasteboardName = QStringLiteral("red-barn.txt");
    EXPECT_EQ(PanelAutomation::panelStateLine(selected),
              QStringLiteral("row 1 of 4 (red-barn.txt) · weaker shown · query \"red\" · panel open · Quick Look closed · "
                             "panel has keys: true · app active: true · pasteboard: red-barn.txt"));

    // The fold counts as a row, here the third of three, and its description stands where a file
    // name would.
    PanelAutomation::PanelFacts fold;
    fold.position = 3;
    fold.count = 3;
    fold.selectionIsFold = true;
    fold.quickLookOpen = true;
    EXPECT_TRUE(PanelAutomation::panelStateLine(fold).startsWith(
        QStringLiteral("row 3 of 3 (the weaker-matches fold) · weaker folded")));
    EXPECT_TRUE(PanelAutomation::panelStateLine(fold).contains(QStringLiteral("Quick Look open")));
}

TEST(PanelAutomation, DebugPasteboardKeepsCopiesInsideTheProcess) {
    Pasteboard& pasteboard = PanelAutomation::debugPasteboard();
    // Cleared here and again at the end, so no copy passes from one test to another.
    pasteboard.clearContents();
    ASSERT_TRUE(pasteboard.writeObjects({QUrl::fromLocalFile(QStringLiteral("/files/red-barn.txt"))}));
    // The cast shows that the pasteboard is the in-memory kind and gives access to its data.
    // ASSERT follows because the pointer is used next.
    const auto* held = dynamic_cast<MimePasteboard*>(&pasteboard);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mimeData().urls().value(0).fileName(), QStringLiteral("red-barn.txt"));
    // Both sides have to be Pasteboard pointers for the addresses to be comparable.
    EXPECT_NE(&pasteboard, static_cast<Pasteboard*>(&SystemPasteboard::general()));
    pasteboard.clearContents();
}
