// Drawing helpers of the panel's painted cells, shared by the list rows and
// the result cards: content drawn through a blur, whole cells and rounded
// boxes kept as pictures so that scrolling copies instead of rasterising,
// the fade weights of a cell's looks, runs of text on one line, the
// desktop's icon for a file, the small dots of a file's tags, shared widgets
// (key caps, place badges) rendered once into cached pictures, and what the
// two result views need of their viewport (repaints on the shield's
// switches, a scroll bar in the panel's appearance). GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "panel/PanelRowRules.h"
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

// Runs `draw` into `rect` of `painter`, blurred by `radius` points when the
// radius is positive (the edges fade out: the blur is not opaque). A
// non-empty `cacheKey` (naming everything `draw` shows) keeps the blurred
// result for the next paint of the same content and size.
void blurred(QPainter& painter, const QRectF& rect, double radius,
             const std::function<void(QPainter&, const QRectF&)>& draw, const QString& cacheKey = {});
// Draws what `draw` paints into `rect` (plus `margin` around it, for
// shadows and blurs) through a picture kept under `key`, which must name
// everything the drawing shows: the first paint renders it, later paints of
// the same key copy it. `opacity` applies to the layer as a whole.
void cachedLayer(QPainter& painter, const QRectF& rect, double margin, double opacity, const QString& key,
                 const std::function<void(QPainter&, const QRectF&)>& draw);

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
    DetailParts detail;
    QList<FileTag> tags;
};
QString cellKey(const ResultRow& row, const ShieldState& shield, const CellContent& content, const QImage& picture,
                const QString& look);

// `text` on the line centred at `centreY`, left-aligned from `x`, cut with
// `elide` at `right`; answers the width used.
double textRun(QPainter& painter, double x, double right, double centreY, const QString& text, const QFont& font,
               const QColor& colour, Qt::TextElideMode elide = Qt::ElideNone);

// `image` drawn into `target`, scaled smoothly once and then kept for that
// size, so that scrolling paints copies instead of rescaling.
void drawScaled(QPainter& painter, const QRectF& target, const QImage& image);
// The picture cut to `shape` (a rounded rectangle of `radius` at
// `target`): filled (cropped to the square's proportions) or stretched,
// rendered once per size.
void drawRounded(QPainter& painter, const QRectF& target, const QImage& image, double radius, bool fill);
// A rounded rectangle filled and edged inside its outline with `width`,
// without clipping; rendered once per size and look.
void roundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
                double width);
// A soft shadow under a rounded rectangle, rendered once per size and look.
void roundedShadow(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour, double radius,
                   QPointF offset);
// The desktop's icon for the file's type (a folder icon for folders); a
// null icon when the theme has none.
QIcon fileIcon(const QString& path, bool isFolder);
// The colour of a tag's label number (none, grey, green, purple, blue,
// yellow, red, orange).
QColor tagColor(int colorIndex);
// The icon fitted into `rect`, else a plain sheet with the kind's symbol.
void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity = 1.0);
// Dots of the tags' colours, `dotSize` wide, at most `maxDots`, 2.5 apart
// (drawn by TagDotsView); answers the width drawn.
double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots);
double tagDotsWidth(int count, double dotSize, int maxDots);
// A widget drawn into a transparent picture at `ratio`, cached by `key`
// (which must name everything that changes its look).
QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make);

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
