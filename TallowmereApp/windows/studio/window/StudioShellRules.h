// The values the browsing window's shell derives from its model, state and
// stores: the widths the sidebar and the right drawer are laid out at, and the
// four facts every piece of the window reads (whether the home launchpad is
// shown, whether the right drawer is open, whether the now-playing bar belongs
// in the window, how high the toasts sit). The rules are pure functions of
// plain inputs; `Inputs::read` is the one place that gathers those inputs from
// a live window, so the root view, the centre and the drawer all agree.
// Evaluated on every layout pass and on every change they read; GUI thread.
#pragma once

#include "components/ResultSet.h"
#include "components/StudioViewMode.h"
#include "index/Model.h"
#include "studio/window/StudioWindowState.h"

#include <QString>
#include <optional>

struct StudioWindowContext;

namespace StudioShellRules {

// The stored-width settings and their bounds.
inline const QString sidebarWidthKey = QStringLiteral("studioSidebarWidth");
inline const QString rightDrawerWidthKey = QStringLiteral("studioRightDrawerWidth");
inline constexpr double defaultSidebarWidth = 272;
inline constexpr double minSidebarWidth = 220;
inline constexpr double maxSidebarWidth = 380;
inline constexpr double defaultRightDrawerWidth = 260;
inline constexpr double minRightDrawerWidth = 240;
inline constexpr double maxRightDrawerWidth = 420;
// What the centre keeps while the panes fit, and the least a pane shrinks to
// in a window narrower than its minimum.
inline constexpr double minCentreWidth = 240;
inline constexpr double paneFloor = 200;
// The smallest window the shell is laid out for.
inline constexpr int minWindowWidth = 880;
inline constexpr int minWindowHeight = 560;

struct PaneWidths {
    double sidebar = 0;  // 0 while hidden
    double drawer = 0;   // 0 while closed
    bool operator==(const PaneWidths&) const = default;
};

// Nearest whole point, halves away from zero.
double roundPoint(double value);

// The laid-out widths for an available width `width`. The stored widths are
// clamped to their bounds, then limited so the centre keeps its room; the
// stored settings themselves are never rewritten here.
PaneWidths paneWidths(double width, bool showsSidebar, bool drawerOpen, double storedSidebar, double storedDrawer);

// What the rules below read, as plain values.
struct Inputs {
    // Section.
    bool isWorkflow = false;
    bool isLibraryWithoutKind = true;
    // Model.
    bool hasActiveQuery = false;
    int activeFilterCount = 0;
    StudioViewMode viewMode = StudioViewMode::grid;
    bool showsPreview = false;
    int selectedCount = 0;                 // ids of the multi-selection
    std::optional<QString> selectedRowID;  // the focused row
    bool showsHandedFile = false;           // a file handed in from outside (an inspect link) is selected
    // Application model.
    bool hasRoots = false;
    qint64 searchable = 0;
    // Window state.
    std::optional<StudioRightDrawerTab> openTab;
    // The inline player's current row, when one is loaded.
    std::optional<QString> playingRowID;
    std::optional<FileKind> playingKind;
    // Staging shelf.
    bool hasStagedRows = false;

    // The values of a live window: its model, application model and state,
    // the shared inline player and the shared staging shelf.
    static Inputs read(const StudioWindowContext& context);
};

bool isHomeLaunchpad(const Inputs& in);
bool isRightDrawerOpen(const Inputs& in);
bool shouldShowNowPlayingBarInStudio(const Inputs& in);
double toastBottomPadding(const Inputs& in);

} // namespace StudioShellRules
