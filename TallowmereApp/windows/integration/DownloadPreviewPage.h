// What the browsing window's Forgotten Downloads page shows until the
// cleaner itself is built: the files of the downloads folder, newest first,
// and beside them an inspector column for the chosen file — its inline
// preview at the compact inspector height, its name, size and date. The
// preview's Quick Look action is the caller's. The folder is listed on the
// global thread pool each time the page is shown. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class DownloadInlinePreviewView;
class QLabel;
class QListWidget;
class QStackedWidget;

class DownloadPreviewPage : public QWidget {
    Q_OBJECT
public:
    // The compact preview's height in the download inspector.
    static constexpr int previewHeight = 160;
    // The most files listed.
    static constexpr int listLimit = 500;

    struct Entry {
        QString path;
        qint64 size = 0;
        double modified = 0;  // seconds since 1970
    };
    // The regular, visible files directly in `folder`, newest first, at most
    // `listLimit`. Blocking.
    static std::vector<Entry> list(const QString& folder);

    DownloadPreviewPage(const QString& folder, std::function<void(const QString& path)> quickLook,
                        QWidget* parent = nullptr);

    QListWidget* fileList() const { return m_list; }
    // Null until a file is chosen.
    DownloadInlinePreviewView* preview() const { return m_preview; }
    // Shows `path` in the inspector column.
    void select(const QString& path);
    // Lists the folder again.
    void reload();

Q_SIGNALS:
    // The folder's files arrived (tests).
    void listed(int count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(const std::vector<Entry>& entries);

    QString m_folder;
    std::function<void(const QString&)> m_quickLook;
    std::vector<Entry> m_entries;
    QListWidget* m_list;
    QStackedWidget* m_inspector;
    QWidget* m_details;
    DownloadInlinePreviewView* m_preview = nullptr;
    QLabel* m_name;
    QLabel* m_facts;
    QLabel* m_empty;
};
