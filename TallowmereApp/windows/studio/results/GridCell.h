// One result drawn as a card in every card grid of the browsing window (the
// result grid, the recent-media grid, the collection bins, the canvas's home
// and recent cells): the studio card (a rounded tile, the picture on top, a
// left-aligned title and subtitle beneath) or the file-manager icon (the
// picture standing on the bottom of its box, a centred title pill and one
// info line), chosen by "gridCardStyle". It applies the privacy shield
// (masked titles and folders, blurred pictures with a "Masked" label), the
// selection and hover looks in the active and inactive window, and gives the
// card's tooltip and accessible text. The grid that places the card owns the
// mouse; the card answers whether a press landed on one of its own controls
// (an audio tile's play button). GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

class GridCellPictures;

// The card display settings, read from the preferences (the store the View
// menu, the settings and the window's controls write) each time a grid paints.
struct GridCellSettings {
    bool showType = true;        // "showItemType"
    bool showSize = true;        // "showItemSize"
    bool showDimensions = true;  // "showItemDimensions"
    bool fill = false;           // "gridImageAspectMode" is "fill"
    bool studio = false;         // "gridCardStyle" is "studio"
    static GridCellSettings current();
    bool operator==(const GridCellSettings&) const = default;
};

// What the grid knows about one card when it paints it.
struct GridCellState {
    bool selected = false;
    bool hovered = false;
    bool windowActive = true;
    bool shieldActive = false;
    // The studio card's frame colours while they ease toward a new state
    // (none: the resting look of the flags above).
    std::optional<QColor> frameFill;
    std::optional<QColor> frameBorder;
    // The inline player's picture while this video card's result plays in it
    // (null: the card shows its still).
    QImage liveFrame;
};

namespace GridCell {

// The height the whole card takes in its column for a picture area
// `cardHeight` tall (picture, gaps, title and subtitle lines, padding).
double cellHeight(double cardHeight, const GridCellSettings& settings);

// Paints the card into `rect`; `pictures` supplies the still, artwork or
// icon (and starts loading what it does not hold yet).
void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const GridCellState& state,
           const GridCellSettings& settings, double cardHeight, GridCellPictures& pictures,
           const QString& subtitleOverride = {});

// The tooltip and the accessible text of the card.
QString toolTip(const ResultRow& row, bool shieldActive);
QString accessibleText(const ResultRow& row, bool shieldActive);

// Where the picture area lies in a card at `rect` (studio: the full width
// under a 6-point inset; file-manager: a square of the card height for
// pictures and videos, else the full width, under a 4-point inset).
QRectF thumbnailBox(const QRectF& rect, const ResultRow& row, double cardHeight, const GridCellSettings& settings);
// The audio tile's play button in a card at `rect`; empty for other rows.
QRectF playButtonRect(const QRectF& rect, const ResultRow& row, double cardHeight, const GridCellSettings& settings);

// A press at `point` (card coordinates, origin top-left) on a card of
// `size`: true when one of the card's own controls took it (and acted).
bool pressControl(const ResultRow& row, const QPointF& point, const QSizeF& size, double cardHeight,
                  const GridCellSettings& settings);

} // namespace GridCell
