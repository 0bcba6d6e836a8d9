// See WorkflowCanvas.h.
#include "workflows/kit/WorkflowCanvas.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"

#include <QPainter>

void WorkflowCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}
