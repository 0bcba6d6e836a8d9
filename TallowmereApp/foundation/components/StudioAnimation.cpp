// The motion rules over the shared flags.
#include "components/StudioAnimation.h"

#include "components/PlatformFlags.h"

#include <QPointF>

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

MotionSpec toast(bool reduceMotion) {
    return reduceMotion ? MotionSpec{0.05, easeOut()} : spring(0.24, 0.96);
}

MotionSpec easeOutFor(double seconds, double reduced, bool reduceMotion) {
    return {reduceMotion ? reduced : seconds, easeOut()};
}

MotionSpec easeInOutFor(double seconds, bool reduceMotion) {
    return reduceMotion ? MotionSpec{0.05, easeOut()} : MotionSpec{seconds, easeInOut()};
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
