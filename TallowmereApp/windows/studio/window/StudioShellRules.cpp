// StudioShellRules: see StudioShellRules.h.
#include "studio/window/StudioShellRules.h"

#include "playback/PreviewPlayback.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <algorithm>
#include <cmath>

namespace StudioShellRules {

double roundPoint(double value) { return std::round(value); }

PaneWidths paneWidths(double width, bool showsSidebar, bool drawerOpen, double storedSidebar, double storedDrawer,
                      double headerMinimum)
{
    PaneWidths out;
    const double drawerWanted = roundPoint(std::max(std::min(storedDrawer, maxRightDrawerWidth), minRightDrawerWidth));
    if (drawerOpen) {
        const double room = std::max(paneFloor, width - (showsSidebar ? minSidebarWidth : 0) - minCentreWidth);
        out.drawer = roundPoint(std::min(room, drawerWanted));
    }
    const double sidebarWanted = roundPoint(std::max(std::min(storedSidebar, maxSidebarWidth), minSidebarWidth));
    if (showsSidebar) {
        const double room = std::max(paneFloor, width - std::max(out.drawer + minCentreWidth, headerMinimum));
        out.sidebar = roundPoint(std::min(room, sidebarWanted));
    }
    return out;
}

Inputs Inputs::read(const StudioWindowContext& context)
{
    const SearchModel& search = context.search;
    Inputs in;
    const StudioNavSection& section = search.navSection();
    in.isWorkflow = section.isWorkflow();
    in.isLibraryWithoutKind = section.kind() == StudioNavSection::Kind::library && !section.libraryKind();
    in.hasActiveQuery = search.hasActiveQuery();
    in.activeFilterCount = search.activeFilterCount();
    in.viewMode = search.viewMode();
    in.showsPreview = search.showsPreview();
    in.selectedCount = int(search.selectedIDs().size());
    if (const std::optional<ResultRow> row = search.selectedRow()) in.selectedRowID = row->id;
    in.hasRoots = !context.model.settings().roots.isEmpty();
    in.searchable = context.model.status().searchable;
    in.openTab = context.state.openRightDrawerTab();
    if (const std::optional<ResultRow>& playing = PreviewPlayback::shared().currentRow()) {
        in.playingRowID = playing->id;
        in.playingKind = playing->kind;
    }
    in.hasStagedRows = !StagingShelfStore::shared().stagedRows().isEmpty();
    return in;
}

bool isHomeLaunchpad(const Inputs& in)
{
    return in.isLibraryWithoutKind && !in.hasActiveQuery && in.activeFilterCount == 0 && in.hasRoots &&
           in.searchable > 0;
}

bool isRightDrawerOpen(const Inputs& in)
{
    if (in.isWorkflow) return false;
    // The home page shows the collections alone: its cards are no file
    // list, and a preview or information tab kept from another section
    // waits for that section.
    if (isHomeLaunchpad(in)) return in.openTab == StudioRightDrawerTab::bins;
    if (in.viewMode == StudioViewMode::columns)
        return in.openTab == StudioRightDrawerTab::bins || in.openTab == StudioRightDrawerTab::info;
    return in.openTab.has_value();
}

bool shouldShowNowPlayingBarInStudio(const Inputs& in)
{
    if (!in.playingRowID) return false;
    if (in.playingKind != FileKind::video) return true;
    const bool previewShowing = in.viewMode == StudioViewMode::columns
                                    ? in.showsPreview
                                    : isRightDrawerOpen(in) && in.openTab == StudioRightDrawerTab::preview;
    if (!previewShowing) return true;
    return !in.selectedRowID || *in.selectedRowID != *in.playingRowID;
}

double toastBottomPadding(const Inputs& in)
{
    if (in.isWorkflow) return 56;
    const bool multiple = in.selectedCount >= 2;
    if (in.hasStagedRows && multiple) return 168;
    if (in.hasStagedRows) return 116;
    if (multiple) return 76;
    return 36;
}

} // namespace StudioShellRules
