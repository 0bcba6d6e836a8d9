// EqualizerAnimation: the bounce and its start and stop rules.
#include "playback/EqualizerAnimation.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <cmath>

EqualizerAnimation::EqualizerAnimation(PlatformFlags& flags, QObject* parent)
    : QObject(parent), m_flags(flags), m_suppress(flags.suppressesDecorativeMotion()) {
    m_tick.setInterval(16);
    connect(&m_tick, &QTimer::timeout, this, &EqualizerAnimation::changed);
    connect(&flags, &PlatformFlags::reduceMotionChanged, this, &EqualizerAnimation::flagsChanged);
    connect(&flags, &PlatformFlags::lowPowerModeChanged, this, &EqualizerAnimation::flagsChanged);
}

void EqualizerAnimation::setShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (shown) {
        restart();
    } else {
        ++m_generation;
        m_animating = false;
        m_tick.stop();
    }
}

void EqualizerAnimation::flagsChanged() {
    const bool suppress = m_flags.suppressesDecorativeMotion();
    if (suppress == m_suppress) return;
    m_suppress = suppress;
    if (m_shown) restart();
}

void EqualizerAnimation::restart() {
    // At rest first; a start still waiting from before is dropped.
    const int generation = ++m_generation;
    m_animating = false;
    m_tick.stop();
    Q_EMIT changed();
    if (m_suppress) return;
    // One turn of the event loop, so the bars are painted at rest before they rise.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation || !m_shown) return;
        if (!StudioAnimation::looping(loopSeconds, true, m_flags.reduceMotion(), m_flags.lowPowerMode())) return;
        m_animating = true;
        m_clock.start();
        m_tick.start();
        Q_EMIT changed();
    });
}

std::array<double, 3> EqualizerAnimation::heightsAt(double seconds) {
    static const QEasingCurve curve = StudioAnimation::easeInOut();
    std::array<double, 3> heights = restHeights;
    for (size_t i = 0; i < heights.size(); ++i) {
        const double t = seconds - delays[i];
        if (t <= 0) continue;
        const double loops = t / loopSeconds;
        const double within = loops - std::floor(loops);
        // Even loops rise, odd loops fall back.
        const bool rising = (long long)std::floor(loops) % 2 == 0;
        const double eased = curve.valueForProgress(rising ? within : 1 - within);
        heights[i] = restHeights[i] + (raisedHeights[i] - restHeights[i]) * eased;
    }
    return heights;
}

std::array<double, 3> EqualizerAnimation::heights() const {
    return m_animating ? heightsAt(m_clock.elapsed() / 1000.0) : restHeights;
}

void EqualizerAnimation::paint(QPainter& painter, const QRectF& frame, const QColor& color) const {
    const std::array<double, 3> h = heights();
    const double width = 3 * 2.5 + 2 * 2;
    double x = frame.center().x() - width / 2;
    const double bottom = frame.center().y() + 8;
    for (double barHeight : h) {
        painter.fillPath(ComponentPainter::rounded(QRectF(x, bottom - barHeight, 2.5, barHeight), 1), color);
        x += 2.5 + 2;
    }
}
