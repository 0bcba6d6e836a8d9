// The search panel's actions on its results and how each reports.
#include "panel/PanelFileActions.h"

#include "components/ResultPassage.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"
#include "files/FileOperationManager.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "search/RecentSearchesStore.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QUrl>

namespace {

// The key is the English text itself. It is read as UTF-8 because some keys hold characters such
// as curly quotes and ⌘.
QString say(const char* key) {
    return StringTable::localized(QString::fromUtf8(key));
}

QString says(const char* key, std::initializer_list<StringTable::Argument> arguments) {
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

} // namespace

PanelFileActions::PanelFileActions(QObject* parent) : PanelFileActions(Services{}, parent) {}

PanelFileActions::PanelFileActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// The fallback is resolved at each call instead of in the constructor, so a shared instance isn't
// touched until an action needs it.
FileOperationManager& PanelFileActions::files() const {
    return m_services.files ? *m_services.files : FileOperationManager::shared();
}

ToastManager& PanelFileActions::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& PanelFileActions::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

// MARK: paths, file items and revealing

void PanelFileActions::copyPathSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    // Despite its name, `url` holds a local file path, so this copies plain path text. The shield
    // is read at the moment of copying.
    SafeClipboard::copy(row->url, shield().isActive(), m_services.pasteboard, &shield());
    Q_EMIT note(say("Path Copied"));
}

void PanelFileActions::copySelected(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QList<PasteboardObject> objects;
    // Wrapping each path as a file URL puts file items on the clipboard, where copyPathSelected()
    // puts text.
    for (const ResultRow& row : rows) objects << QUrl::fromLocalFile(row.url);
    SafeClipboard::copy(objects, shield().isActive(), m_services.pasteboard, &shield());
    // What went to the clipboard are files, so the note speaks of files.
    const qint64 n = qint64(rows.size());
    // With the shield on, the note leaves out the file name even for a single row: one row gives
    // "Copied file (transient)", three give "Copied 3 files (transient)". Only a single row with
    // the shield off is named.
    if (shield().isActive())
        Q_EMIT note(n == 1 ? say("Copied file (transient)") : says("Copied %lld files (transient)", {n}));
    else
        Q_EMIT note(n == 1 ? says("Copied %@", {rows.front().name}) : says("Copied %lld files", {n}));
}

void PanelFileActions::revealSelected(const std::optional<ResultRow>& row, const QString& query) {
    if (!row) return;
    // exists() follows links and is false for a link whose target is gone. The second test lets
    // such a link still be revealed, since the link itself is there. A truly missing file returns
    // before the query is recorded or the panel is asked to hide, so the note can still be seen.
    if (!QFileInfo::exists(row->url) && !QFileInfo(row->url).isSymLink()) {
        Q_EMIT note(say("Original file is missing or unavailable"));
        return;
    }
    const QString trimmed = query.trimmed();
    // A blank query is not recorded, and the trimmed text is what gets stored: "  tax " becomes
    // "tax".
    if (!shield().isActive() && !trimmed.isEmpty()) {
        if (m_services.recordSearch) m_services.recordSearch(trimmed);
        else RecentSearchesStore::shared().add(trimmed);
    }
    if (m_services.reveal) m_services.reveal({row->url});
    else FileManagerReveal::show({row->url});
    Q_EMIT hideRequested();
}

// MARK: trash, new folder, archive and undo

void PanelFileActions::trashSelected(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QStringList urls;
    // The outcome names files by their original path, while the panel's lists are keyed by row id;
    // this map leads back from one to the other.
    QHash<QString, QString> idOfPath;
    for (const ResultRow& row : rows) {
        urls << row.url;
        idOfPath.insert(row.url, row.id);
    }
    const QString firstName = rows.front().name;
    // The move finishes later, when this object may already be gone. The guarded pointer lets the
    // callback notice that and do nothing.
    QPointer<PanelFileActions> self(this);
    UndoableTrash::Hooks hooks;
    hooks.name = firstName;
    hooks.trashed = [self, idOfPath, total = qint64(urls.size())](const TrashOutcome& outcome) {
        if (!self) return;
        // Only the rows whose files really moved leave the panel's lists.
        QSet<QString> moved;
        for (const TrashRecord& record : outcome.records) moved.insert(idOfPath.value(record.originalURL));
        // A cancelled run may already have moved some files. Their rows are still dropped, and
        // this case is tested first so that it is not reported as a failure or a partial success.
        if (outcome.cancelled) {
            if (!moved.isEmpty()) Q_EMIT self->rowsTrashed(moved);
            Q_EMIT self->note(say("Trash Cancelled"));
            return;
        }
        // Nothing moved, so no rows are dropped; a note appears only if there was a failure.
        if (outcome.records.empty()) {
            if (outcome.failure) Q_EMIT self->note(say("Could not move to Trash"));
            return;
        }
        // A failure alongside records means a partial move. `total` was captured at the start, so
        // 3 moved out of 5 gives "Moved 3 of 5 items to Trash".
        if (outcome.failure) Q_EMIT self->note(says("Moved %lld of %lld items to Trash", {qint64(outcome.records.size()), total}));
        else Q_EMIT self->note(say("Moved to Trash"));
        Q_EMIT self->rowsTrashed(moved);
    };
    UndoableTrash::trash(files(), toasts(), urls, std::move(hooks));
}

void PanelFileActions::newFolderWithSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    // Path and name are copied because the callbacks run after `row` may have gone out of scope.
    const QString url = row->url;
    const QString name = row->name;
    QPointer<PanelFileActions> self(this);
    files().newFolderWithSelectionAsync({url}, say("New Folder with Items"), [self, name](NewFolderOutcome outcome) {
        if (!self) return;
        if (outcome.move.cancelled) {
            Q_EMIT self->note(say("Operation Cancelled"));
            return;
        }
        // Success takes all three: a folder path, no error and at least one recorded move.
        // Cancelling was handled above, so it never shows up as an error toast.
        if (outcome.folder.isEmpty() || outcome.move.error || outcome.move.records.empty()) {
            const QString reason = outcome.move.error ? outcome.move.error->description : QString();
            self->toasts().show(says("Could not create folder: %@", {reason}),
                                QStringLiteral("exclamationmark.triangle.fill"));
            return;
        }
        // Undo puts back this move, whatever moved after it.
        self->toasts().show(says("Created “%@” with “%@”", {QFileInfo(outcome.folder).fileName(), name}),
                            QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"),
                            [self, name, batch = outcome.move.batch] {
                                // The toast can outlive this object, so the pointer is checked
                                // again when Undo is pressed. The captured batch ties the button
                                // to this one move, unlike undoLastFileAction(), which takes
                                // whatever came last.
                                if (self) UndoableTrash::undoMove(self->files(), self->toasts(), batch, name);
                            });
    });
}

bool PanelFileActions::canUndoFileAction() const { return files().canUndo(); }

void PanelFileActions::undoLastFileAction() {
    QPointer<PanelFileActions> self(this);
    files().undoLastActionAsync([self](UndoOutcome outcome) {
        if (!self) return;
        const RestoreOutcome& result = outcome.result;
        if (result.cancelled) {
            Q_EMIT self->note(say("Undo Cancelled"));
            return;
        }
        // A failure ends the report here, so the counts below describe only undos that finished
        // without one.
        if (result.failure) {
            self->toasts().show(result.failure->description(), warningIcon);
            return;
        }
        const QString icon = QStringLiteral("arrow.uturn.backward");
        const qint64 n = result.restored.size();
        // The wording depends on the kind of action undone: any type other than "move" is reported
        // as a restore from the Trash. Two files give "Restored 2 files to previous locations" or
        // "Restored 2 files from Trash".
        if (n == 0) self->toasts().show(say("Nothing to undo"), icon);
        else if (outcome.type == QLatin1String("move"))
            self->toasts().show(n == 1 ? say("Restored file to previous location")
                                       : says("Restored %lld files to previous locations", {n}),
                                icon);
        else
            self->toasts().show(n == 1 ? say("Restored file from Trash") : says("Restored %lld files from Trash", {n}), icon);
    });
}

void PanelFileActions::zipMarkedRows(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QStringList urls;
    for (const ResultRow& row : rows) urls << row.url;
    QPointer<PanelFileActions> self(this);
    // Success is reported twice, as a toast and as a status note with the same text; a failure
    // gives only the toast.
    files().compressItems(urls, [self](ArchiveOutcome outcome) {
        if (!self) return;
        if (outcome.error) {
            self->toasts().show(outcome.error->description, warningIcon);
            return;
        }
        const QString text = says("Created %@", {QFileInfo(outcome.archive).fileName()});
        self->toasts().show(text, QStringLiteral("archivebox.fill"));
        Q_EMIT self->note(text);
    });
}

// MARK: quotes, text and similar files

void PanelFileActions::withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use) {
    // The passage may arrive later, so callers capture a copy of the row and a guarded pointer to
    // this object, never references. `use` gets no value when no passage is found.
    ResultPassage::find(row, m_services.segmentText, std::move(use));
}

QString PanelFileActions::preparedPassage(const QString& passage, const ResultRow& row, bool* masked) const {
    const ResultPassage::Prepared prepared = ResultPassage::prepare(passage, row, shield());
    *masked = prepared.masked;
    return prepared.text;
}

void PanelFileActions::copyCitationSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    QPointer<PanelFileActions> self(this);
    const ResultRow captured = *row;
    withPassage(captured, [self, captured](std::optional<QString> passage) {
        if (!self) return;
        // The shield is read when the passage arrives, not when the command started, so a change
        // made in between takes effect.
        const bool active = self->shield().isActive();
        // Without a passage the command falls back to copying the path, and the note says so.
        // copyTextSelected() has no such fallback.
        if (!passage) {
            SafeClipboard::copy(captured.url, active, self->m_services.pasteboard, &self->shield());
            Q_EMIT self->note(active ? say("Copied path (transient)") : say("Copied path"));
            return;
        }
        bool masked = false;
        // The passage is prepared before the citation is built around it, so the quote inside the
        // citation is already masked where masking applies.
        const QString text = self->preparedPassage(*passage, captured, &masked);
        const QString citation = ResultPassage::citation(text, captured);
        SafeClipboard::copy(citation, active, self->m_services.pasteboard, &self->shield());
        // "masked" only when the masking really ran.
        Q_EMIT self->note(masked ? say("Copied masked quote (transient)")
                                 : active ? say("Copied quote (transient)") : say("Copied quote with citation"));
    });
}

void PanelFileActions::copyTextSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    QPointer<PanelFileActions> self(this);
    const ResultRow captured = *row;
    withPassage(captured, [self, captured](std::optional<QString> passage) {
        if (!self) return;
        // The clipboard keeps its previous content here; only the note reports that there was
        // nothing to copy.
        if (!passage) {
            Q_EMIT self->note(say("No text available to copy"));
            return;
        }
        const bool active = self->shield().isActive();
        bool masked = false;
        const QString text = self->preparedPassage(*passage, captured, &masked);
        SafeClipboard::copy(text, active, self->m_services.pasteboard, &self->shield());
        Q_EMIT self->note(masked ? say("Copied masked text (transient)")
                                 : active ? say("Copied text (transient)") : says("Copied text from %@", {captured.name}));
    });
}

// Explicit kinds win even for a code row, and an empty set still counts as explicit. Without them
// a code row searches code only, while for any other row `kinds` keeps the request's default.
SimilarSearchRequest PanelFileActions::similarRequest(const ResultRow& row, const std::optional<QSet<FileKind>>& kinds) {
    SimilarSearchRequest request;
    request.segmentID = row.segmentID;
    request.path = row.url;
    request.isCode = row.kind == FileKind::code;
    if (kinds) request.kinds = kinds;
    else if (request.isCode) request.kinds = QSet<FileKind>{FileKind::code};
    request.matchText = says("Similar to %@", {row.name});
    return request;
}

QString PanelFileActions::similarNote(qsizetype hits) {
    return hits > 0 ? says("Found %lld similar items", {qint64(hits)}) : say("No similar items found");
}
