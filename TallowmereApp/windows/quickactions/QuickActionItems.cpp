// The quick-action menu's items, section by section, and what each does.
#include "quickactions/QuickActionMenu.h"

#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"
#include "documents/ImageSubjectCutout.h"
#include "files/ContextualFileActionResolver.h"
#include "files/FileOperationManager.h"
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

QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

QString says(const char* key, std::initializer_list<StringTable::Argument> arguments)
{
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

QuickActionItem item(const char* id, const char* icon, const QString& title, const char* shortcut,
                     std::function<void()> action, bool destructive = false)
{
    const QString hint = QString::fromUtf8(shortcut);
    return {QString::fromUtf8(id), QString::fromUtf8(icon), title, hint.isEmpty() ? hint : StringTable::localized(hint),
            destructive, std::move(action)};
}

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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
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
            },
            Qt::QueuedConnection);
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

std::vector<QuickActionItem> QuickActionMenu::openAndRevealItems() const
{
    const Shared c = m_context;
    const ContextualFileActionResolver facts(c->row, {});
    std::vector<QuickActionItem> items;
    items.push_back(item("open", "arrow.up.forward.app", facts.openTitle(), "↩", [c] {
        dismiss(*c);
        // Plainly: no page, line or time, whatever the title names.
        if (c->services.open) c->services.open(c->row);
        else QDesktopServices::openUrl(QUrl::fromLocalFile(c->row.url));
    }));
    items.push_back(item("finder", "macwindow", say("Reveal in Finder"), "⌘↩", [c] {
        dismiss(*c);
        if (c->services.reveal) c->services.reveal(c->row.url);
        else FileManagerReveal::show({c->row.url});
    }));
    items.push_back(item("quicklook", "eye", say("Quick Look"), "Space", [c] {
        dismiss(*c);
        if (c->services.quickLook) c->services.quickLook(c->row);
    }));
    items.push_back(item("pip", "pip.enter", say("Pin to Floating PiP"), "⌘P", [c] {
        dismiss(*c);
        if (c->services.pinToFloating) c->services.pinToFloating(c->row);
    }));
    // Both open the folder: the row itself, else the one that holds it.
    const QString folder = folderOf(c->row, facts);
    if (facts.canOpenInEditor())
        items.push_back(item("editor", "chevron.left.forwardslash.chevron.right", say("Open in Code Editor"), "⌘E",
                             [c, folder] {
                                 dismiss(*c);
                                 if (c->services.openInEditor) c->services.openInEditor(folder);
                             }));
    if (facts.isFolder() || facts.isCode())
        items.push_back(item("terminal", "terminal", say("Open in Terminal"), "⌘T", [c, folder] {
            dismiss(*c);
            if (c->services.openInTerminal) c->services.openInTerminal(folder);
        }));
    return items;
}

std::vector<QuickActionItem> QuickActionMenu::copyItems() const
{
    const Shared c = m_context;
    std::vector<QuickActionItem> items;
    items.push_back(item("copyFile", "doc.on.doc", say("Copy File"), "⌘C", [c] { copyFile(*c); }));
    items.push_back(item("copyPath", "link", say("Copy Path"), "⌥P", [c] { copyPath(*c); }));
    if (ContextualFileActionResolver(c->row, {}).hasTextExcerptOrCitation())
        items.push_back(item("copyCitation", "quote.opening", say("Copy Quote with Citation"), "⇧⌘C",
                             [c] { copyCitation(c); }));
    return items;
}

QuickActionItem QuickActionMenu::shareItem() const
{
    const Shared c = m_context;
    return item("share", "square.and.arrow.up", say("Share / AirDrop…"), "", [c] {
        if (c->services.share) c->services.share(c->row);
        dismiss(*c);
    });
}

std::vector<QuickActionItem> QuickActionMenu::intelligenceItems() const
{
    const Shared c = m_context;
    const ContextualFileActionResolver facts(c->row, {});
    const bool onePicture = facts.isImage() && !facts.isFolder();
    std::vector<QuickActionItem> items;
    if (facts.canFindVisuallySimilar())
        items.push_back(item("visualSimilar", "camera.metering.spot", say("Find Similar"), "⌘S", [c] {
            dismiss(*c);
            if (c->services.findSimilar) c->services.findSimilar(c->row);
        }));
    if (c->services.setDesktopPicture && onePicture)
        items.push_back(item("desktopPic", "display", say("Set Desktop Picture"), "", [c] {
            dismiss(*c);
            fileMenuActions(c)->setDesktopPicture(c->row.url);
        }));
    if (facts.canSmartRename())
        items.push_back(item("smartRename", "character.cursor.ibeam", say("Smart OCR Rename…"), "⌥R", [c] {
            dismiss(*c);
            if (c->onTriggerRename) c->onTriggerRename();
        }));
    if (onePicture)
        items.push_back(item("cutout", "person.crop.rectangle.badge.plus", say("Copy Subject Cutout"), "⌥⌘B", [c] {
            dismiss(*c);
            copySubjectCutout(c);
        }));
    if (facts.canExtractTable())
        items.push_back(item("tableExtract", "tablecells", say("Extract Table as TSV"), "", [c] {
            dismiss(*c);
            extractAndCopyTable(c);
        }));
    if (c->onTriggerPDFCut && facts.isPDF() && !facts.isFolder())
        items.push_back(item("pdfCut", "scissors", say("Extract or Split PDF…"), "⇧⌘X", [c] {
            dismiss(*c);
            c->onTriggerPDFCut();
        }));
    return items;
}

std::vector<QuickActionItem> QuickActionMenu::organizeItems() const
{
    const Shared c = m_context;
    std::vector<QuickActionItem> items;
    const bool staged = c->services.stagingShelf().isStaged(c->row);
    items.push_back(item("stage", staged ? "tray.and.arrow.up.fill" : "tray.and.arrow.down.fill",
                         staged ? say("Remove from Staging Shelf") : say("Add to Staging Shelf"), "⌥D", [c] {
                             StagingShelfStore& shelf = c->services.stagingShelf();
                             if (shelf.isStaged(c->row)) shelf.unstage(c->row);
                             else shelf.stage(c->row);
                             // The floating shelf shows for a while after staging.
                             if (shelf.isStaged(c->row)) shelf.requestDropPanel(4);
                             dismiss(*c);
                         }));
    const bool pinned = c->services.pinnedFiles().areAllPinned(QList<ResultRow>{c->row});
    items.push_back(item("pinHome", pinned ? "pin.slash" : "pin", pinned ? say("Unpin from Home") : say("Pin to Home"), "",
                         [c] {
                             dismiss(*c);
                             PinnedFilesStore& pins = c->services.pinnedFiles();
                             const QList<ResultRow> rows{c->row};
                             const bool unpinning = pins.areAllPinned(rows);
                             const int count = unpinning ? pins.unpin(rows) : pins.pin(rows);
                             PinnedFilesStore::showPinToast(!unpinning, count, c->services.toastManager());
                         }));
    // Without the panel's sheet these only close the menu.
    items.push_back(item("bin", "rectangle.stack", say("Add to Collection…"), "⌘B", [c] {
        dismiss(*c);
        if (c->onTriggerAddToBin) c->onTriggerAddToBin();
    }));
    items.push_back(item("move", "arrow.right.circle", say("Move to Folder…"), "⌥M", [c] {
        dismiss(*c);
        if (c->onTriggerMove) c->onTriggerMove();
    }));
    items.push_back(item("newFolder", "folder.badge.plus", say("New Folder with Item"), "⌃⌘N", [c] {
        dismiss(*c);
        newFolderWithItem(c);
    }));
    if (auto title = ContextualFileActionResolver(c->row, {}).compressTitle()) {
        // The title names the file: masked as the header's name is.
        if (c->isPrivacyShieldActive && c->services.privacyShield().maskTitles()) title = PrivacyMasker::mask(*title);
        items.push_back(item("compress", "archivebox", *title, "", [c] {
            dismiss(*c);
            fileMenuActions(c)->compress({c->row.url});
        }));
    }
    items.push_back(item("duplicate", "plus.square.on.square", say("Duplicate"), "⌘D", [c] {
        dismiss(*c);
        duplicateItem(c);
    }));
    return items;
}

QuickActionItem QuickActionMenu::trashItem() const
{
    const Shared c = m_context;
    return item("trash", "trash", say("Move to Trash"), "⌘⌫",
                [c] {
                    moveToTrash(*c, c->row);
                    dismiss(*c);
                },
                true);
}
