// Sizes and placement of the search panel.
#include "panel/PanelGeometry.h"

#include "panel/SearchPanelController.h"
#include "prefs/PrivacyShieldStore.h"

#include <algorithm>

namespace PanelGeometry {

Inputs inputs(const SearchPanelController& panel)
{
    Inputs in;
    in.clipboardMode = panel.isClipboardHistoryMode();
    in.clipboardItems = panel.filteredClipboardCount();
    // An active privacy shield blanks the list even when clipboardItems is above zero.
    in.clipboardListBlank = PrivacyShieldStore::shared().isActive() || in.clipboardItems == 0;
    in.playingRow = panel.playingRow();
    in.justLandedList = panel.showsJustLandedList();
    in.landedRows = int(panel.recentLandedRows().size());
    in.anyMarked = !panel.markedIDs().isEmpty();
    in.hasNote = panel.note().has_value();
    in.hasStatusText = panel.host().hasStatusText();
    in.queryNotBlank = !panel.query().trimmed().isEmpty();
    in.hasQueryThumbnail = !panel.queryImageThumbnail().isNull();
    in.imageQueryBusy = panel.imageQueryState() != ImageQueryState::idle;
    in.slashActive = panel.isSlashCommandActive();
    in.slashCommands = int(panel.slashCommands().size());
    in.hasActionIntent = panel.activeActionIntent().has_value();
    in.hasPills = !panel.activePills().isEmpty();
    in.selectedID = panel.selection();
    return in;
}

namespace {
// Lets desiredHeight tell a panel expanded by a note alone from one that has something to search.
bool searchContent(const Inputs& in)
{
    return in.queryNotBlank || in.hasQueryThumbnail || in.imageQueryBusy || in.slashActive || in.hasActionIntent ||
           in.hasPills;
}
} // namespace

bool isExpanded(const Inputs& in) { return in.clipboardMode || in.justLandedList || in.hasNote || searchContent(in); }

bool showsNowPlayingBar(const Inputs& in)
{
    if (!in.playingRow) return false;
    // A playing video shows the bar even in the collapsed panel, and loses it only while the panel
    // is expanded with that same video selected. Other kinds need the expanded panel.
    if (in.playingRow->kind == FileKind::video)
        return !(isExpanded(in) && in.selectedID && *in.selectedID == in.playingRow->id);
    return isExpanded(in);
}

double desiredHeight(const Inputs& in)
{
    if (!isExpanded(in)) return 56;
    // Expanded with none of these set leaves the note as the only reason, so the panel grows just
    // enough for it.
    if (!searchContent(in) && !in.clipboardMode && !in.justLandedList) return 82;
    const double nowPlaying = showsNowPlayingBar(in) ? 50 : 0;
    const double hero = in.hasActionIntent ? 52 : 0;
    const double pills = in.hasPills ? 36 : 0;
    // The order of the branches decides when several modes are set: clipboard, then slash
    // commands, then the just-landed list.
    if (in.clipboardMode) {
        if (in.clipboardListBlank || in.clipboardItems == 0) return 226;
        // Three items give 92 + 132 = 224; from six items on the height stays at 356.
        return 92 + 44 * std::min(in.clipboardItems, 6);
    }
    // An empty command list still gets one row: 56 + 34 + 44 = 134 without pills.
    if (in.slashActive) return 56 + pills + 34 + 44 * std::min(std::max(in.slashCommands, 1), 6);
    if (in.justLandedList) {
        const double footer = in.anyMarked ? 32 : (in.hasNote || in.hasStatusText) ? 26 : 0;
        // Eight rows alone would need 96 + 352 = 448, so the cap already cuts them to 440.
        return std::min(96 + 44.0 * std::min(in.landedRows, 8) + footer + nowPlaying, 440.0);
    }
    return 560 + nowPlaying + hero + pills;
}

// A card size of 150 gives 740 / 164 = 4.5, cut to 4 columns; 400 gives 1, raised to 2.
qint64 gridColumnCount(double cardSize) { return std::clamp<qint64>(qint64(740 / (cardSize + 14)), 2, 5); }

QRectF placement(const QRectF& visibleFrame, double height)
{
    const double top = visibleFrame.top() + 0.16 * visibleFrame.height();
    // On a 1440 by 900 frame at the origin the left edge is 720 - 390 = 330 and the top is 144.
    return QRectF(visibleFrame.center().x() - 390, top, 780, height);
}

QRectF fallbackScreen() { return QRectF(0, 0, 1440, 900); }

} // namespace PanelGeometry
