// The staging-shelf row of the companion panel: how many files are staged,
// a button that shows the floating shelf and one that clears it. The panel
// shows it only while the shelf holds something. Main thread.
#pragma once

#include <QWidget>
#include <functional>

class MenuBarStagingShelfRow : public QWidget {
    Q_OBJECT
public:
    MenuBarStagingShelfRow(std::function<void()> onShow, std::function<void()> onClear, QWidget* parent = nullptr);

private:
    std::function<void()> m_onShow;
    std::function<void()> m_onClear;
};
