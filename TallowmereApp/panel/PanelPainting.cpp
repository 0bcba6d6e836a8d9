// Blur, file icons, tag dots and cached widget pictures for painted cells.
#include "panel/PanelPainting.h"

#include "components/ComponentPainter.h"
#include "tags/FinderTag.h"

#include <QCache>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWidget>
#include <cmath>
#include <memory>

using namespace ComponentPainter;

namespace PanelPainting {

void blurred(QPainter& painter, const QRectF& rect, double radius,
             const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (radius <= 0) {
        draw(painter, rect);
        return;
    }
    // Draw with a margin of the radius, shrink and grow again twice: a soft
    // blur whose cost does not depend on the radius.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF outer = rect.adjusted(-radius, -radius, radius, radius);
    QImage canvas((outer.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return;
    canvas.fill(Qt::transparent);
    {
        QPainter inner(&canvas);
        inner.setRenderHints(painter.renderHints());
        inner.scale(ratio, ratio);
        draw(inner, QRectF(QPointF(radius, radius), rect.size()));
    }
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
}

QIcon fileIcon(const QString& path, bool isFolder) {
    static const QMimeDatabase database;
    if (isFolder)
        return QIcon::fromTheme(QStringLiteral("folder"));
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity) {
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QIcon icon = fileIcon(path, isFolder);
    if (!icon.isNull()) {
        icon.paint(&painter, box.toAlignedRect());
        painter.restore();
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
    painter.restore();
}

namespace {
QColor tagColor(int index) {
    // The label colours by their stored number: none, grey, green, purple,
    // blue, yellow, red, orange.
    static const char* const colours[] = {"#8E8E93", "#8E8E93", "#34C759", "#AF52DE",
                                          "#007AFF", "#FFCC00", "#FF3B30", "#FF9500"};
    return Tokens::hex(colours[FinderTag::clampColorIndex(index)]);
}
} // namespace

double tagDotsWidth(int count, double dotSize, int maxDots) {
    const int shown = std::min(count, maxDots);
    return shown <= 0 ? 0 : dotSize + (shown - 1) * dotSize * 0.7;
}

double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots) {
    const int shown = std::min(int(tags.size()), maxDots);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = shown - 1; i >= 0; --i) {
        const QRectF dot(leftCentre.x() + i * dotSize * 0.7, leftCentre.y() - dotSize / 2, dotSize, dotSize);
        painter.setPen(QPen(color(Tokens::hudSurface()), 1));
        painter.setBrush(tagColor(tags[i].colorIndex));
        painter.drawEllipse(dot);
    }
    painter.restore();
    return tagDotsWidth(int(tags.size()), dotSize, maxDots);
}

QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make) {
    static QCache<QString, QPixmap> cache(256);
    const QString full = key + u'@' + QString::number(ratio) + u'@' + QString::number(int(appearance()));
    if (QPixmap* held = cache.object(full))
        return *held;
    std::unique_ptr<QWidget> widget(make());
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(widget->sizeHint());
    auto* picture = new QPixmap(widget->size() * ratio);
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    widget->render(picture, QPoint(), QRegion(), QWidget::DrawChildren);
    cache.insert(full, picture);
    return *picture;
}

} // namespace PanelPainting
