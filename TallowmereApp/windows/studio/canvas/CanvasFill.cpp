/*
 * Paints the widget's full rectangle in one flat token colour and keeps no state between paints.
 */
#include "studio/canvas/CanvasFill.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"

#include <QPainter>

void CanvasFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}
