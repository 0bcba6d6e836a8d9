// Fades a widget in over a motion of the shared rules: an opacity effect that
// runs from 0 to 1 and is removed at the end (an effect left on would cost a
// repaint of the whole widget into a buffer at every change). `onProgress`
// sees each step, for hosts that also move the widget. Also the way out: a
// still picture of a widget being left that fades over its place, and a
// trailing pane that narrows away (or fades under reduce motion). GUI thread.
#pragma once

#include "components/StudioAnimation.h"

#include <functional>

class QVariantAnimation;
class QWidget;

namespace StudioFadeIn {

void run(QWidget* widget, const MotionSpec& motion, std::function<void(double progress)> onProgress = {});

// A pane at the trailing edge arrives: its fixed width runs from nothing (or
// from `from`, for a pane called back while it left) up to `width`, or, with
// `fades` (reduce motion), it fades in at that width. Returns the width's
// animation (it deletes itself when stopped), null when the pane fades.
QVariantAnimation* slideIn(QWidget* pane, int width, const MotionSpec& motion, bool fades, int from = 1);

// Lays a still picture of `widget` over its place in its parent and fades
// the picture out, so the widget itself can be hidden or replaced at once.
// The picture lets the pointer through and deletes itself at the end; it is
// returned (null when the widget has no parent or is not shown).
QWidget* fadeOutPicture(QWidget* widget, const MotionSpec& motion);

// A pane at the trailing edge leaves: its fixed width runs down to nothing,
// or, with `fades` (reduce motion), its opacity does. `done` runs at the end;
// stopping the returned animation (it deletes itself when stopped) drops it.
QVariantAnimation* slideOut(QWidget* pane, const MotionSpec& motion, bool fades, std::function<void()> done);

// The reverse: an opacity effect from 1 to 0, then `done` (the host hides the
// widget there). Removing the widget's effect (setGraphicsEffect(nullptr))
// stops the fade without calling `done`. Returns the effect.
QObject* out(QWidget* widget, const MotionSpec& motion, std::function<void()> done);

} // namespace StudioFadeIn
