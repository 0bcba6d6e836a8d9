// StatusMenuItemButton: the painted menu-style row.
#include "companion/StatusMenuItemButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int rowHeight = 24;
constexpr int sideInset = 6;
// Eight pixels further in than sideInset, so the title and the keys stand inside the highlight
// rather than on its edge.
constexpr int textInset = 14;

} // namespace

StatusMenuItemButton::StatusMenuItemButton(const QString& title, const QKeySequence& shortcut, QWidget* parent)
    : QAbstractButton(parent), m_shortcut(shortcut) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    // The row takes whatever width the layout offers, while its height stays at the rowHeight that
    // sizeHint() returns.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize StatusMenuItemButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QString keys = m_shortcut.toString(QKeySequence::NativeText);
    // A title 100 pixels wide with keys 40 wide asks for 14 * 2 + 100 + 24 + 40 = 192; the 24
    // keeps the two texts apart, since paintEvent() draws both in the same rectangle. Without keys
    // the row asks for 128.
    const int width = textInset * 2 + metrics.horizontalAdvance(text())
                      + (keys.isEmpty() ? 0 : 24 + metrics.horizontalAdvance(keys));
    return {width, rowHeight};
}

void StatusMenuItemButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StatusMenuItemButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StatusMenuItemButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    // click() emits clicked() just as the mouse does, so both ways run the same action. The return
    // matters: the row may be closing by then, and the base class must not handle the key as well.
    case Qt::Key_Enter: click(); return;
    case Qt::Key_Down: focusNextChild(); return;
    case Qt::Key_Up: focusPreviousChild(); return;
    default: QAbstractButton::keyPressEvent(event);
    }
}

void StatusMenuItemButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // Pointer and focus count separately, so two rows can be lit at once: one hovered, another
    // reached with the arrow keys.
    const bool lit = isEnabled() && (m_hovered || hasFocus() || isDown());
    if (lit) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(sideInset, 1, -sideInset, -1), 4, 4);
        painter.fillPath(shape, colours.color(QPalette::Highlight));
    }
    const QColor textColour = !isEnabled() ? colours.color(QPalette::Disabled, QPalette::WindowText)
                              : lit        ? colours.color(QPalette::HighlightedText)
                                           : colours.color(QPalette::WindowText);
    const QRect textArea = rect().adjusted(textInset, 0, -textInset, 0);
    painter.setPen(textColour);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text());
    const QString keys = m_shortcut.toString(QKeySequence::NativeText);
    if (!keys.isEmpty()) {
        QColor dim = textColour;
        // On the highlight the keys keep the full text colour so that they stay readable.
        if (!lit) dim.setAlphaF(0.55);
        painter.setPen(dim);
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, keys);
    }
}
