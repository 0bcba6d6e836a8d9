// Lays a widget's children out again at once. A widget that picks its
// arrangement in its own resize (rows that stack, buttons that shrink to
// their key caps, margins that narrow) calls it after changing anything its
// layout reads: Qt lays the children out for a resize before the widget's
// own resizeEvent runs, so what that event changes only asks for another pass
// later, and the frame painted at the end of the resize shows the children
// grown where they stood, over one another, until the event loop comes round
// (long enough to see under load). GUI thread.
#pragma once

class QWidget;

namespace LayoutPass {

// Runs the widget's layout now (nothing when it has none), with every size
// hint and visibility read afresh; the children it resizes lay themselves
// out in turn.
void redo(QWidget* widget);

} // namespace LayoutPass
