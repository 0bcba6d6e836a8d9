// The file context menu's actions and their toasts.
#include "files/FileMenuActions.h"

#include "appcore/GuiThread.h"
#include "search/RecentSearchesStore.h"

#include "components/ResultPassage.h"

#include "Platform/Error.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/UndoableTrash.h"
#include "documents/DesktopPictureManager.h"
#include "documents/ImageSubjectCutout.h"
#include "files/FileOperationManager.h"
#include "files/ApplicationLauncher.h"
#include "files/TerminalLauncher.h"
#include "files/CodeEditor.h"
#include "appcore/AppSettings.h"
#include "components/MailComposer.h"
#include "components/ProgramLaunch.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

FileMenuActions::FileMenuActions(QObject* parent) : FileMenuActions(Services{}, parent) {}

FileMenuActions::FileMenuActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_ownHistory(new PageUndoHistory(this, m_services.toasts)) {}

PageUndoHistory& FileMenuActions::undoHistory() const { return m_history ? *m_history : *m_ownHistory; }

FileOperationManager& FileMenuActions::files() const {
    return m_services.files ? *m_services.files : FileOperationManager::shared();
}

ToastManager& FileMenuActions::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& FileMenuActions::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

void FileMenuActions::openWith(const MimeApplications::Application& application, const QStringList& targets) {
    RecentlyOpenedStore& recents = m_services.recents ? *m_services.recents : RecentlyOpenedStore::shared();
    for (const QString& target : targets) recents.recordOpen(target);
    // A spawn returns at once; a program that cannot start is told, and the
    // rest of the request is dropped with it.
    for (const QStringList& command : ApplicationLauncher::commands(application, targets)) {
        const bool started = m_services.start
                                 ? m_services.start(command.first(), command.mid(1), QString())
                                 : ProgramLaunch::start(command, ProgramLaunch::Purpose::openWith, application.name);
        if (!started) {
            ProgramLaunch::report(ProgramLaunch::Purpose::openWith, application.name, command.first());
            return;
        }
    }
}

void FileMenuActions::openInTerminal(const QString& clicked, bool isFolder) {
    const QString folder = isFolder ? clicked : QFileInfo(clicked).absolutePath();
    const auto open = m_services.openTerminal;
    QThreadPool::globalInstance()->start([open, folder] {
        if (open) open(folder);
        else TerminalLauncher::open(folder);
    });
}

void FileMenuActions::openInEditor(const QString& clicked, bool isFolder) {
    const QString folder = isFolder ? clicked : QFileInfo(clicked).absolutePath();
    const auto open = m_services.openEditor;
    const std::optional<QString> editorID = AppSettings::defaults().text(QStringLiteral("codeEditor"));
    // Finding the editor reads desktop entries and opening starts a process.
    QThreadPool::globalInstance()->start([open, editorID, folder] {
        if (open) open(folder);
        else CodeEditor::chosen(editorID).openFolder(folder);
    });
}

void FileMenuActions::share(const QStringList& targets) {
    if (targets.isEmpty()) return;
    if (m_services.mail) m_services.mail(targets);
    else MailComposer::send(targets);
}

void FileMenuActions::togglePin(const QStringList& targets) {
    if (targets.isEmpty()) return;
    PinnedFilesStore& pins = m_services.pins ? *m_services.pins : PinnedFilesStore::shared();
    if (pins.areAllPinned(targets)) PinnedFilesStore::showPinToast(false, pins.unpin(targets), toasts());
    else PinnedFilesStore::showPinToast(true, pins.pin(targets), toasts());
}

void FileMenuActions::reveal(const QStringList& targets) {
    if (m_services.reveal) m_services.reveal(targets);
    else FileManagerReveal::show(targets);
}

void FileMenuActions::compress(const QStringList& targets) {
    QPointer<FileMenuActions> self(this);
    files().compressItems(targets, [self](ArchiveOutcome outcome) {
        if (!self) return;
        if (outcome.error) self->toasts().show(outcome.error->description, warningIcon);
        else self->toasts().show(says("Created %@", {nameOf(outcome.archive)}), QStringLiteral("archivebox.fill"));
        Q_EMIT self->finished();
    });
}

void FileMenuActions::duplicate(const QStringList& targets, const QString& clicked) {
    if (targets.isEmpty()) return;
    // Copies can take long (a folder, another file system): off the GUI thread.
    QPointer<FileMenuActions> self(this);
    QThreadPool::globalInstance()->start([self, targets, clicked] {
        qint64 succeeded = 0, failed = 0;
        QString lastError;
        for (const QString& path : targets) {
            try {
                FileOperationManager::duplicateItem(path);
                ++succeeded;
            } catch (const std::exception& error) {
                ++failed;
                lastError = failureText(error);
            }
        }
        GuiThread::post(
            [self, succeeded, failed, lastError, clicked] {
                if (!self) return;
                if (succeeded == 0)
                    self->toasts().show(says("Failed to duplicate: %@", {lastError}), warningIcon);
                else if (failed > 0)
                    self->toasts().show(says("Duplicated %lld items; %lld failed", {succeeded, failed}), warningIcon);
                else
                    self->toasts().show(succeeded == 1 ? says("Duplicated “%@”", {nameOf(clicked)})
                                                       : says("Duplicated %lld items", {succeeded}),
                                        QStringLiteral("plus.square.on.square"));
                Q_EMIT self->finished();
            });
    });
}

void FileMenuActions::setDesktopPicture(const QString& clicked) {
    // The desktop's own commands can take seconds: off the GUI thread.
    QPointer<FileMenuActions> self(this);
    const auto setter = m_services.setDesktopPicture;
    QThreadPool::globalInstance()->start([self, clicked, setter] {
        std::optional<QString> failure;
        try {
            if (setter) setter(clicked);
            else DesktopPictureManager::setDesktopPicture(clicked);
        } catch (const std::exception& error) {
            failure = failureText(error);
        }
        GuiThread::post(
            [self, failure] {
                if (!self) return;
                // The desktop's own failure already opens with what failed.
                const QString opening = say("Failed to set desktop picture: %@").section(QStringLiteral("%@"), 0, 0);
                if (failure)
                    self->toasts().show(failure->startsWith(opening) ? *failure
                                                                     : says("Failed to set desktop picture: %@", {*failure}),
                                        warningIcon);
                else self->toasts().show(say("Desktop picture updated"), QStringLiteral("display"));
                Q_EMIT self->finished();
            });
    });
}

void FileMenuActions::copy(const QStringList& targets) {
    if (targets.isEmpty()) return;
    QList<PasteboardObject> objects;
    for (const QString& path : targets) objects << QUrl::fromLocalFile(path);
    SafeClipboard::copy(objects, shield().isActive(), pasteboard(), &shield());
    toasts().show(targets.size() == 1 ? say("Copied file") : says("Copied %lld files", {qint64(targets.size())}),
                  QStringLiteral("doc.on.doc"));
}

QString FileMenuActions::filePathText(const QString& path, bool shieldActive, bool maskPaths) {
    if (!(shieldActive && maskPaths)) return path;
    const QFileInfo info(path);
    return QStringLiteral("~/…/") + QFileInfo(info.absolutePath()).fileName() + u'/' + info.fileName();
}

void FileMenuActions::copyFilePath(const QString& clicked) {
    const bool active = shield().isActive();
    SafeClipboard::copy(filePathText(clicked, active, shield().maskPaths()), active, pasteboard(), &shield());
    toasts().show(active ? say("Copied Path (transient)") : say("Copied Path"), QStringLiteral("checkmark.circle.fill"));
}

void FileMenuActions::copyCutout(const QString& clicked) {
    QPointer<FileMenuActions> self(this);
    QThreadPool::globalInstance()->start([self, clicked] {
        QImage cutout;
        QString failure;
        try {
            cutout = ImageSubjectCutout::extractCutout(clicked);
        } catch (const std::exception& error) {
            failure = failureText(error);
        }
        GuiThread::post(
            [self, cutout, failure] {
                if (!self) return;
                if (cutout.isNull()) {
                    self->toasts().show(says("Failed to extract cutout: %@", {failure}), warningIcon);
                } else {
                    const bool active = self->shield().isActive();
                    SafeClipboard::copy(QList<PasteboardObject>{cutout}, active, self->pasteboard(), &self->shield());
                    self->toasts().show(active ? say("Copied Cutout (transient PNG)") : say("Copied Cutout (transparent PNG)"),
                                        QStringLiteral("person.crop.rectangle.badge.plus"));
                }
                Q_EMIT self->finished();
            });
    });
}

void FileMenuActions::trash(const QStringList& targets, const QString& clicked) {
    QPointer<FileMenuActions> self(this);
    UndoableTrash::Hooks hooks;
    hooks.name = nameOf(clicked);
    hooks.trashed = [self](const TrashOutcome&) {
        if (self) Q_EMIT self->finished();
    };
    hooks.restored = [self](const RestoreOutcome&) {
        if (self) Q_EMIT self->finished();
    };
    hooks.history = &undoHistory();
    UndoableTrash::trash(files(), toasts(), targets, std::move(hooks));
}

// MARK: paths, file items and revealing

void FileMenuActions::copyPathSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    SafeClipboard::copy(row->url, shield().isActive(), m_services.pasteboard, &shield());
    Q_EMIT note(say("Path Copied"));
}

void FileMenuActions::copySelected(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QList<PasteboardObject> objects;
    for (const ResultRow& row : rows) objects << QUrl::fromLocalFile(row.url);
    SafeClipboard::copy(objects, shield().isActive(), m_services.pasteboard, &shield());
    // What went to the clipboard are files, so the note speaks of files.
    const qint64 n = qint64(rows.size());
    if (shield().isActive())
        Q_EMIT note(n == 1 ? say("Copied file (transient)") : says("Copied %lld files (transient)", {n}));
    else
        Q_EMIT note(n == 1 ? says("Copied %@", {rows.front().name}) : says("Copied %lld files", {n}));
}

void FileMenuActions::revealSelected(const std::optional<ResultRow>& row, const QString& query) {
    if (!row) return;
    if (!QFileInfo::exists(row->url) && !QFileInfo(row->url).isSymLink()) {
        Q_EMIT note(say("Original file is missing or unavailable"));
        return;
    }
    const QString trimmed = query.trimmed();
    if (!shield().isActive() && !trimmed.isEmpty()) {
        if (m_services.recordSearch) m_services.recordSearch(trimmed);
        else RecentSearchesStore::shared().add(trimmed);
    }
    if (m_services.reveal) m_services.reveal({row->url});
    else FileManagerReveal::show({row->url});
    Q_EMIT hideRequested();
}

// MARK: trash, new folder, archive and undo

void FileMenuActions::trashSelected(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QStringList urls;
    QHash<QString, QString> idOfPath;
    for (const ResultRow& row : rows) {
        urls << row.url;
        idOfPath.insert(row.url, row.id);
    }
    const QString firstName = rows.front().name;
    QPointer<FileMenuActions> self(this);
    UndoableTrash::Hooks hooks;
    hooks.name = firstName;
    hooks.trashed = [self, idOfPath, total = qint64(urls.size())](const TrashOutcome& outcome) {
        if (!self) return;
        // Only the rows whose files really moved leave the panel's lists.
        QSet<QString> moved;
        for (const TrashRecord& record : outcome.records) moved.insert(idOfPath.value(record.originalURL));
        if (outcome.cancelled) {
            if (!moved.isEmpty()) Q_EMIT self->rowsTrashed(moved);
            Q_EMIT self->note(say("Trash Cancelled"));
            return;
        }
        if (outcome.records.empty()) {
            if (outcome.failure) Q_EMIT self->note(say("Could not move to Trash"));
            return;
        }
        if (outcome.failure) Q_EMIT self->note(says("Moved %lld of %lld items to Trash", {qint64(outcome.records.size()), total}));
        else Q_EMIT self->note(say("Moved to Trash"));
        Q_EMIT self->rowsTrashed(moved);
    };
    hooks.history = &undoHistory();
    UndoableTrash::trash(files(), toasts(), urls, std::move(hooks));
}

void FileMenuActions::newFolderWithSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    const QString url = row->url;
    const QString name = row->name;
    QPointer<FileMenuActions> self(this);
    files().newFolderWithSelectionAsync({url}, say("New Folder with Items"), [self, name](NewFolderOutcome outcome) {
        if (!self) return;
        if (outcome.move.cancelled) {
            Q_EMIT self->note(say("Operation Cancelled"));
            return;
        }
        if (outcome.folder.isEmpty() || outcome.move.error || outcome.move.records.empty()) {
            const QString reason = outcome.move.error ? outcome.move.error->description : QString();
            self->toasts().show(says("Could not create folder: %@", {reason}),
                                QStringLiteral("exclamationmark.triangle.fill"));
            return;
        }
        // Undo puts back this move: the page's entry for it.
        QPointer<ToastManager> shown(&self->toasts());
        const quint64 id = self->undoHistory().push(UndoableTrash::moveEntry(
            self->files(), outcome.move, say("New Folder with Items"), [shown, name](const RestoreOutcome& result) {
                if (!shown) return;
                if (result.restored.isEmpty()) shown->show(says("Could not restore “%@”", {name}), warningIcon);
                else shown->show(says("Restored “%@”", {name}), QStringLiteral("arrow.uturn.backward"));
            }));
        self->toasts().show(says("Created “%@” with “%@”", {QFileInfo(outcome.folder).fileName(), name}),
                            QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"),
                            self->undoHistory().undoAction(id));
    });
}

bool FileMenuActions::canUndoFileAction() const { return undoHistory().canUndo(); }

void FileMenuActions::undoLastFileAction() {
    if (!undoHistory().undoNewest())
        toasts().show(say("Nothing to undo"), QStringLiteral("arrow.uturn.backward"));
}

void FileMenuActions::zipMarkedRows(const std::vector<ResultRow>& rows) {
    if (rows.empty()) return;
    QStringList urls;
    for (const ResultRow& row : rows) urls << row.url;
    QPointer<FileMenuActions> self(this);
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

void FileMenuActions::withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use) {
    ResultPassage::find(row, m_services.segmentText, std::move(use));
}

QString FileMenuActions::preparedPassage(const QString& passage, const ResultRow& row, bool* masked) const {
    const ResultPassage::Prepared prepared = ResultPassage::prepare(passage, row, shield());
    *masked = prepared.masked;
    return prepared.text;
}

void FileMenuActions::copyCitationSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    QPointer<FileMenuActions> self(this);
    const ResultRow captured = *row;
    withPassage(captured, [self, captured](std::optional<QString> passage) {
        if (!self) return;
        const bool active = self->shield().isActive();
        if (!passage) {
            SafeClipboard::copy(captured.url, active, self->m_services.pasteboard, &self->shield());
            Q_EMIT self->note(active ? say("Copied path (transient)") : say("Copied path"));
            return;
        }
        bool masked = false;
        const QString text = self->preparedPassage(*passage, captured, &masked);
        const QString citation = ResultPassage::citation(text, captured);
        SafeClipboard::copy(citation, active, self->m_services.pasteboard, &self->shield());
        // "masked" only when the masking really ran.
        Q_EMIT self->note(masked ? say("Copied masked quote (transient)")
                                 : active ? say("Copied quote (transient)") : say("Copied quote with citation"));
    });
}

void FileMenuActions::copyTextSelected(const std::optional<ResultRow>& row) {
    if (!row) return;
    QPointer<FileMenuActions> self(this);
    const ResultRow captured = *row;
    withPassage(captured, [self, captured](std::optional<QString> passage) {
        if (!self) return;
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
