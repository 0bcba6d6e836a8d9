// StudioBrowsingLink: shell requests turned into window and model calls.
#include "shell/StudioBrowsingLink.h"

#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "appcore/AppLog.h"
#include "shell/UrlRoute.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowController.h"


// Turns shell requests into calls on the attached controller and its search model. Until attach()
// has set the controller, requests return without effect, the window counts as hidden and its
// pointer is null. A request that opens a page first shows the window, then tells the search model
// what to browse, so the model is reached through a window that has already been asked for.
void StudioBrowsingLink::show(const std::optional<QString>& query, const std::optional<QString>& kind)
{
    if (!m_controller) return;
    if (query || kind)
        // The query's length only: what people search for stays out of the log.
        AppLog::shared().write(QStringLiteral("window: show [query: %1] kind %2")
                                   .arg(query ? QStringLiteral("%1 chars").arg(query->size()) : QStringLiteral("nil"),
                                        kind.value_or(QStringLiteral("nil"))));
    // An unknown kind word gives no group. With "images" alone the branch below opens that
    // library; with an unknown word alone, or with a query, the controller's show() gets both
    // values, either of which may be unset.
    const std::optional<ResultGroupKind> group = kind ? ResultGroupKinds::fromText(*kind) : std::nullopt;
    // A kind alone opens the library of that kind without a query.
    if (!query && group) {
        m_controller->show();
        m_controller->search().browse(StudioNavSection::library(group), true);
        return;
    }
    m_controller->show(query, group);
}

void StudioBrowsingLink::browse(const QString& section)
{
    if (!m_controller) return;
    std::optional<StudioNavSection> target;
    // Plain names must match exactly; the two prefixed forms carry a value. "sources:/data" drops
    // its first 8 characters and leaves "/data", and "settings:folders" takes what follows the
    // first colon. A settings word that names no tab opens the general tab.
    if (section == u"library") target = StudioNavSection::library();
    else if (section == u"secretVault") target = StudioNavSection::secretVault();
    else if (section == u"findDuplicates") target = StudioNavSection::findDuplicates();
    else if (section == u"smartOrganizer") target = StudioNavSection::smartOrganizer();
    else if (section == u"featureGuide") target = StudioNavSection::featureGuide();
    else if (section == u"momentStudio") target = StudioNavSection::momentStudio();
    else if (section == u"timeline") target = StudioNavSection::timeline(StudioTimelineFilter::past90Days);
    else if (section == u"staleAssets:screenshots") target = StudioNavSection::staleAssets(StaleCleanerTab::screenshots);
    else if (section == u"staleAssets:downloads") target = StudioNavSection::staleAssets(StaleCleanerTab::downloads);
    else if (section == u"sources") target = StudioNavSection::sources();
    else if (section.startsWith(QStringLiteral("sources:"))) target = StudioNavSection::sources(section.mid(8));
    else if (section.startsWith(QStringLiteral("settings")))
        target = StudioNavSection::settings(
            SettingsTabs::fromRaw(section.section(QLatin1Char(':'), 1)).value_or(SettingsTab::general));
    // An unknown name is only logged: the window is neither shown nor moved to another page.
    if (!target) {
        AppLog::shared().write(QStringLiteral("window: no section named ") + section);
        return;
    }
    AppLog::shared().write(QStringLiteral("window: browse ") + section);
    m_controller->show();
    m_controller->search().browse(*target, true);
}

void StudioBrowsingLink::inspect(const QString& path, const QString& kind)
{
    if (!m_controller) return;
    m_controller->show();
    // A workflow page (Settings, Duplicates, ...) has no drawer, and the home
    // page shows no information tab: the file's information is shown beside
    // its own folder.
    SearchModel& search = m_controller->search();
    // Home means the library without an active query; a library with a running search keeps its
    // place.
    const bool home = search.navSection() == StudioNavSection::library() && !search.hasActiveQuery();
    if (search.navSection().isWorkflow() || home)
        search.browse(StudioNavSection::folder(QFileInfo(path).absolutePath()), true);
    // A kind word that cannot be read counts as a document, so the row is built all the same.
    const FileKind fileKind = fromText<FileKind>(kind).value_or(FileKind::doc);
    const ResultRow row = ResultRow::fromFile(path, fileKind);
    // Posted last, so that the window and, where needed, the file's folder have been asked for
    // before a receiver acts on the row.
    NotificationCenter::defaultCenter().post(StudioNotifications::toggleFileInfo,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
}

void StudioBrowsingLink::openMomentStudio(const std::vector<ResultRow>& rows)
{
    if (!m_controller) return;
    AppLog::shared().write(QStringLiteral("window: moment studio with %1 rows").arg(rows.size()));
    m_controller->show();
    // The rows go into the model before the page is browsed, because StudioPages::handPayload
    // takes them from there and then empties the list.
    m_controller->search().setMomentStudioRows(rows);
    m_controller->search().browse(StudioNavSection::momentStudio(), true);
}

void StudioBrowsingLink::findRelated(const QString& path)
{
    if (!m_controller) return;
    m_controller->show();
    // The caller gives no kind here, so it is worked out from the path, with document as the
    // fallback.
    const ResultRow row = ResultRow::fromFile(path, fromText<FileKind>(UrlRoute::openKind(path)).value_or(FileKind::doc));
    m_controller->search().findSimilar(row, std::nullopt, true);
}

bool StudioBrowsingLink::isWindowVisible() const { return m_controller && m_controller->isWindowVisible(); }

QWidget* StudioBrowsingLink::window() const { return m_controller ? m_controller->window() : nullptr; }
