// The permission assistant's window: a 360 x 420 tool window that stays on
// top of the application's windows and does not take the focus when it
// appears, holding PermissionAssistantView. Its closing by any means (the
// title-bar button included) is reported through `closing`, so the
// controller ends the run. Made and owned by PermissionAssistantController.
// GUI thread.
#pragma once

#include <QWidget>

class PermissionAssistantController;
class PermissionAssistantView;

class PermissionAssistantPanel : public QWidget {
    Q_OBJECT
public:
    explicit PermissionAssistantPanel(PermissionAssistantController& controller, QWidget* parent = nullptr);

    PermissionAssistantView* view() const { return m_view; }

    static constexpr int width = 360;
    static constexpr int height = 420;

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PermissionAssistantView* m_view;
};
