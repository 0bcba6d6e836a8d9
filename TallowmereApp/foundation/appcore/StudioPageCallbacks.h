// What ties a full page of the browsing window (settings, cleaners,
// organizer, ...) to the window: showing and hiding the sidebar, closing the
// page, an inner back step the page registers, and choosing folders to index.
// The content area makes one set per window and hands it to every page.
#pragma once

#include <functional>

struct StudioPageCallbacks {
    // Flips the sidebar with the drawer motion.
    std::function<void()> onToggleSidebar;
    // Back through the history, or the library home on a fresh window.
    std::function<void()> onClose;
    // Stores the page's inner back step (none clears it) for the window's
    // back command.
    std::function<void(std::function<void()>)> onInnerBackChange;
    // Asks for folders with the prompt "Choose Folder to Index" and adds each.
    std::function<void()> onChooseFolder;
};
