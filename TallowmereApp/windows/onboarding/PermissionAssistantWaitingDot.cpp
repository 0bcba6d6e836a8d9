// PermissionAssistantWaitingDot: one looping QVariantAnimation, run only
// while pulsing.
#include "onboarding/PermissionAssistantWaitingDot.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QPainter>
#include <QVariantAnimation>

// Breathes the dot by one reused animation. Becoming visible, or a flag change while visible, goes
// through updateSuppression() to setPulse(), which starts or stops the loop; its ticks write
// m_opacity, which paintEvent() reads. Hiding stops the loop and restores the still opacity.
// m_flags is a reference, so a flags object passed in must outlive the dot.
PermissionAssistantWaitingDot::PermissionAssistantWaitingDot(PlatformFlags* flags, QWidget* parent)
    : QWidget(parent), m_flags(flags ? *flags : PlatformFlags::shared()), m_suppress(m_flags.suppressesDecorativeMotion())
{
    setObjectName(QStringLiteral("waitingDot"));
    setFixedSize(8, 8);
    connect(&m_flags, &PlatformFlags::reduceMotionChanged, this, [this] {
        // A hidden dot can skip the change, since showEvent() reads both flags again.
        if (isVisible()) updateSuppression();
    });
    connect(&m_flags, &PlatformFlags::lowPowerModeChanged, this, [this] {
        if (isVisible()) updateSuppression();
    });
}

void PermissionAssistantWaitingDot::updateSuppression()
{
    m_suppress = m_flags.suppressesDecorativeMotion();
    setPulse(!m_suppress);
}

void PermissionAssistantWaitingDot::setPulse(bool pulse)
{
    m_pulse = pulse;
    const auto loop = pulse ? StudioAnimation::looping(1.0, true, m_flags.reduceMotion(), m_flags.lowPowerMode())
                            : std::nullopt;
    // Empty either because pulse is false or because looping() gave nothing; both end with a still
    // dot.
    if (!loop) {
        if (m_loop) m_loop->stop();
        m_opacity = stillOpacity;
        update();
        return;
    }
    if (!m_loop) {
        m_loop = new QVariantAnimation(this);
        connect(m_loop, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            update();
        });
        // Autoreverse: each finished sweep runs back the other way.
        connect(m_loop, &QVariantAnimation::finished, this, [this] {
            // Stops a sweep that ends after the pulse was switched off from starting another.
            if (!m_pulse) return;
            // Started backward, a sweep begins at its end value, so the opacity runs 0.75, 1.0,
            // 0.75 without a jump.
            m_loop->setDirection(m_loop->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                      : QAbstractAnimation::Forward);
            m_loop->start();
        });
    }
    // Keeps the phase when a flag change still allows the pulse.
    if (m_loop->state() == QAbstractAnimation::Running) return;
    m_loop->setDuration(loop->milliseconds());
    m_loop->setStartValue(stillOpacity);
    m_loop->setEndValue(1.0);
    m_loop->setEasingCurve(loop->curve);
    // The last run may have been stopped on its way back.
    m_loop->setDirection(QAbstractAnimation::Forward);
    m_loop->start();
}

void PermissionAssistantWaitingDot::showEvent(QShowEvent*) { updateSuppression(); }

void PermissionAssistantWaitingDot::hideEvent(QHideEvent*) { setPulse(false); }

void PermissionAssistantWaitingDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ComponentPainter::color(SystemColors::orange(), m_opacity));
    painter.drawEllipse(QRectF(rect()));
}
