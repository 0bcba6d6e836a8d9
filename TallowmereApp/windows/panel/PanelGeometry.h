// The search panel's size and place: whether it is expanded, whether the
// now-playing bar shows, the height for what it shows, the grid's column
// count and where the window sits on a screen. Pure functions of a few
// inputs, so that the sizes are tested without a window.
#pragma once

#include "components/ResultRow.h"

#include <QRectF>
#include <optional>

class SearchPanelController;

namespace PanelGeometry {

struct Inputs {
    bool clipboardMode = false;
    // Clipboard list empty, disabled or hidden by the privacy shield.
    bool clipboardListBlank = false;
    int clipboardItems = 0;
    bool justLandedList = false;
    int landedRows = 0;
    bool anyMarked = false;
    bool hasNote = false;
    bool hasStatusText = false;
    bool queryNotBlank = false;
    bool hasQueryThumbnail = false;
    bool imageQueryBusy = false;
    bool slashActive = false;
    int slashCommands = 0;
    bool hasActionIntent = false;
    bool hasPills = false;
    std::optional<ResultRow> playingRow;
    std::optional<QString> selectedID;
};

Inputs inputs(const SearchPanelController& panel);

bool isExpanded(const Inputs& in);
bool showsNowPlayingBar(const Inputs& in);
double desiredHeight(const Inputs& in);
qint64 gridColumnCount(double cardSize);

// The window's frame on a screen's visible frame: 780 wide, centred, its top
// 16 % of the screen's height below the top.
QRectF placement(const QRectF& visibleFrame, double height);
// The screen assumed when there is none.
QRectF fallbackScreen();

} // namespace PanelGeometry
