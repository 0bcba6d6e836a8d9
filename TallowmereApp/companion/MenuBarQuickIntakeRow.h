// The quick-intake row of the companion panel: the screen text snip and the
// privacy-shield switch. Main thread.
#pragma once

#include <QWidget>
#include <functional>

class MenuBarQuickIntakeRow : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarQuickIntakeRow(std::function<void()> onSnipText, QWidget* parent = nullptr);

private:
    std::function<void()> m_onSnipText;
};
