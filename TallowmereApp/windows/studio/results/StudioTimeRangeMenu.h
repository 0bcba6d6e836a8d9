// The compact drop-down in the timeline's header that picks how far back the
// recently added files reach: the current window's label with a small
// chevron, opening a menu of the six windows with a check mark on the
// current one. It keeps no state of its own: the owner hands it the window to
// show (`setSelection`) and hears the user's choice through `onSelect`; the
// label and the check mark change only when the owner passes a new window.
// GUI thread.
#pragma once

#include "searchstate/StudioEnums.h"

#include <QToolButton>
#include <functional>

class QActionGroup;
class QMenu;

class StudioTimeRangeMenu : public QToolButton {
    Q_OBJECT
public:
    StudioTimeRangeMenu(StudioTimelineFilter selection, std::function<void(StudioTimelineFilter)> onSelect,
                        QWidget* parent = nullptr);

    // The window shown as current (the label and the checked item).
    void setSelection(StudioTimelineFilter selection);
    StudioTimelineFilter selection() const { return m_selection; }
    // The six items, in the windows' order, each carrying its window as data.
    QMenu* windowsMenu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(StudioTimelineFilter window);
    void showSelection();

    StudioTimelineFilter m_selection;
    std::function<void(StudioTimelineFilter)> m_onSelect;
    QMenu* m_menu;
    QActionGroup* m_group;
};
