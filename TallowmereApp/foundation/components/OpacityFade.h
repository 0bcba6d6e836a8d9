// One fade of a floating window's opacity, shared by the floating panels:
// stops the fade running on the animation, drops its completion, and runs
// a new one from the current opacity (0.05 s and linear under reduce
// motion). `done` runs when the new fade ends, not when it is replaced.
// GUI thread.
#pragma once

#include <QEasingCurve>
#include <functional>

class QPropertyAnimation;
class QWidget;

namespace OpacityFade {

// `animation` animates `window`'s "windowOpacity".
void run(QPropertyAnimation* animation, QWidget* window, double to, double seconds, const QEasingCurve& easing,
         std::function<void()> done);

} // namespace OpacityFade
