// The companion panel at the top of the tray popup: the quick-intake row,
// the category tabs, a 136-point content area with the recent downloads,
// screenshots, pictures or clipboard history, the staging-shelf row and the
// engine-status row. Built anew on every opening of the popup by the status
// menu controller; scans the folders off the main thread and drops the
// results when it is closed first. Main thread.
#pragma once

#include "companion/CompanionActions.h"
#include "prefs/MenuBarPreferences.h"

#include <QWidget>

class AppModel;

class MenuBarCompanionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 350;

    MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory initialCategory, CompanionActions actions,
                         QWidget* parent = nullptr);
    ~MenuBarCompanionView() override;

private:
    AppModel& m_model;
    CompanionActions m_actions;
};
