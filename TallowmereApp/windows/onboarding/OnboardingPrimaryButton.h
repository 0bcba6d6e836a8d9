// The forward button of the first-run window: semibold 13 px text in a
// rounded rectangle (radius 7) 28 high with 16 px either side. Enabled it is
// white on the blue accent, a little lighter under the pointer, and shrinks
// to 98 % and fades to 92 % while pressed (eased out over 0.12 s, 0.05 s
// under reduce motion); disabled it is tertiary text on a faint grey and
// reacts to neither hover nor press. The whole shape is the hit area.
// GUI thread.
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

class OnboardingPrimaryButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit OnboardingPrimaryButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool isHovered() const { return m_hovered; }
    // 0 released … 1 pressed; follows the press animation.
    double pressProgress() const { return m_pressProgress; }

    // What the button paints for its three inputs.
    struct Look {
        QColor text;
        QColor fill;
        QColor border;
        double scale;
        double opacity;
    };
    static Look look(bool enabled, bool hovered, bool pressed);

    static constexpr double buttonHeight = 28;
    static constexpr double horizontalInset = 16;
    static constexpr double cornerRadius = 7;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void animatePress(bool pressed);

    bool m_hovered = false;
    double m_pressProgress = 0;
    QVariantAnimation* m_press;
};
