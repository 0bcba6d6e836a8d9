// Registers the sheets' symbol files with the shared symbol loader.
#include "tools/ToolSymbols.h"

#include "panel/PanelSymbols.h"
#include "previews/Previews.h"

static void registerToolSymbols() { Q_INIT_RESOURCE(toolsymbols); }

namespace ToolSymbols {

void ensureRegistered() {
    static const bool done = [] {
        registerToolSymbols();
        PanelSymbols::ensureRegistered();
        Previews::ensureSymbols();
        return true;
    }();
    (void)done;
}

} // namespace ToolSymbols
