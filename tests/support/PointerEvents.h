// Mouse input as the window system delivers it, sent straight to a widget: the
// tests of views that are pressed and dragged (the player's controls, the
// floating views) call it instead of each keeping a copy.
#pragma once

#include <QEvent>
#include <QPointF>

class QObject;

// Sends `target` a mouse event of `type` made with the left button, at `at`
// in its own coordinates and `global` on the screen. The button is held
// except on the release.
void sendLeftButtonEvent(QObject* target, QEvent::Type type, const QPointF& at, const QPointF& global);
