// StudioWindowSheets: see StudioWindowSheets.h.
#include "studio/window/StudioWindowSheets.h"

#include "components/KeyboardShortcutsCheatSheet.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewSheets.h"
#include "appcore/AppLink.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/rename/RenameItemSheet.h"
#include "studio/window/SaveSmartBinSheet.h"
#include "studio/window/StudioWindowContext.h"

#include <QDialog>
#include <QWidget>

namespace {

using Sheet = StudioWindowSheets::Sheet;
using Field = SearchModel::Field;

// Keeps nine dialog slots in step with the search model. A change signal names a field, sheetOf
// turns it into a sheet, and follow compares the key the model now asks for with the key stored
// beside the open dialog, then keeps, replaces, closes or opens. When the user ends a dialog the
// path runs the other way: its finished handler empties the slot first and then clears the model
// state, so a change signal coming back finds nothing to do. The constructor runs the same follow
// once per sheet.
constexpr Sheet allSheets[] = {Sheet::rename,       Sheet::smartRename,    Sheet::crop,
                               Sheet::pdfCut,       Sheet::moveToFolder,   Sheet::timelineExport,
                               Sheet::compare,      Sheet::cheatSheet,     Sheet::saveSmartBin};

// Fields that drive no sheet give nullopt, and the change handler drops them. A new sheet needs a
// case here, or later changes of its field would go unnoticed.
std::optional<Sheet> sheetOf(Field field)
{
    switch (field) {
    case Field::renameTargetRow: return Sheet::rename;
    case Field::smartRenameTarget: return Sheet::smartRename;
    case Field::cropTargetRow: return Sheet::crop;
    case Field::pdfCutTargetRow: return Sheet::pdfCut;
    case Field::moveToFolderTarget: return Sheet::moveToFolder;
    case Field::showingNLEExportSheet: return Sheet::timelineExport;
    case Field::compareTarget: return Sheet::compare;
    case Field::isShowingCheatSheet: return Sheet::cheatSheet;
    case Field::isShowingSaveSmartBinSheet: return Sheet::saveSmartBin;
    default: return std::nullopt;
    }
}

// The enumerators count up from 0, so rename uses slot 0 and saveSmartBin slot 8 of the two
// arrays. A sheet added to the enum needs a larger sheetCount too, or its index falls past the
// end.
int indexOf(Sheet sheet) { return static_cast<int>(sheet); }

} // namespace

QString StudioWindowSheets::registryName(Sheet sheet)
{
    switch (sheet) {
    case Sheet::rename: return QStringLiteral("rename");
    case Sheet::smartRename: return QStringLiteral("smartRename");
    case Sheet::crop: return QStringLiteral("crop");
    case Sheet::pdfCut: return QStringLiteral("pdfCut");
    case Sheet::moveToFolder: return QStringLiteral("moveToFolder");
    case Sheet::timelineExport: return QStringLiteral("timelineExport");
    case Sheet::compare: return QStringLiteral("compare");
    case Sheet::cheatSheet: return QStringLiteral("keyboardShortcuts");
    case Sheet::saveSmartBin: return QStringLiteral("saveSmartBin");
    }
    return {};
}

StudioWindowSheets::StudioWindowSheets(StudioWindowContext& context, QWidget* window, QObject* parent)
    : QObject(parent), m_context(context), m_window(window)
{
    connect(&m_context.search, &SearchModel::changed, this, [this](Field field) {
        if (const std::optional<Sheet> sheet = sheetOf(field)) follow(*sheet);
    });
    // A state set before the window was made shows its sheet now.
    for (Sheet sheet : allSheets) follow(sheet);
}

StudioWindowSheets::~StudioWindowSheets()
{
    // A dialog may already have gone with its parent window; its QPointer is then null and is
    // skipped. The others are cut off first, so no finished handler reaches back into an object
    // that is being destroyed.
    for (auto& dialog : m_dialogs)
        if (dialog) {
            dialog->disconnect(this);
            delete dialog.data();
        }
}

QDialog* StudioWindowSheets::openSheet(Sheet sheet) const { return m_dialogs[indexOf(sheet)]; }

// An empty key means closed. Row sheets use the row's id, so going from row "a" to row "b" changes
// the key and rebuilds the dialog, while the other sheets have the single key "on" and are left
// alone until their state is cleared.
QString StudioWindowSheets::wantedKey(Sheet sheet) const
{
    const SearchModel& search = m_context.search;
    const QString on = QStringLiteral("on");
    auto keyOf = [](const std::optional<ResultRow>& row) { return row ? row->id : QString(); };
    switch (sheet) {
    case Sheet::rename: return keyOf(search.renameTargetRow());
    case Sheet::smartRename: return keyOf(search.smartRenameTarget());
    case Sheet::crop: return keyOf(search.cropTargetRow());
    case Sheet::pdfCut: return keyOf(search.pdfCutTargetRow());
    case Sheet::moveToFolder: return keyOf(search.moveToFolderTarget());
    case Sheet::timelineExport: return search.showingNLEExportSheet() ? on : QString();
    // Shown while a pair is held; a new pair keeps the open sheet.
    case Sheet::compare: return search.compareTarget() ? on : QString();
    case Sheet::cheatSheet: return search.isShowingCheatSheet() ? on : QString();
    case Sheet::saveSmartBin: return search.isShowingSaveSmartBinSheet() ? on : QString();
    }
    return {};
}

void StudioWindowSheets::follow(Sheet sheet)
{
    const int index = indexOf(sheet);
    const QString key = wantedKey(sheet);
    if (m_dialogs[index] && key == m_keys[index]) return;
    closeDialog(sheet);
    if (key.isEmpty()) return;
    QDialog* made = makeDialog(sheet);
    // Clearing the state may bring the change signal straight back here; the key is then empty, so
    // the second pass ends without trying to make the dialog again.
    if (!made) {
        clearState(sheet);
        return;
    }
    m_dialogs[index] = made;
    m_keys[index] = key;
    made->setWindowModality(Qt::WindowModal);
    connect(made, &QDialog::finished, this, [this, sheet, made] {
        const int at = indexOf(sheet);
        // A dialog that was replaced no longer holds the slot, and its late finish must not clear
        // the state its successor shows.
        if (m_dialogs[at] != made) return;
        // The slot is emptied before clearState, which may run follow again: that pass sees no
        // dialog and no key and returns. Deletion is deferred because the dialog is still emitting
        // this signal.
        m_dialogs[at] = nullptr;
        m_keys[at].clear();
        made->deleteLater();
        clearState(sheet);
    });
    made->open();
}

void StudioWindowSheets::closeDialog(Sheet sheet)
{
    const int index = indexOf(sheet);
    m_keys[index].clear();
    if (!m_dialogs[index]) return;
    QDialog* old = m_dialogs[index];
    m_dialogs[index] = nullptr;
    // Disconnecting before close() keeps the finished handler from running: it would clear the
    // model state, and on a replacement that state already holds the new target.
    old->disconnect(this);
    old->close();
    // The close can start inside one of the dialog's own callbacks, as when searchCrop clears the
    // crop target, so the object has to outlive this call.
    old->deleteLater();
}

void StudioWindowSheets::clearState(Sheet sheet)
{
    SearchModel& search = m_context.search;
    switch (sheet) {
    case Sheet::rename: search.setRenameTargetRow(std::nullopt); break;
    case Sheet::smartRename: search.setSmartRenameTarget(std::nullopt); break;
    case Sheet::crop: search.setCropTargetRow(std::nullopt); break;
    case Sheet::pdfCut: search.setPdfCutTargetRow(std::nullopt); break;
    case Sheet::moveToFolder: search.setMoveToFolderTarget(std::nullopt); break;
    case Sheet::timelineExport: search.setShowingNLEExportSheet(false); break;
    case Sheet::compare:
        if (search.compareTarget()) search.setCompareTarget(std::nullopt);
        break;
    case Sheet::cheatSheet: search.setIsShowingCheatSheet(false); break;
    case Sheet::saveSmartBin: search.setIsShowingSaveSmartBinSheet(false); break;
    }
}

QDialog* StudioWindowSheets::makeDialog(Sheet sheet)
{
    SearchModel& search = m_context.search;
    QWidget* parent = m_window ? m_window->window() : nullptr;
    if (sheet == Sheet::saveSmartBin) return new SaveSmartBinSheet(search, parent);
    if (sheet == Sheet::cheatSheet) {
        AppLink* app = AppLink::shared();
        return new KeyboardShortcutsCheatSheet(app ? &app->model() : nullptr, parent);
    }

    PreviewSheets::Request request;
    request.parent = parent;
    const std::optional<ResultRow>* target = nullptr;
    switch (sheet) {
    case Sheet::rename: target = &search.renameTargetRow(); break;
    case Sheet::smartRename: target = &search.smartRenameTarget(); break;
    case Sheet::crop: target = &search.cropTargetRow(); break;
    case Sheet::pdfCut: target = &search.pdfCutTargetRow(); break;
    case Sheet::moveToFolder: target = &search.moveToFolderTarget(); break;
    default: break;
    }
    // Two checks: the pointer is null for sheets without a target row, and the optional itself may
    // be empty. In both cases request.row keeps its default.
    if (target && *target) request.row = **target;

    // The callbacks hold a guarded pointer, because a dialog may call them after the model is
    // gone.
    QPointer<SearchModel> model(&search);
    switch (sheet) {
    case Sheet::rename:
        // The new name reaches the window through the rename notification.
        request.renamed = [model](const QString&) {
            if (model) model->setRenameTargetRow(std::nullopt);
        };
        break;
    case Sheet::smartRename:
        request.renamed = [model](const QString&) {
            if (model) model->setSmartRenameTarget(std::nullopt);
        };
        break;
    case Sheet::crop:
        // The sheet closes before the search by the cropped picture starts.
        request.searchCrop = [model](const QImage& picture) {
            if (!model) return;
            model->setCropTargetRow(std::nullopt);
            model->setQueryImage(picture, std::nullopt);
        };
        break;
    case Sheet::pdfCut:
        request.currentPage = PDFPreviewState::shared().currentPage(request.row);
        break;
    case Sheet::timelineExport:
        // Read once when the sheet opens. The key stays "on" while it is open, so a later change
        // of selection does not rebuild it.
        request.rows = search.selectedRows();
        break;
    case Sheet::compare:
        // The pair as two rows, in the order chosen.
        if (const auto& pair = search.compareTarget())
            for (const DuplicateItem* item : {&pair->first, &pair->second}) {
                ResultRow row = ResultRow::fromFile(item->path, FileKind::image);
                row.size = item->size;
                row.modified = item->modified;
                request.rows.push_back(row);
            }
        break;
    default:
        break;
    }
    if (QDialog* registered = PreviewSheets::makeDialog(registryName(sheet), request)) return registered;

    // The rename sheet the preview's bar shows too, when the registry has
    // none. Every other tool comes from the registry the application fills;
    // without one the state is cleared and nothing opens.
    if (sheet == Sheet::rename) return new RenameItemSheet(request.row, request.renamed, {}, parent);
    AppLog::shared().write(QStringLiteral("window: no sheet registered for ") + registryName(sheet));
    return nullptr;
}
