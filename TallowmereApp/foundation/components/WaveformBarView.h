// A row of thin rounded bars whose heights form a sine-shaped wave; while it
// is told to animate and is on screen, the wave travels along the row (the
// phase runs 0 → π every 0.9 s, linear, for ever). It stays still under
// reduce motion or Low Power Mode and settles back to rest (0.15 s ease-in-
// out, 0.05 s ease-out under reduce motion). GUI thread.
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

class WaveformBarView : public QWidget {
    Q_OBJECT
public:
    WaveformBarView(int barCount, QColor color, QWidget* parent = nullptr);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    bool isTravelling() const;
    double phase() const { return m_phase; }
    // Snaps the phase (tests, snapshots).
    void setPhase(double phase);

    // Height in points of bar `index` at `phase`: between 6 and 20.
    static double barHeight(int index, double phase);
    // 4 × count − 2 (0 for no bars).
    static double rowWidth(int barCount);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void restart();

    int m_barCount;
    QColor m_color;
    bool m_animating = false;
    bool m_suppress = false;
    double m_phase = 0;
    QVariantAnimation* m_motion = nullptr;
};

// A small frosted capsule with a time code or short text, in an accent
// ("highlight") or a plain white look.
class TimecodeBadge : public QWidget {
    Q_OBJECT
public:
    TimecodeBadge(QString text, bool isHighlight, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_highlight;
};
