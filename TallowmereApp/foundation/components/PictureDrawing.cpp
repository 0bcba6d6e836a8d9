// Cached blurs, layers, boxes, shadows, scaled and rounded pictures, file
// icons and widget pictures.
#include "components/PictureDrawing.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QAbstractItemView>
#include <QCache>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QFontMetricsF>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <cmath>
#include <memory>
using namespace ComponentPainter;

namespace PictureDrawing {

namespace {
// Draws costly pictures once, keeps them as pixmaps and copies them on later paints. The cached
// helpers follow one path: take the pixel ratio from ratioOf, build a key from what affects the
// picture, look it up in QPixmapCache, and on a miss paint a pixmap and insert it. That cache is
// shared by the whole application, so the keys start with a prefix such as "blur:" or "icon:".
// Entries can be evicted, so a lookup must be ready to paint again. roundedBox goes through
// cachedLayer, while widgetPicture keeps a cache of its own.
double ratioOf(const QPainter& painter) {
    // Scrolling paints many pictures; keep room for a few screens of them.
    static const bool roomy = [] {
        // The limit is in kilobytes, so this asks for 96 MB; taking the maximum leaves a higher
        // limit alone.
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 96 * 1024));
        return true;
    }();
    (void)roomy;
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}
QString sizeKey(const QSizeF& size, double ratio) {
    // The appearance gives light and dark pictures different keys. Sizes count to two decimals:
    // 120.001 and 120.004 both give "120.00".
    return QString::number(size.width(), 'f', 2) + u'x' + QString::number(size.height(), 'f', 2) + u'@' +
           QString::number(ratio) + u'/' + QString::number(int(appearance()));
}
// A copied picture lands where a direct drawing would only while the painter
// merely moves things; anything else is drawn directly.
bool copiesCleanly(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxTranslate && painter.device() != nullptr;
}
} // namespace

// `key` has to name everything `draw` depends on besides size, ratio and appearance, since a hit
// doesn't call it. `opacity` stays out of the key and is applied when copying, so a fading cell
// reuses one picture. `margin` is room around `rect` for drawing that spills over its edges.
void cachedLayer(QPainter& painter, const QRectF& rect, double margin, double opacity, const QString& key,
                 const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (rect.isEmpty())
        return;
    // Under scaling or rotation a copied pixmap would be resampled, so `draw` runs straight on the
    // painter and nothing is cached.
    if (!copiesCleanly(painter)) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        draw(painter, rect);
        painter.restore();
        return;
    }
    const double ratio = ratioOf(painter);
    const QSizeF outer = rect.size() + QSizeF(2 * margin, 2 * margin);
    const QString full = QStringLiteral("layer:") + key + u':' + QString::number(margin) + u':' + sizeKey(rect.size(), ratio);
    QPixmap held;
    if (!QPixmapCache::find(full, &held)) {
        // A 100 by 40 rect with margin 4 at ratio 2 needs 216 by 96 pixels. The minimum of 1 by 1
        // keeps a tiny rect from giving a null pixmap.
        held = QPixmap((outer * ratio).toSize().expandedTo(QSize(1, 1)));
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        inner.setRenderHints(painter.renderHints());
        draw(inner, QRectF(QPointF(margin, margin), rect.size()));
        // Painting must end first, as copying a pixmap that is still being painted on makes a deep
        // copy.
        inner.end();
        QPixmapCache::insert(full, held);
    }
    const double previous = painter.opacity();
    painter.setOpacity(previous * opacity);
    painter.drawPixmap(rect.topLeft() - QPointF(margin, margin), held);
    painter.setOpacity(previous);
}

// With an empty `cacheKey` the blur is worked out again at each call. Otherwise the key has to
// change with the content, because a hit skips `draw`.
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
        // The stored pixmap has no pixel ratio set, so source and target rects are both given to
        // map its pixels onto `outer`.
        painter.drawPixmap(outer, held, QRectF(held.rect()));
        return;
    }
    // Draw with a margin of the radius, shrink and grow again twice: a soft
    // blur whose cost does not depend on the radius.
    QImage canvas((outer.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An outer size that rounds to no pixels gives a null image, on which nothing can be painted.
    if (canvas.isNull())
        return;
    canvas.fill(Qt::transparent);
    {
        QPainter inner(&canvas);
        inner.setRenderHints(painter.renderHints());
        inner.scale(ratio, ratio);
        draw(inner, QRectF(QPointF(radius, radius), rect.size()));
    }
    // Radius 10 at ratio 2 gives 8, so a canvas 400 pixels wide shrinks to 50 and grows back. A
    // small radius is held at 1, since a lower factor would enlarge the canvas instead.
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

void drawScaled(QPainter& painter, const QRectF& target, const QImage& image) {
    if (image.isNull() || target.isEmpty())
        return;
    const double ratio = ratioOf(painter);
    const QSize pixels = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    // The pixel size already includes the ratio, and a plain image looks the same in either
    // appearance. The image's cacheKey changes when it is modified, so a changed picture gets a
    // new entry.
    const QString key = QStringLiteral("scaled:") + QString::number(image.cacheKey()) + u':' +
                        QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        held = QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(target, held, QRectF(held.rect()));
}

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
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(QPointF(0, 0), target.size());
        inner.setClipPath(rounded(box, radius));
        // With `fill`, a 200 by 100 image in a 50 by 50 box becomes 100 by 50 and loses 25 at each
        // side. Without it the image is stretched to the box, whatever its proportions.
        const QSizeF size = fill ? QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding) : box.size();
        const QImage scaled =
            image.scaled((size * ratio).toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        inner.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), scaled);
        inner.end();
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(target.topLeft(), held);
}

namespace {
void drawRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
                    double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (border.alpha() > 0 && width > 0) {
        // A pen straddles its path, so the outline moves in by half its width to stay inside
        // `rect`: width 2 and radius 8 give an inset of 1 and a radius of 7.
        const double half = width / 2;
        painter.setPen(QPen(border, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                                std::max(0.0, radius - half));
    }
    painter.restore();
}
} // namespace

void roundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
                double width) {
    if (rect.isEmpty() || (fill.alpha() == 0 && (border.alpha() == 0 || width <= 0)))
        return;
    // Rasterising a large antialiased outline costs far more than copying
    // it, and the cells of a view share a few sizes and looks.
    const QString key = QStringLiteral("box:") + QString::number(radius) + u':' + fill.name(QColor::HexArgb) + u':' +
                        border.name(QColor::HexArgb) + u':' + QString::number(width);
    // No margin is needed, as the border stays inside the box. Capturing by reference works
    // because cachedLayer calls the function before it returns.
    cachedLayer(painter, rect, 0, 1.0, key, [&](QPainter& inner, const QRectF& box) {
        drawRoundedBox(inner, box, radius, fill, border, width);
    });
}

void roundedShadow(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour, double radius,
                   QPointF offset) {
    const double ratio = ratioOf(painter);
    // Room for the blur on each side plus the shift: radius 6 and offset (0, 2) give 12 + 2 + 1 =
    // 15. Too small a margin would cut the shadow off in a straight edge.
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
    // Goes by the name alone, so the file isn't read and needn't exist.
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The generic icon stands in when the theme lacks the exact one; when it lacks both, the
    // result is a null icon, which paintIcon checks for.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

namespace {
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
        const QRectF sheet = box.adjusted(side * 0.16, side * 0.06, -side * 0.16, -side * 0.06);
        fillAndStroke(painter, rounded(sheet, std::max(1.5, side * 0.08)),
                      color({Tokens::hex("#3A3A3C"), Tokens::hex("#FFFFFF")}), color(SystemColors::primary(), 0.18));
        symbol(painter, QStringLiteral("doc.text"), sheet, side * 0.4, color(Tokens::tokenIconMono()));
    }
}
} // namespace

void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity) {
    static const QMimeDatabase database;
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const double ratio = ratioOf(painter);
    // Icons depend on the file's type alone: one picture per type and size.
    // The type by name alone depends only on the file's name; a painted list
    // asks for the same names at every frame, so the answers are kept.
    static QHash<QString, QString> typeByName;
    QString type = QStringLiteral("inode/directory");
    if (!isFolder) {
        const QString name = QFileInfo(path).fileName();
        const auto known = typeByName.constFind(name);
        if (known != typeByName.constEnd()) {
            type = *known;
        } else {
            type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
            // Keeps the table bounded: at 4096 names it starts over, and types are looked up again
            // as needed.
            if (typeByName.size() >= 4096) typeByName.clear();
            typeByName.insert(name, type);
        }
    }
    // The path is not in the key: the first file of a type paints the icon that others of that
    // type and size then share.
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
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawPixmap(box.topLeft(), held);
    painter.restore();
}

QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make) {
    // Each picture costs 1, so up to 256 are held whatever their size.
    static QCache<QString, QPixmap> cache(256);
    const QString full = key + u'@' + QString::number(ratio) + u'@' + QString::number(int(appearance()));
    if (QPixmap* held = cache.object(full))
        return *held;
    // `make` hands over a new widget, which is deleted on return; on a hit it isn't called at all.
    std::unique_ptr<QWidget> widget(make());
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(widget->sizeHint());
    auto* picture = new QPixmap(widget->size() * ratio);
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the picture transparent where nothing
    // paints.
    widget->render(picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The cache owns the picture from here. At a cost of 1 it fits the limit, so insert doesn't
    // delete it at once and it can still be copied out.
    cache.insert(full, picture);
    return *picture;
}

} // namespace PictureDrawing
