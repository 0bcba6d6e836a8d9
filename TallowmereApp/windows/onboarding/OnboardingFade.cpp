// Fades of the first-run widgets.
#include "onboarding/OnboardingFade.h"

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace OnboardingFade {

namespace {
// Where a fade under way is going, and which fade is the newest.
const char* const goingTo = "onboardingFadeGoingTo";
const char* const newest = "onboardingFadeNewest";
} // namespace

// A running fade answers with its goal, otherwise the widget's own visibility counts. That is
// asked relative to the parent, so a widget in a window not yet on screen can still count as
// shown.
bool isShown(const QWidget* widget) {
    const QVariant going = widget->property(goingTo);
    return going.isValid() ? going.toBool() : widget->isVisibleTo(widget->parentWidget());
}

void setShown(QWidget* widget, bool shown) {
    const QVariant going = widget->property(goingTo);
    if (going.isValid() ? going.toBool() == shown : widget->isVisibleTo(widget->parentWidget()) == shown) return;
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // A property never set reads as 0, so the first fade is number 1. The number goes up even when
    // no animation follows, which makes the end of an older fade do nothing.
    const int generation = widget->property(newest).toInt() + 1;
    widget->setProperty(newest, generation);
    if (!widget->window()->isVisible()) {
        // An invalid QVariant removes the property, so the widget's own visibility counts again.
        widget->setProperty(goingTo, QVariant());
        if (fade) widget->setGraphicsEffect(nullptr);
        widget->setVisible(shown);
        return;
    }
    // A fade-in turned round at 0.4 fades out from 0.4, not from 1.
    const double from = fade ? fade->opacity() : (widget->isVisibleTo(widget->parentWidget()) ? 1.0 : 0.0);
    if (!fade) {
        fade = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(fade);
    }
    // Set before show(), so that a widget fading in does not flash at full opacity first.
    fade->setOpacity(from);
    widget->setProperty(goingTo, shown);
    if (shown) widget->show();
    const MotionSpec motion = PlatformFlags::shared().reduceMotion() ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                                                     : StudioAnimation::spring(0.28, 0.86);
    auto* animation = new QPropertyAnimation(fade, "opacity", widget);
    animation->setStartValue(from);
    animation->setEndValue(shown ? 1.0 : 0.0);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    QPointer<QWidget> guard(widget);
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [guard, shown, generation] {
        // A newer fade has taken over; it finishes the job.
        if (!guard || guard->property(newest).toInt() != generation) return;
        guard->setProperty(goingTo, QVariant());
        guard->setGraphicsEffect(nullptr);
        // A widget fading out stays visible, and keeps its place in the layout, until this point.
        guard->setVisible(shown);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace OnboardingFade
