// The operations the panel's root and chrome views run when a control
// fires: one closure per control, each reaching one controller (or
// application controller) operation. An unset closure does nothing, so a
// host wires only what it has. GUI thread.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

struct PanelChromeActions {
    // Header.
    std::function<void()> exitClipboardHistoryMode;
    std::function<void()> clearQueryImage;
    std::function<void()> searchClipboardImage;
    std::function<void(const QString& hex)> applyColorFilter;  // clears the hint first
    std::function<void()> unlockAllUnreadableFolders;
    std::function<void(const QString& folder)> unlockFolder;  // the banner's "Unlock <folder>"
    std::function<void(const QString& text)> setQuery;
    std::function<void(bool grid)> setViewMode;
    // Strips and lists.
    std::function<void(int index)> removePill;
    std::function<void()> executeActionIntent;
    std::function<void(int index)> executeSlashCommand;
    std::function<void(int index)> restoreClipboardItem;  // restore, hide panel, hide application
    std::function<void()> openMenuBarSettings;              // hides the panel first
    std::function<void()> showHotkeyPicker;                 // the header's menu; hides the panel first
    // Footer.
    std::function<void()> compareMarkedRows;
    std::function<void()> stageSelected;
    std::function<void()> zipMarkedRows;
    std::function<void()> clearMarks;
    // State screens and the code hint.
    std::function<void()> chooseFolders;      // hides the panel, then the app controller
    std::function<void()> chooseCodeFolders;  // hides the panel, then the app controller
    std::function<void()> retrySearch;
    std::function<void(bool paused)> setIndexingPaused;
    std::function<void()> clearFilters;
    // Drops.
    std::function<void(const QString& folder)> addFolder;
    std::function<void(const QString& path)> setQueryImageFile;
    std::function<void(const QImage& image)> setQueryImage;

    static void run(const std::function<void()>& action) {
        if (action) action();
    }
};
