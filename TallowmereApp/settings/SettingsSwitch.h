// The small on/off switch of the settings rows (Qt has no switch control):
// a painted capsule with a sliding knob in the accent colour when on. Space
// or a click flips it. GUI thread.
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    double m_knob = 0; // 0 off ... 1 on
    QVariantAnimation* m_slide = nullptr;
};
