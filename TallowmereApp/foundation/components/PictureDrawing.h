// Pictures drawn once and copied after: content drawn through a blur, layers
// and rounded boxes and shadows kept per size and look, images scaled or cut
// to a rounded shape once per size, the desktop's icon for a file, and
// widgets rendered into cached pictures (key caps, place badges), so that
// scrolling painted cells copies instead of rasterising. GUI thread.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

namespace PictureDrawing {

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
// The icon fitted into `rect`, else a plain sheet with the kind's symbol.
void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity = 1.0);
// A widget drawn into a transparent picture at `ratio`, cached by `key`
// (which must name everything that changes its look).
QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make);

} // namespace PictureDrawing
