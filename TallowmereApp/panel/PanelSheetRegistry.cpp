// The factories of the panel's sheets and quick-action menu, registered once
// as the application starts.
#include "panel/PanelSheetPresenter.h"

void registerPanelSheets() {
    // Each sheet's folder registers its own dialog here, e.g.
    // PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder, ...);
}
