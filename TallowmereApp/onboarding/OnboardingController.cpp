// The first-run window's controller.
#include "onboarding/OnboardingController.h"

#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingView.h"
#include "shell/AppController.h"

OnboardingController::OnboardingController(AppController& app, std::unique_ptr<OnboardingState> state, QObject* parent)
    : QObject(parent), m_app(app), m_state(std::move(state)) {}

// The window has no parent, so it is deleted here, in the body, before the members go: the view
// holds a reference to the state that m_state owns.
OnboardingController::~OnboardingController() { delete m_window.data(); }

// Later calls return the existing window.
QWidget* OnboardingController::makeWindow() {
    if (!m_window) m_window = new OnboardingView(*m_state);
    return m_window;
}

void OnboardingController::windowWillClose() {}
