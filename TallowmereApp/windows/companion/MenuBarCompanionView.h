// The companion panel at the top of the tray popup: the quick-intake row,
// the clipboard quick strip (the latest copy), the category tabs, a
// 136-point content area with the recent downloads, screenshots, pictures or
// clipboard history, the external-drives row, the staging-shelf row and the
// engine-status row. Built anew on every opening of the popup by the status
// menu controller; which rows and tabs show is read from the menu-bar
// preferences when it is built.
//
// Opening never waits for the disk: the panel shows at once with "Loading
// recent files…" and scans the folders on the global pool each time it is
// shown. A hide or the panel's end cancels the scan (the scanners stop at
// the next entry), and a cancelled or superseded scan's lists are dropped.
// Main thread.
#pragma once

#include "companion/CompanionActions.h"
#include "companion/MenuBarCard.h"
#include "folders/ConnectedStorageDetector.h"
#include "shelf/RecentFilesScanners.h"
#include "files/ClipboardHistoryItem.h"
#include "prefs/MenuBarPreferences.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

class AppModel;
class ClipboardHistoryStore;
class MenuBarCategorySegmentBar;
class MenuBarClipboardRow;
class MenuBarClipboardSection;
class MenuBarDrivesRow;
class QThreadPool;
class QVBoxLayout;
class StagingShelfStore;

// Which lists a scan fills, and how many items each may hold.
struct RecentScanRequest {
    int limit = 3;
    bool downloads = true;
    bool screenshots = true;
    bool images = true;
    bool drives = true;
};

// A scan's answer; `downloadsFolder` is the folder the "Folder" button opens.
struct RecentFileLists {
    QList<RecentDownloadItem> downloads;
    QList<RecentMediaItem> screenshots;
    QList<RecentMediaItem> images;
    QList<DetectedStorageLocation> drives;
    QString downloadsFolder;
};

class MenuBarCompanionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 350;
    static constexpr int contentHeight = 136;

    // What the panel reaches outside itself; null or empty members mean the
    // application's own.
    struct Environment {
        ClipboardHistoryStore* clipboard = nullptr;
        StagingShelfStore* shelf = nullptr;
        // Runs on the pool; must ask `isCancelled` often.
        std::function<RecentFileLists(const RecentScanRequest&, const RecentScanCancelled& isCancelled)> scan;
        // Open a file or folder with its default application; show a file
        // in the file manager; toggle the floating staging shelf.
        std::function<void(const QString& path)> openFile;
        std::function<void(const QString& path)> revealFile;
        std::function<void()> toggleStagingShelf;
        MenuBarCard::Services cards;
        QThreadPool* pool = nullptr;
    };

    // What the content area shows.
    enum class Content { loading, placeholder, section, clipboard };

    MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory initialCategory, CompanionActions actions,
                         QWidget* parent = nullptr);
    MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory initialCategory, CompanionActions actions,
                         Environment environment, QWidget* parent = nullptr);
    ~MenuBarCompanionView() override;

    // The tabs the preferences ask for, in order; downloads when none is on.
    static QList<MenuBarCompanionCategory> activeCategories();
    // The panel's fonts: the system family in the weights and sizes the tab
    // bar, the status row and the cards use. GUI thread (it reads the screen).
    static QList<QFont> warmUpFonts();
    // Loads `fonts` and draws a line in each into an image, so that the first
    // opening does not read font files from disk. Any thread; the tray item
    // runs it once on the pool after start-up.
    static void warmUp(const QList<QFont>& fonts);
    // The scan the live panel runs: the XDG folders, the screenshot folder,
    // then the three scanners one after another, and the mounted drives with
    // their free space. Any thread but the GUI's.
    static RecentFileLists scanFolders(const RecentScanRequest& request, const RecentScanCancelled& isCancelled,
                                       const RecentFileProvider& files = RecentFileProvider::live());

    // Starts a scan (the panel does this whenever it is shown); a running
    // one is cancelled first.
    void refreshData();
    // Cancels the running scan; its lists will be dropped.
    void cancelRefresh();
    void selectCategory(MenuBarCompanionCategory category);

    bool isLoading() const { return m_isLoading; }
    bool isScanning() const { return m_scanning; }
    MenuBarCompanionCategory selectedCategory() const { return m_selectedCategory; }
    Content content() const { return m_shownContent; }
    QWidget* contentArea() const { return m_contentArea; }
    QWidget* contentWidget() const { return m_contentWidget; }
    MenuBarCategorySegmentBar* segmentBar() const { return m_segmentBar; }
    QWidget* quickIntakeRow() const { return m_quickIntakeRow; }
    MenuBarClipboardRow* clipboardStrip() const { return m_clipboardStrip; }
    MenuBarDrivesRow* drivesRow() const { return m_drivesRow; }
    QWidget* stagingShelfRow() const { return m_stagingShelfRow; }
    QWidget* engineStatusRow() const { return m_engineStatusRow; }
    const std::optional<QString>& clipboardFeedback() const { return m_clipboardFeedback; }
    const QList<RecentDownloadItem>& recentDownloads() const { return m_recentDownloads; }
    const QList<RecentMediaItem>& recentScreenshots() const { return m_recentScreenshots; }
    const QList<RecentMediaItem>& recentImages() const { return m_recentImages; }

    // The actions the sections and the clipboard tab run.
    void openItem(const QString& path);
    void revealItem(const QString& path);
    void openDownloadsFolder();
    void restoreClipboardItem(const ClipboardHistoryItem& item);
    void clearClipboardHistory();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ClipboardHistoryStore& clipboard() const;
    StagingShelfStore& shelf() const;
    void showContent(bool animated);
    QWidget* makeContent();
    void updateStagingShelfRow();
    void updateClipboardStrip();
    void dropClipboardStrip();
    void updateDrivesRow();
    void finishRefresh(const RecentFileLists& lists);

    AppModel& m_model;
    CompanionActions m_actions;
    Environment m_environment;

    std::optional<QString> m_clipboardFeedback;
    bool m_isLoading = true;
    MenuBarCompanionCategory m_selectedCategory;
    QList<RecentDownloadItem> m_recentDownloads;
    QList<RecentMediaItem> m_recentScreenshots;
    QList<RecentMediaItem> m_recentImages;
    QList<DetectedStorageLocation> m_drives;
    QString m_downloadsFolder;

    // The scan in flight: its cancel flag and its number; a finishing scan
    // whose number is not the latest is dropped.
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    bool m_scanning = false;

    QVBoxLayout* m_stack = nullptr;
    QWidget* m_quickIntakeRow = nullptr;
    MenuBarClipboardRow* m_clipboardStrip = nullptr;
    MenuBarDrivesRow* m_drivesRow = nullptr;
    MenuBarCategorySegmentBar* m_segmentBar = nullptr;
    QWidget* m_contentArea = nullptr;
    QPointer<QWidget> m_contentWidget;
    MenuBarClipboardSection* m_clipboardSection = nullptr;
    Content m_shownContent = Content::loading;
    QWidget* m_stagingShelfRow = nullptr;
    QWidget* m_engineStatusRow = nullptr;
};
