// The sheets' plain text buttons.
#include "components/ToolTextButton.h"

#include "components/ComponentPainter.h"

// Draws its title itself, without a frame, and asks for just the room the title needs in the
// button's own font, which sizeHint and paintEvent share.
ToolTextButton::ToolTextButton(const QString& title, const QFont& font, TokenColor color, QWidget* parent)
    : QAbstractButton(parent), m_color(std::move(color)) {
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
}

QSize ToolTextButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
}

void ToolTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Disabled outranks pressed: 0.4 when disabled, 0.6 while held down, 1.0 otherwise.
    const double opacity = isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4;
    ComponentPainter::text(painter, QRectF(rect()), text(), font(), ComponentPainter::color(m_color, opacity),
                           Qt::AlignCenter);
}
