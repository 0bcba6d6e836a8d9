// The symbols the tool and organizer sheets draw, some of them bundled here
// and some with the preview and panel symbols; registered once before the
// first sheet opens. GUI thread.
#pragma once

namespace ToolSymbols {
void ensureRegistered();
} // namespace ToolSymbols
