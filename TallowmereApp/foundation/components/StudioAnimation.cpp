// The motion rules over the shared flags.
#include "components/StudioAnimation.h"

#include "components/PlatformFlags.h"

#include <QPointF>
#include <QVariantAnimation>
#include <algorithm>

namespace StudioAnimation {

namespace {
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
} // namespace

QEasingCurve panelShowCurve() { return bezier(0.16, 1, 0.3, 1); }
QEasingCurve panelHideCurve() { return bezier(0.25, 0.1, 0.25, 1); }
QEasingCurve easeOut() { return bezier(0, 0, 0.58, 1); }
QEasingCurve easeInOut() { return bezier(0.42, 0, 0.58, 1); }

MotionSpec spring(double response, double dampingFraction) {
    // Less damping overshoots a little; at 0.85 and above it reads as a
    // smooth settle, which is every spring of the shared views.
    QEasingCurve curve = dampingFraction >= 0.85 ? QEasingCurve(QEasingCurve::OutCubic)
                                                 : QEasingCurve(QEasingCurve::OutBack);
    return {response, curve};
}

MotionSpec panel(double seconds, const QEasingCurve& curve, bool reduceMotion) {
    if (reduceMotion)
        return {0.05, QEasingCurve(QEasingCurve::Linear)};
    return {seconds, curve};
}

std::optional<MotionSpec> looping(double seconds, bool autoreverses, bool reduceMotion, bool lowPowerMode) {
    if (reduceMotion || lowPowerMode)
        return std::nullopt;
    return MotionSpec{seconds, easeInOut(), true, autoreverses};
}

MotionSpec toast(bool reduceMotion) { return of(Motion::toast, reduceMotion); }

MotionSpec easeOutFor(double seconds, double reduced, bool reduceMotion) {
    return {reduceMotion ? reduced : seconds, easeOut()};
}

MotionSpec easeInOutFor(double seconds, bool reduceMotion) {
    return reduceMotion ? MotionSpec{0.05, easeOut()} : MotionSpec{seconds, easeInOut()};
}

MotionSpec of(Motion motion, bool reduceMotion) {
    switch (motion) {
    case Motion::hover: return easeOutFor(0.12, 0.05, reduceMotion);
    case Motion::selection: return easeOutFor(0.08, 0.04, reduceMotion);
    case Motion::toast: return reduceMotion ? MotionSpec{0.05, easeOut()} : spring(0.24, 0.96);
    case Motion::fold: return reduceMotion ? MotionSpec{0.05, easeOut()} : spring(0.22, 1.0);
    case Motion::content: return easeInOutFor(0.15, reduceMotion);
    }
    return {};
}

MotionSpec of(Motion motion) { return of(motion, PlatformFlags::shared().reduceMotion()); }

namespace {
bool& instantFlag() {
    static bool flag = PlatformFlags::overrideFlag("TALLOWMERE_INSTANT_MOTION").value_or(false);
    return flag;
}
} // namespace

void setInstant(bool value) { instantFlag() = value; }
bool instant() { return instantFlag(); }

void run(QVariantAnimation& animation, const MotionSpec& motion) {
    animation.stop();
    animation.setDuration(std::max(1, motion.milliseconds()));
    animation.setEasingCurve(motion.curve);
    animation.setLoopCount(motion.repeats ? -1 : 1);
    animation.start();
    // Reaching the end stops the animation and sends its end value.
    if (instant() && !motion.repeats)
        animation.setCurrentTime(animation.duration());
}

MotionSpec panel(double seconds, const QEasingCurve& curve) {
    return panel(seconds, curve, PlatformFlags::shared().reduceMotion());
}

std::optional<MotionSpec> looping(double seconds, bool autoreverses) {
    const PlatformFlags& flags = PlatformFlags::shared();
    return looping(seconds, autoreverses, flags.reduceMotion(), flags.lowPowerMode());
}

MotionSpec toast() { return toast(PlatformFlags::shared().reduceMotion()); }

} // namespace StudioAnimation
