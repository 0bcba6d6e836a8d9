// The drawer's 0.5 pt separator.
#include "collections/DrawerHairline.h"

#include "components/ComponentPainter.h"

#include <QPainter>

// Fixes the widget's thickness at 1 and leaves its length to the layout, then fills only half that
// thickness along the top or left edge; mouse events pass through to whatever lies beneath.
DrawerHairline::DrawerHairline(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    if (orientation == Qt::Horizontal) setFixedHeight(1);
    else setFixedWidth(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DrawerHairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor line = ComponentPainter::color(SystemColors::separator());
    if (m_orientation == Qt::Horizontal) painter.fillRect(QRectF(0, 0, width(), 0.5), line);
    else painter.fillRect(QRectF(0, 0, 0.5, height()), line);
}
