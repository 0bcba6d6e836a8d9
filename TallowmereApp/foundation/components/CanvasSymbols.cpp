// CanvasSymbols: see CanvasSymbols.h.
#include "components/CanvasSymbols.h"

#include <QtGlobal>

// The macro declares its function in the enclosing namespace, so this stays global.
static bool registerCanvasSymbolFiles()
{
    Q_INIT_RESOURCE(canvassymbols);
    return true;
}

void CanvasSymbols::ensureRegistered()
{
    static const bool done = registerCanvasSymbolFiles();
    (void)done;
}
