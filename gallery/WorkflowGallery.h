// Gallery samples of the shared workflow controls (buttons, pickers, status
// views, bars, headers, sheets, the grid settings bar and the fast
// scrubber) and of the invisible helpers (key catcher, full-screen
// observer) shown through small hosts. Development tool; GUI thread.
#pragma once

#include "ComponentGallery.h"

namespace WorkflowGallery {
void addSamples(std::vector<GallerySample>& list);
} // namespace WorkflowGallery
