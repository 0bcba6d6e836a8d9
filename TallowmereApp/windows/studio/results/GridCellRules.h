// The rules of a result card that do not need a painter: which picture the
// card shows for a row, the title, subtitle and info texts with the
// dimension gate, the folder shown under the privacy shield, whether the
// picture is blurred, the kind word, tooltip and accessible text, the sizes
// of icons and labels, and the card's fill and edge colours. Pure functions
// of the row, the card's state, the display settings and the shield as read
// when the card is drawn; any thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QString>

struct GridCellSettings;

namespace GridCellRules {

// What stands in the card's picture area, first match wins: applications,
// folders, documents (pdf, doc, code), audio, video, pictures.
enum class Picture { applicationIcon, folderIcon, document, audio, video, still };
Picture picture(const ResultRow& row);

// Whether the subtitle and info line may show the pixel size, page count,
// duration or line count: off for a pdf or doc of two pages or more,
// else the "showItemDimensions" setting.
bool showsDimensions(const ResultRow& row, const GridCellSettings& settings);
// The studio card's subtitle and the file-manager icon's info line (never
// the kind); `override` wins when given.
QString subtitle(const ResultRow& row, const GridCellSettings& settings, const std::optional<QString>& override);
QString infoLine(const ResultRow& row, const GridCellSettings& settings, const std::optional<QString>& override);

// U+200E and the name (an application's without its extension), compacted
// to 24 characters, masked while the shield masks titles.
QString title(const ResultRow& row, const ShieldState& shield);
// "~/…/" and the parent folder's name while the shield masks paths, else
// the row's folder.
QString displayFolder(const ResultRow& row, const ShieldState& shield);
bool shouldBlurThumbnail(const ResultRow& row, const ShieldState& shield, bool hovered, bool selected);
// Pictures, screenshots and videos stand in a square box in the
// file-manager style (folders and applications never do).
bool usesSquareThumbnailBox(const ResultRow& row);
// The place badge in the picture's corner: screenshots, pictures and code
// with a place label, never folders.
bool showsPlaceBadge(const ResultRow& row);

// The icon of an application or folder: max(min(h × 0.88, 260), 44).
double iconSide(double cardHeight);
// The widest the file-manager style's title and info may be:
// max(min(h × 1.05, 160), 110).
double finderLabelWidth(double cardHeight);

// "Folder", else the kind's label.
QString kindWord(const ResultRow& row);
// "<kind word>, <name>, <reason>", the name masked while the shield masks titles.
QString accessibleText(const ResultRow& row, const ShieldState& shield);
// The name and the full path, or the name alone while the shield masks paths.
QString toolTip(const ResultRow& row, const ShieldState& shield);

// The studio card's fill and 0.5-point edge for its state.
TokenColor itemFill(bool selected, bool hovered, bool windowActive);
TokenColor itemBorder(bool selected, bool hovered, bool windowActive);

} // namespace GridCellRules
