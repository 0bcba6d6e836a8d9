// The feature guide's demo panel: 220 points high, the width of the page's
// column, on the control surface with a rounded 12-point edge, showing the
// mock-up of one demo tab. A change of tab cross-fades the old mock-up out
// and the new one in (ease-in-out over 0.15 s, a 0.05 s ease-out under
// reduce motion, read when the change starts); the same tab again changes
// nothing. GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "onboarding/FeatureGuideContent.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QVariantAnimation;

class FeatureGuideDemoPanel : public QWidget {
    Q_OBJECT
public:
    explicit FeatureGuideDemoPanel(QWidget* parent = nullptr);

    // The motion of a tab switch.
    static MotionSpec switchMotion(bool reduceMotion);

    void showTab(VisualDemoTab tab);
    VisualDemoTab tab() const { return m_tab; }
    // The mock-up fading out while a switch runs, none otherwise.
    std::optional<VisualDemoTab> fadingOut() const { return m_previous; }
    // 0 when a switch starts, 1 once it is over.
    double progress() const { return m_progress; }
    // The motion of the last switch; none before the first.
    std::optional<MotionSpec> lastMotion() const { return m_lastMotion; }
    // Ends a running switch at once.
    void finishSwitch();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every step of a switch, 1 at its end.
    void switchStepped(VisualDemoTab tab, std::optional<VisualDemoTab> previous, double progress);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void step(double progress);

    VisualDemoTab m_tab = VisualDemoTab::video;
    std::optional<VisualDemoTab> m_previous;
    double m_progress = 1;
    std::optional<MotionSpec> m_lastMotion;
    QPointer<QVariantAnimation> m_animation;
};
