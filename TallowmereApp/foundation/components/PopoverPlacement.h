// Where a popover opens: under the control that opened it, centred on it or
// aligned to its trailing edge, and always whole on the screen: moved in
// from a side edge, and above the control when the room below is too short.
// The filter and sort popovers of the browsing window and the cleanup
// screens use it. GUI thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace PopoverPlacement {

enum class Align { centre, trailing };

// The top-left corner, in the coordinates of `anchor` and `room` (global),
// of a popover of `size` opened from `anchor`, `gap` away from it.
QPoint origin(const QRect& anchor, const QSize& size, const QRect& room, Align align, int gap);
// Moves `popover` (at its present size) there, on the screen that holds the
// anchor.
void place(QWidget* popover, const QRect& anchor, Align align, int gap = 6);

} // namespace PopoverPlacement
