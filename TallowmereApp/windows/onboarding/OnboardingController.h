// The first-run window: made once per walk by the controller (showOnboarding)
// with its OnboardingState, 740 x 500, not resizable. Its closing removes the
// hot-key tester and ends the first run (OnboardingLink::onboardingClosed).
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class OnboardingLink;
class OnboardingState;
class QWidget;

class OnboardingController : public QObject {
    Q_OBJECT
public:
    OnboardingController(OnboardingLink& app, std::unique_ptr<OnboardingState> state, QObject* parent = nullptr);
    ~OnboardingController() override;

    OnboardingState& state() const { return *m_state; }
    QWidget* window() const { return m_window.data(); }
    QWidget* makeWindow();
    // The application became active again: on the folders step the Full
    // Disk Access probe runs once more (the user may have come back from the
    // system's settings).
    void applicationBecameActive();

private:
    void windowWillClose();

    OnboardingLink& m_app;
    std::unique_ptr<OnboardingState> m_state;
    QPointer<QWidget> m_window;
};
