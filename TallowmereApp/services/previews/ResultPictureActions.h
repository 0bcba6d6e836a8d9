// The picture and table tools of the result menu: make an image the desktop
// picture, copy an image's foreground subject as a transparent picture, copy
// an image as PNG, and read a table out of an image or the PDF page shown for
// the result and copy it as tab-separated text or a Markdown table. The heavy
// work runs off the GUI thread; every outcome is one toast. GUI thread.
//
// The desktop picture goes through the file menu's action and the table
// through the preview's, so every menu of the application says the same; the
// tables are read on one pool of two threads of their own, so a slow page
// (the recogniser may take up to two minutes) never holds up the thumbnails.
// An instance must live until its work has reported (`finished`).
#pragma once

#include "components/ResultRow.h"
#include "documents/TableExtractor.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>

class FileMenuActions;
class Pasteboard;
class PreviewFileActions;
class PrivacyShieldStore;
class ToastManager;

class ResultPictureActions : public QObject {
    Q_OBJECT
public:
    enum class TableFormat { tsv, markdown };

    // Each null member means the application's own.
    struct Services {
        ToastManager* toasts = nullptr;
        PrivacyShieldStore* shield = nullptr;
        Pasteboard* pasteboard = nullptr;  // null: the general pasteboard
        // Off the GUI thread; throws with the reason. Null: DesktopPictureManager.
        std::function<void(const QString& path)> setDesktopPicture;
        // Off the GUI thread; throws CutoutError. Null: ImageSubjectCutout.
        std::function<QImage(const QString& path)> cutout;
        std::function<std::optional<QByteArray>(const QString& path)> pngData;
        std::function<std::optional<QImage>(const QString& path)> universalImage;
        // Off the GUI thread, 0-based page. Null: TableExtractor.
        std::function<std::optional<TableExtractionResult>(const QString& path, int pageIndex)> readTable;
        // The page the previews stand on; null: PDFPreviewState.
        std::function<std::optional<int>(const ResultRow&)> rememberedPage;
    };

    explicit ResultPictureActions(QObject* parent = nullptr);
    explicit ResultPictureActions(Services services, QObject* parent = nullptr);

    // Which tools the menu offers for a row (the menu offers them for one
    // acted-on row only).
    static bool canSetDesktopPicture(const ResultRow& row);
    static bool canCopySubject(const ResultRow& row);
    static bool canCopyAsPNG(const ResultRow& row);
    static bool canExtractTable(const ResultRow& row);

    void setDesktopPicture(const ResultRow& row);
    void copySubject(const ResultRow& row);
    void copyAsPNG(const ResultRow& row);
    void copyTable(const ResultRow& row, TableFormat format);

    // Tables read at once at most, by every instance together; more wait their turn.
    static constexpr int tableThreads = 2;
    static QThreadPool& tablePool();

Q_SIGNALS:
    // A tool's work ended (tests wait for it).
    void finished();

private:
    ToastManager& toasts() const;
    PrivacyShieldStore& shield() const;
    bool copiedTransient() const;

    Services m_services;
    FileMenuActions* m_fileActions;
    PreviewFileActions* m_previewActions;
};
