// The small sheet that moves one result into a folder: the pinned target
// folders and the quick targets Downloads, Desktop and Documents, or any
// folder picked with "Choose Other Folder…" (which pins it). The move runs
// through FileOperationManager as one undo batch; the sheet closes as the
// move starts, and a toast reports the outcome with an undo button. The
// search panel and the preview's action bar present it for one row.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class FileOperationManager;
class PinnedFoldersStore;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class ToastManager;

// What the sheet works with; tests pass their own.
struct MoveToFolderServices {
    FileOperationManager* files = nullptr;  // null: the shared one
    ToastManager* toasts = nullptr;         // null: the shared one
    PinnedFoldersStore* pinned = nullptr;   // null: the shared one
    // Asks for a folder; none when the user cancels. Null: a folder dialog
    // titled "Choose Destination Folder" with the button "Move Here".
    std::function<std::optional<QString>(QWidget* parent)> chooseFolder;
};

class MoveToFolderSheet : public QDialog {
    Q_OBJECT
public:
    using Services = MoveToFolderServices;

    explicit MoveToFolderSheet(ResultRow row, Services services = {}, QWidget* parent = nullptr);

    const ResultRow& row() const { return m_row; }
    // One button per target folder, in list order; each carries the folder's
    // path as its object name and the properties "current" and "pinned".
    QList<QAbstractButton*> targetButtons() const;
    QAbstractButton* chooseOtherButton() const { return m_chooseOther; }
    QAbstractButton* cancelButton() const { return m_cancel; }

    // The folder that holds `path`, the rule by which a target is current.
    static bool isCurrentTarget(const QString& itemPath, const QString& folder);
    // The path line of a target: a leading home folder written "~".
    static QString displayPath(const QString& folder);

private:
    void rebuildTargets();
    void executeMove(const QString& folder);
    void chooseOtherFolder();

    ResultRow m_row;
    Services m_services;
    QVBoxLayout* m_targets = nullptr;
    QScrollArea* m_scroll = nullptr;
    QAbstractButton* m_chooseOther = nullptr;
    QAbstractButton* m_cancel = nullptr;
};
