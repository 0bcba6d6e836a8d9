// The category tabs of the companion panel: one equal-width button per
// shown category (symbol and title) on a rounded, faintly filled bar; the
// selected one is tinted with the accent. A click hands the category to the
// panel, which selects it and remembers it; the bar only draws the selection
// it is given. Painted; GUI thread.
#pragma once

#include "prefs/MenuBarPreferences.h"

#include <QList>
#include <QWidget>
#include <functional>

class MenuBarCategorySegmentBar : public QWidget {
    Q_OBJECT
public:
    MenuBarCategorySegmentBar(QList<MenuBarCompanionCategory> categories, MenuBarCompanionCategory selected,
                              std::function<void(MenuBarCompanionCategory)> onSelect, QWidget* parent = nullptr);

    const QList<MenuBarCompanionCategory>& categories() const { return m_categories; }
    MenuBarCompanionCategory selected() const { return m_selected; }
    void setSelected(MenuBarCompanionCategory category);
    QRectF buttonRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<MenuBarCompanionCategory> m_categories;
    MenuBarCompanionCategory m_selected;
    std::function<void(MenuBarCompanionCategory)> m_onSelect;
};
