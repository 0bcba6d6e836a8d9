// The detail views of one item of the stale cleaner, for its inspector
// drawer and its columns pane. The screenshot inspector: preview (180 high
// and compact without a given height), name, "Screenshot · size", the folder
// chip, five actions (Open, Quick Look, Reveal, Exclude, Select), the
// information rows and, once text recognition (on the thread pool) found
// text, that text with "Copy All". The download inspector: preview or the
// file's icon, name, reason and caution, Keep and Move to Trash, Open /
// Quick Look / Reveal / Select, and the fact rows; its background lookups
// (installed application, download link, zip contents, file metadata) run
// together on the thread pool for each item shown and add their rows when
// the last has answered; a lookup that finds nothing adds no row. A late
// recognition or lookup for an item no longer shown is dropped. Under the
// privacy shield the host's masking and blurring apply. GUI thread.
#pragma once

#include "cleanup/AppInstallationChecker.h"
#include "cleanup/StaleDownloadItem.h"
#include "cleanup/StaleScreenshotItem.h"
#include "extract/FileMetadataSnapshot.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

class ScreenshotItemInspector : public QWidget {
    Q_OBJECT
public:
    struct Content {
        StaleScreenshotItem item;
        bool isSelected = false;
        std::function<void()> onToggleSelected;
        std::function<void()> onQuickLook;
        std::function<void()> onWhitelist;
        std::optional<double> previewHeight;
        // The privacy shield: the shown name and folder, and the blur.
        std::function<QString(const QString&)> shownName;
        std::function<QString(const QString&)> shownPath;
        bool blurPreview = false;
    };
    static constexpr double compactPreviewHeight = 180;
    explicit ScreenshotItemInspector(Content content, QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    // The rows of the information section, label and value.
    static std::vector<std::pair<QString, QString>> informationRows(const StaleScreenshotItem& item);
    // The folder that holds the file, the home folder written "~".
    static QString folderChipText(const QString& path, const QString& home);
    const QString& recognizedText() const { return m_text; }
    // Runs recognition again (tests give their own recogniser).
    std::function<QString(const QString& path)> recognize;

private:
    void rebuild();
    void startRecognition();

    Content m_content;
    QVBoxLayout* m_column;
    QString m_text;
    std::int64_t m_textFor = -1;
    int m_run = 0;
};

class DownloadItemInspector : public QWidget {
    Q_OBJECT
public:
    struct Content {
        StaleDownloadItem item;
        bool isSelected = false;
        std::function<void()> onToggleSelected;
        std::function<void()> onQuickLook;
        std::function<void()> onKeepIgnore;
        std::function<void()> onTrashNow;
        std::optional<double> previewHeight;
        std::function<QString(const QString&)> shownName;
        std::function<QString(const QString&)> shownPath;
        bool blurPreview = false;
    };
    // What the background lookups found for one item.
    struct Lookups {
        std::optional<AppInstallationStatus> appStatus;
        std::optional<QString> provenanceURL;
        std::optional<ArchivePeekResult> archivePeek;
        std::optional<FileMetadataSnapshot> metadata;
    };
    // The lookups themselves; each runs on the thread pool.
    struct LookupServices {
        std::function<AppInstallationStatus(const QString& path)> checkInstallation;
        std::function<std::optional<QString>(const QString& path)> downloadSource;
        std::function<std::optional<ArchivePeekResult>(const QString& path, int maxEntries)> peekZip;
        std::function<FileMetadataSnapshot(const QString& path)> metadata;
    };
    // The catalogue's cached applications, the file's origin attribute, the
    // zip directory and the metadata extractor.
    static LookupServices standardLookups();
    static constexpr double compactPreviewHeight = 160;
    explicit DownloadItemInspector(Content content, QWidget* parent = nullptr);
    DownloadItemInspector(Content content, LookupServices services, QWidget* parent = nullptr);
    // Another item starts a new run of the lookups; the same item keeps
    // what its run found.
    void setContent(Content content);
    const Content& content() const { return m_content; }
    // What the current item's finished run found (none while it runs).
    const std::optional<Lookups>& lookups() const { return m_lookups; }
    // How many runs have been started (tests).
    int lookupRuns() const { return m_run; }
    static bool isRichMedia(const StaleDownloadItem& item);
    // Which lookups apply: the installed check to installers, the zip peek
    // to archives named ".zip".
    static bool checksInstallation(const StaleDownloadItem& item);
    static bool peeksZip(const StaleDownloadItem& item);
    // The fact rows, with those of a finished run of lookups.
    static std::vector<std::pair<QString, QString>> factRows(const StaleDownloadItem& item, double now,
                                                             const Lookups* lookups = nullptr);
    // The download link of a run (the origin attribute, else the first
    // where-from entry) and what the "From" row shows of it; none when the
    // link does not parse as an address.
    static std::optional<QString> downloadLink(const Lookups& lookups);
    static std::optional<QString> linkShownText(const QString& link);
    // Copies the link as plain text and announces it.
    static void copyDownloadLink(const QString& link);

private:
    void rebuild();
    void startLookups();

    Content m_content;
    LookupServices m_services;
    QVBoxLayout* m_column;
    std::optional<Lookups> m_lookups;
    int m_run = 0;
};
