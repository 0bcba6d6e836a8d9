// Four small bars that bounce while a pinned sound plays: each swings
// between its still and raised height in a 0.45 s ease-in-out loop, out of
// step with the others by 0.12 s. Under reduce motion or Low Power Mode the
// bars stand still at 7, 14, 9 and 12 points. 20 high, in the given colour.
// GUI thread.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class FloatingEqualizerView : public QWidget {
    Q_OBJECT
public:
    explicit FloatingEqualizerView(QColor color, QWidget* parent = nullptr);

    bool isAnimating() const { return m_animating; }
    bool suppressesAnimation() const { return m_suppress; }
    bool isLive() const { return m_animating && !m_suppress; }
    // The bar heights drawn now.
    QList<double> barHeights() const;
    static QList<double> stillHeights() { return {7, 14, 9, 12}; }
    static QList<double> raisedHeights() { return {15, 19, 13, 17}; }
    QSize sizeHint() const override { return {17, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void updateSuppression();

    QColor m_color;
    bool m_animating = false;
    bool m_suppress = true;
    QElapsedTimer m_clock;
    QTimer m_frames;
};
