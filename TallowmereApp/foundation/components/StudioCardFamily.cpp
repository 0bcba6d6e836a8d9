// Card looks and list-row selection colours.
#include "components/StudioCardFamily.h"

#include "components/ComponentPainter.h"
#include "components/StudioAnimation.h"
#include "components/ChromeGlyph.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

namespace {
const TokenColor clear{QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
TokenColor black(double opacity) { return {Tokens::grey(0, opacity), Tokens::grey(0, opacity)}; }
TokenColor primary(double opacity) { return SystemColors::primary().withAlpha(opacity); }
} // namespace

namespace StudioCardFamily {

CardLook settingsGroup() {
    return {12, SystemColors::controlBackground().withAlpha(0.45), primary(0.08), clear, 0, 0};
}

CardLook navChoice(bool isHovered, double cornerRadius) {
    if (isHovered)
        return {cornerRadius, SystemColors::controlBackground().withAlpha(0.85), primary(0.14), black(0.12), 8, 3};
    return {cornerRadius, SystemColors::controlBackground().withAlpha(0.4), primary(0.06), black(0.03), 2, 1};
}

CardLook selectableFile(bool isSelected, bool isHovered, bool isWindowActive, bool reduceMotion,
                        double cornerRadius) {
    CardLook look;
    look.cornerRadius = cornerRadius;
    look.shadow = clear;
    if (isSelected && isWindowActive) {
        look.fill = Tokens::tokenItemSelected();
        look.border = primary(0.16);
    } else if (isSelected) {
        look.fill = Tokens::tokenItemSelected().withAlpha(0.65);
        look.border = primary(0.08);
    } else if (isHovered) {
        look.fill = primary(0.04);
        look.border = primary(0.09);
    } else {
        look.fill = SystemColors::controlBackground().withAlpha(0.2);
        look.border = primary(0.05);
    }
    look.hoverSeconds = StudioAnimation::of(StudioAnimation::Motion::hover, reduceMotion).seconds;
    look.selectionSeconds = StudioAnimation::of(StudioAnimation::Motion::selection, reduceMotion).seconds;
    return look;
}

} // namespace StudioCardFamily

namespace StudioSelection {

TokenColor listRowBackground(bool isSelected, bool isHovered, bool isWindowActive) {
    if (isSelected && isWindowActive)
        return Tokens::tokenItemSelected();
    if (isSelected)
        return SystemColors::unemphasizedSelectedContentBackground().withAlpha(0.5);
    if (isHovered)
        return primary(0.04);
    return clear;
}

TokenColor listRowForeground(bool, bool) { return SystemColors::primary(); }
TokenColor listRowSecondaryForeground(bool, bool) { return SystemColors::secondary(); }
TokenColor listRowBadgeBackground(bool, bool) { return primary(0.08); }

TokenColor& panelRowFill() {
    static TokenColor fill = SystemColors::selectedContentBackground();
    return fill;
}

} // namespace StudioSelection

CardLook CardLook::card(double radius) {
    CardLook look;
    look.cornerRadius = radius;
    look.fill = Studio::controlSurface();
    look.border = SystemColors::primary();
    look.borderOpacity = 0.08;
    look.shadow = clear;
    return look;
}

CardLook CardLook::tinted(const TokenColor& tint, double fill, double edge, double radius) {
    CardLook look;
    look.cornerRadius = radius;
    look.fill = tint;
    look.fillOpacity = fill;
    look.border = tint;
    look.borderOpacity = edge;
    look.shadow = clear;
    return look;
}

StudioCardFrame::StudioCardFrame(CardLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look)) {}

StudioCardFrame::StudioCardFrame(std::optional<double> radius, QWidget* parent) : QWidget(parent) {
    m_look = CardLook{};
    m_look.fill = clear;
    m_look.border = clear;
    m_look.shadow = clear;
    m_look.borderWidth = 0;
    m_look.cornerRadius = radius.value_or(0);
    m_look.capsule = !radius;
    setAttribute(Qt::WA_TranslucentBackground);
    row();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StudioCardFrame::setLook(const CardLook& look) {
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void StudioCardFrame::setLook(std::optional<TokenColor> fill, std::optional<TokenColor> border, double borderWidth) {
    CardLook look = m_look;
    look.fill = fill.value_or(clear);
    look.fillOpacity = 1.0;
    look.border = border.value_or(clear);
    look.borderOpacity = 1.0;
    look.borderWidth = border ? borderWidth : 0;
    setLook(look);
}

QHBoxLayout* StudioCardFrame::row() {
    if (!m_row) {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
    }
    return m_row;
}

void StudioCardFrame::setPadding(int left, int top, int right, int bottom) {
    row()->setContentsMargins(left, top, right, bottom);
}

void StudioCardFrame::setClickable(bool clickable) {
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

StudioCardFrame* StudioCardFrame::iconButton(const QString& symbol, double pixels, TokenColor color, QSize frame,
                                             const QString& label, QWidget* parent) {
    auto* button = new StudioCardFrame(std::optional<double>(0.0), parent);
    button->setFixedSize(frame);
    button->setClickable(true);
    button->row()->addWidget(ChromeGlyph::symbol(symbol, pixels, color), 0, Qt::AlignCenter);
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

void StudioCardFrame::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(m_look.shadowRadius, m_look.shadowRadius, -m_look.shadowRadius,
                                               -m_look.shadowRadius - m_look.shadowY);
    const QPainterPath path = m_look.capsule ? capsule(box) : rounded(box, m_look.cornerRadius);
    shadow(painter, path, color(m_look.shadow), m_look.shadowRadius, QPointF(0, m_look.shadowY));
    const QColor border = m_look.borderOpacity > 0 ? color(m_look.border, m_look.borderOpacity) : QColor(Qt::transparent);
    fillAndStroke(painter, path, color(m_look.fill, m_look.fillOpacity), border, m_look.borderWidth);
}

void StudioCardFrame::mousePressEvent(QMouseEvent* event) {
    if (!m_clickable) return QWidget::mousePressEvent(event);
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void StudioCardFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_clickable) return QWidget::mouseReleaseEvent(event);
    const bool fire = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (fire) Q_EMIT clicked();
}

void setButtonEnabled(QWidget* button, bool enabled) {
    button->setEnabled(enabled);
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(dim);
    }
    dim->setOpacity(enabled ? 1.0 : 0.45);
    dim->setEnabled(!enabled);
}
