// The shell's derived values: pane widths from stored widths and the window's
// width, the home launchpad, the open drawer, the now-playing bar and the
// toasts' height.
#include "studio/window/StudioShellRules.h"

#include <gtest/gtest.h>

using namespace StudioShellRules;

// The cases together pin three rules: a stored width is first held to its pane's bounds, 220 to
// 380 for the sidebar and 240 to 420 for the drawer; the centre then keeps 240 where it can; and
// an open pane never goes below 200.
TEST(StudioShellRules, PaneWidthsKeepTheCentreRoomAndTheStoredBounds)
{
    struct Case {
        const char* name;
        double width;
        bool sidebar, drawer;
        double storedSidebar, storedDrawer;
        // Sidebar first, drawer second. A pane that isn't shown has width 0 whatever is stored for
        // it.
        PaneWidths expected;
    };
    // When room is short the sidebar gives way to the drawer: at 880 a drawer of 420 and a centre
    // of 240 leave 220. With a drawer of 260 the room is 380, so a sidebar of 380 just fits. At
    // 500 the floor beats the centre: two panes of 200 leave it 100. The half cases tell rounding
    // away from zero from rounding to even, which would turn 272.5 into 272 and 250.5 into 250.
    const std::vector<Case> cases = {
        {"defaults at 880, both panes", 880, true, true, 272, 260, {272, 260}},
        {"stored drawer 420 at 880 squeezes the sidebar", 880, true, true, 380, 420, {220, 420}},
        {"stored sidebar 500 lays out 380", 1140, true, false, 500, 260, {380, 0}},
        {"stored sidebar 100 lays out 220", 1140, true, false, 100, 260, {220, 0}},
        {"stored drawer 100 lays out 240", 1140, false, true, 272, 100, {0, 240}},
        {"stored drawer 900 lays out 420", 1400, true, true, 272, 900, {272, 420}},
        {"hidden sidebar and closed drawer", 1140, false, false, 300, 300, {0, 0}},
        {"drawer alone may take W - 240", 600, false, true, 272, 420, {0, 360}},
        {"a narrow window floors both panes at 200", 500, true, true, 272, 260, {200, 200}},
        {"halves round away from zero", 1140, true, true, 272.5, 250.5, {273, 251}},
        {"just under a half rounds down", 1140, true, true, 272.49, 260, {272, 260}},
        {"sidebar room 380 at 880 with the default drawer", 880, true, true, 380, 260, {380, 260}},
    };
    for (const Case& c : cases) {
        // The results are whole numbers after rounding, so comparing them for exact equality is
        // sound here.
        EXPECT_EQ(paneWidths(c.width, c.sidebar, c.drawer, c.storedSidebar, c.storedDrawer), c.expected) << c.name;
    }
}

namespace {

// A browsing window on the library home with a ready index.
Inputs home()
{
    // Two fields are set and the rest keep the defaults of Inputs. The unedited case in the
    // launchpad test therefore checks those defaults too: library without a kind, no query and no
    // filters.
    Inputs in;
    in.hasRoots = true;
    in.searchable = 10;
    return in;
}

Inputs browsing()
{
    Inputs in = home();
    // One active query is enough to leave the launchpad, so this differs from home() in a single
    // field.
    in.hasActiveQuery = true;
    return in;
}

} // namespace

// Starts from inputs that do show the launchpad and breaks one condition per case, so a failing
// name points straight at the condition that was missed.
TEST(StudioShellRules, HomeLaunchpadNeedsTheBareLibraryAndAReadyIndex)
{
    struct Case {
        const char* name;
        std::function<void(Inputs&)> edit;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"library home", [](Inputs&) {}, true},
        {"a kind of the library", [](Inputs& in) { in.isLibraryWithoutKind = false; }, false},
        {"a query", [](Inputs& in) { in.hasActiveQuery = true; }, false},
        {"a filter", [](Inputs& in) { in.activeFilterCount = 1; }, false},
        {"no folders", [](Inputs& in) { in.hasRoots = false; }, false},
        {"nothing searchable", [](Inputs& in) { in.searchable = 0; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case; an edit must not carry over into the next one.
        Inputs in = home();
        c.edit(in);
        EXPECT_EQ(isHomeLaunchpad(in), c.expected) << c.name;
    }
}

TEST(StudioShellRules, RightDrawerOpensByTabModeAndSection)
{
    using Tab = StudioRightDrawerTab;
    struct Case {
        const char* name;
        Inputs in;
        // No value stands for a closed drawer. A chosen tab alone doesn't open it, as the mode and
        // section below can still veto it.
        std::optional<Tab> tab;
        bool expected;
    };
    // Takes its inputs by value, so the edit works on a copy and the base it was given can be used
    // again.
    auto with = [](Inputs in, std::function<void(Inputs&)> edit) {
        edit(in);
        return in;
    };
    const Inputs workflow = with(browsing(), [](Inputs& in) { in.isWorkflow = true; });
    const Inputs columns = with(browsing(), [](Inputs& in) { in.viewMode = StudioViewMode::columns; });
    // On the home page bins may open while preview and info may not; a workflow page refuses bins.
    // Column view refuses the preview tab alone and leaves bins and info open.
    const std::vector<Case> cases = {
        {"closed", browsing(), std::nullopt, false},
        {"grid preview", browsing(), Tab::preview, true},
        {"grid info", browsing(), Tab::info, true},
        {"workflow bins", workflow, Tab::bins, false},
        {"home bins", home(), Tab::bins, true},
        {"home preview", home(), Tab::preview, false},
        {"home info", home(), Tab::info, false},
        {"columns preview", columns, Tab::preview, false},
        {"columns bins", columns, Tab::bins, true},
        {"columns info", columns, Tab::info, true},
    };
    // Copied, not referenced, because the loop writes the case's tab into its inputs before
    // asking.
    for (Case c : cases) {
        c.in.openTab = c.tab;
        EXPECT_EQ(isRightDrawerOpen(c.in), c.expected) << c.name;
    }
}

// The bar would repeat what is already on screen, so it hides when three things hold together: a
// video is playing, its row is the selected one, and a preview is showing. Each case after the
// hidden one takes away one of these.
TEST(StudioShellRules, NowPlayingBarHidesOnlyForTheVideoShownInThePreview)
{
    using Tab = StudioRightDrawerTab;
    struct Case {
        const char* name;
        std::optional<FileKind> playing;
        StudioViewMode mode;
        std::optional<Tab> tab;
        // Matters in column view, where the preview is a pane of its own. There the drawer's tab
        // doesn't count, as the last case shows with the preview tab chosen but no pane. In the
        // grid the tab decides.
        bool showsPreview;
        std::optional<QString> selected;
        bool expected;
    };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const std::vector<Case> cases = {
        {"nothing playing", std::nullopt, StudioViewMode::grid, Tab::preview, false, a, false},
        {"audio selected in the open preview", FileKind::audio, StudioViewMode::grid, Tab::preview, false, a, true},
        {"video selected in the open preview", FileKind::video, StudioViewMode::grid, Tab::preview, false, a, false},
        {"video, another row selected", FileKind::video, StudioViewMode::grid, Tab::preview, false, b, true},
        {"video, nothing selected", FileKind::video, StudioViewMode::grid, Tab::preview, false, std::nullopt, true},
        {"video, drawer on info", FileKind::video, StudioViewMode::grid, Tab::info, false, a, true},
        {"video, drawer closed", FileKind::video, StudioViewMode::list, std::nullopt, false, a, true},
        {"video in columns with the preview pane", FileKind::video, StudioViewMode::columns, std::nullopt, true, a,
         false},
        {"video in columns without the pane", FileKind::video, StudioViewMode::columns, Tab::preview, false, a, true},
    };
    for (const Case& c : cases) {
        Inputs in = browsing();
        // The playing row is always a, so a selection of a means the playing file and b another
        // one. With nothing playing both fields stay unset.
        if (c.playing) {
            in.playingRowID = a;
            in.playingKind = c.playing;
        }
        in.viewMode = c.mode;
        in.openTab = c.tab;
        in.showsPreview = c.showsPreview;
        in.selectedRowID = c.selected;
        EXPECT_EQ(shouldShowNowPlayingBarInStudio(in), c.expected) << c.name;
    }
}

// The amounts aren't simply added. Alone, a multiple selection lifts 36 to 76 and a staged file
// lifts it to 116, yet both together give 168 and not 156. On a full page the answer is 56
// whatever is staged or selected.
TEST(StudioShellRules, ToastsSitAboveTheShelfAndTheSelection)
{
    struct Case {
        const char* name;
        bool workflow, staged;
        // The selection counts from two rows on; one selected row leaves the height as it was.
        int selected;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing", false, false, 1, 36},
        {"two selected", false, false, 2, 76},
        {"staged", false, true, 1, 116},
        {"staged and two selected", false, true, 3, 168},
        {"a full page wins", true, true, 3, 56},
    };
    for (const Case& c : cases) {
        Inputs in = browsing();
        in.isWorkflow = c.workflow;
        in.hasStagedRows = c.staged;
        in.selectedCount = c.selected;
        EXPECT_EQ(toastBottomPadding(in), c.expected) << c.name;
    }
}
