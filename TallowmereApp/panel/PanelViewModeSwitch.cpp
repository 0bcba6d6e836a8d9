// The header's list/grid switch.
#include "panel/PanelViewModeSwitch.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

PanelViewModeSwitch::PanelViewModeSwitch(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(StringTable::localized(QStringLiteral("View Mode")));
}

void PanelViewModeSwitch::setGrid(bool grid) {
    // Only a real change repaints. This method never calls m_onChoose, so code that pushes the
    // current mode in from outside does not hear it reported back.
    if (m_grid == grid) return;
    m_grid = grid;
    update();
}

// Segment 0 covers x 2 to 32 and segment 1 x 32 to 62, both from y 2 to 26. That leaves a 2-pixel
// rim inside the fixed 64 by 28 widget. Painting and hit testing both use this rectangle, so they
// cannot drift apart.
QRectF PanelViewModeSwitch::segment(int index) const { return QRectF(2 + index * 30, 2, 30, 24); }

void PanelViewModeSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    using namespace ComponentPainter;
    fillAndStroke(painter, rounded(QRectF(rect()), 7), color(Tokens::tokenCapsule()), color(SystemColors::primary(), 0.06));
    const int chosen = m_grid ? 1 : 0;
    fillAndStroke(painter, rounded(segment(chosen), 6), color(Tokens::tokenSegmentActive()), color(SystemColors::primary(), 0.08));
    const QString names[] = {QStringLiteral("list.bullet"), QStringLiteral("square.grid.2x2")};
    for (int index = 0; index < 2; ++index)
        symbol(painter, names[index], segment(index), 11.5,
               color(index == chosen ? SystemColors::primary() : SystemColors::secondary()));
}

void PanelViewModeSwitch::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    for (int index = 0; index < 2; ++index) {
        if (segment(index).contains(at)) {
            // The mode is switched before the callback runs, so isGrid() already gives the new
            // value inside it. The callback also runs for a click on the segment that is already
            // chosen.
            setGrid(index == 1);
            m_onChoose(index == 1);
        }
    }
}
