// The header of one sidebar section: its title (a button that folds and
// unfolds the section), the section's own trailing control and a chevron,
// both shown only while the pointer is over the header, and a context menu
// to move the section up or down, reset the order and, for the sections that
// allow it, hide the section. The header writes nothing itself: it reports
// through the callbacks the frame gives it. Hovering changes only opacities
// (no layout pass). GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QMenu;
class QVariantAnimation;
class SidebarSectionTitleButton;

class SidebarCollapsibleSectionHeader : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Asked when the menu is built, so the enablement follows the order
        // at that moment.
        std::function<bool()> canMoveUp;
        std::function<bool()> canMoveDown;
        std::function<void()> onMoveUp;
        std::function<void()> onMoveDown;
        std::function<void()> onResetOrder;
        // Empty for sections that cannot be hidden: no item then.
        std::function<void()> onHideSection;
        // The section's own items, put at the top of the menu.
        std::function<void(QMenu&)> addSectionItems;
    };

    SidebarCollapsibleSectionHeader(const QString& title, Actions actions, QWidget* parent = nullptr);

    // Shown right of the title while hovered; owned by the header. Null: none.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    bool isHovered() const { return m_hovered; }
    SidebarSectionTitleButton* titleButton() const { return m_title; }
    // The chevron's square, in header coordinates; a click there folds too.
    QRect chevronRect() const;
    // "Collapse section" / "Expand section".
    QString chevronHelp() const;
    // Opacity of the hover-only controls now (0 or 1 once settled).
    double hoverControlsOpacity() const { return m_controlsOpacity; }
    void fillContextMenu(QMenu& menu);

    static constexpr int chevronSide = 16;

Q_SIGNALS:
    // The title or the chevron was clicked: the frame flips the fold.
    void toggleRequested();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void setHovered(bool hovered);
    void applyControlsOpacity(double opacity);
    void placeChildren();

    Actions m_actions;
    SidebarSectionTitleButton* m_title;
    QWidget* m_trailing = nullptr;
    QGraphicsOpacityEffect* m_trailingEffect = nullptr;
    QVariantAnimation* m_fade;
    QVariantAnimation* m_turn;
    bool m_expanded = true;
    bool m_hovered = false;
    bool m_chevronPressed = false;
    double m_controlsOpacity = 0;
    double m_chevronAngle = 90;
};
