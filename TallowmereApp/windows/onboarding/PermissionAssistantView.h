// The content of the permission assistant's panel, 360 x 420: a badge, the
// heading and the target's title, a close cross; then either the waiting
// layout (three numbered steps and a strip with the pulsing dot, "Waiting
// for permission switch…" and "Check Now") or, once the controller has seen
// the grant, the granted layout ("All Set!"); and a footer with the
// settings link (shown only where the desktop has settings to open) and
// "Done". It follows the controller's `changed` and the appearance. GUI
// thread.
#pragma once

#include <QWidget>

class PermissionAssistantController;
class PermissionAssistantWaitingDot;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class PermissionAssistantView : public QWidget {
    Q_OBJECT
public:
    explicit PermissionAssistantView(PermissionAssistantController& controller, QWidget* parent = nullptr);

    // One numbered step: the number on an accent circle, the title over its
    // detail (which wraps onto as many lines as it needs).
    static QWidget* stepRow(const QString& number, const QString& title, const QString& detail);

    QString heading() const;
    QString subtitle() const;
    bool showsGranted() const;
    QStringList stepTitles() const;
    PermissionAssistantWaitingDot* dot() const { return m_dot; }
    QPushButton* checkNowButton() const { return m_checkNow; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* settingsLink() const { return m_settingsLink; }
    QToolButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* makeHeader();
    QWidget* makeWaiting();
    QWidget* makeGranted();
    QWidget* makeFooter();
    void refresh();
    void applyColors();

    PermissionAssistantController& m_controller;
    QLabel* m_badge = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_steps = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_waitingText = nullptr;
    PermissionAssistantWaitingDot* m_dot = nullptr;
    QPushButton* m_checkNow = nullptr;
    QLabel* m_seal = nullptr;
    QLabel* m_allSet = nullptr;
    QLabel* m_allSetDetail = nullptr;
    QPushButton* m_settingsLink = nullptr;
    QPushButton* m_done = nullptr;
    QList<QWidget*> m_dividers;
};
