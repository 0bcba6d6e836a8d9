// Registers the sheets' symbol files with the shared symbol loader.
#include "previews/ToolSymbols.h"

#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"
#include "components/PanelSymbols.h"
#include "previewrender/Previews.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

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

QLabel* label(const QString& name, double pixels, const TokenColor& color) {
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(name, pixels, ComponentPainter::color(color), qApp->devicePixelRatio()));
    icon->setFixedSize(int(std::ceil(pixels)) + 2, int(std::ceil(pixels)) + 2);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

} // namespace ToolSymbols
