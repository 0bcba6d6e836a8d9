// The small interfaces through which the shell reaches the subsystems it
// creates and wires: the index engine, the search panel, the browsing window,
// the hot key, the settings page, toasts, opening
// files and screen captures. Each subsystem implements its own; the
// shell owns them through ShellServices; tests hand recorders instead.
// Main thread.
#pragma once

#include "appcore/IndexStatus.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

class EngineLink {
public:
    virtual ~EngineLink() = default;
    virtual void start() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes) = 0;
    virtual void setCodeFolders(const QStringList& roots, const QStringList& excluded) = 0;
    virtual void volumesChanged() = 0;
    virtual void setBackfillBlocker(const std::optional<QString>& blocker) = 0;
    virtual void setHeldUntil(const std::optional<double>& date) = 0;
    virtual void modelArrived() = 0;
    // Every chosen folder is walked again and synced (the menu's "Force
    // Re-index All Folders…"); while indexing is paused or held, the sync
    // waits for it.
    virtual void rescan() = 0;
    // A damaged index (IndexStatus::indexDamaged) is set aside under a new
    // name in the index folder, never deleted, and a new one is built from
    // the chosen folders; `done` gets that name, or the error that left
    // everything as it was. Main thread.
    virtual void rebuildDamagedIndex(std::function<void(const QString& keptAs, const std::optional<QString>& error)> done) = 0;
    // The application moved or renamed a file, or put it in the private
    // collection: its rows follow at once, without waiting for a crawl.
    virtual void moveFileInIndex(const QString& from, const QString& to) = 0;
    virtual void deleteFileFromIndex(const QString& path) = 0;
    // Opens a file in its application at a place (seconds, page or line).
    virtual void open(const QString& path, const QString& kind, std::optional<double> location,
                      const std::optional<QString>& excerpt) = 0;
    // Paths the folder watcher saw change, on any thread (none without an engine).
    virtual void watchChangedFiles(std::function<void(const QStringList&)> listener) { (void)listener; }
    // (old path, new path) of files moved outside the application, as the
    // index's sync found them; on any thread (none without an engine).
    using MovedPaths = std::vector<std::pair<QString, QString>>;
    virtual void watchIndexMoves(std::function<void(const MovedPaths&)> listener) { (void)listener; }
    // The index's `limit` newest files, answered on the main thread.
    virtual void recentFilePaths(int limit, std::function<void(QStringList)> reply) { (void)limit; reply({}); }
    // Called with every status report, on the main thread.
    std::function<void(const IndexStatus&)> onStatus;
};

class PanelLink {
public:
    virtual ~PanelLink() = default;
    virtual void show(bool preservingQuery) = 0;
    virtual void hide() = 0;
    virtual void toggle() = 0;
    virtual QString query() const = 0;
    virtual void setQuery(const QString& query) = 0;
    virtual bool isVisible() const = 0;
};

struct ResultRow;

class BrowsingWindowLink {
public:
    virtual ~BrowsingWindowLink() = default;
    // None for query and kind: the window as it was.
    virtual void show(const std::optional<QString>& query, const std::optional<QString>& kind) = 0;
    // A section of the window: "library" (all kinds), "secretVault", "findDuplicates", "smartOrganizer",
    // "settings:<tab>", "featureGuide", "momentStudio", "timeline" (the past 90 days).
    virtual void browse(const QString& section) = 0;
    virtual void inspect(const QString& path, const QString& kind) = 0;
    // The moment studio section with `rows` handed to it, recorded in the history.
    virtual void openMomentStudio(const std::vector<ResultRow>& rows) { (void)rows; }
    virtual void findRelated(const QString& path) = 0;
    virtual bool isWindowVisible() const = 0;
    virtual QWidget* window() const = 0;
};

class ShellUI {
public:
    virtual ~ShellUI() = default;
    virtual void toast(const QString& message, const QString& icon) = 0;
    // A toast whose message quotes outside text (a folder or file name): its
    // style and whether it is drawn follow `ruleText`, the message with that
    // text left out.
    virtual void quotingToast(const QString& message, const QString& ruleText, const QString& icon) {
        (void)ruleText;
        toast(message, icon);
    }
    virtual void captureScreenshot(const QString& prefix, const QStringList& flags) = 0;
    // Asks the user to confirm an action that an outside link asked for;
    // false when refused.
    virtual bool confirm(const QString& message, const QString& detail) = 0;
    virtual void refreshSettings() = 0;
};

struct ShellServices {
    EngineLink* engine = nullptr;
    PanelLink* panel = nullptr;
    BrowsingWindowLink* window = nullptr;
    ShellUI* ui = nullptr;
};
