// What the quick actions reach beyond their row: the file operations, the
// toasts, the privacy shield, the clipboard, the staging shelf and the pins
// (null: the shared ones), and the panel's and the desktop's services as
// callables. An action whose callable is unset only closes the menu, except
// the desktop picture, which is left out where no desktop setting can be
// reached. The shell fills every one the panel and this machine have
// (assembly/QuickActionPanel).
#pragma once

#include "components/ResultRow.h"
#include "documents/TableExtractor.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class FileOperationManager;
class Pasteboard;
class PinnedFilesStore;
class PrivacyShieldStore;
class StagingShelfStore;
class ToastManager;

struct QuickActionServices {
    FileOperationManager* files = nullptr;
    ToastManager* toasts = nullptr;
    PrivacyShieldStore* shield = nullptr;
    Pasteboard* pasteboard = nullptr;  // null: the general pasteboard
    StagingShelfStore* shelf = nullptr;
    PinnedFilesStore* pins = nullptr;

    // Opens the row with the desktop's default handler (an application is
    // launched); null: QDesktopServices.
    std::function<void(const ResultRow&)> open;
    // Shows the file selected in the file manager; null: FileManagerReveal.
    std::function<void(const QString& path)> reveal;
    // Shows the row in the preview window (never toggles).
    std::function<void(const ResultRow&)> quickLook;
    // Starts a search for files that look like the row.
    std::function<void(const ResultRow&)> findSimilar;
    // Floats the row above other windows.
    std::function<void(const ResultRow&)> pinToFloating;
    // Opens the folder in a code editor, or in a terminal.
    std::function<void(const QString& folder)> openInEditor;
    std::function<void(const QString& folder)> openInTerminal;
    // Offers the file to the desktop's sharing services.
    std::function<void(const ResultRow&)> share;
    // Makes the picture the desktop picture; throws with the reason. Runs
    // off the GUI thread. Null: the desktop picture item is not offered.
    std::function<void(const QString& path)> setDesktopPicture;
    // The picture's subject on a transparent ground; throws with the reason.
    // Runs off the GUI thread. Null: ImageSubjectCutout.
    std::function<QImage(const QString& path)> cutout;
    // A table read from a picture or a PDF page (0-based); off the GUI
    // thread. Null: TableExtractor.
    std::function<std::optional<TableExtractionResult>(const QString& path, int pageIndex)> readTable;
    // The page the previews remember for a PDF row; null: PDFPreviewState.
    std::function<std::optional<int>(const ResultRow&)> rememberedPage;
    // Loads an indexed segment's text and answers on the GUI thread; null:
    // the previews' passage loader.
    std::function<void(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer)> passage;
    // Rows whose files reached the Trash (the panel drops them from its lists).
    std::function<void(const ResultRow&)> trashed;
    // Called after every action that works in the background has reported
    // (tests wait for it).
    std::function<void()> finished;

    // The services above, the shared ones where unset.
    FileOperationManager& fileOperations() const;
    ToastManager& toastManager() const;
    PrivacyShieldStore& privacyShield() const;
    StagingShelfStore& stagingShelf() const;
    PinnedFilesStore& pinnedFiles() const;
    void report() const;
};
