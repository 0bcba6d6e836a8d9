// Card looks and list-row selection colours.
#include "components/StudioCardFamily.h"

#include "components/ComponentPainter.h"

namespace {
const TokenColor clear{QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
// Both slots of the token get the same colour, so a shadow made from it looks the same whichever
// slot is used.
TokenColor black(double opacity) { return {Tokens::grey(0, opacity), Tokens::grey(0, opacity)}; }
TokenColor primary(double opacity) { return SystemColors::primary().withAlpha(opacity); }
} // namespace

namespace StudioCardFamily {

// A flat card: the clear shadow with zero sizes leaves only the fill and a thin border.
CardLook settingsGroup() {
    return {12, SystemColors::controlBackground().withAlpha(0.45), primary(0.08), clear, 0, 0};
}

// Hovering lifts the card by strengthening everything at once: the fill goes from 0.4 to 0.85, the
// border from 0.06 to 0.14 and the shadow from 0.03 to 0.12.
CardLook navChoice(bool isHovered, double cornerRadius) {
    if (isHovered)
        return {cornerRadius, SystemColors::controlBackground().withAlpha(0.85), primary(0.14), black(0.12), 8, 3};
    return {cornerRadius, SystemColors::controlBackground().withAlpha(0.4), primary(0.06), black(0.03), 2, 1};
}

// The order of the tests decides the look: selection beats hover, so pointing at a selected card
// changes nothing.
CardLook selectableFile(bool isSelected, bool isHovered, bool isWindowActive, bool reduceMotion,
                        double cornerRadius) {
    CardLook look;
    look.cornerRadius = cornerRadius;
    look.shadow = clear;
    if (isSelected && isWindowActive) {
        look.fill = Tokens::tokenItemSelected();
        look.border = primary(0.16);
    } else if (isSelected) {
        // In an inactive window the selection keeps its colour but fades to 0.65 with half the
        // border strength, so it stays visible without claiming the focus.
        look.fill = Tokens::tokenItemSelected().withAlpha(0.65);
        look.border = primary(0.08);
    } else if (isHovered) {
        look.fill = primary(0.04);
        look.border = primary(0.09);
    } else {
        look.fill = SystemColors::controlBackground().withAlpha(0.2);
        look.border = primary(0.05);
    }
    // Reduced motion shortens the transitions instead of removing them.
    look.hoverSeconds = reduceMotion ? 0.05 : 0.12;
    look.selectionSeconds = reduceMotion ? 0.04 : 0.08;
    return look;
}

} // namespace StudioCardFamily

namespace StudioSelection {

// Ranks the states as selectableFile() does, but a selected row in an inactive window switches to
// the system's unemphasized colour rather than a paler version of its own.
TokenColor listRowBackground(bool isSelected, bool isHovered, bool isWindowActive) {
    if (isSelected && isWindowActive)
        return Tokens::tokenItemSelected();
    if (isSelected)
        return SystemColors::unemphasizedSelectedContentBackground().withAlpha(0.5);
    if (isHovered)
        return primary(0.04);
    return clear;
}

// The row's state is ignored here and in the two functions below: only the background shows
// selection, and the text and badge colours stay constant.
TokenColor listRowForeground(bool, bool) { return SystemColors::primary(); }
TokenColor listRowSecondaryForeground(bool, bool) { return SystemColors::secondary(); }
TokenColor listRowBadgeBackground(bool, bool) { return primary(0.08); }

// Returns a reference to one shared colour, created on the first call. Assigning through it
// changes the fill for every later caller, but widgets already painted need their own update().
TokenColor& panelRowFill() {
    static TokenColor fill = SystemColors::selectedContentBackground();
    return fill;
}

} // namespace StudioSelection

void StudioCardFrame::setLook(const CardLook& look) {
    // An unchanged look returns early, so setting the same look repeatedly causes no repaints.
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void StudioCardFrame::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    // The shadow has to fit inside the widget, so the card is drawn smaller than it, with extra
    // room below for the downward offset. With radius 8 and offset 3, a 100 by 100 widget holds a
    // card 84 wide and 81 high.
    const QRectF box = QRectF(rect()).adjusted(m_look.shadowRadius, m_look.shadowRadius, -m_look.shadowRadius,
                                               -m_look.shadowRadius - m_look.shadowY);
    const QPainterPath path = rounded(box, m_look.cornerRadius);
    // Drawn first, so that the fill and the border land on top of the shadow.
    shadow(painter, path, color(m_look.shadow), m_look.shadowRadius, QPointF(0, m_look.shadowY));
    fillAndStroke(painter, path, color(m_look.fill), color(m_look.border));
}
