// Blur, file icons, tag dots and cached widget pictures for painted cells.
#include "panel/PanelPainting.h"

#include "components/ComponentPainter.h"
#include "tags/FinderTag.h"

#include <QCache>
#include <QPixmapCache>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWidget>
#include <cmath>
#include <memory>

using namespace ComponentPainter;

namespace PanelPainting {

namespace {
// Gives the device pixels per logical unit of the painter's target, or 1 without a device. The
// cached pictures below are sized with it so they stay sharp on dense screens. The static
// initialiser makes the first call, and only that one, also enlarge the shared pixmap cache.
double ratioOf(const QPainter& painter) {
    // Scrolling paints many pictures; keep room for a few screens of them.
    static const bool roomy = [] {
        // The limit counts kilobytes, so this is 96 MB; taking the larger value keeps a higher
        // limit set elsewhere.
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 96 * 1024));
        return true;
    }();
    (void)roomy;
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}
// The part of a cache key that covers size, pixel ratio and appearance. A 24 by 24 box at ratio 2
// gives "24.00x24.00@2/" and the appearance number, so pictures made for light and dark do not
// replace each other.
QString sizeKey(const QSizeF& size, double ratio) {
    return QString::number(size.width(), 'f', 2) + u'x' + QString::number(size.height(), 'f', 2) + u'@' +
           QString::number(ratio) + u'/' + QString::number(int(appearance()));
}
} // namespace

// The callback must draw inside the rectangle it is handed, which in the blurred case starts at
// (radius, radius) and not at the caller's position. A cache key must name everything that changes
// the drawing, because a hit skips the callback; an empty key draws and blurs anew on each call.
void blurred(QPainter& painter, const QRectF& rect, double radius,
             const std::function<void(QPainter&, const QRectF&)>& draw, const QString& cacheKey) {
    if (radius <= 0) {
        draw(painter, rect);
        return;
    }
    const double ratio = ratioOf(painter);
    const QRectF outer = rect.adjusted(-radius, -radius, radius, radius);
    const QString key = cacheKey.isEmpty() ? QString()
                                           : QStringLiteral("blur:") + cacheKey + u':' + QString::number(radius) + u':' +
                                                 sizeKey(rect.size(), ratio);
    QPixmap held;
    if (!key.isEmpty() && QPixmapCache::find(key, &held)) {
        // The stored picture keeps a pixel ratio of 1, so its full pixel rectangle is mapped onto
        // the logical outer rectangle.
        painter.drawPixmap(outer, held, QRectF(held.rect()));
        return;
    }
    // Draw with a margin of the radius, shrink and grow again twice: a soft
    // blur whose cost does not depend on the radius.
    QImage canvas((outer.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An empty or unallocatable size gives a null image that cannot be painted on, so nothing is
    // drawn.
    if (canvas.isNull())
        return;
    // A new QImage holds undefined pixels; without the clear they would show in the margin.
    canvas.fill(Qt::transparent);
    {
        // The block ends this painter before the canvas is read for scaling.
        QPainter inner(&canvas);
        inner.setRenderHints(painter.renderHints());
        inner.scale(ratio, ratio);
        draw(inner, QRectF(QPointF(radius, radius), rect.size()));
    }
    // The shrink factor sets the softness. With a 100 by 40 rectangle, radius 10 and ratio 2, the
    // canvas is 240 by 120 pixels, the factor is 20 / 2.5 = 8 and the small picture is 30 by 15.
    // The floor of 1 keeps a tiny radius from enlarging the picture instead.
    const double factor = std::max(1.0, radius * ratio / 2.5);
    const QSize small(std::max(1, int(canvas.width() / factor)), std::max(1, int(canvas.height() / factor)));
    QImage soft = canvas.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    soft = soft.scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    soft = soft.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(outer, soft);
    painter.restore();
    if (!key.isEmpty())
        QPixmapCache::insert(key, QPixmap::fromImage(soft));
}

// Stretches the image to the target without keeping its proportions, and caches the result.
// QImage::cacheKey changes when the image is modified, so an altered image gets a new entry.
void drawScaled(QPainter& painter, const QRectF& target, const QImage& image) {
    if (image.isNull() || target.isEmpty())
        return;
    const double ratio = ratioOf(painter);
    // A very small target can round to 0 pixels; at least 1 by 1 keeps the scaled picture valid.
    const QSize pixels = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    const QString key = QStringLiteral("scaled:") + QString::number(image.cacheKey()) + u':' +
                        QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        held = QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(target, held, QRectF(held.rect()));
}

// Clips the image to rounded corners. With `fill` it keeps its proportions and covers the target,
// losing what hangs over; without it the image is stretched to fit.
void drawRounded(QPainter& painter, const QRectF& target, const QImage& image, double radius, bool fill) {
    if (image.isNull() || target.isEmpty())
        return;
    const double ratio = ratioOf(painter);
    const QSize pixels = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    const QString key = QStringLiteral("rounded:") + QString::number(image.cacheKey()) + u':' +
                        QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) + u':' +
                        QString::number(radius) + u':' + QString::number(int(fill));
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        held = QPixmap(pixels);
        // With the ratio set, the inner painter works in logical units and the later draw at a
        // point comes out at the target's logical size.
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(QPointF(0, 0), target.size());
        inner.setClipPath(rounded(box, radius));
        // A 400 by 200 image filling a 100 by 100 box becomes 200 by 100; centred, it loses 50 on
        // the left and right.
        const QSizeF size = fill ? QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding) : box.size();
        const QImage scaled =
            image.scaled((size * ratio).toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        inner.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), scaled);
        // The painter must let go of the pixmap before the cache takes a shared copy of it.
        inner.end();
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(target.topLeft(), held);
}

void roundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
                double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (border.alpha() > 0 && width > 0) {
        // A pen straddles its path, so the path moves in by half the width to keep the stroke
        // inside the rectangle. Width 1 and radius 8 give an inset of 0.5 and a radius of 7.5,
        // which keeps the outer edge in line with the fill.
        const double half = width / 2;
        painter.setPen(QPen(border, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                                std::max(0.0, radius - half));
    }
    painter.restore();
}

void roundedShadow(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour, double radius,
                   QPointF offset) {
    const double ratio = ratioOf(painter);
    // Room for the shadow to fade out on whichever side it is shifted to. Radius 8 and offset (0,
    // 4) give 16 + 4 + 1 = 21, so a 100 by 40 rectangle needs a 142 by 82 picture.
    const double margin = std::ceil(radius * 2 + std::max(std::abs(offset.x()), std::abs(offset.y())) + 1);
    const QRectF outer = rect.adjusted(-margin, -margin, margin, margin);
    const QString key = QStringLiteral("shadow:") + sizeKey(rect.size(), ratio) + u':' + QString::number(cornerRadius) +
                        u':' + colour.name(QColor::HexArgb) + u':' + QString::number(radius) + u':' +
                        QString::number(offset.x()) + u',' + QString::number(offset.y());
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        held = QPixmap((outer.size() * ratio).toSize());
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        shadow(inner, rounded(QRectF(QPointF(margin, margin), rect.size()), cornerRadius), colour, radius, offset);
        inner.end();
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(outer.topLeft(), held);
}

QIcon fileIcon(const QString& path, bool isFolder) {
    static const QMimeDatabase database;
    if (isFolder)
        return QIcon::fromTheme(QStringLiteral("folder"));
    // Matching by extension goes by the name alone, so the file is not opened and need not exist.
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The type's own icon comes first, then its generic one; the result is null when the theme has
    // neither, which paintIcon checks.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

namespace {
// Expects a square box, as every measure comes from its width; drawFileIcon passes one.
void paintIcon(QPainter& painter, const QRectF& box, const QString& path, bool isFolder) {
    const double side = box.width();
    const QIcon icon = fileIcon(path, isFolder);
    if (!icon.isNull()) {
        icon.paint(&painter, box.toAlignedRect());
        return;
    }
    // No icon theme: a folder symbol, or a sheet of paper with a fold.
    if (isFolder) {
        symbol(painter, QStringLiteral("folder.fill"), box, side * 0.8, color(Tokens::tokenIconAccent()));
    } else {
        // In a 32-unit box the sheet is inset 5.12 at the sides and 1.92 at top and bottom, which
        // gives an upright page.
        const QRectF sheet = box.adjusted(side * 0.16, side * 0.06, -side * 0.16, -side * 0.06);
        fillAndStroke(painter, rounded(sheet, std::max(1.5, side * 0.08)),
                      color({Tokens::hex("#3A3A3C"), Tokens::hex("#FFFFFF")}), color(SystemColors::primary(), 0.18));
        symbol(painter, QStringLiteral("doc.text"), sheet, side * 0.4, color(Tokens::tokenIconMono()));
    }
}
} // namespace

void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity) {
    static const QMimeDatabase database;
    // A square of the shorter side is centred in the rectangle, so icons are not distorted.
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const double ratio = ratioOf(painter);
    // Icons depend on the file's type alone: one picture per type and size.
    const QString type = isFolder ? QStringLiteral("inode/directory")
                                  : database.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    const QString key = QStringLiteral("icon:") + type + u':' + sizeKey(box.size(), ratio);
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        held = QPixmap((box.size() * ratio).toSize().expandedTo(QSize(1, 1)));
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::SmoothPixmapTransform);
        paintIcon(inner, QRectF(QPointF(0, 0), box.size()), path, isFolder);
        inner.end();
        QPixmapCache::insert(key, held);
    }
    painter.save();
    // Opacity is applied here and left out of the key, so one stored picture serves faded and full
    // icons. It multiplies the painter's own opacity instead of replacing it.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawPixmap(box.topLeft(), held);
    painter.restore();
}

namespace {
QColor tagColor(int index) {
    // The label colours by their stored number: none, grey, green, purple,
    // blue, yellow, red, orange.
    static const char* const colours[] = {"#8E8E93", "#8E8E93", "#34C759", "#AF52DE",
                                          "#007AFF", "#FFCC00", "#FF3B30", "#FF9500"};
    // The table has eight entries, so the clamped index has to lie between 0 and 7.
    return Tokens::hex(colours[FinderTag::clampColorIndex(index)]);
}
} // namespace

// Each dot after the first adds 0.7 of a dot, since neighbours overlap. Three dots of size 10 take
// 10 + 2 * 7 = 24; no tags, or a limit of 0, take 0.
double tagDotsWidth(int count, double dotSize, int maxDots) {
    const int shown = std::min(count, maxDots);
    return shown <= 0 ? 0 : dotSize + (shown - 1) * dotSize * 0.7;
}

// Draws the first `maxDots` tags and returns the width they take, so the caller can place what
// follows. Tags beyond the limit are left out without a sign.
double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots) {
    const int shown = std::min(int(tags.size()), maxDots);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs from the last dot to the first, so each dot lies over its right-hand neighbour.
    for (int i = shown - 1; i >= 0; --i) {
        const QRectF dot(leftCentre.x() + i * dotSize * 0.7, leftCentre.y() - dotSize / 2, dotSize, dotSize);
        painter.setPen(QPen(color(Tokens::hudSurface()), 1));
        painter.setBrush(tagColor(tags[i].colorIndex));
        painter.drawEllipse(dot);
    }
    painter.restore();
    return tagDotsWidth(int(tags.size()), dotSize, maxDots);
}

// Renders a widget off screen once and returns the stored picture for the same key, ratio and
// appearance. The key must therefore name all content that can vary, and `make` must return a
// widget, whose ownership passes to this function.
QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make) {
    static QCache<QString, QPixmap> cache(256);
    const QString full = key + u'@' + QString::number(ratio) + u'@' + QString::number(int(appearance()));
    if (QPixmap* held = cache.object(full))
        return *held;
    std::unique_ptr<QWidget> widget(make());
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    // The widget is not in a layout that would size it, so it takes its preferred size before the
    // pixmap is measured from it.
    widget->resize(widget->sizeHint());
    auto* picture = new QPixmap(widget->size() * ratio);
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    // Only DrawChildren is passed, so the window background is not painted and the picture stays
    // clear around the content.
    widget->render(picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The cache owns the pixmap from here and may delete it when more than 256 entries are held.
    // The caller gets a QPixmap by value, which shares the pixels and outlives that removal.
    cache.insert(full, picture);
    return *picture;
}

} // namespace PanelPainting
