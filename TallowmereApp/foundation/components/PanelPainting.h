// Drawing helpers of the painted result cells, shared by the panel's list
// rows and cards and the browsing window's lists, grids and columns: the
// fade weights of a cell's looks and the key naming its content, runs of
// text on one line, the small dots of a file's tags, and a scroll bar in
// the panel's appearance. The cached pictures they draw with are
// PictureDrawing's. GUI thread.
#pragma once

#include "components/PictureDrawing.h"
#include "components/StudioAnimation.h"
#include "components/PanelRowRules.h"
#include "tags/FileTag.h"

#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <optional>

class QScrollBar;

namespace PanelPainting {

// The state a result cell is drawn in: a list row's or a card's.
struct CellLook {
    bool selected = false;
    bool marked = false;
    bool hovered = false;
    double opacity = 1.0;  // weaker results are drawn at 0.85
    ShieldState shield;
    // How far the selected and hover looks have faded in (0 … 1); negative:
    // follow `selected` and `hovered` at once.
    double selectedFade = -1;
    double hoverFade = -1;
};

// How strongly each look of a cell shows, from its fades (0 … 1; negative:
// follow the flag at once): selected over hovered over the resting look.
struct LookWeights {
    double selected = 0;
    double hovered = 0;
    double resting = 1;
};
LookWeights lookWeights(bool selected, double selectedFade, bool hovered, double hoverFade);
// Whether neither fade is under way (a cell in motion is drawn directly:
// keeping each step would crowd out the pictures scrolling reuses).
bool fadesSettled(double selectedFade, double hoverFade);

// What a result cell shows, worked out once per paint, and the key naming
// it for `cachedLayer`: the row, its lines, its tags, its picture, the
// shield's switches and the cell's own look (`look`: flags and weights).
struct CellContent {
    QString title;
    QString wholeTitle;  // the uncompacted name, when `title` is compacted
    DetailParts detail;
    QList<FileTag> tags;
};
QString cellKey(const ResultRow& row, const ShieldState& shield, const CellContent& content, const QImage& picture,
                const QString& look);

// A card's name shortened once: the compacted `compact` where it fits in
// `width`, else `whole`, which the painter then cuts in the middle with its
// own ellipsis (never both the compaction's and the painter's).
QString cardTitle(const QString& compact, const QString& whole, const QFont& font, double width);

// A line of facts joined by " · " that fits in `width`: whole facts from
// the end are left out (no dangling separator or half a fact); only a first
// fact too wide on its own is cut.
QString wholeFacts(const QString& line, const QFont& font, double width);

// `text` on the line centred at `centreY`, left-aligned from `x`, cut with
// `elide` at `right`; answers the width used.
double textRun(QPainter& painter, double x, double right, double centreY, const QString& text, const QFont& font,
               const QColor& colour, Qt::TextElideMode elide = Qt::ElideNone);

// Dots of the tags' colours, `dotSize` wide, at most `maxDots`, 2.5 apart
// (drawn by TagDotsView); answers the width drawn.
double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots);
double tagDotsWidth(int count, double dotSize, int maxDots);

// Keeps `bar` in the panel's appearance (light or dark), now and after every
// switch: a thin rounded handle on a clear track.
void followAppearance(QScrollBar* bar);
// The colours of that scroll bar for an appearance: handle and track.
struct ScrollBarColours {
    QColor handle;
    QColor handleHover;
    QColor track;
};
ScrollBarColours scrollBarColours(bool dark);

} // namespace PanelPainting
