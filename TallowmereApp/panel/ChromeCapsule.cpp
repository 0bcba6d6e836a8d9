// Filled and stroked chrome shapes that hold a row and may act as buttons.
#include "panel/ChromeCapsule.h"

#include "components/ComponentPainter.h"
#include "panel/ChromeGlyph.h"

#include <QMouseEvent>
#include <QPainter>

// Paints a capsule or rounded shape behind a row of widgets and can act as one large button. The
// row layout is created on the capsule itself, so with fixed size policies the capsule takes its
// size from the row's contents and padding. setLook stores what paintEvent reads, and a press
// remembered by mousePressEvent becomes clicked() in mouseReleaseEvent, but only after
// setClickable(true).
ChromeCapsule::ChromeCapsule(std::optional<double> radius, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_radius(radius) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChromeCapsule::setPadding(int left, int top, int right, int bottom) {
    m_row->setContentsMargins(left, top, right, bottom);
}

void ChromeCapsule::setLook(std::optional<TokenColor> fill, std::optional<TokenColor> border, double borderWidth) {
    m_fill = fill;
    m_border = border;
    m_borderWidth = borderWidth;
    update();
}

void ChromeCapsule::setClickable(bool clickable) {
    m_clickable = clickable;
    // Turning clicks off sets the arrow outright instead of unsetting the cursor, so the capsule
    // does not take on its parent's cursor.
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Set for both states, so clicking a capsule does not move keyboard focus away from the widget
    // that has it.
    setFocusPolicy(Qt::NoFocus);
}

ChromeCapsule* ChromeCapsule::iconButton(const QString& symbol, double pixels, TokenColor color, QSize frame,
                                         const QString& label, QWidget* parent) {
    // A radius of 0 picks the rounded-rectangle branch, but as no look is set here, paintEvent
    // returns early and only the glyph shows.
    auto* button = new ChromeCapsule(0.0, parent);
    button->setFixedSize(frame);
    button->setClickable(true);
    button->row()->addWidget(ChromeGlyph::symbol(symbol, pixels, color), 0, Qt::AlignCenter);
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

void ChromeCapsule::paintEvent(QPaintEvent*) {
    if (!m_fill && !m_border) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QPainterPath path = m_radius ? ComponentPainter::rounded(area, *m_radius) : ComponentPainter::capsule(area);
    const QColor fill = m_fill ? ComponentPainter::color(*m_fill) : QColor(Qt::transparent);
    const QColor border = m_border ? ComponentPainter::color(*m_border) : QColor(Qt::transparent);
    // A missing border also forces the stroke width to 0, whatever width setLook stored.
    ComponentPainter::fillAndStroke(painter, path, fill, border, m_border ? m_borderWidth : 0);
}

void ChromeCapsule::mousePressEvent(QMouseEvent* event) {
    if (!m_clickable) return QWidget::mousePressEvent(event);
    // Any other button pressed while the left one is held overwrites the flag with false and so
    // cancels the pending click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ChromeCapsule::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_clickable) return QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position test lets the user cancel by dragging off.
    const bool fire = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, once the flag is cleared and the event accepted, so a slot finds no press
    // pending.
    if (fire) Q_EMIT clicked();
}
