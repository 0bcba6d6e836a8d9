// StatusIcon: the logo, its dimmed and paused forms, the progress wedge and the update dot.
#include "components/StatusIcon.h"

#include "components/DesignTokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <array>
#include <cmath>

// Paints the status icon from a logo that is rendered once from an SVG resource and kept in three
// looks. image makes a transparent picture and hands it to draw, which picks a look, lays the
// progress wedge over it and adds the dot last. The resource is registered here, outside the
// namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void registerStatusIconResource() { Q_INIT_RESOURCE(icons); }

namespace StatusIcon {

namespace {

// The logo drawn once at a size large enough for the 4x sheet; the three
// looks are made from it.
const QImage& logo(int look) {
    static const auto looks = [] {
        registerStatusIconResource();
        QSvgRenderer renderer(QStringLiteral(":/icons/tallowmere.svg"));
        QImage full(144, 144, QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::transparent);
        // If the SVG cannot be read, all three looks stay transparent and drawing goes on without
        // a logo.
        if (renderer.isValid()) {
            QPainter painter(&full);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        auto faded = [&full](double opacity, bool grey) {
            QImage result(full.size(), QImage::Format_ARGB32_Premultiplied);
            result.fill(Qt::transparent);
            QImage source = full;
            if (grey) {
                // Grey is computed on colours not multiplied by alpha; otherwise translucent
                // pixels come out too dark. Pure red at half alpha gives 87 here, but about 44
                // from premultiplied values.
                source = full.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < source.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
                    for (int x = 0; x < source.width(); ++x) {
                        const int g = qGray(line[x]);
                        line[x] = qRgba(g, g, g, qAlpha(line[x]));
                    }
                }
            }
            QPainter painter(&result);
            painter.setOpacity(opacity);
            painter.drawImage(0, 0, source);
            return result;
        };
        return std::array<QImage, 3>{full, faded(0.35, true), faded(0.6, true)};
    }();
    return looks[std::size_t(look)];
}

// The values index the array built in logo, so both must keep the same order.
enum Look { full = 0, dimmed = 1, greyed = 2 };

} // namespace

double wedgeEndAngle(double progress) {
    if (std::isnan(progress) || progress < 0) return 90;
    return 90 - 360 * std::min(progress, 1.0);
}

void draw(QPainter& painter, const QRectF& r, std::optional<double> progress, bool paused, bool update) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(r.topLeft());
    painter.scale(r.width() / side, r.height() / side);
    const QRectF frame(0, 0, side, side);
    // Paused wins over progress: no wedge is drawn, whatever the progress.
    if (paused) {
        painter.drawImage(frame, logo(greyed));
    } else if (!progress) {
        painter.drawImage(frame, logo(full));
    } else {
        painter.drawImage(frame, logo(dimmed));
        // A negative sweep runs clockwise: progress 0.25 ends at 0 degrees, a sweep of -90, which
        // uncovers the upper right quarter.
        const double start = 90, sweep = wedgeEndAngle(*progress) - start;
        if (sweep != 0) {
            QPainterPath wedge;
            const QPointF centre = frame.center();
            wedge.moveTo(centre);
            // The radius of 18 exceeds the 12.7 from centre to corner, so the wedge reaches into
            // the corners.
            wedge.arcTo(QRectF(centre.x() - side, centre.y() - side, 2 * side, 2 * side), start, sweep);
            wedge.closeSubpath();
            painter.save();
            painter.setClipPath(wedge);
            painter.drawImage(frame, logo(full));
            painter.restore();
        }
    }
    if (update) {
        // A transparent ring around a red dot centred 3 points from the top
        // and right edges.
        painter.setPen(Qt::NoPen);
        // Clear erases whatever the painter's target holds there, leaving a ring (7 - 4.5) / 2 =
        // 1.25 wide around the dot.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(11.5, -0.5, 7, 7));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(SystemColors::red().current());
        painter.drawEllipse(QRectF(12.75, 0.75, 4.5, 4.5));
    }
    painter.restore();
}

QImage image(std::optional<double> progress, bool paused, bool update, double devicePixelRatio) {
    const int pixels = int(std::lround(side * devicePixelRatio));
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        draw(painter, QRectF(0, 0, pixels, pixels), progress, paused, update);
    }
    // Set only after painting, because draw was given a rectangle in pixels and a painter would
    // scale by the ratio again.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace StatusIcon
