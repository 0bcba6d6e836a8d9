// The whole content of the first-run window: the step's glyph panel on the
// left, the current step on the right, a hairline and the footer with the
// progress marks, "Back" and the forward button. Draws one OnboardingState
// and calls its operations; keeps no state of its own beyond the widgets.
// A step change slides the new step in from the side it comes from while
// fading (a plain fade under reduce motion). Return presses the forward
// button when it is enabled, Escape "Back" when it shows (the window
// controller re-checks access when the application becomes active). GUI
// thread.
#pragma once

#include "engine/ModelDownload.h"
#include "onboarding/OnboardingState.h"

#include <QWidget>

class OnboardingGlyphPanel;
class OnboardingPrimaryButton;
class OnboardingProgressMarks;
class QAbstractAnimation;
class QPushButton;
class StepTitle;

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingView(OnboardingState& state, QWidget* parent = nullptr);
    ~OnboardingView() override;

    // The heading that opens every step; both texts are looked up.
    static StepTitle* header(const QString& title, const QString& subtitle);

    // The forward button for a step: its title, what it does, whether it can be pressed.
    enum class ForwardAction { next, startDownload };
    struct Forward {
        QString title;
        ForwardAction action = ForwardAction::next;
        bool enabled = true;
        bool operator==(const Forward&) const = default;
    };
    static Forward forward(OnboardingState::Step step, bool hasPendingSelectedFolders, bool hasChosenFolders,
                           ModelDownload::Phase::Case phase);
    // Where the incoming and the outgoing step start and end, across: the
    // incoming one moves from `in` to 0, the outgoing one from 0 to `out`.
    struct Slide {
        double in = 0;
        double out = 0;
        bool operator==(const Slide&) const = default;
    };
    static Slide slide(bool isMovingForward, bool reduceMotion);

    static constexpr QSize canvas{740, 500};
    static constexpr int glyphWidth = 220;
    static constexpr int footerHeight = 60;

    OnboardingGlyphPanel* glyphPanel() const { return m_glyph; }
    OnboardingProgressMarks* progressMarks() const { return m_marks; }
    QPushButton* backButton() const { return m_back; }
    OnboardingPrimaryButton* forwardButton() const { return m_forward; }
    QWidget* stepArea() const { return m_area; }
    // The step's content on screen (the incoming one during a transition).
    QWidget* stepView() const { return m_current; }
    bool isTransitioning() const { return m_transition != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeStep(OnboardingState::Step step);
    void stateChanged();
    void refreshFrame();
    void refreshStep();
    void changeStep();
    void rebuildStep();
    void pressForward();

    OnboardingState& m_state;
    OnboardingGlyphPanel* m_glyph;
    QWidget* m_area;
    OnboardingProgressMarks* m_marks;
    QPushButton* m_back;
    OnboardingPrimaryButton* m_forward;
    OnboardingState::Step m_shownStep;
    QWidget* m_current = nullptr;
    QWidget* m_leaving = nullptr;
    QAbstractAnimation* m_transition = nullptr;
};
