// Drawing helpers of the panel's painted cells, shared by the list rows and
// the result cards: the fade weights of a cell's looks and the key naming
// its content, runs of text on one line, the small dots of a file's tags,
// and what the two result views need of their viewport (repaints on the
// shield's switches, a scroll bar in the panel's appearance). The cached
// pictures they draw with are PictureDrawing's. GUI thread.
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

class PanelGestures;
class QAbstractItemView;
class QEvent;
class QScrollBar;
class QWidget;
class PanelEntryModel;
class PanelViewState;
class ThumbnailSlots;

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

// Hands a result view's viewport pointer events to `gestures` and sets the
// hovered entry through `hover` (given the pointer, or none when it left);
// answers whether the event was taken.
bool routePointer(QEvent* event, PanelGestures& gestures, const std::function<void(std::optional<QPoint>)>& hover);

// The result views' switch between list and grid: the view shown now fades
// in when the last result view shown over `state` was the other kind (an
// ease-in-out of 0.15 s, a 0.05 s ease-out under reduce motion, read now);
// a first view shows at once. Answers the motion run, if any.
enum class ResultViewKind { list, grid };
std::optional<MotionSpec> fadeInAfterSwitch(QWidget* view, PanelViewState& state, ResultViewKind kind);

// Repaints `viewport` whenever the privacy shield or one of its aspects is
// switched.
void repaintOnShieldChanges(QWidget* viewport, const PanelViewState& state);
// Forgets the thumbnail loads of cells that `model` no longer lists.
void keepLiveThumbnails(ThumbnailSlots& thumbnails, const PanelEntryModel& model);
// What the result views share: no selection, focus or editing of their own,
// pixel scrolling by `wheelStep` points, no frame, no horizontal scroll bar,
// a see-through background, pointer tracking, and a vertical scroll bar in
// the panel's appearance.
void setUpResultView(QAbstractItemView* view, int wheelStep);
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
