// The welcome step of the first-run window: the heading and three feature
// rows (plain-language search, the hot key from any application, privacy).
// GUI thread.
#pragma once

#include <QWidget>

class OnboardingState;
class QLabel;

class WelcomeStepView : public QWidget {
    Q_OBJECT
public:
    WelcomeStepView(OnboardingState& state, QWidget* parent = nullptr);
    void refresh();

    struct Feature {
        const char* symbol;
        const char* title;
        const char* detail;  // "%@" takes the hot key's text
    };
    static const Feature features[3];

private:
    OnboardingState& m_state;
    QLabel* m_hotkeyDetail = nullptr;
};
