// The factories of the panel's sheets and quick-action menu, registered once
// as the application starts.
#include "panel/PanelSheetPresenter.h"

#include "collections/SaveToCollectionSheet.h"
#include "files/MoveToFolderSheet.h"
#include "previews/PreviewSheets.h"

namespace {

// The preview's action bar opens the same dialogs, window-modal on the
// preview's window, and hears when they close.
void openForPreview(QDialog* dialog, const PreviewSheets::Request& request) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (request.closed) QObject::connect(dialog, &QDialog::finished, dialog, [closed = request.closed] { closed(); });
    dialog->open();
}

QWidget* previewWindow(const PreviewSheets::Request& request) {
    return request.parent ? request.parent->window() : nullptr;
}

} // namespace

void registerPanelSheets() {
    // Each sheet's folder registers its own dialog here, e.g.
    // PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder, ...);
    PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder,
                                         [](SearchPanelController&, const ResultRow& row, QWidget* parent) -> QDialog* {
                                             return new MoveToFolderSheet(row, {}, parent);
                                         });
    PreviewSheets::registerSheet(QStringLiteral("moveToFolder"), [](const PreviewSheets::Request& request) {
        openForPreview(new MoveToFolderSheet(request.row, {}, previewWindow(request)), request);
    });
    PanelSheetPresenter::setSheetFactory(PanelSheetKind::saveToBin,
                                         [](SearchPanelController&, const ResultRow& row, QWidget* parent) -> QDialog* {
                                             return new SaveToCollectionSheet(row, {}, parent);
                                         });
    PreviewSheets::registerSheet(QStringLiteral("collection"), [](const PreviewSheets::Request& request) {
        openForPreview(new SaveToCollectionSheet(request.row, {}, previewWindow(request)), request);
    });
}
