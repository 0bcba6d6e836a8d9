// The sheets' rounded surfaces.
#include "tools/ToolSurface.h"

#include "components/ComponentPainter.h"

#include <QGraphicsOpacityEffect>

SurfaceLook SurfaceLook::card(double radius) {
    SurfaceLook look;
    look.fill = Studio::controlSurface();
    look.border = SystemColors::primary();
    look.borderOpacity = 0.08;
    look.radius = radius;
    return look;
}

// Fill and edge share one colour and differ only in opacity: 0.1 and 0.3 give a faint surface with
// a stronger outline of the same tint.
SurfaceLook SurfaceLook::tinted(const TokenColor& tint, double fill, double edge, double radius) {
    SurfaceLook look;
    look.fill = tint;
    look.fillOpacity = fill;
    look.border = tint;
    look.borderOpacity = edge;
    look.radius = radius;
    return look;
}

ToolSurface::ToolSurface(SurfaceLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look)) {}

void ToolSurface::setLook(const SurfaceLook& look) {
    // The comparison covers every member of the look, so setting an equal one costs no repaint.
    if (look == m_look) return;
    m_look = look;
    update();
}

void ToolSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    const QPainterPath shape =
        m_look.capsule ? ComponentPainter::capsule(bounds) : ComponentPainter::rounded(bounds, m_look.radius);
    // At opacity 0, the default, the border token is not resolved at all, so a look may leave it
    // unset.
    const QColor border = m_look.borderOpacity > 0 ? ComponentPainter::color(m_look.border, m_look.borderOpacity)
                                                   : QColor(Qt::transparent);
    ComponentPainter::fillAndStroke(painter, shape, ComponentPainter::color(m_look.fill, m_look.fillOpacity), border,
                                    m_look.borderWidth);
}

// The opacity effect is created on the first call and reused later. The widget owns its effect,
// and setting one deletes an effect of another kind that was there before.
void setButtonEnabled(QWidget* button, bool enabled) {
    button->setEnabled(enabled);
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(dim);
    }
    dim->setOpacity(enabled ? 1.0 : 0.45);
    // The effect is switched off for an enabled button, which then draws directly instead of
    // through an offscreen picture.
    dim->setEnabled(!enabled);
}
