// OriginFolderPocket and OriginTint: see OriginFolderPocket.h.
#include "studio/canvas/OriginFolderPocket.h"

#include "components/ComponentPainter.h"

#include <QPainter>
#include <algorithm>

std::optional<double> OriginTint::hue(const DiscoveredSource& source)
{
    if (source.id == QLatin1String("screenshots") || source.id == QLatin1String("camera")) return 0.74;
    switch (source.category) {
    case SourceCategory::web: return 0.58;
    case SourceCategory::messaging: return 0.40;
    case SourceCategory::local: return 0.08;
    case SourceCategory::all:
    case SourceCategory::other: break;
    }
    return std::nullopt;
}

TokenColor OriginTint::adaptive(std::optional<double> hue, double darkBrightness, double lightBrightness)
{
    const auto make = [&hue](double saturation, double brightness) {
        return hue ? QColor::fromHsvF(float(*hue), float(saturation), float(brightness)) : Tokens::grey(brightness, 1);
    };
    return TokenColor{make(0.34, darkBrightness), make(0.26, lightBrightness)};
}

OriginTint OriginTint::of(const DiscoveredSource& source)
{
    const std::optional<double> h = hue(source);
    return {adaptive(h, 0.36, 0.80), adaptive(h, 0.48, 0.90), adaptive(h, 0.82, 0.45)};
}

namespace OriginFolderPocket {

std::vector<Placement> placements(int previewCount, double spread)
{
    static const std::vector<Placement> blank{{0, 40, -6}};
    static const std::vector<Placement> one{{0, 50, -4}};
    static const std::vector<Placement> two{{-18, 44, -9}, {18, 50, 7}};
    static const std::vector<Placement> three{{-30, 40, -12}, {0, 52, 2}, {30, 42, 11}};
    const int shown = std::clamp(previewCount, 0, maximumCards);
    std::vector<Placement> cards = shown == 0 ? blank : shown == 1 ? one : shown == 2 ? two : three;
    const double s = std::clamp(spread, 0.0, 1.0);
    for (Placement& card : cards) {
        card.turn *= 1 + 0.25 * s;
        card.sideways *= 1 + 0.15 * s;
        card.lift += 6 * s;
    }
    return cards;
}

namespace {

void paintCard(QPainter& painter, const QRectF& square, const QImage& image, double opacity)
{
    using namespace ComponentPainter;
    const QPainterPath shape = rounded(square, 6);
    shadow(painter, shape, QColor(0, 0, 0, int(0.25 * 255)), 2, QPointF(0, 1));
    painter.fillPath(shape, color(SystemColors::controlBackground()));
    if (!image.isNull()) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * std::clamp(opacity, 0.0, 1.0));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF filled = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(square.center().x() - filled.width() / 2, square.center().y() - filled.height() / 2,
                                 filled.width(), filled.height()),
                          image);
        painter.restore();
    }
    // 1.5 wide inside the edge.
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, int(0.85 * 255)), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded(square.adjusted(0.75, 0.75, -0.75, -0.75), 5.25));
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const QRectF& frame, const DiscoveredSource& source, int previewCount,
           const std::vector<QImage>& thumbnails, double spread, const std::vector<double>& opacities)
{
    using namespace ComponentPainter;
    const OriginTint tint = OriginTint::of(source);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Back panel: a 44 × 10 tab 10 in from the leading edge over a panel,
    // 96 high together, on the frame's bottom.
    const double backTop = frame.bottom() - 96;
    QPainterPath tab;
    const QRectF tabRect(frame.left() + 10, backTop, 44, 10);
    tab.addRoundedRect(tabRect.adjusted(0, 0, 0, 6), 6, 6);  // only the top corners show rounded
    QPainterPath tabCut;
    tabCut.addRect(tabRect);
    painter.fillPath(tab.intersected(tabCut), color(tint.back));
    painter.fillPath(rounded(QRectF(frame.left(), backTop + 10, frame.width(), 86), 12), color(tint.back));

    // The cards, later ones over earlier ones.
    const std::vector<Placement> cards = placements(previewCount, spread);
    const QRectF resting(frame.center().x() - cardSide / 2, frame.bottom() - cardSide, cardSide, cardSide);
    for (size_t i = 0; i < cards.size(); ++i) {
        const Placement& card = cards[i];
        painter.save();
        painter.translate(resting.center() + QPointF(card.sideways, -card.lift));
        painter.rotate(card.turn);
        const QImage image = previewCount > 0 && i < thumbnails.size() ? thumbnails[i] : QImage();
        paintCard(painter, QRectF(-cardSide / 2, -cardSide / 2, cardSide, cardSide), image,
                  i < opacities.size() ? opacities[i] : 1.0);
        painter.restore();
    }

    // The front pocket, 58 high, covering every card's lower part.
    const QRectF pocket(frame.left(), frame.bottom() - 58, frame.width(), 58);
    const QPainterPath front = rounded(pocket, 12);
    shadow(painter, front, QColor(0, 0, 0, int(0.18 * 255)), 3, QPointF(0, -1));
    fillAndStroke(painter, front, color(tint.front), QColor(255, 255, 255, int(0.18 * 255)), 0.5);
    if (previewCount <= 0) {
        const QString icon = source.icon.isEmpty() ? QStringLiteral("globe") : source.icon;
        symbol(painter, icon, pocket, 22, color(tint.glyph));
    }
    painter.restore();
}

} // namespace OriginFolderPocket
