// SettingsAnchor: the highlight tint behind an anchored row.
#include "settings/SettingsAnchor.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "settings/SettingsState.h"

#include <QPainter>
#include <QVariantAnimation>

// Keeps one opacity, m_tint, that setHighlighted() sets and paintEvent() draws as a rounded accent
// fill. Turning the highlight on jumps to full tint; turning it off runs m_fade, whose steps lower
// m_tint and ask for a repaint. The object name built from the entry's id makes the row findable.
SettingsAnchor::SettingsAnchor(const SettingsEntry& entry, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("settingsRow.") + entry.id);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_tint = value.toDouble();
        update();
    });
}

void SettingsAnchor::setHighlighted(bool on)
{
    // A repeated call must not restart a fade that is already running.
    if (on == m_highlighted) return;
    m_highlighted = on;
    // Otherwise a fade still running would go on lowering the tint of a row highlighted again.
    m_fade->stop();
    if (on) {
        // The tint shows at once; only its going is animated.
        m_tint = tintAlpha;
        update();
        return;
    }
    if (m_tint <= 0) return;
    const MotionSpec motion = StudioAnimation::easeOutFor(SettingsState::highlightFadeMs / 1000.0, 0.05,
                                                          PlatformFlags::shared().reduceMotion());
    m_fade->setStartValue(m_tint);
    m_fade->setEndValue(0.0);
    m_fade->setDuration(motion.milliseconds());
    m_fade->setEasingCurve(motion.curve);
    m_fade->start();
}

void SettingsAnchor::paintEvent(QPaintEvent*)
{
    if (m_tint <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(tintInset, 0, -tintInset, 0);
    painter.fillPath(ComponentPainter::rounded(area, tintRadius),
                     ComponentPainter::color(SystemColors::accent(), m_tint));
}
