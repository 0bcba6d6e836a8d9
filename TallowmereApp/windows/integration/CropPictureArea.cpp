// The crop sheet's picture and selection.
#include "integration/CropPictureArea.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// A press that has moved less than this is still a click, and a click leaves the existing
// selection alone.
constexpr double dragThreshold = 1;
constexpr double handleSide = 8;
} // namespace

// The selection is held by reference and stays the caller's, so it must outlive this widget.
CropPictureArea::CropPictureArea(CropSelection& selection, QWidget* parent) : QWidget(parent), m_selection(selection) {
    setObjectName(QStringLiteral("cropPictureArea"));
    setCursor(Qt::CrossCursor);
}

// Only the picture changes here. The selection keeps its rectangle, which was measured on the
// picture shown before, so a caller that swaps pictures has to clear it itself.
void CropPictureArea::setPicture(const QImage& bitmap, const QSizeF& pointSize) {
    m_bitmap = bitmap;
    m_pointSize = pointSize;
    update();
}

QSizeF CropPictureArea::areaSize() const {
    // A widget narrower than both insets together, 48 points, gets an area of width 0 instead of a
    // negative one.
    return QSizeF(std::max(0.0, width() - 2 * inset), std::max(0.0, height() - 2 * inset));
}
QSizeF CropPictureArea::displayedSize() const { return CropSelection::displayedSize(areaSize(), m_pointSize); }
QPointF CropPictureArea::pictureOrigin() const { return CropSelection::pictureOrigin(areaSize(), displayedSize()); }
QPointF CropPictureArea::inArea(const QPointF& widgetPoint) const { return widgetPoint - QPointF(inset, inset); }

void CropPictureArea::mousePressEvent(QMouseEvent* event) {
    // With no picture m_pressAt stays empty, and that alone makes the move and release handlers
    // ignore the rest of the gesture.
    if (event->button() != Qt::LeftButton || m_bitmap.isNull()) return;
    m_pressAt = inArea(event->position());
    m_dragging = false;
}

void CropPictureArea::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt) return;
    const QPointF current = inArea(event->position());
    // The threshold is tested until it is first passed. After that the drag stays a drag, even
    // when the pointer comes back to within a point of its start.
    if (!m_dragging) {
        const QPointF moved = current - *m_pressAt;
        if (std::hypot(moved.x(), moved.y()) < dragThreshold) return;
        m_dragging = true;
    }
    // The press point is kept unclamped in area coordinates; drag() clamps it on each step against
    // the picture's current origin and size.
    m_selection.drag(*m_pressAt, current, pictureOrigin(), displayedSize());
    Q_EMIT selectionChanged();
    update();
}

void CropPictureArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressAt) return;
    // The flag is read before the state is reset, because the reset has to happen for a plain
    // click as well.
    const bool dragged = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    if (!dragged) return;
    // This may clear a selection that became too small, so the signal goes out again even if the
    // pointer has not moved since the last step.
    m_selection.endDrag(displayedSize());
    Q_EMIT selectionChanged();
    update();
}

void CropPictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_bitmap.isNull()) return;
    const QSizeF displayed = displayedSize();
    const QRectF picture(QPointF(inset, inset) + pictureOrigin(), displayed);
    painter.drawImage(picture, m_bitmap);
    // The two tests overlap: while a drag measures 8 × 8, both the marks and the hint are drawn.
    if (m_selection.drawsMarks()) paintMarks(painter, picture);
    if (m_selection.showsHint()) paintHint(painter);
}

void CropPictureArea::paintMarks(QPainter& painter, const QRectF& picture) {
    // The selection is relative to the picture's corner, the painter to the widget's, hence the
    // shift.
    const QRectF crop = m_selection.rect().translated(picture.topLeft());
    const QColor accent = ComponentPainter::color(SystemColors::accent());

    // The dimming: the whole picture darkened, the selection left clear.
    QPainterPath dim;
    dim.addRect(picture);
    dim.addRect(crop);
    // Under the odd-even rule the crop, lying inside both rectangles, counts as outside the path
    // and stays unfilled.
    dim.setFillRule(Qt::OddEvenFill);
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, 0.55f));

    // The border, stroked inside the selection's edge.
    const QPainterPath border = ComponentPainter::rounded(crop.adjusted(0.75, 0.75, -0.75, -0.75), 2);
    ComponentPainter::shadow(painter, ComponentPainter::rounded(crop, 2), QColor::fromRgbF(0, 0, 0, 0.28f), 2, QPointF());
    QPen pen(accent, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(border, pen);

    // The corner handles: top-left, top-right, bottom-left, bottom-right.
    for (const QPointF corner : {crop.topLeft(), crop.topRight(), crop.bottomLeft(), crop.bottomRight()}) {
        // Each handle is centred on its corner and reaches 4 points beyond it, which the 24-point
        // inset leaves room for at the picture's edge.
        const QRectF handle(corner.x() - handleSide / 2, corner.y() - handleSide / 2, handleSide, handleSide);
        QPainterPath circle;
        circle.addEllipse(handle);
        ComponentPainter::shadow(painter, circle, QColor::fromRgbF(0, 0, 0, 0.40f), 2, QPointF());
        painter.fillPath(circle, Qt::white);
        painter.strokePath(circle, QPen(accent, 1.5));
    }

    // The size label in bitmap pixels.
    const QString label = CropSelection::sizeLabel(m_selection.rect(), picture.size(), m_bitmap.size(), m_pointSize);
    const QFont font = AppTypography::system(11, QFont::DemiBold, AppTypography::Design::standard, true);
    const double textWidth = ComponentPainter::textWidth(label, font);
    const double textHeight = QFontMetricsF(font).height();
    const QPointF centre = picture.topLeft() + CropSelection::sizeLabelCentre(m_selection.rect(), picture.size());
    const QSizeF capsule(textWidth + 14, textHeight + 5);
    const QRectF box(centre.x() - capsule.width() / 2, centre.y() - capsule.height() / 2, capsule.width(), capsule.height());
    painter.fillPath(ComponentPainter::capsule(box), QColor::fromRgbF(0.12f, 0.12f, 0.14f, 0.62f));
    ComponentPainter::text(painter, box, label, font, Qt::white, Qt::AlignCenter, Qt::ElideNone);
}

void CropPictureArea::paintHint(QPainter& painter) {
    const QString hint = StringTable::localized(QStringLiteral("Drag over the part you want to find"));
    const QFont font = AppTypography::system(12, QFont::Medium);
    const QSizeF capsule(ComponentPainter::textWidth(hint, font) + 24, QFontMetricsF(font).height() + 12);
    // The hint is placed against the widget, not the picture: its lower edge stays 12 points above
    // the bottom whatever the picture's shape.
    const QRectF box((width() - capsule.width()) / 2, height() - 12 - capsule.height(), capsule.width(), capsule.height());
    const QPainterPath shape = ComponentPainter::capsule(box);
    painter.fillPath(shape, ComponentPainter::color(Tokens::hudSurface()));
    ComponentPainter::text(painter, box, hint, font, ComponentPainter::color(SystemColors::secondary()), Qt::AlignCenter,
                           Qt::ElideNone);
}
