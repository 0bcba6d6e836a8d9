// The search panel's host values and services in the running application.
#include "panel/PanelHost.h"

#include "components/QueryImagePictures.h"
#include "prefs/GeneralPreferences.h"
#include "search/ApplicationCatalog.h"
#include "search/RecentSearchesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {
// The screen to open on: the first screen for the primary-screen choice,
// else the one under the pointer, else the primary, else the first.
std::optional<QRectF> screenUnderPointer()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (GeneralPreferences::displayTarget() == DisplayTarget::primaryScreen) {
        // Takes the first screen in Qt's list; the primary screen is asked for only if that list
        // is empty.
        if (!screens.isEmpty()) return QRectF(screens.front()->availableGeometry());
        if (QScreen* primary = QGuiApplication::primaryScreen()) return QRectF(primary->availableGeometry());
        return std::nullopt;
    }
    const QPoint pointer = QCursor::pos();
    // The hit test uses the full geometry, so a pointer over a desktop bar still finds its screen,
    // while the answer is the area without such bars.
    for (QScreen* screen : screens)
        if (screen->geometry().contains(pointer)) return QRectF(screen->availableGeometry());
    // Reached when no screen contains the pointer, for example in a gap between screens of
    // different heights.
    if (QScreen* primary = QGuiApplication::primaryScreen()) return QRectF(primary->availableGeometry());
    if (!screens.isEmpty()) return QRectF(screens.front()->availableGeometry());
    // An empty result means there is no screen at all; callers must be ready for it.
    return std::nullopt;
}
} // namespace

PanelHost PanelHost::live(AppModel& model, std::function<void(const ResultRow&)> open)
{
    PanelHost host;
    // The lambdas below keep this pointer, so the model must outlive the host and its copies. They
    // read it at each call, so changed settings show without building a new host.
    AppModel* m = &model;
    host.roots = [m] { return m->settings().roots; };
    host.excludedFolders = [m] { return m->settings().excludedFolders; };
    host.codeRoots = [m] { return m->settings().codeRoots; };
    host.unavailableRootCount = [m] { return int(m->unavailableRoots().size()); };
    host.searchableFiles = [m] { return qint64(m->status().searchable); };
    host.hasStatusText = [m] { return m->resultsCaveat().has_value() || m->activityBadge().has_value(); };
    // Stores the function and not its result, so the screen is worked out afresh at each call,
    // from the pointer's position at that moment.
    host.targetScreenFrame = screenUnderPointer;
    // The shared catalogue is looked up inside the lambda, so building the host does not touch it
    // yet; the stores and the log below work the same way.
    host.applications = [](const QString& query, const QueryFilters& filters, const std::optional<QString>& negative,
                           int limit) { return ApplicationCatalog::shared().search(query, filters, negative, limit); };
    host.fileExists = [](const QString& path) { return QFileInfo::exists(path); };
    // Supplied by the caller and moved in. It is separate from recordOpen, so opening a row
    // through the host does not by itself record it.
    host.open = std::move(open);
    host.recordOpen = [](const ResultRow& row) { RecentlyOpenedStore::shared().recordOpen(row); };
    host.addRecentSearch = [](const QString& text) { RecentSearchesStore::shared().add(text); };
    host.downloadsFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
    // The bundle is local, but its members are copied into the host, which does not refer back to
    // it after the return.
    const QueryImagePictures pictures = QueryImagePictures::live();
    host.cachedThumbnail = pictures.cachedThumbnail;
    host.loadThumbnail = pictures.loadThumbnail;
    host.fileIcon = pictures.fileIcon;
    host.videoStill = pictures.videoStill;
    host.log = [](const QString& line) { AppLog::shared().write(line); };
    return host;
}
