// Registration of the panel's symbol resources.
#include "components/PanelSymbols.h"

#include <QtGlobal>

// The macro declares its function in the enclosing namespace, so this stays global.
static void registerPanelSymbols() { Q_INIT_RESOURCE(panelsymbols); }

namespace PanelSymbols {

void ensureRegistered() {
    static const bool done = [] {
        registerPanelSymbols();
        return true;
    }();
    (void)done;
}

} // namespace PanelSymbols
