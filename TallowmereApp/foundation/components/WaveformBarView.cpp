// The travelling wave and the time-code capsule.
#include "components/WaveformBarView.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QFontMetricsF>
#include <QVariantAnimation>
#include <cmath>

using namespace ComponentPainter;

// Draws a wave of bars from a single phase value and, separately, a capsule with a short text. One
// animation object drives the phase in two ways: an endless loop while travelling, and a single
// short run back to 0 when the wave stops. restart picks between them from m_animating, m_suppress
// and visibility, and runs when any of these changes, except on hiding, which stops the motion at
// once. Painting only reads the phase, so setting it and calling update is enough to redraw.
WaveformBarView::WaveformBarView(int barCount, QColor color, QWidget* parent)
    : QWidget(parent), m_barCount(std::max(0, barCount)), m_color(std::move(color)) {
    m_suppress = PlatformFlags::shared().suppressesDecorativeMotion();
    m_motion = new QVariantAnimation(this);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    auto changed = [this] {
        const bool suppress = PlatformFlags::shared().suppressesDecorativeMotion();
        // Both signals feed one combined flag; if it comes out the same, the running wave is not
        // thrown back to phase 0.
        if (suppress != m_suppress) {
            m_suppress = suppress;
            restart();
        }
    };
    connect(&PlatformFlags::shared(), &PlatformFlags::reduceMotionChanged, this, changed);
    connect(&PlatformFlags::shared(), &PlatformFlags::lowPowerModeChanged, this, changed);
}

double WaveformBarView::barHeight(int index, double phase) {
    // The absolute sine repeats every π, so the loop from 0 to π joins without a jump. Bar 0 at
    // phase 0 is 0.3 × 20 = 6 high, and 20 at the crest.
    return std::max((std::fabs(std::sin(phase + 0.45 * index)) * 0.7 + 0.3) * 20.0, 4.0);
}

double WaveformBarView::rowWidth(int barCount) {
    // Bars are 2 wide and start 4 apart, with no gap after the last: 5 bars take 18.
    return barCount <= 0 ? 0 : 4.0 * barCount - 2;
}

QSize WaveformBarView::sizeHint() const { return QSize(int(std::ceil(rowWidth(m_barCount))), 20); }

bool WaveformBarView::isTravelling() const {
    // The settling run is also in the running state, but its loop count is 1.
    return m_motion->state() == QAbstractAnimation::Running && m_motion->loopCount() == -1;
}

void WaveformBarView::setAnimating(bool animating) {
    if (m_animating == animating)
        return;
    m_animating = animating;
    restart();
}

void WaveformBarView::setPhase(double phase) {
    // m_animating is left alone, so the next restart can set the wave travelling again.
    m_motion->stop();
    m_phase = phase;
    update();
}

void WaveformBarView::restart() {
    m_motion->stop();
    if (m_animating && !m_suppress && isVisible()) {
        m_phase = 0;  // an instant reset, then the endless loop
        m_motion->setStartValue(0.0);
        m_motion->setEndValue(M_PI);
        m_motion->setDuration(900);
        m_motion->setEasingCurve(QEasingCurve::Linear);
        m_motion->setLoopCount(-1);
        m_motion->start();
        return;
    }
    // Already at rest, as on a first show without animating.
    if (m_phase == 0)
        return;
    const MotionSpec settle = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    m_motion->setStartValue(m_phase);
    m_motion->setEndValue(0.0);
    m_motion->setDuration(settle.milliseconds());
    m_motion->setEasingCurve(settle.curve);
    m_motion->setLoopCount(1);
    m_motion->start();
}

void WaveformBarView::showEvent(QShowEvent*) {
    m_suppress = PlatformFlags::shared().suppressesDecorativeMotion();
    restart();
}

void WaveformBarView::hideEvent(QHideEvent*) {
    // No settling run while hidden; m_animating survives, so showEvent can take the wave up again.
    m_motion->stop();
    m_phase = 0;
}

void WaveformBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(fill.alphaF() * 0.85f);
    const double left = (width() - rowWidth(m_barCount)) / 2.0;
    for (int i = 0; i < m_barCount; ++i) {
        const double h = barHeight(i, m_phase);
        painter.fillPath(rounded(QRectF(left + i * 4.0, (height() - h) / 2.0, 2, h), 1), fill);
    }
}

TimecodeBadge::TimecodeBadge(QString text, bool isHighlight, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_highlight(isHighlight) {}

QSize TimecodeBadge::sizeHint() const {
    const QFont font = AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true);
    // 12 and 5 are room around the text; 4 and 3 are the margins paintEvent takes off the widget's
    // edges (2 + 2 across, 1 + 2 down), so the two must change together.
    return QSize(int(std::ceil(textWidth(m_text, font) + 12 + 4)),
                 int(std::ceil(QFontMetricsF(font).height() + 5 + 3)));
}

void TimecodeBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -2);
    const QPainterPath path = capsule(box);
    shadow(painter, path, Tokens::grey(0, 0.25), 2, QPointF(0, 1));
    const TokenColor ultraThin{Tokens::hex("#3A3A3C", 0.55), Tokens::hex("#5A5A5E", 0.45)};
    const QColor border = m_highlight ? color(SystemColors::accent(), 0.8) : Tokens::grey(1, 0.2);
    fillAndStroke(painter, path, color(ultraThin), border);
    text(painter, box, m_text, AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true),
         m_highlight ? color(SystemColors::accent()) : QColor(Qt::white), Qt::AlignCenter, Qt::ElideNone);
}
