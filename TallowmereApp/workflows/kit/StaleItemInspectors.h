// The detail views of one item of the stale cleaner, for its inspector
// drawer and its columns pane. The screenshot inspector: preview (180 high
// and compact without a given height), name, "Screenshot · size", the folder
// chip, five actions (Open, Quick Look, Reveal, Exclude, Select), the
// information rows and, once text recognition (on the thread pool) found
// text, that text with "Copy All". The download inspector: preview or the
// file's icon, name, reason and caution, Keep and Move to Trash, Open /
// Quick Look / Reveal / Select, and the fact rows. Each view is rebuilt for
// another item; a late recognition for an item no longer shown is dropped.
// GUI thread.
#pragma once

#include "cleanup/StaleDownloadItem.h"
#include "cleanup/StaleScreenshotItem.h"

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
    };
    static constexpr double compactPreviewHeight = 160;
    explicit DownloadItemInspector(Content content, QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    static bool isRichMedia(const StaleDownloadItem& item);
    static std::vector<std::pair<QString, QString>> factRows(const StaleDownloadItem& item, double now);

private:
    void rebuild();

    Content m_content;
    QVBoxLayout* m_column;
};
