// What the items of the file context menu do: open with an application,
// open a terminal or the code editor in the folder, show in the file
// manager, share by mail, archive,
// duplicate, set the desktop picture, copy files, a path or a picture's
// subject cut-out, and move to the Trash with undo. Each reports through a
// toast. The items that belong to the screen showing the menu (its own open
// action, the preview, a search by the picture) are signals.
//
// GUI thread. Archiving, duplicating, setting the desktop picture, the cut-out
// and trashing run off the GUI thread and report when they end.
#pragma once

#include "Platform/MimeApplications.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class FileOperationManager;
class PinnedFilesStore;
class RecentlyOpenedStore;
class Pasteboard;
class PrivacyShieldStore;
class ToastManager;

class FileMenuActions : public QObject {
    Q_OBJECT
public:
    struct Services {
        FileOperationManager* files = nullptr;  // null: the shared one
        ToastManager* toasts = nullptr;         // null: the shared one
        PrivacyShieldStore* shield = nullptr;   // null: the shared one
        Pasteboard* pasteboard = nullptr;       // null: the general pasteboard
        // Sets the desktop picture (off the GUI thread; throws on failure);
        // null: DesktopPictureManager.
        std::function<void(const QString&)> setDesktopPicture;
        // Starts a detached program; false when it could not start (then
        // reported). Null: ProgramLaunch.
        std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)> start;
        // Opens a terminal in the folder (off the GUI thread); null: TerminalLauncher.
        std::function<void(const QString& folder)> openTerminal;
        // Opens the folder in the chosen code editor (off the GUI thread);
        // null: CodeEditor with the "codeEditor" setting.
        std::function<void(const QString& folder)> openEditor;
        // Mails the files; null: MailComposer::send.
        std::function<void(const QStringList& paths)> mail;
        PinnedFilesStore* pins = nullptr;        // null: the shared one
        RecentlyOpenedStore* recents = nullptr;  // null: the shared one
    };

    explicit FileMenuActions(QObject* parent = nullptr);
    explicit FileMenuActions(Services services, QObject* parent = nullptr);

    void openWith(const MimeApplications::Application& application, const QStringList& targets);
    void openInTerminal(const QString& clicked, bool isFolder);
    // The folder (the clicked one, or the file's) in the chosen code editor.
    void openInEditor(const QString& clicked, bool isFolder);
    // The files attached to a new mail (MailComposer); a failure is told.
    void share(const QStringList& targets);
    void reveal(const QStringList& targets);
    void compress(const QStringList& targets);
    void duplicate(const QStringList& targets, const QString& clicked);
    void setDesktopPicture(const QString& clicked);
    void copy(const QStringList& targets);
    void copyFilePath(const QString& clicked);
    void copyCutout(const QString& clicked);
    void trash(const QStringList& targets, const QString& clicked);
    // Unpins all when every target is pinned, else pins them; the pin toast.
    void togglePin(const QStringList& targets);

    // The text "File Path" copies: the full path, or "~/…/<folder>/<name>"
    // while the shield is on and masks paths.
    static QString filePathText(const QString& path, bool shieldActive, bool maskPaths);

Q_SIGNALS:
    void openRequested();
    void quickLookRequested(const QString& path);
    void similarSearchRequested(const QString& path);
    // A worker finished (tests wait for it).
    void finished();

private:
    FileOperationManager& files() const;
    ToastManager& toasts() const;
    PrivacyShieldStore& shield() const;
    Pasteboard* pasteboard() const;

    Services m_services;
};
