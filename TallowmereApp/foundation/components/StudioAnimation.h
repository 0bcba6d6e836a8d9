// The shared motion rules. Every animated change asks the shared flags at the
// moment it runs: under reduce motion, movement becomes a short ease-out
// (0.05 s) or a fade; endless decorative loops stop under reduce motion or
// Low Power Mode. One table names the recurring changes (hover, selection,
// toast, the weaker fold, content fades) with their motion; `run` starts a
// QVariantAnimation over a motion and honours the instant switch. GUI thread.
#pragma once

#include <QEasingCurve>
#include <optional>

class QVariantAnimation;

struct MotionSpec {
    double seconds = 0;
    QEasingCurve curve;
    bool repeats = false;       // endless
    bool autoreverses = false;  // endless loops only
    int milliseconds() const { return int(seconds * 1000.0 + 0.5); }
};

namespace StudioAnimation {

// The application's one table of recurring changes and their motion; a view
// names the change it animates and gets its duration and curve here.
enum class Motion {
    hover,      // ease-out 0.12 s (0.05 s under reduce motion)
    selection,  // ease-out 0.08 s (0.04 s)
    toast,      // spring 0.24 / 0.96 (ease-out 0.05 s)
    fold,       // the weaker-match fold: spring 0.22 / 1 (ease-out 0.05 s)
    content,    // view mode, page and chrome fades: ease-in-out 0.15 s (ease-out 0.05 s)
};
MotionSpec of(Motion motion, bool reduceMotion);
// The same with the shared reduce-motion flag read now.
MotionSpec of(Motion motion);

// Instant motion: every animation started through `run` lands on its end
// value at once (its value signals still fire). Tests and the layout check
// run this way so what they see does not depend on the clock; the
// environment's TALLOWMERE_INSTANT_MOTION=1 turns it on at start.
void setInstant(bool instant);
bool instant();
// Sets `animation`'s duration and curve from `motion` and starts it; under
// instant motion it ends at once.
void run(QVariantAnimation& animation, const MotionSpec& motion);

// Panels appear with this curve over 0.15-0.22 s and disappear with the
// second over 0.12-0.16 s.
QEasingCurve panelShowCurve();
QEasingCurve panelHideCurve();
QEasingCurve easeOut();
QEasingCurve easeInOut();
// A critically damped-looking ease standing for a spring of the given
// response and damping fraction (the curve settles within the response).
MotionSpec spring(double response, double dampingFraction);

// The panel rule: under reduce motion 0.05 s with no curve of its own,
// otherwise the caller's duration and curve.
MotionSpec panel(double seconds, const QEasingCurve& curve, bool reduceMotion);
// An endless ease-in-out loop, or none (show the still state) under reduce
// motion or Low Power Mode.
std::optional<MotionSpec> looping(double seconds, bool autoreverses, bool reduceMotion, bool lowPowerMode);
// The toast's coming and going: 0.05 s ease-out under reduce motion, else a
// spring of response 0.24 and damping 0.96.
MotionSpec toast(bool reduceMotion);
// Ease-out of `seconds`, or of `reduced` seconds under reduce motion (hover
// 0.12/0.05, selection 0.08/0.04 ...).
MotionSpec easeOutFor(double seconds, double reduced, bool reduceMotion);
// Ease-in-out of `seconds`, or a 0.05 s ease-out under reduce motion.
MotionSpec easeInOutFor(double seconds, bool reduceMotion);

// The same rules with the shared flags read now.
MotionSpec panel(double seconds, const QEasingCurve& curve);
std::optional<MotionSpec> looping(double seconds, bool autoreverses);
MotionSpec toast();

} // namespace StudioAnimation
