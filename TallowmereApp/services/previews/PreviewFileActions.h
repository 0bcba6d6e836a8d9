// What the preview's action bar and its "More Actions" menu do to the one
// previewed file: copy it, its path, its matched text, a quotation with
// citation or a table read from it; trash it with undo; duplicate and
// compress it; set and clear its tags; cloak its folder; move it into the
// private collection. Every outcome is a toast of ToastManager (no style of
// its own: the manager infers it); copies go through SafeClipboard with the
// privacy shield's state read at the copy.
//
// GUI thread. Table reading, duplicating and the trash run off the GUI
// thread; each result comes back to the GUI thread and applies to the row of
// the click, whatever the preview shows by then.
#pragma once

#include "components/ResultRow.h"
#include "documents/TableExtractor.h"

#include <QObject>
#include <functional>
#include <optional>

class CollectionsStore;
class FileOperationManager;
class FinderTag;
class SecretVaultManager;
class QThreadPool;
class Pasteboard;
class PrivacyShieldStore;
class ToastManager;

class PreviewFileActions : public QObject {
    Q_OBJECT
public:
    // Loads the text of an indexed segment; answers on the GUI thread.
    using PassageLoader =
        std::function<void(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer)>;

    struct Services {
        FileOperationManager* files = nullptr;  // null: the shared one
        ToastManager* toasts = nullptr;         // null: the shared one
        PrivacyShieldStore* shield = nullptr;   // null: the shared one
        Pasteboard* pasteboard = nullptr;       // null: the general pasteboard
        PassageLoader passage;                  // null: Previews' passage loader
        // Reads a table from a picture or a PDF page (0-based); runs off the
        // GUI thread. Null: TableExtractor.
        std::function<std::optional<TableExtractionResult>(const QString& path, int pageIndex)> readTable;
        // The page the previews remember for a PDF row; null: PDFPreviewState;
        // none: the row's own page.
        std::function<std::optional<int>(const ResultRow&)> rememberedPage;
        // Where table reading runs; null: the global pool.
        QThreadPool* tablePool = nullptr;
        // The private collection files move into; null: the shared one.
        SecretVaultManager* vault = nullptr;
        // The collections that follow a file moved into it; null: the shared ones.
        CollectionsStore* collections = nullptr;
    };

    explicit PreviewFileActions(QObject* parent = nullptr);
    explicit PreviewFileActions(Services services, QObject* parent = nullptr);

    // `copy` (the host's) replaces the built-in copy of the file item.
    void copyFile(const ResultRow& row, const std::function<void()>& copy);
    void copyPath(const ResultRow& row);
    void copyMatchedText(const ResultRow& row);
    void copyQuoteWithCitation(const ResultRow& row);
    // `page`: the 1-based PDF page the host shows, if it says.
    void extractTable(const ResultRow& row, bool asTSV, std::optional<int> page);
    // `onTrash` (the host's) replaces the built-in trash and its toasts.
    void trashFile(const ResultRow& row, const std::function<void()>& onTrash);
    void duplicate(const ResultRow& row);
    void compress(const ResultRow& row);
    void toggleTag(const ResultRow& row, const FinderTag& tag);
    // Cloaks or uncloaks `folder`, then calls `changed` when set.
    void toggleCloak(const QString& folder, const std::function<void()>& changed);
    // Moves the files into the private collection off the GUI thread, one
    // after another, with one toast for all; the collections then name each
    // file where the collection put it. A file that cannot go stays where it
    // is, and the toast says how many did not.
    void moveToVault(const ResultRow& row);
    void moveToVault(const QList<ResultRow>& rows);

    // The quotation with its attribution for a cleaned passage.
    static QString citationText(const ResultRow& row, const QString& passage);
    // The table as tab-separated text or as a Markdown table.
    static QString tableText(const TableExtractionResult& table, bool asTSV);
    // The page a table is read from: the host's, else the remembered one,
    // else the row's own, else 1.
    static int tablePage(const ResultRow& row, std::optional<int> hostPage, std::optional<int> remembered);
    // The folder a row's folder actions use: the row itself for a folder.
    static QString folderOf(const ResultRow& row);
    // The privacy shield the actions read.
    PrivacyShieldStore& shield() const;

Q_SIGNALS:
    // An action that works in the background has reported (tests wait for it).
    void finished();

private:
    // Copies a text through SafeClipboard; true when the copy carries the
    // transient markers (the shield is on and asks for them).
    bool copyText(const QString& text, bool shieldActive);
    void withPassage(const ResultRow& row, std::function<void(std::optional<QString>)> use);
    FileOperationManager& files() const;
    ToastManager& toasts() const;

    Services m_services;
};
