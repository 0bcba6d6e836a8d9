// The symbols of the preview's action bar and menus (open, find similar,
// share, the tools, the copy and file entries), bundled beside the shared
// ones under ":/components/symbols" so that SymbolIcons draws them by name.
// The static library's resources need one registration before first use.
// GUI thread.
#pragma once

namespace PreviewActionSymbols {
void ensureRegistered();
} // namespace PreviewActionSymbols
