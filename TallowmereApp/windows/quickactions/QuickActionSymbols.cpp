// Registration of the quick-action menu's symbol resources.
#include "quickactions/QuickActionSymbols.h"

#include <QtGlobal>

// The macro declares its function in the enclosing namespace, so this stays global.
static void registerQuickActionSymbols() { Q_INIT_RESOURCE(quickactionsymbols); }

namespace QuickActionSymbols {

void ensureRegistered() {
    static const bool done = [] {
        registerQuickActionSymbols();
        return true;
    }();
    (void)done;
}

} // namespace QuickActionSymbols
