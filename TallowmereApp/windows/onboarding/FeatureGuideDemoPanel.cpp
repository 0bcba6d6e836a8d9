// FeatureGuideDemoPanel: see FeatureGuideDemoPanel.h.
#include "onboarding/FeatureGuideDemoPanel.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "onboarding/FeatureGuideMockupGeometry.h"
#include "onboarding/FeatureGuideMockupPainter.h"

#include <QPainter>
#include <QVariantAnimation>

namespace Geometry = FeatureGuideMockupGeometry;

// The appearance connection repaints the panel when the colours change, and it ends with the
// widget because the widget is its context object.
FeatureGuideDemoPanel::FeatureGuideDemoPanel(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(int(Geometry::panelHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, qOverload<>(&QWidget::update));
}

MotionSpec FeatureGuideDemoPanel::switchMotion(bool reduceMotion)
{
    return StudioAnimation::easeInOutFor(0.15, reduceMotion);
}

// Asking for the tab already shown does nothing and emits no signal.
void FeatureGuideDemoPanel::showTab(VisualDemoTab tab)
{
    if (tab == m_tab) return;
    // Must run before the two tabs are reassigned, since its closing step reports them. If audio
    // to pdf is asked for during video to audio, the first switch ends at 1 and the new fade
    // starts from audio, not video.
    finishSwitch();
    m_previous = m_tab;
    m_tab = tab;
    const MotionSpec motion = switchMotion(PlatformFlags::shared().reduceMotion());
    m_lastMotion = motion;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { step(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this] { step(1); });
    m_animation = animation;
    // Listeners get progress 0, with both tabs named, before the animation starts.
    step(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FeatureGuideDemoPanel::finishSwitch()
{
    if (m_animation) {
        QVariantAnimation* animation = m_animation;
        m_animation = nullptr;
        animation->stop();
        animation->deleteLater();
    }
    // Stopping an animation midway does not emit finished, so the closing step is made here.
    if (m_previous) step(1);
}

void FeatureGuideDemoPanel::step(double progress)
{
    m_progress = progress;
    // Copied before the reset, so the signal that ends a switch still names the tab being left. A
    // further step at 1 reports no previous tab.
    const std::optional<VisualDemoTab> previous = m_previous;
    if (progress >= 1) m_previous.reset();
    update();
    Q_EMIT switchStepped(m_tab, previous, progress);
}

QSize FeatureGuideDemoPanel::sizeHint() const { return {600, int(Geometry::panelHeight)}; }

QSize FeatureGuideDemoPanel::minimumSizeHint() const { return {0, int(Geometry::panelHeight)}; }

void FeatureGuideDemoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    const QPainterPath shape = ComponentPainter::rounded(bounds, 12);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(bounds, ComponentPainter::color(Studio::controlSurface()));
    // The old tab is painted first and the new one over it: at progress 0.25 their opacities are
    // 0.75 and 0.25. With no switch running, the current tab is painted fully opaque.
    if (m_previous) {
        painter.setOpacity(1 - m_progress);
        FeatureGuideMockupPainter::paint(painter, bounds, *m_previous);
    }
    painter.setOpacity(m_previous ? m_progress : 1.0);
    FeatureGuideMockupPainter::paint(painter, bounds, m_tab);
    // Lifts the rounded clip, so the border drawn next is not cut along the shape it follows.
    painter.restore();
    painter.setOpacity(1);
    ComponentPainter::fillAndStroke(painter, shape, Qt::transparent, ComponentPainter::color(Studio::subtleBorder()));
}
