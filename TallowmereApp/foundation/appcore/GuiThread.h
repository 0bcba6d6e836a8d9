// Hands a piece of work to the GUI thread from any thread: the one way a
// worker's answer comes back to the windows. The work is queued on a
// receiver that lives on the GUI thread for the whole run, so nothing here
// touches the application object, which may be going while a worker
// finishes. From the application object's last post routine on, work is
// refused: it is dropped on the calling thread, and no event is posted into
// an event loop that is being taken down. A later application object (tests
// make several) takes work again.
#pragma once

#include <functional>

namespace GuiThread {

// Runs `work` on the GUI thread from its event loop, never inside this call
// (also when called on the GUI thread). False, and `work` dropped, when
// there is no application object or it is going.
bool post(std::function<void()> work);

// Runs `work` at once on the GUI thread; from another thread, as post().
bool run(std::function<void()> work);

} // namespace GuiThread
