// Blur, cached layers and boxes, file icons, tag dots and cached widget
// pictures for painted cells; the result views' shield repaints and scroll bar.
#include "panel/PanelPainting.h"
#include "studio/model/TagDotsView.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "panel/PanelEntryModel.h"
#include "panel/PanelGestures.h"
#include "components/ThumbnailSlots.h"
#include "prefs/PrivacyShieldStore.h"
#include "tags/FinderTag.h"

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

namespace PanelPainting {

namespace {
// Device pixels per point of the painter's target, 1.0 without a device. The cached drawing
// helpers ask for it before they touch QPixmapCache, so the one-time rise of the cache limit is in
// force before their first insert.
double ratioOf(const QPainter& painter) {
    // Scrolling paints many pictures; keep room for a few screens of them.
    static const bool roomy = [] {
        // The limit counts kilobytes, so this is 96 MB; a higher limit set elsewhere is kept.
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 96 * 1024));
        return true;
    }();
    (void)roomy;
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}
// The part of a cache key that fixes a picture's pixels and palette: 40 by 20 points at ratio 2
// gives "40.00x20.00@2/" and the appearance's number. Without the appearance, a switch between
// light and dark would go on showing the old colours.
QString sizeKey(const QSizeF& size, double ratio) {
    return QString::number(size.width(), 'f', 2) + u'x' + QString::number(size.height(), 'f', 2) + u'@' +
           QString::number(ratio) + u'/' + QString::number(int(appearance()));
}
// A copied picture lands where a direct drawing would only while the painter
// merely moves things; anything else is drawn directly.
bool copiesCleanly(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxTranslate && painter.device() != nullptr;
}
} // namespace

// Keeps what `draw` paints as a pixmap and copies it on later calls. `key` must name everything
// the drawing depends on except size, margin, ratio and appearance, which are added here. `draw`
// must place itself by the rectangle it is given, since that is the real one when drawing directly
// and one starting at (margin, margin) inside the pixmap.
void cachedLayer(QPainter& painter, const QRectF& rect, double margin, double opacity, const QString& key,
                 const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (rect.isEmpty())
        return;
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
        // The margin leaves room for what spills over the edge: 40 by 20 points with margin 4 at
        // ratio 2 needs 96 by 56 pixels. At least one pixel is kept, because a size rounded to
        // zero would make a null pixmap that cannot be painted on.
        held = QPixmap((outer * ratio).toSize().expandedTo(QSize(1, 1)));
        held.setDevicePixelRatio(ratio);
        held.fill(Qt::transparent);
        QPainter inner(&held);
        inner.setRenderHints(painter.renderHints());
        draw(inner, QRectF(QPointF(margin, margin), rect.size()));
        inner.end();
        QPixmapCache::insert(full, held);
    }
    // Opacity is applied to the copy and stays out of the key, so a cell shown at several
    // strengths needs one picture.
    const double previous = painter.opacity();
    painter.setOpacity(previous * opacity);
    painter.drawPixmap(rect.topLeft() - QPointF(margin, margin), held);
    painter.setOpacity(previous);
}

// Selection takes its share first, hover gets a part of what is left, and the resting look the
// remainder, so with fades up to 1 the weights add up to 1. A selected fade of 0.25 with a hover
// fade of 0.5 gives 0.25, 0.375 and 0.375. A fully selected cell shows no hover.
LookWeights lookWeights(bool selected, double selectedFade, bool hovered, double hoverFade) {
    LookWeights weights;
    weights.selected = selectedFade >= 0 ? selectedFade : (selected ? 1.0 : 0.0);
    weights.hovered = (hoverFade >= 0 ? hoverFade : (hovered ? 1.0 : 0.0)) * (1 - weights.selected);
    weights.resting = std::max(0.0, 1 - weights.selected - weights.hovered);
    return weights;
}

// A negative fade counts as settled, because it means that the flag is followed at once.
bool fadesSettled(double selectedFade, double hoverFade) {
    const auto settled = [](double fade) { return fade <= 0 || fade >= 1; };
    return settled(selectedFade) && settled(hoverFade);
}

// Joins all the values into one string for use as a cache key. Size, ratio and appearance are not
// in it; `cachedLayer` adds them. A new field that changes how a cell looks must be added here
// too, or the cell keeps its old picture.
QString cellKey(const ResultRow& row, const ShieldState& shield, const CellContent& content, const QImage& picture,
                const QString& look) {
    // A control character between the parts keeps neighbours from running together: "ab" and "c"
    // must not give the same key as "a" and "bc".
    const QChar gap(0x1f);
    QString key = row.id + gap + row.url + gap + QString::number(int(row.kind)) + gap +
                  QString::number(picture.cacheKey()) + gap + look + gap;
    // Each flag is one digit at a fixed place, so these need no separator; the order only has to
    // stay the same within a run.
    for (bool flag : {row.isFolder, row.isApplication(), shield.active, shield.maskTitles, shield.maskPaths,
                      shield.redactSensitiveText, shield.blurThumbnails, shield.strictThumbnailCloaking,
                      shield.hideVisualSearchPreviews})
        key += flag ? u'1' : u'0';
    const DetailParts& detail = content.detail;
    key += gap + content.title + gap + detail.kind + gap + detail.size.value_or(QString()) + gap +
           detail.excerpt.value_or(QString()) + gap + detail.folder.value_or(QString()) + gap +
           row.place().value_or(QString()) + gap + row.info.value(QStringLiteral("duration"));
    // The colour goes in beside the name, so recolouring a tag also makes a new picture.
    for (const FileTag& tag : content.tags)
        key += gap + tag.name + u'=' + QString::number(tag.colorIndex);
    return key;
}

double textRun(QPainter& painter, double x, double right, double centreY, const QString& text, const QFont& font,
               const QColor& colour, Qt::TextElideMode elide) {
    // The width is the text's own or the space up to `right`, whichever is less, and zero when `x`
    // is already past `right`. Text 80 wide from 10 with `right` at 60 gets 50.
    const double width = std::max(0.0, std::min(textWidth(text, font), right - x));
    const double lineHeight = QFontMetricsF(font).height();
    // The box is one point wider than the answer, so that rounding does not cut a text that just
    // fits; callers placing the next run get the width without that point.
    ComponentPainter::text(painter, QRectF(x, centreY - lineHeight / 2, width + 1, lineHeight), text, font, colour,
                           Qt::AlignVCenter | Qt::AlignLeft, elide);
    return width;
}

// Paints `draw` softened, spilling over `rect` by `radius` on every side. With an empty `cacheKey`
// the blur is worked out again at each call; otherwise the key must name the content, while
// radius, size, ratio and appearance are added here.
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
        // The kept picture carries no pixel ratio of its own, so its whole pixel rectangle is
        // mapped onto the outer rectangle in points.
        painter.drawPixmap(outer, held, QRectF(held.rect()));
        return;
    }
    // Draw with a margin of the radius, shrink and grow again twice: a soft
    // blur whose cost does not depend on the radius.
    QImage canvas((outer.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A canvas of no size, or one too large to allocate, is null; nothing is drawn then.
    if (canvas.isNull())
        return;
    canvas.fill(Qt::transparent);
    {
        // The block ends this painter before the canvas is read and scaled below.
        QPainter inner(&canvas);
        inner.setRenderHints(painter.renderHints());
        inner.scale(ratio, ratio);
        draw(inner, QRectF(QPointF(radius, radius), rect.size()));
    }
    // Shrinking more gives a softer picture. Radius 10 at ratio 2 gives a factor of 8, so a canvas
    // of 160 by 80 pixels goes down to 20 by 10. Below 2.5 pixels of radius the factor stays at 1
    // and the scaling changes nothing.
    const double factor = std::max(1.0, radius * ratio / 2.5);
    // A thin canvas could shrink to zero pixels, and scaling to an empty size gives a null image.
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

// Scales the image once to the target's device pixels and keeps the result: 50 by 30 points at
// ratio 2 is held as 100 by 60. Proportions are not kept, so the caller must choose a target of
// the image's shape. The image's cache key changes with its pixels, so an altered image does not
// find the old copy.
void drawScaled(QPainter& painter, const QRectF& target, const QImage& image) {
    if (image.isNull() || target.isEmpty())
        return;
    const double ratio = ratioOf(painter);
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

// Like `drawScaled`, but with the rounded corners baked into the kept picture, so repeated paints
// need no clip. With `fill` the image covers the target and its overhang is cropped; without it
// the image is stretched to the target.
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
        // A 200 by 100 image filling a box of 50 by 50 becomes 100 by 50, and centring it starts
        // it at x = -25, so 25 points are cropped on each side.
        const QSizeF size = fill ? QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding) : box.size();
        // Scaling to device pixels first leaves the painter an almost one-to-one copy instead of a
        // large reduction.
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
        // A pen is centred on its path, so the path moves in by half the width to keep the border
        // inside `rect`. A 2-pt border on radius 8 runs 1 pt in with radius 7, and its outer edge
        // still has radius 8. This is what lets `roundedBox` cache with no margin.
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
    // A box with neither a visible fill nor a visible border would only put an empty picture in
    // the cache.
    if (rect.isEmpty() || (fill.alpha() == 0 && (border.alpha() == 0 || width <= 0)))
        return;
    // Rasterising a large antialiased outline costs far more than copying
    // it, and the cells of a view share a few sizes and looks.
    const QString key = QStringLiteral("box:") + QString::number(radius) + u':' + fill.name(QColor::HexArgb) + u':' +
                        border.name(QColor::HexArgb) + u':' + QString::number(width);
    cachedLayer(painter, rect, 0, 1.0, key, [&](QPainter& inner, const QRectF& box) {
        drawRoundedBox(inner, box, radius, fill, border, width);
    });
}

// Keeps the shadow of a rounded rectangle as a picture, keyed by all that shapes it, so cells of
// one size share it.
void roundedShadow(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour, double radius,
                   QPointF offset) {
    const double ratio = ratioOf(painter);
    // Room for the blur on each side plus the larger offset, the same all round: radius 6 with
    // offset (0, 2) gives 12 + 2 + 1 = 15.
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

// Matches by file name alone, so the file is not opened and need not exist. The type's own icon
// comes first, then its generic one; the answer is null when the theme has neither, which
// `paintIcon` covers.
QIcon fileIcon(const QString& path, bool isFolder) {
    static const QMimeDatabase database;
    if (isFolder)
        return QIcon::fromTheme(QStringLiteral("folder"));
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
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

// Draws the icon in the largest square centred in `rect`: in 40 by 24 that is a 24-pt square, 8
// points from the left. The lookup goes from file name to type and from type to picture, so a
// thousand text files of one size share one pixmap.
void drawFileIcon(QPainter& painter, const QRectF& rect, const QString& path, bool isFolder, double opacity) {
    static const QMimeDatabase database;
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const double ratio = ratioOf(painter);
    // Icons depend on the file's type alone: one picture per type and size.
    // The type by name alone depends only on the file's name; a painted list
    // asks for the same names at every frame, so the answers are kept.
    static QHash<QString, QString> typeByName;
    // Folders skip the name lookup, since a folder's name may end like a file's.
    QString type = QStringLiteral("inode/directory");
    if (!isFolder) {
        const QString name = QFileInfo(path).fileName();
        const auto known = typeByName.constFind(name);
        if (known != typeByName.constEnd()) {
            type = *known;
        } else {
            type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
            // Emptying the whole table bounds its memory; the only cost is that names are looked
            // up again.
            if (typeByName.size() >= 4096) typeByName.clear();
            typeByName.insert(name, type);
        }
    }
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
    // Opacity is left to the copy, so faded and full icons share one picture.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawPixmap(box.topLeft(), held);
    painter.restore();
}

QColor tagColor(int index) {
    // The label colours by their stored number: none, grey, green, purple,
    // blue, yellow, red, orange.
    static const char* const colours[] = {"#8E8E93", "#8E8E93", "#34C759", "#AF52DE",
                                          "#007AFF", "#FFCC00", "#FF3B30", "#FF9500"};
    // The table has eight entries and the clamp is the only bound on the index. 0 and 1 share the
    // same grey.
    return Tokens::hex(colours[FinderTag::clampColorIndex(index)]);
}

// One painter for every tag-dot row: the list rows, the panel rows and the cards.
double tagDotsWidth(int count, double dotSize, int maxDots) {
    return TagDotsView::width(count, dotSize, maxDots);
}

double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots) {
    return TagDotsView(tags, dotSize, maxDots).paint(painter, leftCentre);
}

// Renders a widget once into a picture and answers copies of it. `make` runs only on a miss and
// must hand over a new widget that nothing else owns; `key` must name all that its look depends on
// except ratio and appearance.
QPixmap widgetPicture(const QString& key, double ratio, const std::function<QWidget*()>& make) {
    static QCache<QString, QPixmap> cache(256);
    const QString full = key + u'@' + QString::number(ratio) + u'@' + QString::number(int(appearance()));
    if (QPixmap* held = cache.object(full))
        return *held;
    std::unique_ptr<QWidget> widget(make());
    // Lets the widget be laid out and rendered without a window appearing.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(widget->sizeHint());
    auto* picture = new QPixmap(widget->size() * ratio);
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    // Leaving out the window background keeps the filled transparency around the children.
    widget->render(picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The cache now owns the picture. Each entry costs 1 against a limit of 256, so this insert
    // cannot drop the new one and reading it below is valid. A later insert may, which is why
    // callers get a copy and not a pointer.
    cache.insert(full, picture);
    return *picture;
}

bool routePointer(QEvent* event, PanelGestures& gestures, const std::function<void(std::optional<QPoint>)>& hover) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: gestures.press(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Hover is updated before the gesture sees the move, so whatever the gesture sets off
        // finds the entry under the pointer.
        hover(mouse->position().toPoint());
        gestures.move(*mouse);
        break;
    }
    case QEvent::MouseButtonRelease: gestures.release(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonDblClick: gestures.doubleClick(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        gestures.contextMenu(menu->pos(), menu->globalPos());
        break;
    }
    case QEvent::Leave:
        // The hover is cleared, but the event counts as not taken, so the view still does its own
        // leave handling.
        hover(std::nullopt);
        return false;
    default: return false;
    }
    event->accept();
    return true;
}

std::optional<MotionSpec> fadeInAfterSwitch(QWidget* view, PanelViewState& state, ResultViewKind kind) {
    // The state outlives the views the content area builds and drops, so it
    // carries which kind was shown last.
    static const char* const lastShown = "tallowmereLastResultView";
    const QVariant previous = state.property(lastShown);
    // Recorded before the early return, so the first view, which does not fade, still sets what
    // the next one is compared with. `list` is stored as 0, so a state never used is told apart by
    // an invalid value and not by the number.
    state.setProperty(lastShown, int(kind));
    if (!previous.isValid() || previous.toInt() == int(kind) || !view)
        return std::nullopt;
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    auto* effect = new QGraphicsOpacityEffect(view);
    // Starting at zero before the effect is set keeps the view from flashing at full strength
    // ahead of the first step.
    effect->setOpacity(0);
    // The view takes ownership of the effect, and any effect it had before is deleted.
    view->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", view);
    fade->setDuration(motion.milliseconds());
    fade->setEasingCurve(motion.curve);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Drawing through the effect costs every frame: it goes once the view is in.
    QObject::connect(fade, &QPropertyAnimation::finished, view, [view, effect] {
        // Another effect may have replaced this one meanwhile and deleted it, so the pointer is
        // only compared and never followed.
        if (view->graphicsEffect() == effect)
            view->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return motion;
}

void repaintOnShieldChanges(QWidget* viewport, const PanelViewState& state) {
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The loop works because these signals share one signature; one with other parameters cannot
    // join the list. `viewport` is the receiver, so the connections end with it, and several
    // switches in a row merge into one repaint.
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::maskPathsChanged, &PrivacyShieldStore::redactSensitiveTextChanged,
                        &PrivacyShieldStore::blurThumbnailsChanged, &PrivacyShieldStore::strictThumbnailCloakingChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged})
        QObject::connect(&shield, signal, viewport, qOverload<>(&QWidget::update));
    QObject::connect(&state, &PanelViewState::shieldChanged, viewport, qOverload<>(&QWidget::update));
}

// Meant to run after the model has changed: it gathers the ids now listed and hands them on as the
// set to keep. An empty model keeps none.
void keepLiveThumbnails(ThumbnailSlots& thumbnails, const PanelEntryModel& model) {
    QSet<QString> live;
    for (int i = 0; i < model.count(); ++i)
        live.insert(model.entry(i).id);
    thumbnails.keepOnly(live);
}

ScrollBarColours scrollBarColours(bool dark) {
    // The order is handle, hovered handle, track. The shares are cut to whole alphas: 0.28 becomes
    // 71 and 0.45 becomes 114.
    if (dark)
        return {QColor(255, 255, 255, int(255 * 0.28)), QColor(255, 255, 255, int(255 * 0.45)), Qt::transparent};
    return {QColor(0, 0, 0, int(255 * 0.25)), QColor(0, 0, 0, int(255 * 0.42)), Qt::transparent};
}

void setUpResultView(QAbstractItemView* view, int wheelStep) {
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and hover would not follow a
    // free pointer.
    view->setMouseTracking(true);
    // Both the viewport and the view must stop filling, or one of them would cover what lies
    // behind the list.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    // With scrolling per pixel, the single step counts pixels and not rows.
    view->verticalScrollBar()->setSingleStep(wheelStep);
    followAppearance(view->verticalScrollBar());
}

void followAppearance(QScrollBar* bar) {
    if (!bar)
        return;
    const auto apply = [bar] {
        // Style sheets win over the application's palette, which stays light
        // when only the panel's appearance is dark.
        const ScrollBarColours colours = scrollBarColours(PlatformFlags::shared().isDark());
        // The colours are written with their alpha, so the dark handle reads #47ffffff; the plain
        // form would make it solid. The arguments follow the placeholders: track, handle, hovered
        // handle.
        bar->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { background: %1; width: 10px; margin: 2px 2px 2px 0; border: none; }"
                           "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 28px; margin: 0 1px; }"
                           "QScrollBar::handle:vertical:hover { background: %3; }"
                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }"
                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(colours.track.name(QColor::HexArgb), colours.handle.name(QColor::HexArgb),
                     colours.handleHover.name(QColor::HexArgb)));
    };
    apply();
    // With `bar` as the context, the connection ends when the bar is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, bar, apply);
}

} // namespace PanelPainting
