// The four things the companion panel asks of its owner, the status menu
// controller: pause or resume indexing, index now, start the screen text
// snip, and close the popup. Every action may be empty (does nothing).
// Main thread.
#pragma once

#include <functional>

struct CompanionActions {
    std::function<void(bool paused)> onPauseChanged;
    std::function<void()> onIndexNow;
    std::function<void()> onSnipText;
    std::function<void()> onDismissMenu;
};
