// The workflow kit's capsule buttons.
#include "workflows/kit/WorkflowCapsuleButton.h"

#include "components/ComponentPainter.h"

#include <QEvent>
#include <cmath>

using ComponentPainter::color;

namespace {
// Sizes and paints a capsule from one stored Label. A subclass hands its label to setLabel, which
// fixes the shape and size, and supplies look(), which paintLabel asks for again on each paint, so
// colours can follow the button's current state. Measuring and painting share labelWidth and this
// gap, so the drawn group matches the width reserved for it. A click runs the stored action, if
// one is set.
constexpr double labelSpacing = 4;

double labelWidth(const WorkflowCapsuleButton::Label& label) {
    double width = 0;
    if (label.symbol) width += label.symbolPixels;
    if (label.title) {
        if (label.symbol) width += labelSpacing;
        width += ComponentPainter::textWidth(*label.title, label.titleFont);
    }
    return width;
}
} // namespace

WorkflowCapsuleButton::WorkflowCapsuleButton(QWidget* parent)
    : TactileButton(QSize(WorkflowControlLook::iconOnlyWidth, WorkflowControlLook::barHeight),
                    TactileButtonStyle{WorkflowControlLook::pressedScale, WorkflowControlLook::pressedOpacity},
                    nullptr, parent) {
    setPainter([this](QPainter& painter, const QRectF& rect, bool) { paintLabel(painter, rect); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

// A fixed width wins over everything else. Otherwise the label is rounded up before the padding is
// added on both sides, so 55.3 with padding 12 becomes 56 + 24 = 80. Without a title the padding
// is ignored.
int WorkflowCapsuleButton::widthFor(const Label& label) {
    if (label.fixedWidth) return *label.fixedWidth;
    const int padding = label.title ? label.padding : 0;
    return int(std::ceil(labelWidth(label))) + 2 * padding;
}

void WorkflowCapsuleButton::setLabel(Label label) {
    m_label = std::move(label);
    // A title-only button passes an empty symbol name: no symbol, no gap.
    if (m_label.symbol && m_label.symbol->isEmpty()) m_label.symbol.reset();
    // Must follow the symbol reset above, since widthFor measures whatever symbol is still set.
    setShape(!m_label.title && widthFor(m_label) == m_label.height ? Shape::circle : Shape::capsule);
    setButtonSize(QSize(widthFor(m_label), m_label.height));
    update();
}

void WorkflowCapsuleButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    TactileButton::changeEvent(event);
}

bool WorkflowCapsuleButton::event(QEvent* event) {
    // A disabled or hidden button ignores its shortcut.
    if (event->type() == QEvent::Shortcut && (!isEnabled() || !isVisible())) return true;
    return TactileButton::event(event);
}

void WorkflowCapsuleButton::paintLabel(QPainter& painter, const QRectF& rect) const {
    const WorkflowControlLook::Look look = this->look();
    const QPainterPath shape = ComponentPainter::capsule(rect);
    painter.fillPath(shape, color(look.fill.color, look.fill.opacity));
    if (look.border) {
        const double inset = 0.25;
        painter.setPen(QPen(color(look.border->color, look.border->opacity), 0.5));
        // The painter is handed in by the base class, so its brush is cleared here to keep
        // drawPath from filling over the capsule.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ComponentPainter::capsule(rect.adjusted(inset, inset, -inset, -inset)));
    }
    const QColor ink = color(look.label.color, look.label.opacity);
    const double width = labelWidth(m_label);
    double x = rect.center().x() - width / 2;
    if (m_label.symbol) {
        ComponentPainter::symbol(painter, *m_label.symbol, QRectF(x, rect.top(), m_label.symbolPixels, rect.height()),
                                 m_label.symbolPixels, ink);
        x += m_label.symbolPixels + labelSpacing;
    }
    if (m_label.title)
        ComponentPainter::text(painter, QRectF(x, rect.top(), rect.right() - x, rect.height()), *m_label.title,
                               m_label.titleFont, ink);
}
