// The engine-status row at the foot of the companion panel: a coloured dot,
// the status line, "Index Now" while indexing waits for mains power, and
// the pause switch. Follows the application model. Main thread.
#pragma once

#include <QWidget>
#include <functional>

class AppModel;

class MenuBarEngineStatusRow : public QWidget {
    Q_OBJECT
public:
    MenuBarEngineStatusRow(AppModel& model, std::function<void(bool paused)> onPauseChanged,
                           std::function<void()> onIndexNow, QWidget* parent = nullptr);

private:
    AppModel& m_model;
    std::function<void(bool)> m_onPauseChanged;
    std::function<void()> m_onIndexNow;
};
