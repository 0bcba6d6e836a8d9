// The first-run window's frame: glyph panel, step area and footer.
#include "onboarding/OnboardingView.h"

#include "onboarding/OnboardingState.h"

OnboardingView::OnboardingView(OnboardingState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setFixedSize(740, 500);
}
