// The cleaner's two sheets. The trash review lists the downloads about to
// go, each Included, Excluded or Kept, with a caution banner for recently
// opened files and unverified installers; Confirm hands the kept files to
// the keep action first and the queued ones to the trash. The kept-files
// sheet lists the ignored downloads, most recent first, with Restore and
// Restore All. Both are window-modal dialogs; the review's rules are a
// plain state tested on their own. GUI thread.
#pragma once

#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleDownloadItem.h"

#include <QDialog>
#include <QSet>
#include <QUuid>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

struct DownloadTrashReviewState {
    enum class Row { included, excluded, kept };
    std::vector<StaleDownloadItem> initialItems;
    QSet<QUuid> includedIDs;
    QSet<QUuid> keptIDs;

    // Every file starts checked and not kept.
    explicit DownloadTrashReviewState(std::vector<StaleDownloadItem> items);
    Row row(const QUuid& id) const;
    void toggleCheckbox(const QUuid& id);
    void toggleKeep(const QUuid& id);
    std::vector<StaleDownloadItem> queuedItems() const;
    std::vector<StaleDownloadItem> keptItems() const;
    int cautionCount(double now) const;
    std::int64_t queuedTotalBytes() const;
    QString summary() const;
    // Empty when no queued file has a caution.
    QString cautionText(double now) const;
    QString footerNote() const;
    QString confirmLabel() const;
    bool confirmEnabled() const;
    bool confirmIsDestructive() const;
};

class DownloadTrashReviewSheet : public QDialog {
    Q_OBJECT
public:
    using Handler = std::function<void(std::vector<StaleDownloadItem>)>;
    DownloadTrashReviewSheet(std::vector<StaleDownloadItem> items, Handler onKeepAndExclude, Handler onConfirmTrash,
                             QWidget* parent = nullptr);
    const DownloadTrashReviewState& state() const { return m_state; }
    void toggleCheckbox(const QUuid& id);
    void toggleKeep(const QUuid& id);
    void confirm();
    QPushButton* confirmButton() const { return m_confirm; }
    // How file names show (the privacy shield's masking); none: as they are.
    void setShownName(std::function<QString(const QString&)> shownName);

private:
    void refresh();

    std::function<QString(const QString&)> m_shownName;

    DownloadTrashReviewState m_state;
    Handler m_onKeep;
    Handler m_onTrash;
    QLabel* m_summary;
    QWidget* m_banner;
    QLabel* m_bannerText;
    QVBoxLayout* m_rows;
    QLabel* m_note;
    QPushButton* m_confirm;
};

class IgnoredDownloadsSheet : public QDialog {
    Q_OBJECT
public:
    IgnoredDownloadsSheet(IgnoredDownloadsStore& store, std::function<void(const QString&)> onRestorePath,
                          std::function<void()> onClearAll, QWidget* parent = nullptr);
    // The path with every occurrence of the home folder written "~".
    static QString displayedPath(const QString& path, const QString& home);
    const std::vector<IgnoredDownloadEntry>& entries() const { return m_entries; }
    void restore(const QString& path);
    void restoreAll();
    QPushButton* restoreAllButton() const { return m_restoreAll; }
    // How names and paths show (the privacy shield's masking), taken at the
    // next showing; none: as they are.
    std::function<QString(const QString&)> shownName;
    std::function<QString(const QString&)> shownPath;

protected:
    void showEvent(QShowEvent*) override;

private:
    void rebuild();

    IgnoredDownloadsStore& m_store;
    std::function<void(const QString&)> m_onRestorePath;
    std::function<void()> m_onClearAll;
    std::vector<IgnoredDownloadEntry> m_entries;
    QPushButton* m_restoreAll;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
};
