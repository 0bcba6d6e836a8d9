// The quick-action menu's items, section by section, and what each does.
#include "quickactions/QuickActionMenu.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"
#include "documents/ImageSubjectCutout.h"
#include "files/ContextualFileActionResolver.h"
#include "files/FileOperationManager.h"
#include "panel/FileManagerReveal.h"
#include "panel/FileMenuActions.h"
#include "Platform/Error.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewFileActions.h"
#include "previews/Previews.h"
#include "search/SnippetCitationFormatter.h"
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

// Builds the quick-action menu's items section by section, each pairing an id, icon, localized
// title and shortcut hint with a closure that holds the shared context. Optional items are added
// only when their service or callback is set and the row's facts allow them, so those closures
// call the service without checking again. The actions read the row, the shield state and the
// services from that context. Work that ends later captures the shared pointer to keep the context
// alive, and calls report() when it ends.
QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

// The arguments fill the key's placeholders, so a key and its call must agree in number and order:
// "Created “%@” with “%@”" takes the folder's name, then the item's.
QString says(const char* key, std::initializer_list<StringTable::Argument> arguments)
{
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

// The trash item is the one caller here that passes true for destructive; the others rely on the
// default.
QuickActionItem item(const char* id, const char* icon, const QString& title, const char* shortcut,
                     std::function<void()> action, bool destructive = false)
{
    // An empty shortcut stays empty and is never looked up in the string table. Any other hint is
    // looked up, so a word such as "Space" can be translated.
    const QString hint = QString::fromUtf8(shortcut);
    return {QString::fromUtf8(id), QString::fromUtf8(icon), title, hint.isEmpty() ? hint : StringTable::localized(hint),
            destructive, std::move(action)};
}

void dismiss(const Context& context)
{
    // The callback is optional; without one the action simply carries on.
    if (context.onDismiss) context.onDismiss();
}

// The folder the editor and terminal open: the row itself for a folder.
QString folderOf(const ResultRow& row, const ContextualFileActionResolver& facts)
{
    // The row's url is a plain local path, which is why QFileInfo can take it directly. For the
    // file /a/b/notes.txt this gives /a/b; for the folder /a/b it gives /a/b itself.
    return facts.isFolder() ? row.url : QFileInfo(row.url).path();
}

// The context menu's actions, made for one call and gone once it reported.
FileMenuActions* fileMenuActions(const Shared& context)
{
    // The stores are passed as plain pointers to the injected or shared instances, so neither this
    // function nor the object it makes takes ownership of them here.
    FileMenuActions::Services services;
    services.files = &context->services.fileOperations();
    services.toasts = &context->services.toastManager();
    services.shield = &context->services.privacyShield();
    services.pasteboard = context->services.pasteboard;
    services.setDesktopPicture = context->services.setDesktopPicture;
    services.pins = &context->services.pinnedFiles();
    // Made without a parent, so its life hangs on the finished signal. Whatever is called on it
    // has to end by emitting that signal; otherwise the object and the context it holds stay in
    // memory and report() is not reached.
    auto* actions = new FileMenuActions(services);
    QObject::connect(actions, &FileMenuActions::finished, actions, [actions, context] {
        // Deleted later rather than at once, because the signal is emitted by this very object and
        // its method may still be running.
        actions->deleteLater();
        context->services.report();
    });
    return actions;
}

// Follows the same lifetime rule as fileMenuActions(): the object frees itself and reports on
// finished. It differs in the services handed over, which here include the table reader, the
// remembered page and the passage lookup.
PreviewFileActions* previewFileActions(const Shared& context)
{
    PreviewFileActions::Services services;
    services.files = &context->services.fileOperations();
    services.toasts = &context->services.toastManager();
    services.shield = &context->services.privacyShield();
    services.pasteboard = context->services.pasteboard;
    services.readTable = context->services.readTable;
    services.rememberedPage = context->services.rememberedPage;
    services.passage = context->services.passage;
    auto* actions = new PreviewFileActions(services);
    QObject::connect(actions, &PreviewFileActions::finished, actions, [actions, context] {
        actions->deleteLater();
        context->services.report();
    });
    return actions;
}

// MARK: copies

void copyFile(const Context& c)
{
    // The clipboard gets the file's URL, not its contents. The shield state is the one stored in
    // the context, not asked of the store again.
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(c.row.url)}, c.isPrivacyShieldActive,
                        c.services.pasteboard, &c.services.privacyShield());
    c.services.toastManager().show(say("File copied to clipboard"), QStringLiteral("doc.on.doc.fill"));
    dismiss(c);
}

// The masking rule itself lives in FileMenuActions::filePathText(), which gets both flags; this
// function only chooses the toast and then closes the menu.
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

// Looks for a passage in three places in turn: the row's own excerpt, the text of its segment,
// then nothing. Each route must call finish once, since that is where the copy, the toast, the
// dismissal and the report happen. The menu therefore closes only when the passage has arrived.
void copyCitation(const Shared& context)
{
    const ResultRow& row = context->row;
    // Holds the context by shared pointer, because a passage lookup may call this after
    // copyCitation() has returned. The local row reference must not be captured for the same
    // reason.
    auto finish = [context](std::optional<QString> passage) {
        const Context& c = *context;
        const bool active = c.isPrivacyShieldActive;
        if (!passage || passage->isEmpty()) {
            // Never an empty quote: the path instead, unmasked.
            SafeClipboard::copy(c.row.url, active, c.services.pasteboard, &c.services.privacyShield());
            c.services.toastManager().show(active ? say("Copied path (transient)") : say("Copied path"),
                                           QStringLiteral("link"));
        } else {
            // The order is clean, mask, then cite: the mask works on the tidied excerpt, and the
            // citation is built around the result. The flag tells the cleaner that the excerpt is
            // code.
            QString text = SnippetCitationFormatter::cleanExcerpt(*passage, c.row.kind == FileKind::code);
            // Needs both the active shield and the store's redaction setting. With the shield on
            // and the setting off, the quote is copied unmasked and the toast says only
            // "transient".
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
    // An excerpt already on the row is used at once, so finish runs before this function returns.
    // An empty one counts as missing and falls through to the segment.
    if (row.excerpt && !row.excerpt->isEmpty()) {
        finish(*row.excerpt);
    } else if (row.segmentID > 0) {
        // Reached only for a segment ID above zero. An injected lookup takes precedence over the
        // shared previews, and both get the same finish callback.
        if (context->services.passage) context->services.passage(row.segmentID, row.kind == FileKind::code, finish);
        else Previews::shared().passage(row.segmentID, row.kind == FileKind::code, finish);
    } else {
        // No passage to look up, so finish takes its path branch.
        finish(std::nullopt);
    }
}

// MARK: picture and document tools

void copySubjectCutout(const Shared& context)
{
    // The extraction runs on a pool thread so that the GUI stays responsive; the clipboard and the
    // toast are left to the application object's thread. The path and the extractor are copied
    // first, so the worker does not read the context itself and only passes it on.
    const QString path = context->row.url;
    auto cutout = context->services.cutout;
    QThreadPool::globalInstance()->start([context, path, cutout] {
        QImage image;
        QString failure;
        // An exception must not escape a pool task, so it is turned into text here. A null image
        // is the single mark of failure for the next step: the extractor either threw, and its own
        // message is kept, or returned nothing, and the general message is used.
        try {
            image = cutout ? cutout(path) : ImageSubjectCutout::extractCutout(path);
            if (image.isNull()) failure = StringTable::localized(QStringLiteral("Could not load image file."));
        } catch (const std::exception& error) {
            failure = failureText(error);
        }
        // Queued on the application object, so this part runs in the event loop of that object's
        // thread. The image and the message are captured by value because the worker's locals are
        // gone by then.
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
                // Reached after success and failure alike, so a caller waiting for the report is
                // not left hanging by a bad image.
                c.services.report();
            },
            Qt::QueuedConnection);
    });
}

// MARK: new folder and its undo

// Puts back this new folder's move, whatever moved after it.
void undoNewFolder(const Shared& context, const QUuid& batch)
{
    // The batch identifies the one move to reverse. The restore outcome is not examined here;
    // report() follows whatever it was.
    UndoableTrash::undoMove(context->services.fileOperations(), context->services.toastManager(), batch,
                            context->row.name, [context](const RestoreOutcome&) { context->services.report(); });
}

void newFolderWithItem(const Shared& context)
{
    // Copied so that the toast can name the item once the asynchronous move has ended.
    const QString name = context->row.name;
    context->services.fileOperations().newFolderWithSelectionAsync(
        {context->row.url}, QStringLiteral("New Folder with Items"), [context, name](NewFolderOutcome outcome) {
            ToastManager& toasts = context->services.toastManager();
            // Checked before the failure test, because a cancelled move may also lack a folder or
            // records and would otherwise be shown as an error.
            if (outcome.move.cancelled) {
                toasts.show(say("Operation cancelled"), QStringLiteral("xmark.circle"));
            } else if (outcome.folder.isEmpty() || outcome.move.error || outcome.move.records.empty()) {
                // Prefers the move's own description. The general sentence covers the cases
                // without an error object: an empty folder path or no recorded moves.
                const QString reason = outcome.move.error ? outcome.move.error->description
                                                          : say("The item could not be moved.");
                toasts.show(says("Could not create folder: %@", {reason}), QStringLiteral("exclamationmark.triangle.fill"));
            } else {
                // The undo closure carries this move's batch and the context, so it still works
                // after the menu has closed.
                toasts.show(says("Created “%@” with “%@”", {QFileInfo(outcome.folder).fileName(), name}),
                            QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"),
                            [context, batch = outcome.move.batch] { undoNewFolder(context, batch); });
            }
            // Reports the end of the move itself. Using the toast's undo later leads to a second
            // report.
            context->services.report();
        });
}

} // namespace

// MARK: trash

void QuickActionMenu::moveToTrash(const Context& context, const ResultRow& row)
{
    // The context is copied with its row replaced, so the hooks work on the row passed in even
    // when it differs from the context's own. The shared copy also keeps the services reachable
    // after the caller has let go of its context.
    Context captured = context;
    captured.row = row;
    const Shared shared = std::make_shared<const Context>(std::move(captured));
    UndoableTrash::Hooks hooks;
    hooks.name = row.name;
    // The trashed service is told only about a real move: not cancelled, no failure and at least
    // one record. The live service then prunes the row from the panel, which would be wrong for a
    // file still in place. The report follows in every case.
    hooks.trashed = [shared](const TrashOutcome& outcome) {
        if (!outcome.cancelled && !outcome.failure && !outcome.records.empty() && shared->services.trashed)
            shared->services.trashed(shared->row);
        shared->services.report();
    };
    // Undoing the trash reports once more, but does not call the trashed service.
    hooks.restored = [shared](const RestoreOutcome&) { shared->services.report(); };
    UndoableTrash::trash(shared->services.fileOperations(), shared->services.toastManager(), {row.url}, std::move(hooks));
}

// MARK: items

std::vector<QuickActionItem> QuickActionMenu::openAndRevealItems() const
{
    const Shared c = m_context;
    const ContextualFileActionResolver facts(c->row, {});
    std::vector<QuickActionItem> items;
    // This item and the next are present for every row. Without an injected service they fall back
    // to the desktop's default opener and the file manager.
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
    if (c->services.quickLook)
        items.push_back(item("quicklook", "eye", say("Quick Look"), "Space", [c] {
            dismiss(*c);
            c->services.quickLook(c->row);
        }));
    if (c->services.pinToFloating)
        items.push_back(item("pip", "pip.enter", say("Pin to Floating PiP"), "⌘P", [c] {
            dismiss(*c);
            c->services.pinToFloating(c->row);
        }));
    // Worked out now, because facts lives only as long as this call while the closures run later.
    const QString folder = folderOf(c->row, facts);
    // The editor is given the folder, not the file: a source file opens its parent folder.
    if (c->services.openInEditor && facts.canOpenInEditor())
        items.push_back(item("editor", "chevron.left.forwardslash.chevron.right", say("Open in Code Editor"), "⌘E",
                             [c, folder] {
                                 dismiss(*c);
                                 c->services.openInEditor(folder);
                             }));
    // Limited to folders and code files; for a code file the terminal starts in the folder that
    // contains it.
    if (c->services.openInTerminal && (facts.isFolder() || facts.isCode()))
        items.push_back(item("terminal", "terminal", say("Open in Terminal"), "⌘T", [c, folder] {
            dismiss(*c);
            c->services.openInTerminal(folder);
        }));
    return items;
}

// copyFile() and copyPath() are done when they return and take the context by reference.
// copyCitation() may still be waiting for a passage, so it gets the shared pointer.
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

// Returns nothing when no share service is set, as in the live set, so the caller must handle a
// missing item.
std::optional<QuickActionItem> QuickActionMenu::shareItem() const
{
    const Shared c = m_context;
    if (!c->services.share) return std::nullopt;
    return item("share", "square.and.arrow.up", say("Share / AirDrop…"), "", [c] {
        // Sharing starts while the menu is still open; most other actions dismiss first.
        c->services.share(c->row);
        dismiss(*c);
    });
}

std::vector<QuickActionItem> QuickActionMenu::intelligenceItems() const
{
    const Shared c = m_context;
    const ContextualFileActionResolver facts(c->row, {});
    // A folder is ruled out explicitly, so it gets neither the desktop-picture nor the cutout item
    // even if its facts say image.
    const bool onePicture = facts.isImage() && !facts.isFolder();
    std::vector<QuickActionItem> items;
    if (c->services.findSimilar && facts.canFindVisuallySimilar())
        items.push_back(item("visualSimilar", "camera.metering.spot", say("Find Similar"), "⌘S", [c] {
            dismiss(*c);
            c->services.findSimilar(c->row);
        }));
    // The service is tested here but called by the object from fileMenuActions(), which receives
    // it among its own services.
    if (c->services.setDesktopPicture && onePicture)
        items.push_back(item("desktopPic", "display", say("Set Desktop Picture"), "", [c] {
            dismiss(*c);
            fileMenuActions(c)->setDesktopPicture(c->row.url);
        }));
    if (c->onTriggerRename && facts.canSmartRename())
        items.push_back(item("smartRename", "character.cursor.ibeam", say("Smart OCR Rename…"), "⌥R", [c] {
            dismiss(*c);
            c->onTriggerRename();
        }));
    // Needs no service check, since copySubjectCutout() falls back to ImageSubjectCutout when no
    // extractor is injected.
    if (onePicture)
        items.push_back(item("cutout", "person.crop.rectangle.badge.plus", say("Copy Subject Cutout"), "⌥⌘B", [c] {
            dismiss(*c);
            copySubjectCutout(c);
        }));
    if (facts.canExtractTable())
        items.push_back(item("tableExtract", "tablecells", say("Extract Table as TSV"), "", [c] {
            dismiss(*c);
            previewFileActions(c)->extractTable(c->row, true, std::nullopt);
        }));
    // Needs both the callback and a PDF that is not a folder; the cutting itself is left to the
    // callback.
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
    // Decides only the icon and title. The action asks the shelf again, because the row may have
    // been staged or removed after the menu was built.
    const bool staged = c->services.stagingShelf().isStaged(c->row);
    items.push_back(item("stage", staged ? "tray.and.arrow.up.fill" : "tray.and.arrow.down.fill",
                         staged ? say("Remove from Staging Shelf") : say("Add to Staging Shelf"), "⌥D", [c] {
                             StagingShelfStore& shelf = c->services.stagingShelf();
                             // The state is read again after the change, so the drop panel is
                             // requested only when the row is now on the shelf, not after an
                             // unstaging or a staging that had no effect.
                             if (shelf.isStaged(c->row)) shelf.unstage(c->row);
                             else shelf.stage(c->row);
                             // The floating shelf shows for a while after staging.
                             if (shelf.isStaged(c->row)) shelf.requestDropPanel(4);
                             dismiss(*c);
                         }));
    // As with staging, this value serves the label alone; the action reads the pins afresh.
    const bool pinned = c->services.pinnedFiles().areAllPinned(QList<ResultRow>{c->row});
    items.push_back(item("pinHome", pinned ? "pin.slash" : "pin", pinned ? say("Unpin from Home") : say("Pin to Home"), "",
                         [c] {
                             dismiss(*c);
                             PinnedFilesStore& pins = c->services.pinnedFiles();
                             const QList<ResultRow> rows{c->row};
                             // Read before the pins change, because it picks the direction and the
                             // toast needs that same direction afterwards.
                             const bool unpinning = pins.areAllPinned(rows);
                             const int count = unpinning ? pins.unpin(rows) : pins.pin(rows);
                             PinnedFilesStore::showPinToast(!unpinning, count, c->services.toastManager());
                         }));
    if (c->onTriggerAddToBin)
        items.push_back(item("bin", "rectangle.stack", say("Add to Collection…"), "⌘B", [c] {
            dismiss(*c);
            c->onTriggerAddToBin();
        }));
    if (c->onTriggerMove)
        items.push_back(item("move", "arrow.right.circle", say("Move to Folder…"), "⌥M", [c] {
            dismiss(*c);
            c->onTriggerMove();
        }));
    items.push_back(item("newFolder", "folder.badge.plus", say("New Folder with Item"), "⌃⌘N", [c] {
        dismiss(*c);
        newFolderWithItem(c);
    }));
    // The title doubles as the condition: no title means no compress item.
    if (const auto title = ContextualFileActionResolver(c->row, {}).compressTitle())
        items.push_back(item("compress", "archivebox", *title, "", [c] {
            dismiss(*c);
            fileMenuActions(c)->compress({c->row.url});
        }));
    items.push_back(item("duplicate", "plus.square.on.square", say("Duplicate"), "⌘D", [c] {
        dismiss(*c);
        fileMenuActions(c)->duplicate({c->row.url}, c->row.url);
    }));
    return items;
}

QuickActionItem QuickActionMenu::trashItem() const
{
    const Shared c = m_context;
    return item("trash", "trash", say("Move to Trash"), "⌘⌫",
                [c] {
                    // moveToTrash() makes its own shared copy of the context, so dismissing the
                    // menu straight afterwards does not cut the work or its undo short.
                    moveToTrash(*c, c->row);
                    dismiss(*c);
                },
                true);
}
