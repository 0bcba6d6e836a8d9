// The small on/off switch of the settings rows (Qt has no switch control):
// a painted capsule, the accent colour when on and a faint fill when off,
// with a white knob that slides in 0.15 s (0.05 s under reduce motion).
// Space or a click flips it. GUI thread.
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where the knob stands, 0 off ... 1 on.
    double knobPosition() const { return m_knob; }

    static constexpr int trackWidth = 32;
    static constexpr int trackHeight = 18;

protected:
    void paintEvent(QPaintEvent*) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    double m_knob = 0;
    QVariantAnimation* m_slide;
};
