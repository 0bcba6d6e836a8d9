// The suggestion chips of the rename-from-contents sheet.
#include "workflows/organizer/RenameSuggestionChip.h"

#include "components/ComponentPainter.h"

namespace {
constexpr double symbolSide = 10;
constexpr double gap = 4;
constexpr double insetX = 8;
constexpr double insetY = 4;

// sizeHint() and paintEvent() both take their font from here, so the name is drawn as wide as it
// was measured.
QFont nameFont(bool selected) { return AppTypography::system(11, selected ? QFont::DemiBold : QFont::Normal); }
} // namespace

RenameSuggestionChip::RenameSuggestionChip(const QString& name, QWidget* parent) : QAbstractButton(parent) {
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
}

// The chosen name is set in a heavier font and so needs another width, which is why the layout is
// told as well as the painter.
void RenameSuggestionChip::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    updateGeometry();
    update();
}

QSize RenameSuggestionChip::sizeHint() const {
    const QFontMetricsF metrics(nameFont(m_selected));
    // A name 50 wide gives 16 + 10 + 4 + 50 + 1 = 81; the extra 1 makes up for the half pixel
    // paintEvent() trims from each side.
    return {qCeil(insetX * 2 + symbolSide + gap + metrics.horizontalAdvance(text())) + 1,
            qCeil(insetY * 2 + std::max(symbolSide, metrics.height()))};
}

void RenameSuggestionChip::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected)
        fillAndStroke(painter, capsule(bounds), color(Tokens::tokenItemSelected()), color(SystemColors::primary(), 0.2));
    else
        fillAndStroke(painter, capsule(bounds), color(SystemColors::primary(), isDown() ? 0.12 : 0.06),
                      Qt::transparent);
    const QColor ink = color(SystemColors::primary());
    const QRectF icon(bounds.left() + insetX, bounds.center().y() - symbolSide / 2, symbolSide, symbolSide);
    symbol(painter, m_selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("character.cursor.ibeam"),
           icon, symbolSide, ink);
    // At a width of 81 the label gets 80.5 - 8 - 18.5 - 4 + 1 = 51, enough for the name of 50.
    const QRectF label(icon.right() + gap, bounds.top(), bounds.right() - insetX - icon.right() - gap + 1,
                       bounds.height());
    ComponentPainter::text(painter, label, text(), nameFont(m_selected), ink);
}
