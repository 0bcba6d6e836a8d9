// The panel's own symbols (clipboard, locks, state screens, slash commands),
// bundled beside the shared ones under ":/components/symbols" so that
// SymbolIcons draws them by name. The static library's resources need one
// registration before first use. GUI thread.
#pragma once

namespace PanelSymbols {
void ensureRegistered();
} // namespace PanelSymbols
