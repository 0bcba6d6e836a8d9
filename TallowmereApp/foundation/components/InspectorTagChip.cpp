// The tag chip's look.
#include "components/InspectorTagChip.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/FinderTagColor.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace {

// Draws a tag as a capsule with a dot, a name and a cross, and sorts its clicks into two signals.
// These constants and crossSide() feed sizeFor(), the painter and crossRect() alike, so a change
// to the layout must be made in all three. A mouse release notes in m_releasedOnCross whether it
// fell on the cross, and the clicked handler reads that to choose between removeRequested and
// tagActivated.
constexpr double horizontalMargin = 8;
constexpr double verticalMargin = 4;
constexpr double gap = 5;
constexpr double dotSide = 7;

QFont nameFont() { return AppTypography::system(11, QFont::Medium); }
QFont crossFont() { return AppTypography::system(8.5, QFont::Bold); }

double crossSide() { return QFontMetricsF(crossFont()).height() * 0.62; }

} // namespace

QSize InspectorTagChip::sizeFor(const QString& name)
{
    // A name 40 wide with a cross of 8 gives 8 + 7 + 5 + 40 + 5 + 8 + 8 = 81.
    const double width = horizontalMargin + dotSide + gap + ComponentPainter::textWidth(name, nameFont()) + gap
                         + crossSide() + horizontalMargin;
    const double height = verticalMargin + std::max(QFontMetricsF(nameFont()).height(), dotSide) + verticalMargin;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

InspectorTagChip::InspectorTagChip(const FileTag& tag, QWidget* parent)
    : TactileButton(sizeFor(tag.name), TactileButtonStyle{}, {}, parent), m_tag(tag)
{
    setObjectName(QStringLiteral("inspectorTagChip"));
    setToolTip(StringTable::formatted(QStringLiteral("Remove “%@” Finder tag"), {tag.name}));
    setAccessibleName(tag.name);
    setAccessibleDescription(toolTip());
    connect(this, &QAbstractButton::clicked, this, [this] {
        const bool cross = m_releasedOnCross;
        // Reset on reading, because Space clicks without a mouse release and must not find the
        // last click's answer here.
        m_releasedOnCross = false;
        if (cross) Q_EMIT removeRequested(m_tag);
        else Q_EMIT tagActivated(m_tag);
    });
    setPainter([tag](QPainter& painter, const QRectF& rect, bool) {
        using namespace ComponentPainter;
        fillAndStroke(painter, capsule(rect), color(Tokens::tokenCapsule()), color(SystemColors::primary(), 0.10), 0.5);
        const QRectF dot(rect.left() + horizontalMargin, rect.center().y() - dotSide / 2, dotSide, dotSide);
        painter.save();
        if (hasFilledDot(tag.colorIndex)) {
            painter.setBrush(finderTagColor(tag.name, tag.colorIndex));
            painter.setPen(QPen(color(SystemColors::primary(), 0.15), 0.5));
            // Half the pen's width comes off each side, 0.25 here and 0.5 for the ring, so the
            // stroke stays inside the dot's square.
            painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(color(SystemColors::tertiary()), 1));
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        painter.restore();
        const double cross = crossSide();
        const double nameLeft = dot.right() + gap;
        const double nameRight = rect.right() - horizontalMargin - cross - gap;
        ComponentPainter::text(painter, QRectF(nameLeft, rect.top(), nameRight - nameLeft, rect.height()), tag.name, nameFont(),
             color(SystemColors::primary()));
        ComponentPainter::symbol(painter, QStringLiteral("xmark"), QRectF(rect.right() - horizontalMargin - cross, rect.top(), cross, rect.height()),
               cross, color(SystemColors::secondary()));
    });
}

QRectF InspectorTagChip::crossRect() const
{
    // The cross and the gap before it, the margin after it: an easy target.
    const double cross = crossSide();
    const QRectF area(rect());
    // With a cross of 8 the area is 8 + 2.5 + 8 = 18.5 wide, at the chip's full height.
    return QRectF(area.right() - horizontalMargin - cross - gap / 2, area.top(), cross + gap / 2 + horizontalMargin,
                  area.height());
}

void InspectorTagChip::mouseReleaseEvent(QMouseEvent* event)
{
    // Set before the base handler runs, since clicked is emitted from inside it.
    m_releasedOnCross = crossRect().contains(event->position());
    TactileButton::mouseReleaseEvent(event);
}

void InspectorTagChip::keyPressEvent(QKeyEvent* event)
{
    // With a modifier held, the key goes to the base class instead.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT removeRequested(m_tag);
        return;
    }
    TactileButton::keyPressEvent(event);
}
