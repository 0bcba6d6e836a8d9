// The footer's progress marks of the first-run window: one capsule 6 high per
// step, the current one 18 wide in the accent colour, the others 6 wide in
// the tertiary colour, 6 apart. A step change slides the wide mark with the
// step change's timing. One accessible element, "Step 2 of 4". GUI thread.
#pragma once

#include <QWidget>

class QVariantAnimation;

class OnboardingProgressMarks : public QWidget {
    Q_OBJECT
public:
    OnboardingProgressMarks(int count, QWidget* parent = nullptr);
    // `current` counts from 0.
    void setCurrent(int current);
    int current() const { return m_current; }
    // The mark rectangles as they rest on `current`.
    static QList<QRectF> marks(int count, double current);
    QSize sizeHint() const override;

    static constexpr double markHeight = 6, narrow = 6, wide = 18, spacing = 6;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_count;
    int m_current = 0;
    double m_shown = 0;  // the animated position of the wide mark
    QVariantAnimation* m_move;
};
