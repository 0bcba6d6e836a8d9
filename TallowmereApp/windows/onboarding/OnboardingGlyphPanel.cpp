// The first-run glyph panel.
#include "onboarding/OnboardingGlyphPanel.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QPainter>
#include <QVariantAnimation>

// Draws the step's symbol and the application icon from two numbers, m_symbolMix and m_iconShown,
// which setState() moves and paintEvent() reads. setState() stores the new values and hands each
// number that may have to move to animate(), which either sets it to its target at once or starts
// a QVariantAnimation. The valueChanged handlers connected here write the number back and ask for
// a repaint. symbol() and showsIcon() are derived from the stored step, icon and test flag, so
// their answers change as soon as those fields do.
OnboardingGlyphPanel::OnboardingGlyphPanel(QWidget* parent)
    : QWidget(parent), m_mix(new QVariantAnimation(this)), m_icon(new QVariantAnimation(this)) {
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_mix, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_symbolMix = value.toDouble();
        update();
    });
    connect(m_icon, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_iconShown = value.toDouble();
        update();
    });
    m_previousSymbol = symbol();
    // No image has been set yet, so this starts at 0 until a setState() call brings an icon on the
    // welcome step.
    m_iconShown = showsIcon() ? 1 : 0;
}

QString OnboardingGlyphPanel::symbol(OnboardingState::Step step, bool hotkeyTested) {
    switch (step) {
    case OnboardingState::Step::welcome: return QStringLiteral("magnifyingglass");
    case OnboardingState::Step::folders: return QStringLiteral("folder");
    case OnboardingState::Step::model: return QStringLiteral("cpu");
    case OnboardingState::Step::ready:
        return hotkeyTested ? QStringLiteral("checkmark.circle") : QStringLiteral("keyboard");
    }
    // The four cases above return, so only a value without a case gets here.
    return QStringLiteral("magnifyingglass");
}

void OnboardingGlyphPanel::setState(OnboardingState::Step step, const QImage& appIcon, bool hotkeyTested) {
    // Taken before the fields change, because symbol() reads them; it becomes the picture that
    // fades out.
    const QString before = symbol();
    // False when only the icon or the hot-key test changed, which selects the shorter timing in
    // animate().
    const bool stepChange = step != m_step;
    m_step = step;
    m_appIcon = appIcon;
    m_hotkeyTested = hotkeyTested;
    if (symbol() != before) {
        m_previousSymbol = before;
        m_symbolMix = 0;
        animate(m_mix, m_symbolMix, 1, stepChange);
    }
    animate(m_icon, m_iconShown, showsIcon() ? 1 : 0, stepChange);
    update();
}

void OnboardingGlyphPanel::animate(QVariantAnimation* animation, double& value, double target, bool stepChange) {
    // setState() calls this for the icon on each update; a run already bound for the same target
    // goes on instead of starting its full duration again.
    if (animation->state() == QAbstractAnimation::Running && animation->endValue().toDouble() == target) return;
    animation->stop();
    // A hidden panel takes the end value at once. The stop above comes first, or a tick of the old
    // run would overwrite it.
    if (value == target || !isVisible()) {
        value = target;
        return;
    }
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = reduce ? StudioAnimation::easeOutFor(0.12, stepChange ? 0.12 : 0.05, true)
                                     : StudioAnimation::spring(stepChange ? 0.32 : 0.28, 0.86);
    // Starting from the value now shown lets a fade reversed at 0.4 turn round there without a
    // jump.
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    animation->start();
}

void OnboardingGlyphPanel::paintEvent(QPaintEvent*) {
    using ComponentPainter::color;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half the 0.5 pen width on each side keeps the outline inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const QPainterPath panel = ComponentPainter::rounded(bounds, cornerRadius);
    painter.fillPath(panel, color(SystemColors::primary(), 0.03));
    painter.strokePath(panel, QPen(color(SystemColors::primary(), 0.06), 0.5));

    const QPointF centre = QRectF(rect()).center();
    // Scales about the panel's centre; save and restore also keep the opacity set in draw() from
    // reaching later drawing.
    auto scaled = [&](double scale, const std::function<void()>& draw) {
        painter.save();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        draw();
        painter.restore();
    };
    // The icon: full on the welcome step, faded out at 92 % elsewhere.
    const bool hasIcon = !m_appIcon.isNull();
    if (hasIcon && m_iconShown > 0) {
        // At m_iconShown 0.5 the icon has half opacity and scale 0.96, and the symbol below gets
        // the same figures from 1 - 0.5.
        scaled(0.92 + 0.08 * m_iconShown, [&] {
            painter.setOpacity(m_iconShown);
            const QRectF frame(centre - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide));
            ComponentPainter::shadow(painter, ComponentPainter::rounded(frame.adjusted(8, 8, -8, -8), 22),
                                     QColor(0, 0, 0, int(0.18 * 255)), 12, QPointF(0, 6));
            // Drawn at its prepared size, centred in the frame, never stretched.
            const QSizeF own = QSizeF(m_appIcon.size()) / m_appIcon.devicePixelRatio();
            // Dividing by the pixel ratio gives the logical size: 208 pixels at ratio 2 cover 104.
            painter.drawImage(QRectF(frame.center() - QPointF(own.width() / 2, own.height() / 2), own), m_appIcon);
        });
    }
    // The symbol: hidden behind the icon on the welcome step, else shown;
    // a change of symbol cross-fades.
    const double symbolShown = hasIcon ? 1 - m_iconShown : 1;
    const QColor ink = color(SystemColors::secondary());
    const QRectF box(centre - QPointF(symbolPixels / 2, symbolPixels / 2), QSizeF(symbolPixels, symbolPixels));
    scaled(0.92 + 0.08 * symbolShown, [&] {
        // At rest the mix is 1 and the previous symbol is skipped; at 0.25 it keeps 75 % of
        // symbolShown and the current one has 25 %.
        if (m_symbolMix < 1) {
            painter.setOpacity(symbolShown * (1 - m_symbolMix));
            ComponentPainter::symbol(painter, m_previousSymbol, box, symbolPixels, ink);
        }
        painter.setOpacity(symbolShown * m_symbolMix);
        ComponentPainter::symbol(painter, symbol(), box, symbolPixels, ink);
    });
}
