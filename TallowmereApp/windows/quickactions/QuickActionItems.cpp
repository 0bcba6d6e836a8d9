// The quick-action menu's sections and what each item does: the items,
// their titles, key hints and order are the selection model's
// (SelectionActions, host `quickActions`); this file gives them their ids
// and actions.
#include "quickactions/QuickActionMenu.h"

#include "appcore/GuiThread.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"
#include "documents/ImageSubjectCutout.h"
#include "files/ContextualFileActionResolver.h"
#include "files/FileOperationManager.h"
#include "files/SelectionActions.h"
#include "components/FileManagerReveal.h"
#include "files/FileMenuActions.h"
#include "Platform/Error.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewFileActions.h"
#include "previews/PDFPreviewState.h"
#include "previewrender/Previews.h"
#include "search/SnippetCitationFormatter.h"
#include "documents/TableExtractor.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

using Context = QuickActionMenu::Context;
using Shared = std::shared_ptr<const Context>;

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

void dismiss(const Context& context)
{
    if (context.onDismiss) context.onDismiss();
}

// The folder the editor and terminal open: the row itself for a folder.
QString folderOf(const ResultRow& row, const ContextualFileActionResolver& facts)
{
    return facts.isFolder() ? row.url : QFileInfo(row.url).path();
}

// The context menu's actions, made for one call and gone once it reported.
FileMenuActions* fileMenuActions(const Shared& context)
{
    FileMenuActions::Services services;
    services.files = &context->services.fileOperations();
    services.toasts = &context->services.toastManager();
    services.shield = &context->services.privacyShield();
    services.pasteboard = context->services.pasteboard;
    services.setDesktopPicture = context->services.setDesktopPicture;
    services.pins = &context->services.pinnedFiles();
    auto* actions = new FileMenuActions(services);
    QObject::connect(actions, &FileMenuActions::finished, actions, [actions, context] {
        actions->deleteLater();
        context->services.report();
    });
    return actions;
}

// MARK: copies

void copyFile(const Context& c)
{
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(c.row.url)}, c.isPrivacyShieldActive,
                        c.services.pasteboard, &c.services.privacyShield());
    c.services.toastManager().show(say("File copied to clipboard"), QStringLiteral("doc.on.doc.fill"));
    dismiss(c);
}

void copyPath(const Context& c)
{
    // Masked only while the shield is on and masks paths; "(transient)"
    // whenever the shield is on.
    const QString text = FileMenuActions::filePathText(c.row.url, c.isPrivacyShieldActive,
                                                       c.services.privacyShield().maskPaths());
    SafeClipboard::copy(text, c.isPrivacyShieldActive, c.services.pasteboard, &c.services.privacyShield());
    c.services.toastManager().show(c.isPrivacyShieldActive ? say("Path copied to clipboard (transient)")
                                                           : say("Path copied to clipboard"),
                                   QStringLiteral("link"));
    dismiss(c);
}

void copyCitation(const Shared& context)
{
    const ResultRow& row = context->row;
    auto finish = [context](std::optional<QString> passage) {
        const Context& c = *context;
        const bool active = c.isPrivacyShieldActive;
        if (!passage || passage->isEmpty()) {
            // Never an empty quote: the path instead, unmasked.
            SafeClipboard::copy(c.row.url, active, c.services.pasteboard, &c.services.privacyShield());
            c.services.toastManager().show(active ? say("Copied path (transient)") : say("Copied path"),
                                           QStringLiteral("link"));
        } else {
            QString text = SnippetCitationFormatter::cleanExcerpt(*passage, c.row.kind == FileKind::code);
            const bool masked = active && c.services.privacyShield().redactSensitiveText();
            if (masked) text = PrivacyMasker::mask(text);
            SafeClipboard::copy(PreviewFileActions::citationText(c.row, text), active, c.services.pasteboard,
                                &c.services.privacyShield());
            // "masked" only when the masking really ran.
            c.services.toastManager().show(masked   ? say("Copied masked quote (transient)")
                                           : active ? say("Copied quote (transient)")
                                                    : say("Copied quote with citation"),
                                           QStringLiteral("quote.opening"));
        }
        dismiss(c);
        c.services.report();
    };
    if (row.excerpt && !row.excerpt->isEmpty()) {
        finish(*row.excerpt);
    } else if (row.segmentID > 0) {
        if (context->services.passage) context->services.passage(row.segmentID, row.kind == FileKind::code, finish);
        else Previews::shared().passage(row.segmentID, row.kind == FileKind::code, finish);
    } else {
        finish(std::nullopt);
    }
}

// MARK: picture and document tools

void copySubjectCutout(const Shared& context)
{
    const QString path = context->row.url;
    auto cutout = context->services.cutout;
    QThreadPool::globalInstance()->start([context, path, cutout] {
        QImage image;
        QString failure;
        try {
            image = cutout ? cutout(path) : ImageSubjectCutout::extractCutout(path);
            if (image.isNull()) failure = StringTable::localized(QStringLiteral("Could not load image file."));
        } catch (const std::exception& error) {
            failure = failureText(error);
        }
        GuiThread::post(
            [context, image, failure] {
                const Context& c = *context;
                if (image.isNull()) {
                    // The reason is the whole message.
                    c.services.toastManager().show(failure, warningIcon);
                } else {
                    SafeClipboard::copy(QList<PasteboardObject>{image}, c.isPrivacyShieldActive, c.services.pasteboard,
                                        &c.services.privacyShield());
                    c.services.toastManager().show(c.isPrivacyShieldActive ? say("Copied Cutout (transient PNG)")
                                                                           : say("Copied Cutout (transparent PNG)"),
                                                   QStringLiteral("person.crop.rectangle.badge.plus"));
                }
                c.services.report();
            });
    });
}

// MARK: table

// The page the previews last showed (else the match's, else 1) names the
// page read and the page a miss reports; the index is one less.
void extractAndCopyTable(const Shared& context)
{
    const ResultRow& row = context->row;
    const int shown = PreviewFileActions::tablePage(
        row, std::nullopt,
        context->services.rememberedPage ? context->services.rememberedPage(row)
                                         : std::optional<int>(PDFPreviewState::shared().currentPage(row)));
    const int pageIndex = std::max(0, shown - 1);
    auto read = context->services.readTable;
    const QString path = row.url;
    OffGuiThread::run<std::optional<TableExtractionResult>>(
        QCoreApplication::instance(),
        [read, path, pageIndex]() -> std::optional<TableExtractionResult> {
            try {
                return read ? read(path, pageIndex) : TableExtractor::extractTable(path, pageIndex);
            } catch (const std::exception&) {
                return std::nullopt;  // an unreadable file has no table either
            }
        },
        [context, shown](std::optional<TableExtractionResult> table) {
            const Context& c = *context;
            ToastManager& toasts = c.services.toastManager();
            if (table) {
                SafeClipboard::copy(table->tsv, c.isPrivacyShieldActive, c.services.pasteboard,
                                    &c.services.privacyShield());
                toasts.show(say("Copied Table as TSV (Excel / Sheets)"), QStringLiteral("tablecells"));
            } else if (c.row.kind == FileKind::pdf) {
                toasts.show(says("No table detected on page %lld", {qint64(shown)}), warningIcon);
            } else {
                toasts.show(say("No table detected in image"), warningIcon);
            }
            c.services.report();
        });
}

// MARK: duplicate

// A copy of a large file takes a while where the file system cannot clone:
// off the GUI thread. The toast names the copy.
void duplicateItem(const Shared& context)
{
    struct Outcome {
        QString copy;
        QString failure;
    };
    const QString path = context->row.url;
    OffGuiThread::run<Outcome>(
        QCoreApplication::instance(),
        [path] {
            Outcome outcome;
            try {
                outcome.copy = FileOperationManager::duplicateItem(path);
            } catch (const std::exception& error) {
                outcome.failure = failureText(error);
            }
            return outcome;
        },
        [context](Outcome outcome) {
            ToastManager& toasts = context->services.toastManager();
            if (outcome.copy.isEmpty())
                toasts.show(says("Failed to duplicate: %@", {outcome.failure}), warningIcon);
            else
                toasts.show(says("Duplicated “%@”", {QFileInfo(outcome.copy).fileName()}),
                            QStringLiteral("plus.square.on.square"));
            context->services.report();
        });
}

// MARK: new folder and its undo

// Puts back this new folder's move, whatever moved after it; a batch that
// is gone already restores nothing and says nothing.
void undoNewFolder(const Shared& context, const QUuid& batch)
{
    QPointer<ToastManager> toasts(&context->services.toastManager());
    context->services.fileOperations().undoMoveBatchAsync(batch, [context, toasts](RestoreOutcome outcome) {
        if (toasts) {
            if (outcome.failure)
                toasts->show(says("Could not undo: %@", {outcome.failure->description()}),
                             QStringLiteral("exclamationmark.triangle.fill"));
            else if (outcome.cancelled && outcome.restored.isEmpty())
                toasts->show(says("Could not undo: %@", {say("Operation cancelled")}),
                             QStringLiteral("exclamationmark.triangle.fill"));
            else if (!outcome.restored.isEmpty())
                toasts->show(says("Restored “%@”", {context->row.name}), QStringLiteral("arrow.uturn.backward"));
        }
        context->services.report();
    });
}

void newFolderWithItem(const Shared& context)
{
    const QString name = context->row.name;
    context->services.fileOperations().newFolderWithSelectionAsync(
        {context->row.url}, QStringLiteral("New Folder with Items"), [context, name](NewFolderOutcome outcome) {
            ToastManager& toasts = context->services.toastManager();
            if (outcome.move.cancelled) {
                toasts.show(say("Operation cancelled"), QStringLiteral("xmark.circle"));
            } else if (outcome.folder.isEmpty() || outcome.move.error || outcome.move.records.empty()) {
                const QString reason = outcome.move.error ? outcome.move.error->description
                                                          : say("The item could not be moved.");
                toasts.show(says("Could not create folder: %@", {reason}), QStringLiteral("exclamationmark.triangle.fill"));
            } else {
                toasts.show(says("Created “%@” with “%@”", {QFileInfo(outcome.folder).fileName(), name}),
                            QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"),
                            [context, batch = outcome.move.batch] { undoNewFolder(context, batch); });
            }
            context->services.report();
        });
}

} // namespace

// MARK: trash

void QuickActionMenu::moveToTrash(const Context& context, const ResultRow& row)
{
    Context captured = context;
    captured.row = row;
    const Shared shared = std::make_shared<const Context>(std::move(captured));
    UndoableTrash::Hooks hooks;
    hooks.name = row.name;
    hooks.trashed = [shared](const TrashOutcome& outcome) {
        if (!outcome.cancelled && !outcome.failure && !outcome.records.empty() && shared->services.trashed)
            shared->services.trashed(shared->row);
        shared->services.report();
    };
    hooks.restored = [shared](const RestoreOutcome&) { shared->services.report(); };
    UndoableTrash::trash(shared->services.fileOperations(), shared->services.toastManager(), {row.url}, std::move(hooks));
}

// MARK: items

namespace {

using Command = SelectionAction::Command;

// The selection model's sections for the menu's row.
std::vector<SelectionAction> modelSections(const Context& c)
{
    SelectionFacts facts;
    facts.clickedIsStaged = c.services.stagingShelf().isStaged(c.row);
    facts.allPinned = c.services.pinnedFiles().areAllPinned(QList<ResultRow>{c.row});
    facts.quick.canSetDesktopPicture = bool(c.services.setDesktopPicture);
    facts.quick.canCutPdf = bool(c.onTriggerPDFCut);
    return SelectionActions::items(SelectionHost::quickActions, ContextualFileActionResolver(c.row, {}), facts);
}

// The id the highlight and confirm go by, per command.
const char* idOf(Command command)
{
    switch (command) {
    case Command::open: return "open";
    case Command::reveal: return "finder";
    case Command::quickLook: return "quicklook";
    case Command::floatingReference: return "pip";
    case Command::openInEditor: return "editor";
    case Command::openInTerminal: return "terminal";
    case Command::findSimilar: return "visualSimilar";
    case Command::setDesktopPicture: return "desktopPic";
    case Command::smartRename: return "smartRename";
    case Command::subjectCutout: return "cutout";
    case Command::tableTSV: return "tableExtract";
    case Command::pdfCut: return "pdfCut";
    case Command::stage: return "stage";
    case Command::pin: return "pinHome";
    case Command::chooseCollection: return "bin";
    case Command::moveToFolder: return "move";
    case Command::newFolderWithSelection: return "newFolder";
    case Command::compress: return "compress";
    case Command::duplicate: return "duplicate";
    case Command::copy: return "copyFile";
    case Command::copyFilePath: return "copyPath";
    case Command::quoteWithCitation: return "copyCitation";
    case Command::share: return "share";
    case Command::trash: return "trash";
    default: return "";
    }
}

// What the item of `command` does; each closes the menu where it should.
std::function<void()> actionOf(Command command, const Shared& c)
{
    // Both open the folder: the row itself, else the one that holds it.
    const QString folder = folderOf(c->row, ContextualFileActionResolver(c->row, {}));
    switch (command) {
    case Command::open:
        return [c] {
            dismiss(*c);
            // Plainly: no page, line or time, whatever the title names.
            if (c->services.open) c->services.open(c->row);
            else QDesktopServices::openUrl(QUrl::fromLocalFile(c->row.url));
        };
    case Command::reveal:
        return [c] {
            dismiss(*c);
            if (c->services.reveal) c->services.reveal(c->row.url);
            else FileManagerReveal::show({c->row.url});
        };
    case Command::quickLook:
        return [c] {
            dismiss(*c);
            if (c->services.quickLook) c->services.quickLook(c->row);
        };
    case Command::floatingReference:
        return [c] {
            dismiss(*c);
            if (c->services.pinToFloating) c->services.pinToFloating(c->row);
        };
    case Command::openInEditor:
        return [c, folder] {
            dismiss(*c);
            if (c->services.openInEditor) c->services.openInEditor(folder);
        };
    case Command::openInTerminal:
        return [c, folder] {
            dismiss(*c);
            if (c->services.openInTerminal) c->services.openInTerminal(folder);
        };
    case Command::findSimilar:
        return [c] {
            dismiss(*c);
            if (c->services.findSimilar) c->services.findSimilar(c->row);
        };
    case Command::setDesktopPicture:
        return [c] {
            dismiss(*c);
            fileMenuActions(c)->setDesktopPicture(c->row.url);
        };
    case Command::smartRename:
        return [c] {
            dismiss(*c);
            if (c->onTriggerRename) c->onTriggerRename();
        };
    case Command::subjectCutout:
        return [c] {
            dismiss(*c);
            copySubjectCutout(c);
        };
    case Command::tableTSV:
        return [c] {
            dismiss(*c);
            extractAndCopyTable(c);
        };
    case Command::pdfCut:
        return [c] {
            dismiss(*c);
            if (c->onTriggerPDFCut) c->onTriggerPDFCut();
        };
    case Command::stage:
        return [c] {
            StagingShelfStore& shelf = c->services.stagingShelf();
            if (shelf.isStaged(c->row)) shelf.unstage(c->row);
            else shelf.stage(c->row);
            // The floating shelf shows for a while after staging.
            if (shelf.isStaged(c->row)) shelf.requestDropPanel(4);
            dismiss(*c);
        };
    case Command::pin:
        return [c] {
            dismiss(*c);
            PinnedFilesStore& pins = c->services.pinnedFiles();
            const QList<ResultRow> rows{c->row};
            const bool unpinning = pins.areAllPinned(rows);
            const int count = unpinning ? pins.unpin(rows) : pins.pin(rows);
            PinnedFilesStore::showPinToast(!unpinning, count, c->services.toastManager());
        };
    // Without the panel's sheet these only close the menu.
    case Command::chooseCollection:
        return [c] {
            dismiss(*c);
            if (c->onTriggerAddToBin) c->onTriggerAddToBin();
        };
    case Command::moveToFolder:
        return [c] {
            dismiss(*c);
            if (c->onTriggerMove) c->onTriggerMove();
        };
    case Command::newFolderWithSelection:
        return [c] {
            dismiss(*c);
            newFolderWithItem(c);
        };
    case Command::compress:
        return [c] {
            dismiss(*c);
            fileMenuActions(c)->compress({c->row.url});
        };
    case Command::duplicate:
        return [c] {
            dismiss(*c);
            duplicateItem(c);
        };
    case Command::copy: return [c] { copyFile(*c); };
    case Command::copyFilePath: return [c] { copyPath(*c); };
    case Command::quoteWithCitation: return [c] { copyCitation(c); };
    case Command::share:
        return [c] {
            if (c->services.share) c->services.share(c->row);
            dismiss(*c);
        };
    case Command::trash:
        return [c] {
            QuickActionMenu::moveToTrash(*c, c->row);
            dismiss(*c);
        };
    default: return {};
    }
}

QuickActionItem madeFrom(const SelectionAction& model, const Shared& c)
{
    QString title = model.title;
    // The compress title names the file: masked as the header's name is.
    if (model.command == Command::compress && c->isPrivacyShieldActive && c->services.privacyShield().maskTitles())
        title = PrivacyMasker::mask(title);
    return {QString::fromUtf8(idOf(model.command)), model.symbol, title, model.shortcut,
            model.role == SelectionAction::Role::destructive, actionOf(model.command, c)};
}

// The items of the model's section `name`, drawn for the menu.
std::vector<QuickActionItem> sectionItems(const Shared& c, const std::vector<SelectionAction>& sections, const char* name)
{
    std::vector<QuickActionItem> items;
    for (const SelectionAction& section : sections)
        if (section.name == QLatin1String(name))
            for (const SelectionAction& model : section.submenu) items.push_back(madeFrom(model, c));
    return items;
}

} // namespace

std::vector<QuickActionSection> QuickActionMenu::sections() const
{
    std::vector<QuickActionSection> list;
    for (const SelectionAction& section : modelSections(*m_context)) {
        QuickActionSection made;
        made.id = section.name;
        if (!section.title.isEmpty()) made.title = section.title;
        // The Trash stands apart under a divider.
        made.hasTopDivider = section.title.isEmpty();
        for (const SelectionAction& model : section.submenu) made.items.push_back(madeFrom(model, m_context));
        list.push_back(std::move(made));
    }
    return list;
}

std::vector<QuickActionItem> QuickActionMenu::openAndRevealItems() const
{
    return sectionItems(m_context, modelSections(*m_context), "open");
}

std::vector<QuickActionItem> QuickActionMenu::intelligenceItems() const
{
    return sectionItems(m_context, modelSections(*m_context), "intel");
}

std::vector<QuickActionItem> QuickActionMenu::organizeItems() const
{
    return sectionItems(m_context, modelSections(*m_context), "organize");
}

std::vector<QuickActionItem> QuickActionMenu::copyItems() const
{
    return sectionItems(m_context, modelSections(*m_context), "copy");
}

QuickActionItem QuickActionMenu::shareItem() const { return sectionItems(m_context, modelSections(*m_context), "tags").front(); }

QuickActionItem QuickActionMenu::trashItem() const { return sectionItems(m_context, modelSections(*m_context), "trash").front(); }

// MARK: printed keys

QStringList QuickActionMenu::printedKeys() const { return SelectionActions::printedKeys(modelSections(*m_context)); }

std::optional<QString> QuickActionMenu::itemForKey(const QString& key) const
{
    if (key.isEmpty()) return std::nullopt;
    for (const QuickActionItem& item : flatItems())
        if (item.shortcut == key || SelectionActions::keyInTitle(item.title) == key) return item.id;
    return std::nullopt;
}

bool QuickActionMenu::runKey(const QString& key) const
{
    const std::optional<QString> id = itemForKey(key);
    if (!id) return false;
    for (const QuickActionItem& item : flatItems())
        if (item.id == *id && item.action) {
            item.action();
            return true;
        }
    return false;
}
