#include "studio/sidebar/SidebarDropOutline.h"

#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

SidebarDropOutline::SidebarDropOutline(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    // Follows the section's size and stays above its rows.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    raise();
}

void SidebarDropOutline::setShown(bool shown)
{
    if (shown == m_shown) return;
    m_shown = shown;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    m_animation->stop();
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->setDuration(motion.milliseconds());
    m_animation->setEasingCurve(motion.curve);
    raise();
    m_animation->start();
}

bool SidebarDropOutline::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarDropOutline::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const double width = 1.5;
    // Drawn inside the shape: the pen's centre runs half its width in.
    const QRectF inner = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(inner, 12 - width / 2, 12 - width / 2);
    painter.setPen(QPen(SystemColors::accent().current(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
