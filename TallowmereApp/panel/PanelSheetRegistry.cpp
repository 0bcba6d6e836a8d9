// The factories of the panel's sheets and quick-action menu, registered once
// as the application starts.
#include "panel/PanelSheetPresenter.h"

#include "collections/SaveToCollectionSheet.h"
#include "files/MoveToFolderSheet.h"
#include "previews/PreviewSheets.h"
#include "quickactions/QuickActionMenuView.h"

namespace {

// A preview-bar sheet: window-modal on the preview's window, deleted when it
// closes, telling the bar when it has gone.
void presentForPreview(QDialog* sheet, const PreviewSheets::Request& request) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    const auto closed = request.closed;
    QObject::connect(sheet, &QDialog::finished, sheet, [closed](int) {
        if (closed) closed();
    });
    sheet->open();
}

QWidget* previewWindow(const PreviewSheets::Request& request) {
    return request.parent ? request.parent->window() : nullptr;
}

} // namespace

void registerPanelSheets() {
    // Move to folder: the sheet closes as the move starts; a toast reports it.
    PanelSheetPresenter::setSheetFactory(
        PanelSheetKind::moveToFolder, [](SearchPanelController&, const ResultRow& row, QWidget* parent) -> QDialog* {
            return new MoveToFolderSheet(row, {}, parent);
        });
    PreviewSheets::registerSheet(QStringLiteral("moveToFolder"), [](const PreviewSheets::Request& request) {
        presentForPreview(new MoveToFolderSheet(request.row, {}, previewWindow(request)), request);
    });

    // Save to a collection: the panel's save target and the preview bar's
    // "collection" sheet.
    PanelSheetPresenter::setSheetFactory(
        PanelSheetKind::saveToBin, [](SearchPanelController&, const ResultRow& row, QWidget* parent) -> QDialog* {
            return new SaveToCollectionSheet(row, {}, parent);
        });
    PreviewSheets::registerSheet(QStringLiteral("collection"), [](const PreviewSheets::Request& request) {
        presentForPreview(new SaveToCollectionSheet(request.row, {}, previewWindow(request)), request);
    });

    // The keyboard quick-action menu over the panel (Ctrl+K).
    PanelSheetPresenter::setMenuFactory([](SearchPanelController& panel, const ResultRow& row, QWidget* host,
                                           std::function<void()>) { return QuickActionMenuView::make(panel, row, host); });
}
