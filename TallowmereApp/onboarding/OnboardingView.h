// The whole content of the first-run window: the step's glyph panel on the
// left, the current step on the right, a hairline and the footer with the
// progress marks, "Back" and the forward button. Draws one OnboardingState
// and calls its operations; keeps no state of its own.
#pragma once

#include <QWidget>

class OnboardingState;

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingView(OnboardingState& state, QWidget* parent = nullptr);

private:
    OnboardingState& m_state;
};
