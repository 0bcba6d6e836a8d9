// Registration of the action bar's symbol resources.
#include "previews/PreviewActionSymbols.h"

#include "components/PanelSymbols.h"

#include <QtGlobal>

// The macro declares its function in the enclosing namespace, so this stays global.
static void registerPreviewActionSymbols() { Q_INIT_RESOURCE(previewactionsymbols); }

namespace PreviewActionSymbols {

void ensureRegistered()
{
    static const bool done = [] {
        registerPreviewActionSymbols();
        // The menus also draw the panel's symbols (pencil, film stack, ...).
        PanelSymbols::ensureRegistered();
        return true;
    }();
    (void)done;
}

} // namespace PreviewActionSymbols
