// The card preview's layout and drawing.
#include "workflows/duplicates/DuplicateCardPreview.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using ComponentPainter::color;

// Decides what a duplicate's preview area shows and draws it, and supplies the round hover button
// for it. The state is fed by setLoading() and setResult(); look() turns it into a kind, frame,
// opacity and blur, and paint() draws from that same result, so layout and drawing agree. The
// spinner is the one kind that paint() leaves undrawn. Where a blur is wanted, symbols and
// pictures are first brought to device pixels, because the blur works on images.
void DuplicateCardPreviewState::setResult(const DuplicatePreviewResult& result) {
    isLoading = false;
    image = result.image;
    rasterPixelSize.reset();
    // Both sides must be above 0. A result of 40 by 0 leaves no raster size, and look() then fits
    // the picture to the area like a large one.
    if (result.rasterPixelWidth.value_or(0) > 0 && result.rasterPixelHeight.value_or(0) > 0)
        rasterPixelSize = QSize(*result.rasterPixelWidth, *result.rasterPixelHeight);
}

void DuplicateCardPreviewState::setLoading(bool loading) {
    isLoading = loading;
    // Starting a load drops the old picture, since look() prefers a picture to the spinner and
    // would go on showing it. Stopping changes only the flag.
    if (loading) {
        image.reset();
        rasterPixelSize.reset();
    }
}

namespace DuplicateCardPreview {

namespace {
constexpr double spinnerSide = 16;

QRectF centred(const QRectF& area, QSizeF size) {
    return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height()};
}

QString kindSymbol(const QString& path) {
    switch (DuplicateMediaKinds::classify(path)) {
    case DuplicateMediaKind::image: return QStringLiteral("photo");
    case DuplicateMediaKind::video: return QStringLiteral("film");
    case DuplicateMediaKind::pdf: return QStringLiteral("doc.richtext");
    case DuplicateMediaKind::other: break;
    }
    return QStringLiteral("doc");
}

// The kind's symbol drawn into an image of `frame`'s size, so that it can be
// blurred like a picture.
QImage iconImage(const QString& path, const QRectF& frame, qreal ratio) {
    // A 50-point frame at ratio 2 gives 100 by 100 pixels, while the ratio set on the image lets
    // the drawing below stay in points. The 1 by 1 minimum avoids a null image, on which a
    // QPainter can't draw.
    QImage out((frame.size() * ratio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    ComponentPainter::symbol(painter, kindSymbol(path), QRectF(QPointF(0, 0), frame.size()), frame.height() * 0.8,
                             color(Tokens::tokenIconMono()));
    return out;
}
} // namespace

// The order of the tests is the priority: a missing file wins over everything, a non-visual group
// or kind shows its symbol even when a picture is present, and a picture wins over the spinner.
// What is left, such as a load that gave no picture, gets the placeholder.
Look look(const DuplicateCardPreviewState& state, const QRectF& area) {
    Look out;
    const double blurIcon = state.blurPreview ? 14 : 0;
    if (state.isMissingFile) {
        out.shown = Shown::missingNotice;
        out.frame = area;
        return out;
    }
    if (!state.isVisualGroup || DuplicateMediaKinds::classify(state.path) == DuplicateMediaKind::other) {
        out.shown = Shown::fileIcon;
        out.frame = centred(area, {50, 50});
        out.opacity = state.dimmedOpacity;
        out.blurRadius = blurIcon;
        return out;
    }
    if (state.image && !state.image->isNull()) {
        out.shown = Shown::picture;
        out.opacity = state.dimmedOpacity;
        out.blurRadius = state.blurPreview ? 18 : 0;
        const QSizeF natural = QSizeF(state.image->size()) / state.image->devicePixelRatio();
        const std::optional<QSize>& raster = state.rasterPixelSize;
        // An unknown raster size counts as large. In an area of 200 by 120 a large picture is
        // fitted into 184 by 104.
        if (!raster || std::max(raster->width(), raster->height()) > 220) {
            out.frame = centred(area, natural.scaled(area.adjusted(8, 8, -8, -8).size(), Qt::KeepAspectRatio));
        } else {
            // A small raster near its natural size rather than blown up.
            const double side = std::min(std::max(double(std::max(raster->width(), raster->height())), 76.0),
                                         area.height() - 20);
            // With an area 120 high, a 40 by 30 raster gets side max(40, 76) = 76, and a 150 by
            // 100 one gets min(150, 100) = 100. A 4:3 picture in a side of 76 is drawn 76 by 57.
            out.frame = centred(area, natural.scaled(QSizeF(side, side), Qt::KeepAspectRatio));
        }
        return out;
    }
    if (state.isLoading) {
        out.shown = Shown::spinner;
        out.frame = centred(area, {spinnerSide, spinnerSide});
        return out;
    }
    out.shown = Shown::placeholderIcon;
    out.frame = centred(area, {44, 44});
    // The placeholder is fainter than a file symbol: a dimmed opacity of 0.5 becomes 0.375.
    out.opacity = state.dimmedOpacity * 0.75;
    out.blurRadius = blurIcon;
    return out;
}

void paint(QPainter& painter, const QRectF& area, const DuplicateCardPreviewState& state) {
    const Look shown = look(state, area);
    painter.save();
    const QPainterPath clip = ComponentPainter::rounded(area, 8);
    painter.fillPath(clip, color(SystemColors::primary(), 0.035));
    // The clip keeps square pictures and blurred edges inside the rounded corners. It lasts until
    // the restore() at the end, as does the opacity set in the cases below.
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    switch (shown.shown) {
    case Shown::missingNotice: {
        const QFont font = AppTypography::system(11, QFont::Medium);
        const double block = 26 + 6 + 15;
        const double top = area.center().y() - block / 2;
        ComponentPainter::symbol(painter, QStringLiteral("folder.badge.questionmark"),
                                 QRectF(area.left(), top, area.width(), 26), 22, color(SystemColors::secondary()));
        ComponentPainter::text(painter, QRectF(area.left() + 4, top + 32, area.width() - 8, 15),
                               StringTable::localized(QStringLiteral("File moved or missing")), font,
                               color(SystemColors::secondary()), Qt::AlignCenter);
        break;
    }
    case Shown::picture: {
        painter.setOpacity(shown.opacity);
        if (DuplicatePreviewLoader::mayHaveTransparency(state.path))
            DuplicateAlphaCheckerboard::paint(painter, shown.frame, 8);
        // The dereference relies on look(), which returns this kind only for a state with a
        // non-null image.
        const QImage& picture = *state.image;
        if (shown.blurRadius > 0) {
            // Blurred at the size it is shown, so the radius is in points.
            const QImage fitted = picture.scaled((shown.frame.size() * ratio).toSize().expandedTo({1, 1}),
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The fitted image is in device pixels, so the radius is scaled as well: 18 points at
            // ratio 2 blur by 36 pixels.
            painter.drawImage(shown.frame, VisualEffectBlur::blurred(fitted, shown.blurRadius * ratio));
        } else {
            painter.drawImage(shown.frame, picture);
        }
        break;
    }
    case Shown::fileIcon:
    case Shown::placeholderIcon: {
        painter.setOpacity(shown.opacity);
        const QImage icon = iconImage(state.path, shown.frame, ratio);
        painter.drawImage(shown.frame,
                          shown.blurRadius > 0 ? VisualEffectBlur::blurred(icon, shown.blurRadius * ratio) : icon);
        break;
    }
    case Shown::spinner: break;
    }
    painter.restore();
}

} // namespace DuplicateCardPreview

DuplicateQuickLookHoverButton::DuplicateQuickLookHoverButton(const QString& shownName, std::function<void()> quickLook,
                                                             QWidget* parent)
    : QAbstractButton(parent) {
    setFixedSize(24, 24);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(StringTable::localized(QStringLiteral("Quick Look (Space)")));
    setAccessibleName(StringTable::localized(QStringLiteral("Quick Look ")) + shownName);
    connect(this, &QAbstractButton::clicked, this, [quickLook = std::move(quickLook)] {
        // An empty std::function would throw when called, so a button without an action ignores
        // the click.
        if (quickLook) quickLook();
    });
}

void DuplicateQuickLookHoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addEllipse(circle);
    ComponentPainter::fillAndStroke(painter, shape, color(VisualEffectBlur::tint(SurfaceMaterial::ultraThin)),
                                    color(SystemColors::primary(), 0.16), 0.5);
    ComponentPainter::symbol(painter, QStringLiteral("eye"), QRectF(rect()), 11, color(SystemColors::primary()));
}
