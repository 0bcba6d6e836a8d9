// The crop sheet's selection arithmetic.
#include "integration/CropSelection.h"

#include "Platform/StringTable.h"

#include <algorithm>
#include <cmath>

namespace {
// The two limits split selections into steps. At 4 points nothing is marked; at 8 the marks show
// during the drag, but the release clears it. Exactly 10 survives the release, yet isUsable()
// still says no and the hint stays; above 10 it is usable.
constexpr double survivingSide = 10;
constexpr double markedSide = 5;
constexpr double smallestPixels = 2;
constexpr double labelInset = 52;
constexpr double labelAboveFrom = 24;

// Halves away from zero, as the label's numbers round.
qint64 rounded(double value) { return qint64(std::round(value)); }
} // namespace

QSizeF CropSelection::displayedSize(const QSizeF& area, const QSizeF& picture) {
    if (!(picture.width() > 0 && picture.height() > 0)) return area;
    // The smaller ratio makes the whole picture fit. A 1200 × 600 picture in a 600 × 400 area gets
    // min(0.67, 0.5) = 0.5 and shows at 600 × 300, with its origin at (0, 50). Nothing caps the
    // ratio at 1, so small pictures are enlarged.
    const double k = std::min(area.height() / picture.height(), area.width() / picture.width());
    return QSizeF(picture.width() * k, picture.height() * k);
}

QPointF CropSelection::pictureOrigin(const QSizeF& area, const QSizeF& displayed) {
    return QPointF((area.width() - displayed.width()) / 2, (area.height() - displayed.height()) / 2);
}

void CropSelection::drag(const QPointF& start, const QPointF& current, const QPointF& origin, const QSizeF& displayed) {
    const auto clamp = [&](QPointF p) {
        p -= origin;
        // The inner maximum keeps the upper bound from falling below 0, since std::clamp is
        // undefined when its bounds are reversed.
        return QPointF(std::clamp(p.x(), 0.0, std::max(0.0, displayed.width())),
                       std::clamp(p.y(), 0.0, std::max(0.0, displayed.height())));
    };
    const QPointF s = clamp(start), c = clamp(current);
    // Taking minimum and absolute difference gives a rectangle of positive size whichever way the
    // drag runs.
    m_rect = QRectF(std::min(s.x(), c.x()), std::min(s.y(), c.y()), std::abs(c.x() - s.x()), std::abs(c.y() - s.y()));
    // The rectangle only means something together with the size it was drawn at; pixelRect()
    // divides by this.
    m_displaySize = displayed;
}

void CropSelection::endDrag(const QSizeF& displayed) {
    if (m_rect.width() < survivingSide || m_rect.height() < survivingSide) m_rect = QRectF();
    else m_displaySize = displayed;
}

bool CropSelection::drawsMarks() const { return m_rect.width() > markedSide && m_rect.height() > markedSide; }
bool CropSelection::showsHint() const { return m_rect.width() <= survivingSide || m_rect.height() <= survivingSide; }
bool CropSelection::isUsable() const { return m_rect.width() > survivingSide && m_rect.height() > survivingSide; }

QString CropSelection::sizeLabel(const QRectF& selection, const QSizeF& displayed, std::optional<QSize> bitmap,
                                 const QSizeF& picture) {
    const auto factor = [&](double pixels, double pictureSide, double displayedSide) {
        // With an 800-point display of a 3200-pixel bitmap the factor is 4, so 100 points read as
        // 400 px. Without a bitmap the picture's own size is used, and with no displayed size the
        // points are shown unscaled.
        if (bitmap && displayedSide > 0) return pixels / displayedSide;
        if (pictureSide > 0 && displayedSide > 0) return pictureSide / displayedSide;
        return 1.0;
    };
    const double fx = factor(bitmap ? bitmap->width() : 0, picture.width(), displayed.width());
    const double fy = factor(bitmap ? bitmap->height() : 0, picture.height(), displayed.height());
    const qint64 w = std::max<qint64>(1, rounded(selection.width() * fx));
    const qint64 h = std::max<qint64>(1, rounded(selection.height() * fy));
    return StringTable::formatted(QStringLiteral("%lld × %lld px"), {w, h});
}

QPointF CropSelection::sizeLabelCentre(const QRectF& selection, const QSizeF& displayed) {
    const double x = std::min(displayed.width() - labelInset, std::max(labelInset, selection.center().x()));
    const double top = selection.top();
    // A selection starting at 100 has its label centred at 86, above it; one starting at 10 has it
    // at 26, inside.
    return QPointF(x, top > labelAboveFrom ? top - 14 : top + 16);
}

std::optional<QRect> CropSelection::pixelRect(const QSize& bitmap) const {
    if (!(m_displaySize.width() > 0 && m_displaySize.height() > 0)) return std::nullopt;
    if (m_rect.width() <= markedSide || m_rect.height() <= markedSide) return std::nullopt;
    if (bitmap.isEmpty()) return std::nullopt;
    const double sx = bitmap.width() / m_displaySize.width();
    const double sy = bitmap.height() / m_displaySize.height();
    const QRectF scaled(m_rect.x() * sx, m_rect.y() * sy, m_rect.width() * sx, m_rect.height() * sy);
    // Clipping comes before the size test, so what counts is the part that really lies on the
    // bitmap.
    const QRectF clipped = scaled.intersected(QRectF(0, 0, bitmap.width(), bitmap.height()));
    if (clipped.width() <= smallestPixels || clipped.height() <= smallestPixels) return std::nullopt;
    // Outward to whole pixels, as a bitmap cut rounds a fractional rectangle.
    const int left = int(std::floor(clipped.left())), top = int(std::floor(clipped.top()));
    // Edges at 10.4 and 20.2 become 10 and 21, a width of 11. The clipped edges lie within
    // whole-number bounds, so rounding outward cannot leave the bitmap.
    const int right = int(std::ceil(clipped.right())), bottom = int(std::ceil(clipped.bottom()));
    return QRect(left, top, right - left, bottom - top);
}
