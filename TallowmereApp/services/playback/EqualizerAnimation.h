// The three bouncing bars the now-playing bar shows on an audio tile while
// the sound plays. The bar says when the bars are on screen (`setShown`);
// they start at rest, rise one event-loop turn later and bounce between
// their two heights (0.45 s ease-in-out, reversing, the middle bar 0.15 s
// and the last 0.3 s behind the first) until they leave the screen or the
// desktop asks for reduced motion or power saving (PlatformFlags), when
// they settle at rest. A timer ticks only while they bounce; each tick
// asks the owner to paint again. GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTimer>
#include <array>

class PlatformFlags;
class QPainter;

class EqualizerAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<double, 3> restHeights{6, 11, 8};
    static constexpr std::array<double, 3> raisedHeights{13, 16, 11};
    static constexpr std::array<double, 3> delays{0, 0.15, 0.3};
    static constexpr double loopSeconds = 0.45;

    explicit EqualizerAnimation(PlatformFlags& flags, QObject* parent = nullptr);

    // The bars appear (true) or go away (false).
    void setShown(bool shown);
    bool isAnimating() const { return m_animating; }
    bool suppressAnimation() const { return m_suppress; }

    // The three heights `seconds` after the bars started bouncing: a bar
    // waits at rest for its delay, then eases up in one loop and back down
    // in the next.
    static std::array<double, 3> heightsAt(double seconds);
    std::array<double, 3> heights() const;
    // Three 2.5-wide bars 2 apart, bottoms aligned, centred in `frame` (16 high).
    void paint(QPainter& painter, const QRectF& frame, const QColor& color) const;

Q_SIGNALS:
    void changed();

private:
    void flagsChanged();
    void restart();

    PlatformFlags& m_flags;
    bool m_shown = false;
    bool m_animating = false;
    bool m_suppress = false;
    int m_generation = 0;
    QTimer m_tick;
    QElapsedTimer m_clock;
};
