// The quick-action menu's own symbols (staging, pins, moving, similar
// pictures, renaming), bundled beside the shared ones under
// ":/components/symbols" so that SymbolIcons draws them by name. The static
// library's resources need one registration before first use. GUI thread.
#pragma once

namespace QuickActionSymbols {
void ensureRegistered();
} // namespace QuickActionSymbols
