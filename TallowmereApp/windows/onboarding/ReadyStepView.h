// The ready step of the first-run window: the heading, the hot-key card
// (the hot key's keycap and whether a press reached the application), the
// three keys that work on results, and a way back to the folders step while
// a chosen folder still lacks access. Coming on screen, it installs the
// hot-key tester, however the step was reached. GUI thread.
#pragma once

#include <QString>
#include <QWidget>

class OnboardingKeycap;
class OnboardingState;
class QLabel;
class QPushButton;

class ReadyStepView : public QWidget {
    Q_OBJECT
public:
    ReadyStepView(OnboardingState& state, QWidget* parent = nullptr);
    void refresh();

    struct Shortcut {
        const char* key;
        const char* description;
    };
    static const Shortcut shortcuts[3];

    // Whether the tray item is on screen: a system tray is there, the item
    // is not turned off, and the run shows windows.
    static bool trayShown();
    // The heading's line on where the application lives: the tray when it
    // is shown, else the hot key and the applications menu.
    static QString whereToFind(bool trayShown);

    OnboardingKeycap* hotkeyCap() const { return m_hotkey; }
    QLabel* hotkeyStatus() const { return m_status; }
    QLabel* checkMark() const { return m_check; }
    QWidget* pendingLine() const { return m_pending; }
    QPushButton* reviewButton() const { return m_review; }

private:
    OnboardingState& m_state;
    OnboardingKeycap* m_hotkey;
    QLabel* m_status;
    QLabel* m_check;
    QWidget* m_pending;
    QPushButton* m_review;
};
