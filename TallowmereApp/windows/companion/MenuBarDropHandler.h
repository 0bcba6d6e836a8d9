// What a drop of files on the tray item does (the companion popup's drop
// zone and `tallowmere --drop PATH...` come here too): one picture starts a
// search by that picture, one video, document or code file is shown in the
// browsing window's file information, one folder is viewed in the index when
// it is a chosen folder and added otherwise (never the root or the home
// folder, which are refused with a toast), and two or more are put on the
// staging shelf. Only local files that exist count; the rest is dropped
// silently. The handler reaches the application through its links, so tests
// run it without windows. Main thread.
#pragma once

#include "components/ResultRow.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class MenuBarDropHandler {
public:
    struct Links {
        // The chosen folders, as stored.
        std::function<QStringList()> indexedFolders;
        // Opens the browsing window (no query) and brings the application forward.
        std::function<void()> openBrowsingWindow;
        // Starts a search by this picture in the browsing window.
        std::function<void(const QString& path)> searchByPicture;
        // Shows the row in the browsing window's file information.
        std::function<void(const ResultRow& row)> showFileInfo;
        // Sets (and runs) the browsing window's query.
        std::function<void(const QString& query)> setBrowsingQuery;
        // Adds a folder to the chosen folders; the owner reports the outcome.
        std::function<void(const QString& path)> addFolder;
        // Puts one file or folder on the staging shelf.
        std::function<void(const QString& path)> stage;
        // Shows the staging shelf briefly (for `seconds`).
        std::function<void(double seconds)> showStagingShelf;
        std::function<void(const QString& message, const QString& icon)> toast;
        // A toast whose message quotes a file or folder name: its style is
        // judged on `ruleText`, the message without the name, so a file
        // called "error.txt" does not turn it into an error. Absent: `toast`.
        std::function<void(const QString& message, const QString& ruleText, const QString& icon)> quotingToast;
    };

    // Sorting a single dropped file by its extension (compared in lower case).
    static const QStringList& pictureExtensions();
    static const QStringList& videoExtensions();
    static const QStringList& codeExtensions();

    explicit MenuBarDropHandler(Links links);

    void handleDroppedUrls(const QList<QUrl>& urls);

private:
    void handleDroppedFolder(const QString& folder);
    void handleDroppedFile(const QString& path);
    void stageAll(const QStringList& paths);
    void toast(const QString& message, const QString& icon) const;
    // `key` has one "%@" slot, filled with `name`.
    void toastQuoting(const QString& key, const QString& name, const QString& icon) const;

    Links m_links;
};
