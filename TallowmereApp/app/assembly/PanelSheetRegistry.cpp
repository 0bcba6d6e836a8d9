// The application's sheets, registered once as the application starts: each
// sheet is made in one place, the shared sheet registry (PreviewSheets), and
// the panel's sheet kinds, the preview's action bar and the browsing window
// all make their dialogs from there.
#include "assembly/PanelSheetRegistry.h"
#include "assembly/QuickActionPanel.h"

#include "panel/PanelSheetPresenter.h"
#include "collections/CollectionsStore.h"
#include "duplicates/MediaCompareSheet.h"
#include "components/StringTable.h"
#include "collections/SaveToCollectionSheet.h"
#include "files/MoveToFolderSheet.h"
#include "fileinfo/FileInfoDrawer.h"
#include "integration/DownloadInlinePreviewView.h"
#include "integration/ImageCropSearchSheet.h"
#include "prefs/PrivacyShieldStore.h"
#include <QDialog>
#include <QVBoxLayout>
#include "workflows/organizer/SmartRenameSheet.h"
#include "panel/SearchPanelController.h"
#include "previews/PDFPreviewState.h"
#include "previews/InlineFilePreview.h"
#include "previews/PreviewSheets.h"
#include "quickactions/QuickActionMenuView.h"
#include "studio/rename/RenameItemSheet.h"
#include "tools/MediaDiffSheet.h"
#include "tools/NLEExportSheet.h"
#include "tools/PDFCutSheet.h"
#include "media/ExportClipSheet.h"

#include <QPointer>

namespace {

// The panel's sheet kinds are the registry's sheets of these names.
void panelSheetFromRegistry(PanelSheetKind kind, const QString& sheet) {
    PanelSheetPresenter::setSheetFactory(
        kind, [kind, sheet](SearchPanelController& controller, const ResultRow& row, QWidget* parent) -> QDialog* {
            PreviewSheets::Request request;
            request.row = row;
            request.parent = parent;
            if (kind == PanelSheetKind::pdfCut) request.currentPage = PDFPreviewState::shared().currentPage(row);
            // The panel's rename target clears once the file has its new name.
            QPointer<SearchPanelController> panel(&controller);
            request.renamed = [panel](const QString&) {
                if (panel) panel->setSmartRenameTarget(std::nullopt);
            };
            return PreviewSheets::makeDialog(sheet, request);
        });
}

} // namespace

void registerPanelSheets() {
    // Move to folder: the sheet closes as the move starts; a toast reports it.
    PreviewSheets::registerDialog(QStringLiteral("moveToFolder"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new MoveToFolderSheet(request.row, {}, request.parent);
    });

    // Crop & Search: the row's file, cut out in memory and handed to the
    // caller's search by picture.
    PreviewSheets::registerDialog(QStringLiteral("crop"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new ImageCropSearchSheet(request.row.url, request.row, std::nullopt, request.searchCrop, request.parent);
    });

    // Save to a collection.
    PreviewSheets::registerDialog(QStringLiteral("collection"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new SaveToCollectionSheet(request.row, {}, request.parent);
    });

    // A rename from contents moves the file's collection entries with it.
    SmartRenameSheet::setCollectionsFollower([](const QString& from, const QString& to) {
        CollectionsStore::shared().updatePaths({{from, to}});
    });

    // Rename from contents; the host hears of the new name through `renamed`.
    PreviewSheets::registerDialog(QStringLiteral("smartRename"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new SmartRenameSheet(request.row, request.renamed, request.parent);
    });

    // Rename one file or folder; the browsing window passes its callback,
    // the preview's bar none.
    PreviewSheets::registerDialog(QStringLiteral("rename"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new RenameItemSheet(request.row, request.renamed, {}, request.parent);
    });

    // Cut Clip: the result's moment of a recording, trimmed and saved as a file of its own.
    PreviewSheets::registerDialog(QStringLiteral("export"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new ExportClipSheet(request.row.url, request.row.name, request.row.loc, request.row.locEnd, request.parent);
    });

    // PDF page tool: on the page the caller shows.
    PreviewSheets::registerDialog(QStringLiteral("pdfCut"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new PDFCutSheet(request.row.url, request.currentPage.value_or(1), request.parent);
    });

    // Visual compare of two files ("Version A", "Version B"): the request's
    // first two rows. The duplicate cleaner opens it with its keep action
    // through openMediaDiff instead.
    PreviewSheets::registerDialog(QStringLiteral("compare"), [](const PreviewSheets::Request& request) -> QDialog* {
        if (request.rows.size() < 2) return nullptr;
        return new MediaDiffSheet(compareItem(request.rows[0], 1), compareItem(request.rows[1], 2),
                                  StringTable::localized(QStringLiteral("Version A")),
                                  StringTable::localized(QStringLiteral("Version B")), {}, request.parent);
    });

    // Timeline export of the chosen rows, in the order given.
    PreviewSheets::registerDialog(QStringLiteral("timelineExport"), [](const PreviewSheets::Request& request) -> QDialog* {
        return new NLEExportSheet(request.rows, request.parent);
    });

    // File information: the drawer filling the sheet; its close button
    // closes the sheet. The shield is the one the caller saw when it asked.
    PreviewSheets::registerDialog(QStringLiteral("fileInfo"), [](const PreviewSheets::Request& request) -> QDialog* {
        auto* dialog = new QDialog(request.parent);
        dialog->setObjectName(QStringLiteral("fileInfoSheet"));
        auto* column = new QVBoxLayout(dialog);
        column->setContentsMargins(0, 0, 0, 0);
        const bool shield = request.privacyShieldActive.value_or(PrivacyShieldStore::shared().isActive());
        QPointer<QDialog> sheet(dialog);
        column->addWidget(new FileInfoDrawer(request.row, shield, [sheet] {
            if (sheet) sheet->reject();
        }, false, dialog));
        return dialog;
    });

    panelSheetFromRegistry(PanelSheetKind::moveToFolder, QStringLiteral("moveToFolder"));
    panelSheetFromRegistry(PanelSheetKind::saveToBin, QStringLiteral("collection"));
    panelSheetFromRegistry(PanelSheetKind::smartRename, QStringLiteral("smartRename"));
    panelSheetFromRegistry(PanelSheetKind::pdfCut, QStringLiteral("pdfCut"));

    // The duplicate cleaner's compare of two copies.
    MediaCompareSheet::setOpener([](const MediaCompareSheet::Request& request) -> QDialog* {
        return openMediaDiff(request.parent, request.first, request.second, request.firstLabel, request.secondLabel,
                             request.keepSecond);
    });

    // The inline preview the cleanup screens' item inspectors host.
    InlineFilePreview::setMaker([](const QString& path, bool compact, std::function<void()> quickLook) -> QWidget* {
        return new DownloadInlinePreviewView(path, compact, std::move(quickLook));
    });

    // The keyboard quick-action menu over the panel (Ctrl+K).
    PanelSheetPresenter::setMenuFactory(
        [](SearchPanelController& panel, const ResultRow& row, QWidget* host, std::function<void()>) {
            return QuickActionMenuView::make(QuickActionPanel::link(panel), row, host);
        });
}
