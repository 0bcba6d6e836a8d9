// The category tabs of the companion panel: one button per shown category
// (symbol and title) on a rounded, faintly filled bar; the selected one is
// tinted with the accent. The buttons are of equal width while every title
// fits so; otherwise each gets room in proportion to its title, the titles
// shrink to 80 %, then the symbols go, and only then is a title cut. A click hands the category to the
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
    // What the button shows: its title as drawn (cut only when out of room)
    // and whether its symbol is drawn.
    QString shownTitle(int index) const;
    bool showsSymbol(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Tab {
        QRectF rect;
        double scale = 1.0;
        bool symbol = true;
    };
    // The buttons laid out in the bar's width.
    QList<Tab> tabs() const;

    QList<MenuBarCompanionCategory> m_categories;
    MenuBarCompanionCategory m_selected;
    std::function<void(MenuBarCompanionCategory)> m_onSelect;
};
