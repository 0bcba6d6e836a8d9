// What the panel does with files, from its file context menu and its keys:
// the menu's items open with an application,
// open a terminal or the code editor in the folder, show in the file
// manager, share by mail, archive,
// duplicate, set the desktop picture, copy files, a path or a picture's
// subject cut-out, and move to the Trash with undo. Each reports through a
// toast. The items that belong to the screen showing the menu (its own open
// action, the preview, a search by the picture) are signals. The keys' row
// actions (copying paths, file items, quotes and text, revealing, trashing,
// grouping into a new folder, archiving and undoing) take the rows the
// panel names and report short notes for its status line (`note`), the rows
// to drop after a trash (`rowsTrashed`) and a request to hide the panel.
//
// GUI thread. Archiving, duplicating, setting the desktop picture, the cut-out
// and trashing run off the GUI thread and report when they end.
#pragma once

#include "Platform/MimeApplications.h"
#include "components/PageUndoHistory.h"
#include "components/ResultRow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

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
        // Reads an indexed segment's text and answers on the GUI thread; none
        // when there is no such text or the index is not open. Null: no text.
        std::function<void(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer)> segmentText;
        // Shows the files selected in the file manager; null: FileManagerReveal.
        std::function<void(const QStringList&)> reveal;
        // Remembers a search that led to a file; null: RecentSearchesStore.
        std::function<void(const QString&)> recordSearch;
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

    // Where the copy commands write; null: the general pasteboard. A
    // development run replaces it so its copies stay in the application.
    Pasteboard* pasteboard() const { return m_services.pasteboard; }
    void setPasteboard(Pasteboard* pasteboard) { m_services.pasteboard = pasteboard; }

    // ---- the keys' row actions ----
    // Copies the row's path as text; note "Path Copied".
    void copyPathSelected(const std::optional<ResultRow>& row);
    // Copies the rows' files as file items.
    void copySelected(const std::vector<ResultRow>& rows);
    // Shows the file in the file manager and asks to hide the panel; a
    // missing file only says so. Remembers a typed query when the shield is off.
    void revealSelected(const std::optional<ResultRow>& row, const QString& query);
    void trashSelected(const std::vector<ResultRow>& rows);
    void newFolderWithSelected(const std::optional<ResultRow>& row);
    // Undoes the newest entry of `undoHistory()`; "Nothing to undo" without.
    void undoLastFileAction();
    void zipMarkedRows(const std::vector<ResultRow>& rows);
    void copyCitationSelected(const std::optional<ResultRow>& row);
    void copyTextSelected(const std::optional<ResultRow>& row);
    // The page these actions are done on has an entry to undo.
    bool canUndoFileAction() const;
    // The history the trashes and new folders go to: the page's, once set;
    // until then one of these actions' own.
    PageUndoHistory& undoHistory() const;
    void setUndoHistory(PageUndoHistory* history) { m_history = history; }

Q_SIGNALS:
    void openRequested();
    void quickLookRequested(const QString& path);
    void similarSearchRequested(const QString& path);
    // A worker finished (tests wait for it).
    void finished();
    // A note for the panel's status line.
    void note(const QString& text);
    // Rows whose files went to the Trash: drop them from the just-landed
    // list and the marks (the result list waits for the next search).
    void rowsTrashed(const QSet<QString>& ids);
    void hideRequested();

private:
    FileOperationManager& files() const;
    ToastManager& toasts() const;
    PrivacyShieldStore& shield() const;
    void withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use);
    QString preparedPassage(const QString& passage, const ResultRow& row, bool* masked) const;

    Services m_services;
    QPointer<PageUndoHistory> m_history;
    PageUndoHistory* m_ownHistory;
};
