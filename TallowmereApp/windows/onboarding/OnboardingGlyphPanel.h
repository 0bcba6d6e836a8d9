// The left panel of the first-run window: a faint rounded panel with the
// step's symbol (60 px) in the middle; on the welcome step the application
// icon (104 px, soft shadow) stands in the symbol's place. Between steps the
// icon and the symbol fade and scale (92 %) into each other and a change of
// symbol cross-fades, with the timing of the step change (the hot-key test
// uses the shorter one). Hidden from accessibility. GUI thread.
#pragma once

#include "onboarding/OnboardingState.h"

#include <QImage>
#include <QWidget>

class QVariantAnimation;

class OnboardingGlyphPanel : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingGlyphPanel(QWidget* parent = nullptr);
    // Takes the state's values; animates what changed.
    void setState(OnboardingState::Step step, const QImage& appIcon, bool hotkeyTested);

    OnboardingState::Step step() const { return m_step; }
    bool hotkeyTested() const { return m_hotkeyTested; }
    // The symbol for a step, and whether the icon stands in its place.
    static QString symbol(OnboardingState::Step step, bool hotkeyTested);
    QString symbol() const { return symbol(m_step, m_hotkeyTested); }
    bool showsIcon() const { return m_step == OnboardingState::Step::welcome && !m_appIcon.isNull(); }

    static constexpr double cornerRadius = 18;
    static constexpr double iconSide = 104;
    static constexpr double symbolPixels = 60;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void animate(QVariantAnimation* animation, double& value, double target, bool stepChange);

    OnboardingState::Step m_step = OnboardingState::Step::welcome;
    QImage m_appIcon;
    bool m_hotkeyTested = false;
    QString m_previousSymbol;
    double m_symbolMix = 1;  // 0 shows the previous symbol … 1 the current one
    double m_iconShown = 0;  // 1: the icon in front, the symbol hidden
    QVariantAnimation* m_mix;
    QVariantAnimation* m_icon;
};
