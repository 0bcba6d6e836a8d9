// The application's tray item: the drawn status icon, its menu (rebuilt on
// every opening) and the popup with the companion panel. Made once by the
// application controller at start and kept for the run. Main thread.
#pragma once

#include <QObject>
#include <functional>

class AppModel;

class StatusMenuController : public QObject {
    Q_OBJECT
public:
    explicit StatusMenuController(AppModel& model, QObject* parent = nullptr);
    ~StatusMenuController() override;

    std::function<void()> onSearch = [] {};
    std::function<void()> onOpenWindow = [] {};
    std::function<void()> onSettings = [] {};
    std::function<void(bool)> onPauseChanged = [](bool) {};
    std::function<void()> onIndexNow = [] {};
    std::function<void()> onCheckForUpdates = [] {};

private:
    AppModel& m_model;
};
