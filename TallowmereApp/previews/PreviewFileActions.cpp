// The preview's file actions and how each reports.
#include "previews/PreviewFileActions.h"

#include "Platform/Error.h"
#include "components/OffGuiThread.h"  // menutools
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "panel/FileMenuActions.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PDFPreviewState.h"
#include "previews/Previews.h"
#include "search/SnippetCitationFormatter.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <cmath>

namespace {

// Carries out file actions on a result row and reports how they went as a toast. Collaborators
// come from the injected services, with the application's shared objects as fallback. Copies go
// through SafeClipboard together with the privacy shield's state, which also decides whether text
// is masked and how the toast is worded. The quote, table, trash, restore, duplicate and compress
// actions complete through callbacks and emit finished() at the end; the other actions run
// straight through and do not emit it.
QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

QString says(const char* key, std::initializer_list<StringTable::Argument> arguments)
{
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}

// The application's own errors carry a QString message; other exceptions only offer what(), read
// here as UTF-8.
QString failureText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const TallowmereError*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

} // namespace

PreviewFileActions::PreviewFileActions(QObject* parent) : PreviewFileActions(Services{}, parent) {}

// A service left empty is replaced at the point of use, so a caller can supply just the ones it
// wants to control.
PreviewFileActions::PreviewFileActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

FileOperationManager& PreviewFileActions::files() const
{
    return m_services.files ? *m_services.files : FileOperationManager::shared();
}

ToastManager& PreviewFileActions::toasts() const
{
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& PreviewFileActions::shield() const
{
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

QString PreviewFileActions::folderOf(const ResultRow& row)
{
    // A folder row answers with its own path, while a file such as /a/b.txt answers with /a.
    return row.isFolder ? row.url : QFileInfo(row.url).path();
}

// MARK: copies

void PreviewFileActions::copyFile(const ResultRow& row, const std::function<void()>& copy)
{
    // A supplied copy handler replaces the whole action, including the toast.
    if (copy) {
        copy();
        return;
    }
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(row.url)}, shield().isActive(),
                        m_services.pasteboard, &shield());
    toasts().show(says("Copied “%@”", {row.name}), QStringLiteral("doc.on.doc"));
}

void PreviewFileActions::copyPath(const ResultRow& row)
{
    // Read once so that the copied text, the clipboard call and the toast agree on the same shield
    // state.
    const bool active = shield().isActive();
    SafeClipboard::copy(FileMenuActions::filePathText(row.url, active, shield().maskPaths()), active,
                        m_services.pasteboard, &shield());
    toasts().show(active ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
}

void PreviewFileActions::copyMatchedText(const ResultRow& row)
{
    // Without an excerpt the clipboard stays untouched and no toast appears.
    if (!row.excerpt || row.excerpt->isEmpty()) return;
    QString text = *row.excerpt;
    // Strips the « and » marks from the excerpt, so “«tax» return” is copied as “tax return”.
    text.remove(QChar(0x00AB)).remove(QChar(0x00BB));
    const bool active = shield().isActive();
    // Masking needs both an active shield and its redaction setting; an active shield alone still
    // gives the transient wording.
    const bool masked = active && shield().redactSensitiveText();
    if (masked) text = PrivacyMasker::mask(text);
    SafeClipboard::copy(text, active, m_services.pasteboard, &shield());
    // "masked" only when the masking really ran.
    toasts().show(masked ? say("Copied masked text (transient)")
                         : active ? say("Copied text (transient)") : say("Copied text"),
                  QStringLiteral("doc.on.clipboard"));
}

void PreviewFileActions::withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use)
{
    // The row's own excerpt wins and needs no lookup, so the callback runs before this method
    // returns. With a lookup it may run later, so callers must be ready for both.
    if (row.excerpt && !row.excerpt->isEmpty()) {
        use(*row.excerpt);
        return;
    }
    // Only segment numbers from 1 up are looked up; other rows go straight to the empty answer
    // below.
    if (row.segmentID >= 1) {
        auto answer = [use](std::optional<QString> text) {
            // Turns an empty passage into no passage, so callers have a single case to test.
            if (text && text->isEmpty()) text.reset();
            use(text);
        };
        if (m_services.passage) m_services.passage(row.segmentID, row.kind == FileKind::code, answer);
        else Previews::shared().passage(row.segmentID, row.kind == FileKind::code, answer);
        return;
    }
    use(std::nullopt);
}

QString PreviewFileActions::citationText(const ResultRow& row, const QString& passage)
{
    return SnippetCitationFormatter::formatCitation(passage, row.name, row.url, row.kind, row.segment, row.loc,
                                                    row.locEnd);
}

void PreviewFileActions::copyQuoteWithCitation(const ResultRow& row)
{
    // The shield's state at the start governs the whole run.
    const bool active = shield().isActive();
    // The passage may arrive after this object is gone, so the callback checks a guarded pointer
    // before touching any member.
    QPointer<PreviewFileActions> self(this);
    withPassage(row, [self, row, active](std::optional<QString> passage) {
        if (!self) return;
        // With no passage to quote, the file's path is copied instead, and finished() is still
        // emitted.
        if (!passage) {
            SafeClipboard::copy(row.url, active, self->m_services.pasteboard, &self->shield());
            self->toasts().show(active ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
            Q_EMIT self->finished();
            return;
        }
        // The order matters: the passage is cleaned first, then masked if needed, and only then
        // wrapped in the citation, so the masker works on the passage alone.
        QString text = SnippetCitationFormatter::cleanExcerpt(*passage, row.kind == FileKind::code);
        const bool masked = active && self->shield().redactSensitiveText();
        if (masked) text = PrivacyMasker::mask(text);
        SafeClipboard::copy(citationText(row, text), active, self->m_services.pasteboard, &self->shield());
        self->toasts().show(masked ? say("Copied masked quote (transient)")
                                   : active ? say("Copied quote (transient)") : say("Copied quote with citation"),
                            QStringLiteral("quote.opening"));
        Q_EMIT self->finished();
    });
}

// MARK: tables

int PreviewFileActions::tablePage(const ResultRow& row, std::optional<int> hostPage, std::optional<int> remembered)
{
    // Pages count from 1 here. The host's page comes first, then the remembered one, then the
    // match's location, and finally page 1.
    if (hostPage) return *hostPage;
    if (remembered) return *remembered;
    // The finite and range tests come before the cast, because converting NaN or infinity to int
    // is undefined. A location of 3.7 gives page 3.
    if (row.kind == FileKind::pdf && row.loc && std::isfinite(*row.loc) && *row.loc >= 1) return int(*row.loc);
    return 1;
}

QString PreviewFileActions::tableText(const TableExtractionResult& table, bool asTSV)
{
    return asTSV ? table.tsv : table.markdown;
}

void PreviewFileActions::extractTable(const ResultRow& row, bool asTSV, std::optional<int> page)
{
    const int shown = tablePage(row, page,
                                m_services.rememberedPage ? m_services.rememberedPage(row)
                                                          : std::optional<int>(PDFPreviewState::shared().currentPage(row)));
    // The extractor counts from 0, so page 5 becomes index 4. The clamp keeps a page of 0 or less
    // at the first index.
    const int pageIndex = std::max(0, shown - 1);
    // The reader and path are copied into locals so the worker uses no members of this GUI object.
    auto read = m_services.readTable;
    const QString path = row.url;
    // Used only to word the failure: a PDF names the page, anything else is called an image. The
    // case of the suffix does not matter.
    const bool pdf = QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    OffGuiThread::run<std::optional<TableExtractionResult>>(  // menutools: the shared helper
        this,
        [read, path, pageIndex]() -> std::optional<TableExtractionResult> {
            try {
                return read ? read(path, pageIndex) : TableExtractor::extractTable(path, pageIndex);
            } catch (const std::exception&) {
                return std::nullopt;  // an unreadable file has no table either
            }
        },
        [this, asTSV, pdf, shown](std::optional<TableExtractionResult> table) {
            if (table) {
                // The shield is read when the table arrives, so its state at the moment of copying
                // counts, not the one at the click.
                SafeClipboard::copy(tableText(*table, asTSV), shield().isActive(), m_services.pasteboard, &shield());
                if (asTSV) toasts().show(say("Copied Table as TSV (Excel / Sheets)"), QStringLiteral("tablecells"));
                else toasts().show(say("Copied Table as Markdown"), QStringLiteral("doc.plaintext"));
            } else if (pdf) {
                toasts().show(says("No table detected on page %lld", {qint64(shown)}), warningIcon);
            } else {
                toasts().show(say("No table detected in image"), warningIcon);
            }
            Q_EMIT finished();
        },
        m_services.tablePool);  // menutools
}

// MARK: trash

void PreviewFileActions::trashFile(const ResultRow& row, const std::function<void()>& onTrash)
{
    // A supplied handler takes over completely: no toast is shown here and finished() is not
    // emitted.
    if (onTrash) {
        onTrash();
        return;
    }
    const QString name = row.name;
    QPointer<PreviewFileActions> self(this);
    files().trashItemsAsync({row.url}, [self, name](TrashOutcome outcome) {
        if (!self) return;
        // Cancellation is tested first. A failure is reported only if nothing was moved; once
        // there is a record, the toast says the file was moved and offers Undo.
        if (outcome.cancelled) self->toasts().show(say("Trash cancelled"), QStringLiteral("xmark.circle"));
        else if (outcome.failure && outcome.records.empty())
            self->toasts().show(says("Could not move to Trash: %@", {outcome.failure->description()}), warningIcon);
        else if (!outcome.records.empty())
            self->toasts().show(says("Moved “%@” to Trash", {name}), QStringLiteral("trash.fill"), std::nullopt,
                                say("Undo"), [self, name] {
                                    // The toast can outlast this object, so its button checks the
                                    // guarded pointer too.
                                    if (self) self->undoTrash(name);
                                });
        Q_EMIT self->finished();
    });
}

void PreviewFileActions::undoTrash(const QString& name)
{
    QPointer<PreviewFileActions> self(this);
    // Restores whatever the file manager holds as its last trash operation; the name passed in
    // serves only the toast.
    files().undoLastTrashAsync([self, name](RestoreOutcome outcome) {
        if (!self) return;
        // Failure and cancellation count only when nothing came back. As soon as one item is
        // restored, the success toast is used.
        if (outcome.failure && outcome.restored.isEmpty())
            self->toasts().show(says("Could not restore: %@", {outcome.failure->description()}), warningIcon);
        else if (outcome.cancelled && outcome.restored.isEmpty())
            self->toasts().show(says("Could not restore: %@", {say("Operation Cancelled")}), warningIcon);
        else if (!outcome.restored.isEmpty())
            // Names the file of the click, even when a newer batch came back.
            self->toasts().show(says("Restored “%@”", {name}), QStringLiteral("arrow.uturn.backward.circle.fill"));
        Q_EMIT self->finished();
    });
}

// MARK: duplicate, compress, tags, cloak, private collection

void PreviewFileActions::duplicate(const ResultRow& row)
{
    const QString path = row.url;
    // A non-empty copy path means success; otherwise the error holds the text to show. Catching
    // the exception in the worker turns it into a plain value that the GUI thread can report.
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
                return Outcome{{}, failureText(error)};
            }
        },
        [this](Outcome outcome) {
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
    // The archive may be finished after this object is destroyed, hence the guarded pointer.
    QPointer<PreviewFileActions> self(this);
    files().compressItems({row.url}, [self](ArchiveOutcome outcome) {
        if (!self) return;
        if (outcome.error) self->toasts().show(outcome.error->description, warningIcon);
        else self->toasts().show(says("Created %@", {QFileInfo(outcome.archive).fileName()}), QStringLiteral("archivebox.fill"));
        Q_EMIT self->finished();
    });
}

void PreviewFileActions::toggleTag(const ResultRow& row, const FinderTag& tag)
{
    // The raw value identifies the tag when reading and writing; the localized name is only for
    // the toast.
    const QString raw = tag.rawValue();
    const QString name = StringTable::localized(raw);
    try {
        // The state before the change picks both the operation and the wording. A throw from the
        // check or the change skips the success toast.
        const bool had = FinderTag::hasTag(raw, row.url);
        if (had) FinderTag::removeTag(raw, row.url);
        else FinderTag::addTag(raw, tag.colorIndex(), row.url);
        toasts().show(had ? says("Removed %@ Tag", {name}) : says("Added %@ Tag", {name}), QStringLiteral("tag.fill"));
    } catch (const std::exception& error) {
        toasts().show(says("Failed to update tag: %@", {failureText(error)}), warningIcon);
    }
}

void PreviewFileActions::toggleCloak(const QString& folder, const std::function<void()>& changed)
{
    // Must be read before the toggle, which flips the answer the toast depends on.
    const bool wasCloaked = shield().isCloaked(folder);
    shield().toggleCloak(folder);
    // Runs after the state has changed, so the callback sees the new one.
    if (changed) changed();
    if (wasCloaked) toasts().show(say("Folder uncloaked from Privacy Shield"), QStringLiteral("eye"));
    else toasts().show(say("Folder cloaked in Privacy Shield"), QStringLiteral("eye.slash.fill"));
}

void PreviewFileActions::moveToVault(const ResultRow& row)
{
    try {
        if (m_services.moveToVault) m_services.moveToVault(row.url);
        else SecretVaultManager::shared().moveToVault(row.url);
    } catch (const std::exception& error) {
        toasts().show(says("Vault error: %@", {failureText(error)}), warningIcon);
        // Leaves before the success toast, so a failed move shows only its error.
        return;
    }
    toasts().show(say("Moved to Private Collection · Not encrypted"), QStringLiteral("checkmark.circle.fill"));
}
