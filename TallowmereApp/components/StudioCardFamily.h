// The looks behind cards and list rows of the browsing window, its workflow
// screens and the settings page: a quiet settings group card, a hover-aware
// navigation card, a file card showing selection, hover and whether its
// window is active, and the selection colours of list rows. Pure functions
// of the caller's flags; `StudioCardFrame` paints a look behind its children.
#pragma once

#include "components/DesignTokens.h"

#include <QWidget>

struct CardLook {
    double cornerRadius = 12;
    TokenColor fill;
    TokenColor border;  // 0.5 pt, inside the edge
    TokenColor shadow;
    double shadowRadius = 0;
    double shadowY = 0;
    // How long a change of hover and of selection animates (0 = none).
    double hoverSeconds = 0;
    double selectionSeconds = 0;
    bool operator==(const CardLook&) const = default;
};

namespace StudioCardFamily {
CardLook settingsGroup();
CardLook navChoice(bool isHovered, double cornerRadius = 12);
CardLook selectableFile(bool isSelected, bool isHovered, bool isWindowActive, bool reduceMotion,
                        double cornerRadius = 12);
} // namespace StudioCardFamily

namespace StudioSelection {
TokenColor listRowBackground(bool isSelected, bool isHovered, bool isWindowActive);
TokenColor listRowForeground(bool isSelected, bool isWindowActive);
TokenColor listRowSecondaryForeground(bool isSelected, bool isWindowActive);
TokenColor listRowBadgeBackground(bool isSelected, bool isWindowActive);
// Assignable; starts as the selected-content background.
TokenColor& panelRowFill();
} // namespace StudioSelection

// A plain container that paints a card look behind its children.
class StudioCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit StudioCardFrame(QWidget* parent = nullptr) : QWidget(parent) {}
    void setLook(const CardLook& look);
    const CardLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLook m_look = StudioCardFamily::settingsGroup();
};
