// The preview's file actions and how each reports.
#include "previews/PreviewFileActions.h"

#include "components/ResultPassage.h"

#include "Platform/Error.h"
#include "collections/CollectionsStore.h"
#include "components/OffGuiThread.h"  // menutools
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"

#include <QWidget>
#include "files/FileOperationManager.h"
#include "files/FileMenuActions.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PDFPreviewState.h"
#include "previewrender/Previews.h"
#include "search/SnippetCitationFormatter.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <cmath>

namespace {

// Carries out the preview's file actions and reports each outcome with a toast. Each service comes
// from the injected set or, where that is null, from the shared instance. Short actions run and
// report within the call. Slower ones copy what they need at the click, work elsewhere and report
// in a later answer; several of those answers hold only a guarded pointer to the actions object,
// because the bar may be gone by then. Background actions emit finished after their toast.
const QString warningIcon = QStringLiteral("exclamationmark.triangle");

using Services = PreviewFileActions::Services;

// The services an action uses, taken from a copy made at the click: what
// comes back later does not need the bar (which the host may have replaced
// by then) and still reports on the row of the click.
ToastManager& toastsOf(const Services& services) { return services.toasts ? *services.toasts : ToastManager::shared(); }

PrivacyShieldStore& shieldOf(const Services& services)
{
    return services.shield ? *services.shield : PrivacyShieldStore::shared();
}

Pasteboard& boardOf(const Services& services)
{
    return services.pasteboard ? *services.pasteboard : SystemPasteboard::general();
}

FileOperationManager& filesOf(const Services& services)
{
    return services.files ? *services.files : FileOperationManager::shared();
}

// Copies a text through SafeClipboard; true when the copy carries the
// transient markers. Worded from what the clipboard now holds, not from the
// shield alone: with its transient switch off a copy carries no markers.
bool copyTextWith(const Services& services, const QString& text, bool shieldActive)
{
    // Clipboard and shield are the same resolved pair that the next line and the callers consult,
    // so the toast's wording matches the clipboard that was written.
    SafeClipboard::copy(text, shieldActive, &boardOf(services), &shieldOf(services));
    return SafeClipboard::containsSensitiveMarkers(boardOf(services));
}

// Tells the actions' watchers a background action has reported, while the
// actions are still there.
void finish(const QPointer<PreviewFileActions>& actions)
{
    if (actions) Q_EMIT actions->finished();
}

} // namespace

// An empty set of services makes every lookup fall back to its shared instance or built-in
// function.
PreviewFileActions::PreviewFileActions(QObject* parent) : PreviewFileActions(Services{}, parent) {}

PreviewFileActions::PreviewFileActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

FileOperationManager& PreviewFileActions::files() const { return filesOf(m_services); }

ToastManager& PreviewFileActions::toasts() const { return toastsOf(m_services); }

PrivacyShieldStore& PreviewFileActions::shield() const { return shieldOf(m_services); }

bool PreviewFileActions::copyText(const QString& text, bool shieldActive)
{
    return copyTextWith(m_services, text, shieldActive);
}

// A folder stands for itself and a file for its parent: "/a/b.txt" gives "/a".
QString PreviewFileActions::folderOf(const ResultRow& row)
{
    return row.isFolder ? row.url : QFileInfo(row.url).path();
}

// MARK: copies

void PreviewFileActions::copyFile(const ResultRow& row, const std::function<void()>& copy)
{
    // A host callback replaces the whole action, so neither the clipboard nor the toast below is
    // touched.
    if (copy) {
        copy();
        return;
    }
    // The file goes on the clipboard as a local file URL object, not as the text of its path.
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(row.url)}, shield().isActive(),
                        m_services.pasteboard, &shield());
    toasts().show(says("Copied “%@”", {row.name}), QStringLiteral("doc.on.doc"));
}

void PreviewFileActions::copyPath(const ResultRow& row)
{
    // Read once, so the path's masking and the flag given to the clipboard rest on the same state.
    const bool active = shield().isActive();
    const bool transient = copyText(FileMenuActions::filePathText(row.url, active, shield().maskPaths()), active);
    toasts().show(transient ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
}

void PreviewFileActions::copyMatchedText(const ResultRow& row)
{
    // Without text nothing is copied and no toast appears, so the clipboard keeps what it held.
    if (!row.excerpt || row.excerpt->isEmpty()) return;
    QString text = *row.excerpt;
    // Removed before masking, so that a highlight mark inside a word cannot split what the masker
    // looks for.
    text.remove(QChar(0x00AB)).remove(QChar(0x00BB));
    const bool active = shield().isActive();
    // Two conditions: the shield is on and its switch for sensitive text is set. An active shield
    // alone can still mark the copy as transient, giving "Copied text (transient)".
    const bool masked = active && shield().redactSensitiveText();
    if (masked) text = PrivacyMasker::mask(text);
    const bool transient = copyText(text, active);
    // "masked" only when the masking really ran, "transient" only when the
    // markers went with the copy.
    toasts().show(masked ? (transient ? say("Copied masked text (transient)") : say("Copied masked text"))
                         : (transient ? say("Copied text (transient)") : say("Copied text")),
                  QStringLiteral("doc.on.clipboard"));
}

void PreviewFileActions::withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use)
{
    // Copied into a local so that the lambda holds the loader itself and not this object.
    const PassageLoader loader = m_services.passage;
    ResultPassage::find(row,
                        [loader](qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer) {
                            // The injected loader takes the place of the shared previews
                            // completely; either one receives the answer function and may call it
                            // later.
                            if (loader) loader(segmentID, code, std::move(answer));
                            else Previews::shared().passage(segmentID, code, std::move(answer));
                        },
                        std::move(use));
}

QString PreviewFileActions::citationText(const ResultRow& row, const QString& passage)
{
    return SnippetCitationFormatter::formatCitation(passage, row.name, row.url, row.kind, row.segment, row.loc,
                                                    row.locEnd);
}

void PreviewFileActions::copyQuoteWithCitation(const ResultRow& row)
{
    // The shield's state at the start governs the whole run.
    const Services services = m_services;
    // Captured by value for the answer, so switching the shield on or off while the passage loads
    // does not change this copy.
    const bool active = shield().isActive();
    QPointer<PreviewFileActions> self(this);
    withPassage(row, [self, services, row, active](std::optional<QString> passage) {
        ToastManager& toasts = toastsOf(services);
        if (!passage) {
            const bool transient = copyTextWith(services, row.url, active);
            toasts.show(transient ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
            finish(self);
            return;
        }
        // Cleaning comes first and is told whether the passage is code, so masking works on the
        // wording that will be quoted.
        QString text = SnippetCitationFormatter::cleanExcerpt(*passage, row.kind == FileKind::code);
        // The on/off state is that of the click, but the switch for sensitive text is read now,
        // when the passage arrives.
        const bool masked = active && shieldOf(services).redactSensitiveText();
        if (masked) text = PrivacyMasker::mask(text);
        const bool transient = copyTextWith(services, citationText(row, text), active);
        toasts.show(masked ? (transient ? say("Copied masked quote (transient)") : say("Copied masked quote"))
                           : (transient ? say("Copied quote (transient)") : say("Copied quote with citation")),
                    QStringLiteral("quote.opening"));
        finish(self);
    });
}

// MARK: tables

int PreviewFileActions::tablePage(const ResultRow& row, std::optional<int> hostPage, std::optional<int> remembered)
{
    // The page the host shows comes first, then the remembered one, then the hit's own location,
    // and page 1 last. The first two are returned as they are.
    if (hostPage) return *hostPage;
    if (remembered) return *remembered;
    // The location is a floating-point number, so it is tested before the cast: not-a-number,
    // infinity and anything below 1 fall through to page 1, while 3.7 becomes page 3.
    if (row.kind == FileKind::pdf && row.loc && std::isfinite(*row.loc) && *row.loc >= 1) return int(*row.loc);
    return 1;
}

QString PreviewFileActions::tableText(const TableExtractionResult& table, bool asTSV)
{
    return asTSV ? table.tsv : table.markdown;
}

void PreviewFileActions::extractTable(const ResultRow& row, bool asTSV, std::optional<int> page)
{
    // The remembered page is looked up here, before the work starts, so turning the page during
    // extraction changes neither the page read nor the one named in the toast.
    const int shown = tablePage(row, page,
                                m_services.rememberedPage ? m_services.rememberedPage(row)
                                                          : std::optional<int>(PDFPreviewState::shared().currentPage(row)));
    // Pages count from 1 and the extractor from 0: page 3 is read as index 2. A page of 0 or less
    // is read as index 0.
    const int pageIndex = std::max(0, shown - 1);
    // The reader and path are copied into locals so that the background work touches no member of
    // this object.
    auto read = m_services.readTable;
    const QString path = row.url;
    // Decided by the file's suffix in any letter case, so "Report.PDF" counts. It only chooses the
    // wording when no table is found; the reader is called the same way for both.
    const bool pdf = QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    OffGuiThread::run<std::optional<TableExtractionResult>>(  // menutools: the shared helper
        QCoreApplication::instance(),
        [read, path, pageIndex]() -> std::optional<TableExtractionResult> {
            try {
                return read ? read(path, pageIndex) : TableExtractor::extractTable(path, pageIndex);
            } catch (const std::exception&) {
                return std::nullopt;  // an unreadable file has no table either
            }
        },
        [self = QPointer<PreviewFileActions>(this), services = m_services, asTSV, pdf,
         shown](std::optional<TableExtractionResult> table) {
            ToastManager& toasts = toastsOf(services);
            if (table) {
                // The shield's state is read when the table arrives, not at the click.
                copyTextWith(services, tableText(*table, asTSV), shieldOf(services).isActive());
                if (asTSV) toasts.show(say("Copied Table as TSV (Excel / Sheets)"), QStringLiteral("tablecells"));
                else toasts.show(say("Copied Table as Markdown"), QStringLiteral("doc.plaintext"));
            } else if (pdf) {
                // Names the page counted from 1, as the user sees it, not the index given to the
                // reader.
                toasts.show(says("No table detected on page %lld", {qint64(shown)}), warningIcon);
            } else {
                toasts.show(say("No table detected in image"), warningIcon);
            }
            finish(self);
        },
        m_services.tablePool);  // menutools
}

// MARK: trash

void PreviewFileActions::trashFile(const ResultRow& row, const std::function<void()>& onTrash)
{
    // A host callback takes over entirely: no toast, Undo or finished signal comes from here.
    if (onTrash) {
        onTrash();
        return;
    }
    QPointer<PreviewFileActions> self(this);
    // The toast and its Undo outlive the bar: the trashed row usually leaves
    // the results, and the host builds a new bar for whatever shows next.
    UndoableTrash::Hooks hooks;
    hooks.name = row.name;
    // The hooks hold a guarded pointer because they can run after this object is gone. One
    // trashing can emit finished twice, once when the file goes and again when Undo brings it
    // back.
    hooks.trashed = [self](const TrashOutcome&) { finish(self); };
    hooks.restored = [self](const RestoreOutcome&) { finish(self); };
    // The page the preview is shown on gets the trash's entry.
    hooks.history = PageUndoHistory::of(qobject_cast<QWidget*>(parent()));
    UndoableTrash::trash(files(), toasts(), {row.url}, std::move(hooks));
}

// MARK: duplicate, compress, tags, cloak, private collection

void PreviewFileActions::duplicate(const ResultRow& row)
{
    const QString path = row.url;
    // One of the two is filled: the new path after a success, the error text after a failure.
    struct Outcome {
        QString copy;
        QString error;
    };
    // A copy can take long (a large file, another file system): off the GUI thread.
    OffGuiThread::run<Outcome>(  // menutools: the shared helper
        this,
        [path] {
            try {
                return Outcome{FileOperationManager::duplicateItem(path), {}};
            } catch (const std::exception& error) {
                // The exception is turned into text on the worker, so the answer only has to show
                // it.
                return Outcome{{}, failureText(error)};
            }
        },
        [this](Outcome outcome) {
            // An empty path is the sign of failure. Unlike the table and private collection runs,
            // this one is started with the actions object itself as context, and its answer uses
            // this directly.
            if (outcome.copy.isEmpty())
                toasts().show(says("Failed to duplicate: %@", {outcome.error}), warningIcon);
            else
                toasts().show(says("Duplicated “%@”", {QFileInfo(outcome.copy).fileName()}),
                              QStringLiteral("plus.square.on.square"));
            Q_EMIT finished();
        });
}

void PreviewFileActions::compress(const ResultRow& row)
{
    QPointer<PreviewFileActions> self(this);
    // The answer can come after the bar has been replaced. The guarded pointer then makes it
    // return without a toast or signal, while the compression itself does not depend on the bar.
    files().compressItems({row.url}, [self](ArchiveOutcome outcome) {
        if (!self) return;
        // A set error decides the outcome; the archive's name is used only without one.
        if (outcome.error) self->toasts().show(outcome.error->description, warningIcon);
        else self->toasts().show(says("Created %@", {QFileInfo(outcome.archive).fileName()}), QStringLiteral("archivebox.fill"));
        Q_EMIT self->finished();
    });
}

void PreviewFileActions::toggleTag(const ResultRow& row, const FinderTag& tag)
{
    // The raw name identifies the tag on the file. The localized one is only for the toasts and
    // must not be used for the lookup, or the tag would depend on the language.
    const QString raw = tag.rawValue();
    const QString name = StringTable::localized(raw);
    try {
        // Read before the change, since it chooses both the direction and the wording. Adding also
        // needs the colour index, while removing goes by name alone.
        const bool had = FinderTag::hasTag(raw, row.url);
        if (had) FinderTag::removeTag(raw, row.url);
        else FinderTag::addTag(raw, tag.colorIndex(), row.url);
        toasts().show(had ? says("Removed %@ Tag", {name}) : says("Added %@ Tag", {name}), QStringLiteral("tag.fill"));
    } catch (const std::exception& error) {
        // Checking, adding and removing all end here when they throw. The whole toggle runs within
        // the call and emits no finished signal.
        toasts().show(says("Failed to update tag: %@", {failureText(error)}), warningIcon);
    }
}

void PreviewFileActions::toggleCloak(const QString& folder, const std::function<void()>& changed)
{
    // Must be read before the toggle, because afterwards the answer would be reversed and the
    // toast would say the opposite.
    const bool wasCloaked = shield().isCloaked(folder);
    shield().toggleCloak(folder);
    // The host hears of the change before the toast appears, and the shield already has its new
    // state by then.
    if (changed) changed();
    if (wasCloaked) toasts().show(say("Folder uncloaked from Privacy Shield"), QStringLiteral("eye"));
    else toasts().show(say("Folder cloaked in Privacy Shield"), QStringLiteral("eye.slash.fill"));
}

void PreviewFileActions::moveToVault(const ResultRow& row)
{
    // A single row takes the same path as a selection, so wording and collection updates are
    // decided in one place.
    moveToVault(QList<ResultRow>{row});
}

void PreviewFileActions::moveToVault(const QList<ResultRow>& rows)
{
    // Sums up the whole batch. A file counts as moved or failed, not both, and stored can be
    // shorter than moved because a moved file may have no known place.
    struct Outcome {
        std::vector<std::pair<QString, QString>> stored;  // from, to (known places only)
        int moved = 0;
        int failed = 0;
        QString error;  // the first failure's
    };
    // Chosen before the work starts and handed over as a plain pointer, so an injected manager
    // must live until the batch is done.
    SecretVaultManager* vault = m_services.vault ? m_services.vault : &SecretVaultManager::shared();
    // Only the paths go to the worker; the rows stay behind.
    QStringList paths;
    for (const ResultRow& row : rows) paths << row.url;
    // Moving can copy a whole file to another file system: off the GUI thread.
    OffGuiThread::run<Outcome>(
        QCoreApplication::instance(),
        [vault, paths] {
            Outcome outcome;
            // Each file has its own try block, so one failure does not stop the files after it.
            for (const QString& path : paths) {
                bool moved = false;
                try {
                    const VaultItem item = vault->moveToVault(path);
                    // Set directly after the move, so that an error from looking up the stored
                    // place is not taken for a failed move.
                    moved = true;
                    ++outcome.moved;
                    // The returned entry says where the file went, whether or
                    // not the collection is unlocked now.
                    const QString stored = vault->storedLocation(item);
                    // A place that is not known is left out, so the collections are never given an
                    // empty path.
                    if (!stored.isEmpty()) outcome.stored.emplace_back(path, stored);
                } catch (const std::exception& error) {
                    // The file has already gone and been counted; only its new place stays
                    // unknown.
                    if (moved) continue;
                    if (outcome.error.isEmpty()) outcome.error = failureText(error);
                    ++outcome.failed;
                }
            }
            return outcome;
        },
        [self = QPointer<PreviewFileActions>(this), services = m_services](Outcome outcome) {
            ToastManager& toasts = toastsOf(services);
            // The collections are updated here in the answer, not on the worker, and before any
            // toast. This happens after a partial failure too, so the files that did move keep
            // their entries.
            if (!outcome.stored.empty()) {
                CollectionsStore& collections = services.collections ? *services.collections : CollectionsStore::shared();
                collections.updatePaths(outcome.stored);
            }
            if (outcome.moved == 0) {
                toasts.show(says("Vault error: %@", {outcome.error}), warningIcon);
            } else if (outcome.failed > 0) {
                // Tested before the case of a single file, so one moved and one failed also lands
                // here. With three files and one failure it reads "Moved 2 files to Private
                // Collection · 1 failed:" followed by the first error.
                toasts.show(says("Moved %lld files to Private Collection · %lld failed: %@",
                                 {qint64(outcome.moved), qint64(outcome.failed), outcome.error}),
                            warningIcon);
            } else if (outcome.moved == 1) {
                toasts.show(say("Moved to Private Collection · Not encrypted"), QStringLiteral("checkmark.circle.fill"));
            } else {
                toasts.show(says("Moved %lld files to Private Collection · Not encrypted", {qint64(outcome.moved)}),
                            QStringLiteral("checkmark.circle.fill"));
            }
            finish(self);
        });
}
