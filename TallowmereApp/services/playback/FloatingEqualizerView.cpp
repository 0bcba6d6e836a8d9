// FloatingEqualizerView: see FloatingEqualizerView.h.
#include "playback/FloatingEqualizerView.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QEasingCurve>
#include <QPainter>
#include <cmath>

FloatingEqualizerView::FloatingEqualizerView(QColor color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("floatingEqualizer"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_suppress = PlatformFlags::shared().suppressesDecorativeMotion();
    m_frames.setInterval(33);
    connect(&m_frames, &QTimer::timeout, this, [this] { update(); });
    auto changed = [this] { updateSuppression(); };
    connect(&PlatformFlags::shared(), &PlatformFlags::reduceMotionChanged, this, changed);
    connect(&PlatformFlags::shared(), &PlatformFlags::lowPowerModeChanged, this, changed);
}

void FloatingEqualizerView::updateSuppression()
{
    m_suppress = PlatformFlags::shared().suppressesDecorativeMotion();
    m_animating = !m_suppress;
    if (isLive() && isVisible()) {
        m_clock.start();
        m_frames.start();
    } else {
        m_frames.stop();
    }
    update();
}

QList<double> FloatingEqualizerView::barHeights() const
{
    const QList<double> still = stillHeights();
    if (!isLive() || !m_clock.isValid()) return still;
    const QList<double> raised = raisedHeights();
    const double elapsed = m_clock.elapsed() / 1000.0;
    static const QEasingCurve ease = StudioAnimation::easeInOut();
    QList<double> heights;
    for (int i = 0; i < 4; ++i) {
        const double t = elapsed - 0.12 * i;
        if (t <= 0) {
            heights << still[i];
            continue;
        }
        const double cycles = t / 0.45;
        const int whole = int(std::floor(cycles));
        double phase = cycles - whole;
        if (whole % 2 == 1) phase = 1 - phase;  // reversing on each repeat
        heights << still[i] + (raised[i] - still[i]) * ease.valueForProgress(phase);
    }
    return heights;
}

void FloatingEqualizerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<double> heights = barHeights();
    double x = 0.5;
    for (double h : heights) {
        painter.fillPath(ComponentPainter::rounded(QRectF(x, height() - h, 2.5, h), 1), m_color);
        x += 2.5 + 2;
    }
}

void FloatingEqualizerView::showEvent(QShowEvent*) { updateSuppression(); }

void FloatingEqualizerView::hideEvent(QHideEvent*)
{
    m_animating = false;
    m_frames.stop();
}
