// The factories of the panel's sheets and quick-action menu, registered once
// as the application starts.
#include "panel/PanelSheetPresenter.h"

#include "collections/CollectionsStore.h"
#include "collections/SaveToCollectionSheet.h"
#include "files/MoveToFolderSheet.h"
#include "organizer/SmartRenameSheet.h"
#include "panel/SearchPanelController.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewSheets.h"
#include "quickactions/QuickActionMenuView.h"
#include "tools/PDFCutSheet.h"

#include <QPointer>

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

    // A rename from contents moves the file's collection entries with it.
    SmartRenameSheet::setCollectionsFollower([](const QString& from, const QString& to) {
        CollectionsStore::shared().updatePaths({{from, to}});
    });

    // Rename from contents: the panel's rename target clears once the file
    // has its new name; the preview's bar passes no rename handler.
    PanelSheetPresenter::setSheetFactory(
        PanelSheetKind::smartRename, [](SearchPanelController& controller, const ResultRow& row, QWidget* parent) {
            QPointer<SearchPanelController> panel(&controller);
            return new SmartRenameSheet(row, [panel](const QString&) {
                if (panel) panel->setSmartRenameTarget(std::nullopt);
            }, parent);
        });
    PreviewSheets::registerSheet(QStringLiteral("smartRename"), [](const PreviewSheets::Request& request) {
        presentForPreview(new SmartRenameSheet(request.row, {}, previewWindow(request)), request);
    });

    // PDF page tool: on the page the caller shows.
    PanelSheetPresenter::setSheetFactory(
        PanelSheetKind::pdfCut, [](SearchPanelController&, const ResultRow& row, QWidget* parent) {
            return new PDFCutSheet(row.url, PDFPreviewState::shared().currentPage(row), parent);
        });
    PreviewSheets::registerSheet(QStringLiteral("pdfCut"), [](const PreviewSheets::Request& request) {
        presentForPreview(new PDFCutSheet(request.row.url, request.currentPage.value_or(1), previewWindow(request)),
                          request);
    });
}
