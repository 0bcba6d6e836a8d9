// The file context menu's actions and their toasts.
#include "files/FileMenuActions.h"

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
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

QString say(const char* key) {
    return StringTable::localized(QString::fromUtf8(key));
}

QString says(const char* key, std::initializer_list<StringTable::Argument> arguments) {
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

FileMenuActions::FileMenuActions(QObject* parent) : FileMenuActions(Services{}, parent) {}

FileMenuActions::FileMenuActions(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

FileOperationManager& FileMenuActions::files() const {
    return m_services.files ? *m_services.files : FileOperationManager::shared();
}

ToastManager& FileMenuActions::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& FileMenuActions::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

Pasteboard* FileMenuActions::pasteboard() const {
    return m_services.pasteboard;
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
    FileManagerReveal::show(targets);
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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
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
            },
            Qt::QueuedConnection);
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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, failure] {
                if (!self) return;
                if (failure) self->toasts().show(says("Failed to set desktop picture: %@", {*failure}), warningIcon);
                else self->toasts().show(say("Desktop picture updated"), QStringLiteral("display"));
                Q_EMIT self->finished();
            },
            Qt::QueuedConnection);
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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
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
            },
            Qt::QueuedConnection);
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
    UndoableTrash::trash(files(), toasts(), targets, std::move(hooks));
}
