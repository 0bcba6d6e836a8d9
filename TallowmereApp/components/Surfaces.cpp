// Frosted surfaces, the sidebar backgrounds and scroller suppression.
#include "components/Surfaces.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

using namespace ComponentPainter;

VisualEffectBlur::VisualEffectBlur(SurfaceMaterial material, QWidget* parent) : QWidget(parent), m_material(material) {}

void VisualEffectBlur::setMaterial(SurfaceMaterial material) {
    // Setting the same material again returns early, so no repaint is scheduled for it.
    if (m_material == material)
        return;
    m_material = material;
    update();
}

TokenColor VisualEffectBlur::tint(SurfaceMaterial material) {
    // Each material gives a dark and a light colour with equal opacity. At 0.55, ultraThin lets
    // the most of what lies behind show through; the others stay between 0.88 and 0.92.
    switch (material) {
    case SurfaceMaterial::sidebar: return {Tokens::hex("#2B2B2D", 0.92), Tokens::hex("#EDEDEF", 0.92)};
    case SurfaceMaterial::hudWindow: return {Tokens::hex("#1E1E20", 0.88), Tokens::hex("#F3F3F5", 0.88)};
    case SurfaceMaterial::ultraThin: return {Tokens::hex("#3A3A3C", 0.55), Tokens::hex("#FAFAFC", 0.55)};
    case SurfaceMaterial::regular: return {Tokens::hex("#2A2A2C", 0.92), Tokens::hex("#F4F4F6", 0.92)};
    }
    // The switch has no default, so a compiler can warn when a new material lacks a case. A value
    // outside the enum ends here with a default-constructed pair.
    return {};
}

void VisualEffectBlur::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color(tint(m_material)));
}

FinderSidebarBackground::FinderSidebarBackground(QWidget* parent) : VisualEffectBlur(SurfaceMaterial::sidebar, parent) {}

void FinderSidebarBackground::paintEvent(QPaintEvent* event) {
    // The base tint must go down first, since the gradient is translucent and lies over it. The
    // base call's painter has ended by the time the next one opens; a widget allows one active
    // painter at a time.
    VisualEffectBlur::paintEvent(event);
    QPainter painter(this);
    // Built from the current height on each paint, so the fade from 0.4 at the top to 0.2 at the
    // bottom stretches with the widget.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, color(Tokens::finderSidebarTop(), 0.4));
    gradient.setColorAt(1, color(Tokens::finderSidebar(), 0.2));
    painter.fillRect(rect(), gradient);
}

StudioSidebarRowBackground::StudioSidebarRowBackground(double cornerRadius, QWidget* parent)
    : QWidget(parent), m_radius(cornerRadius) {}

void StudioSidebarRowBackground::setState(bool isSelected, bool isHovered, bool isDropTarget) {
    m_selected = isSelected;
    m_hovered = isHovered;
    m_dropTarget = isDropTarget;
    update();
}

// A drop target wins over hover for the fill, but the hover border is decided separately: hovered,
// unselected and a drop target gives the accent fill plus the border.
SidebarRowLook StudioSidebarRowBackground::look(bool isSelected, bool isHovered, bool isDropTarget, bool reduceMotion) {
    SidebarRowLook look;
    if (isDropTarget)
        look.baseFill = SystemColors::accent().withAlpha(0.18);
    else if (isHovered && !isSelected)
        look.baseFill = SystemColors::primary().withAlpha(0.05);
    else
        look.baseFill = {QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
    if (isHovered && !isSelected)
        look.hoverBorder = SystemColors::primary().withAlpha(0.04);
    // A selected row that becomes a drop target loses its selection layer, leaving the accent fill
    // alone to mark it.
    look.selectionLayer = isSelected && !isDropTarget;
    look.seconds = reduceMotion ? 0.05 : 0.12;
    return look;
}

void StudioSidebarRowBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const SidebarRowLook l = look(m_selected, m_hovered, m_dropTarget, PlatformFlags::shared().reduceMotion());
    const QPainterPath path = rounded(QRectF(rect()), m_radius);
    fillAndStroke(painter, path, color(l.baseFill), l.hoverBorder ? color(*l.hoverBorder) : QColor(Qt::transparent));
    // Painted over the base fill, which is fully transparent whenever this layer is on.
    if (l.selectionLayer)
        fillAndStroke(painter, path, color(SystemColors::primary(), 0.13), color(SystemColors::primary(), 0.06));
}

ScrollerSuppression* ScrollerSuppression::install(QAbstractScrollArea* area) {
    if (!area)
        return nullptr;
    // The area becomes the QObject parent and deletes the suppression with itself, so callers must
    // not delete the returned pointer after the area is gone.
    auto* suppression = new ScrollerSuppression(area);
    area->installEventFilter(suppression);
    suppression->suppress();
    return suppression;
}

ScrollerSuppression::ScrollerSuppression(QAbstractScrollArea* area) : QObject(area), m_area(area) {}

void ScrollerSuppression::suppress() {
    QPointer<QAbstractScrollArea> area(m_area);
    // After the current pass, like every request; a gone area does nothing.
    QTimer::singleShot(0, this, [area] {
        if (!area)
            return;
        // Setting a policy can cause another layout pass and so another call here. Writing only on
        // a difference lets that cycle end once both bars are off.
        if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    });
}

// The filter sees an event before the area handles it, which is why suppress() defers its work.
// The base class returns false, so the area still receives the event.
bool ScrollerSuppression::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize
                              || event->type() == QEvent::Show))
        suppress();
    return QObject::eventFilter(watched, event);
}
