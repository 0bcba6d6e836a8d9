// Hover, selection and chevron fades of painted cells.
#include "panel/CellFades.h"

#include "components/PlatformFlags.h"

#include <QWidget>
#include <cmath>

namespace {
// Cells ask for their amounts while they are painted, passing their present state. advance()
// starts a fade when that state differs from the last one, value() works out the amount from the
// clock, and the timer repaints the viewport until motion ends. A fade not asked for in over 300
// ms jumps to its state.
constexpr qint64 staleMilliseconds = 300;
}

CellFades::CellFades(QWidget* viewport) : QObject(viewport), m_viewport(viewport) {
    m_clock.start();
    m_tick.setInterval(16);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_viewport->update();
        // Ticks run on for 40 ms after the last unfinished value, so the final state is painted
        // too.
        if (m_clock.elapsed() > m_lastMotion + 40)
            m_tick.stop();
    });
}

double CellFades::value(const Fade& fade, qint64 now) {
    const double goal = fade.target ? 1.0 : 0.0;
    // Zero means settled, and must not reach the division below.
    if (fade.seconds <= 0)
        return goal;
    const double t = std::clamp((now - fade.startedAt) / (fade.seconds * 1000.0), 0.0, 1.0);
    const double eased = fade.easeInOut ? (t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2)
                                        : 1 - (1 - t) * (1 - t);
    return fade.from + (goal - fade.from) * eased;
}

double CellFades::advance(Fade& fade, bool on, double seconds, double reducedSeconds, bool easeInOut, bool fresh) {
    const qint64 now = m_clock.elapsed();
    if (fresh || now - fade.paintedAt > staleMilliseconds) {
        fade.target = on;
        fade.seconds = 0;
    } else if (fade.target != on) {
        const bool reduce = PlatformFlags::shared().reduceMotion();
        // Taken before the target changes, so a hover reversed at 0.75 fades back from 0.75.
        fade.from = value(fade, now);
        fade.target = on;
        fade.startedAt = now;
        fade.seconds = reduce ? reducedSeconds : seconds;
        fade.easeInOut = easeInOut && !reduce;
    }
    fade.paintedAt = now;
    const double shown = value(fade, now);
    if (shown != (on ? 1.0 : 0.0)) {
        m_lastMotion = std::max(m_lastMotion, now);
        if (!m_tick.isActive())
            m_tick.start();
    }
    return shown;
}

double CellFades::hover(const QString& id, bool on) {
    // Must come before m_hover[id], which creates the entry.
    const bool fresh = !m_hover.contains(id);
    return advance(m_hover[id], on, 0.12, 0.05, false, fresh);
}

double CellFades::selection(const QString& id, bool on) {
    const bool fresh = !m_selection.contains(id);
    return advance(m_selection[id], on, 0.08, 0.04, false, fresh);
}

double CellFades::chevron(bool expanded) {
    const bool fresh = !m_chevronSeen;
    m_chevronSeen = true;
    // The chevron is painted whenever its fold is; no staleness rule.
    m_chevron.paintedAt = m_clock.elapsed();
    return advance(m_chevron, expanded, 0.15, 0.05, true, fresh);
}
