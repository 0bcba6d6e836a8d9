// The factories of the panel's sheets and quick-action menu, registered once
// as the application starts.
#include "panel/PanelSheetPresenter.h"
#include "quickactions/QuickActionMenuView.h"

void registerPanelSheets() {
    // Each sheet's folder registers its own dialog here, e.g.
    // PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder, ...);

    // The keyboard quick-action menu over the panel (Ctrl+K).
    PanelSheetPresenter::setMenuFactory([](SearchPanelController& panel, const ResultRow& row, QWidget* host,
                                           std::function<void()>) { return QuickActionMenuView::make(panel, row, host); });
}
