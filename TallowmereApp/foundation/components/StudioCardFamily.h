// The looks behind cards and list rows of the browsing window, its workflow
// screens, the settings page and the sheets: a quiet settings group card, a
// hover-aware navigation card, a file card showing selection, hover and
// whether its window is active, the sheets' cards and tinted banners, and the
// selection colours of list rows. Pure functions of the caller's flags;
// `StudioCardFrame` paints a look behind its children.
#pragma once

#include "components/DesignTokens.h"

#include <QBoxLayout>
#include <QWidget>
#include <optional>

struct CardLook {
    double cornerRadius = 12;
    TokenColor fill;
    TokenColor border;  // `borderWidth` pt, inside the edge
    TokenColor shadow{QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
    double shadowRadius = 0;
    double shadowY = 0;
    // How long a change of hover and of selection animates (0 = none).
    double hoverSeconds = 0;
    double selectionSeconds = 0;
    // The fill and the border at these opacities of their tokens (a border
    // at 0 is not drawn).
    double fillOpacity = 1.0;
    double borderOpacity = 1.0;
    double borderWidth = 0.5;
    // Round ends of half the height in place of the corner radius.
    bool capsule = false;

    // The card look of the sheets: control surface, a hairline of the primary
    // colour at 8 %.
    static CardLook card(double radius = 8);
    // A fill and an edge of one tint (banners): `tint` at `fill` and `edge`.
    static CardLook tinted(const TokenColor& tint, double fill, double edge, double radius = 8);
    bool operator==(const CardLook&) const = default;
};
// The sheets' name for the same look.
using CardLook = CardLook;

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

// A container that paints a card look behind its children: the settings
// group card unless told otherwise, a sheet card, or a chrome shape. The
// chrome shape (built from a radius: none for a capsule) starts clear, holds a
// row with padding, keeps its size and may act as a plain button: the whole
// shape takes the click. Chips, pills, offers, the row highlights of the
// command lists and the small icon buttons are made of it. GUI thread.
class StudioCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit StudioCardFrame(QWidget* parent = nullptr) : QWidget(parent) {}
    explicit StudioCardFrame(CardLook look, QWidget* parent = nullptr);
    // A chrome shape: `radius` none is a capsule; otherwise a rounded rectangle.
    explicit StudioCardFrame(std::optional<double> radius, QWidget* parent = nullptr);
    void setLook(const CardLook& look);
    // A chrome fill and border (none: clear) over the current shape.
    void setLook(std::optional<TokenColor> fill, std::optional<TokenColor> border, double borderWidth = 0.5);
    const CardLook& look() const { return m_look; }

    // The row its children go in (made on first use when built without one).
    QHBoxLayout* row();
    void setPadding(int left, int top, int right, int bottom);
    // A clickable frame shows the pointing hand and emits clicked() on a
    // release inside it.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // An icon button: a symbol centred in a fixed square, clear shape.
    static StudioCardFrame* iconButton(const QString& symbol, double pixels, TokenColor color, QSize frame,
                                       const QString& label, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CardLook m_look = StudioCardFamily::settingsGroup();
    QHBoxLayout* m_row = nullptr;
    bool m_clickable = false;
    bool m_pressed = false;
};

// Enables or disables a button and dims its drawing while disabled (the
// shared action buttons draw no disabled look of their own).
void setButtonEnabled(QWidget* button, bool enabled);
