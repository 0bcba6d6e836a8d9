// Fades a widget in over a motion of the shared rules: an opacity effect that
// runs from 0 to 1 and is removed at the end (an effect left on would cost a
// repaint of the whole widget into a buffer at every change). `onProgress`
// sees each step, for hosts that also move the widget. GUI thread.
#pragma once

#include "components/StudioAnimation.h"

#include <functional>

class QWidget;

namespace StudioFadeIn {

void run(QWidget* widget, const MotionSpec& motion, std::function<void(double progress)> onProgress = {});

// The reverse: an opacity effect from 1 to 0, then `done` (the host hides the
// widget there). Removing the widget's effect (setGraphicsEffect(nullptr))
// stops the fade without calling `done`. Returns the effect.
QObject* out(QWidget* widget, const MotionSpec& motion, std::function<void()> done);

} // namespace StudioFadeIn
