// The search panel's actions on its results: copying paths, file items,
// quotes and text, revealing a file, trashing, grouping into a new folder,
// archiving and undoing. The panel controller calls each with the rows the
// action takes (the marked rows, else the selected row; or the selected row
// alone) and the object reports back: short notes for the panel's status
// line (`note`), toasts through ToastManager, the rows to drop from the
// panel's lists after a trash (`rowsTrashed`) and a request to hide the panel.
//
// GUI thread. File work runs in FileOperationManager's worker; the reports
// arrive later on the GUI thread, built from what was captured when the
// action started.
#pragma once

#include "components/ResultRow.h"
#include "index/Model.h"
#include "panel/SimilarSearchRequest.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class FileOperationManager;
class Pasteboard;
class PrivacyShieldStore;
class ToastManager;

class PanelFileActions : public QObject {
    Q_OBJECT
public:
    // Reads an indexed segment's text and answers on the GUI thread; none
    // when there is no such text or the index is not open.
    using SegmentTextReader =
        std::function<void(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer)>;

    struct Services {
        FileOperationManager* files = nullptr;  // null: the shared one
        ToastManager* toasts = nullptr;         // null: the shared one
        PrivacyShieldStore* shield = nullptr;   // null: the shared one
        Pasteboard* pasteboard = nullptr;       // null: the general pasteboard
        SegmentTextReader segmentText;          // null: no segment text
        // Shows the files selected in the file manager; null: FileManagerReveal.
        std::function<void(const QStringList&)> reveal;
        // Remembers a search that led to a file; null: RecentSearchesStore.
        std::function<void(const QString&)> recordSearch;
    };

    explicit PanelFileActions(QObject* parent = nullptr);
    explicit PanelFileActions(Services services, QObject* parent = nullptr);

    // Where the copy commands write; null: the general pasteboard. A
    // development run replaces it so its copies stay in the application.
    Pasteboard* pasteboard() const { return m_services.pasteboard; }
    void setPasteboard(Pasteboard* pasteboard) { m_services.pasteboard = pasteboard; }

    // Copies the row's path as text; note "Path Copied".
    void copyPathSelected(const std::optional<ResultRow>& row);
    // Copies the rows' files as file items.
    void copySelected(const std::vector<ResultRow>& rows);
    // Shows the file in the file manager and asks to hide the panel; a
    // missing file only says so. Remembers a typed query when the shield is off.
    void revealSelected(const std::optional<ResultRow>& row, const QString& query);

    void trashSelected(const std::vector<ResultRow>& rows);
    void newFolderWithSelected(const std::optional<ResultRow>& row);
    void undoLastFileAction();
    void zipMarkedRows(const std::vector<ResultRow>& rows);

    void copyCitationSelected(const std::optional<ResultRow>& row);
    void copyTextSelected(const std::optional<ResultRow>& row);

    // The engine call of "find similar" for the row; the controller runs it
    // under its own generation and shows the hits.
    static SimilarSearchRequest similarRequest(const ResultRow& row, const std::optional<QSet<FileKind>>& kinds);
    // "Found {n} similar items" / "No similar items found".
    static QString similarNote(qsizetype hits);

Q_SIGNALS:
    // A note for the panel's status line.
    void note(const QString& text);
    // Rows whose files went to the Trash: drop them from the just-landed
    // list and the marks (the result list waits for the next search).
    void rowsTrashed(const QSet<QString>& ids);
    void hideRequested();

public:
    // A trash or move of this session can be undone.
    bool canUndoFileAction() const;

private:
    void withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use);
    QString preparedPassage(const QString& passage, const ResultRow& row, bool* masked) const;
    FileOperationManager& files() const;
    ToastManager& toasts() const;
    PrivacyShieldStore& shield() const;

    Services m_services;
};
