// StudioStatusRules: see StudioStatusRules.h.
#include "studio/window/StudioStatusRules.h"

#include "studio/window/StudioShellRules.h"
#include "studio/views/IndexingDisplayRules.h"

#include "components/StringTable.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"

namespace StudioStatusRules {

QString resultCount(qint64 ranked, qint64 weaker, const QLocale& locale)
{
    const QString base = ranked == 1 ? StringTable::localized(QStringLiteral("1 result"))
                                     : says("%@ results", {locale.toString(ranked)});
    if (weaker == 0) return base;
    return base + says(" · %@ weaker", {locale.toString(weaker)});
}

std::optional<QString> countText(const SearchModel& search, const AppModel& model, const QLocale& locale)
{
    const StudioNavSection& section = search.navSection();
    const bool active = search.hasActiveQuery();
    if (const auto tag = section.tagName(); tag && !active) {
        const qint64 hits = qint64(search.recentHits().size());
        const QString count = locale.toString(hits);
        if (search.tagSearchWasLimited())
            return says("Showing first %@ files tagged \u201C%@\u201D (5,000 scanned)", {count, *tag});
        if (hits == 1) return says("1 file tagged \u201C%@\u201D", {*tag});
        return says("%@ files tagged \u201C%@\u201D", {count, *tag});
    }
    if (const auto window = section.timelineWindow(); window && !active) {
        const qsizetype rows = search.sortedRecentRows().size();
        const QString files = rows == 1 ? StringTable::localized(QStringLiteral("1 file"))
                                        : says("%@ files", {locale.toString(qint64(rows))});
        if (search.timelineRecentScope() == TimelineRecentScope::opened) return says("%@ recently opened", {files});
        return says("%@ in %@", {files, StudioTimelineFilters::label(*window)});
    }
    const QString count = resultCount(qint64(search.results().ranked.size()), qint64(search.results().weaker.size()),
                                      locale);
    if (search.isSimilaritySearch() && search.similaritySourceRow())
        return says("%@ similar to \u201C%@\u201D", {count, search.similaritySourceRow()->name});
    if (!search.hasResults()) return std::nullopt;
    if (search.query().isEmpty() && !search.queryImageVector() && !search.queryImageThumbnail() &&
        !search.isSimilaritySearch())
        return std::nullopt;
    if (search.folderSearchWasLimited()) return says("%@ · Folder scan limited; narrow your search", {count});
    if (const auto caveat = model.resultsCaveat()) return caveat;
    return count;
}

StudioStatusLeadingItem leading(const SearchModel& search, const AppModel& model)
{
    if (const auto row = search.selectedRow()) return {StudioStatusLeading::pathBar, row->url};
    if (const auto folder = search.currentBrowsingFolder()) return {StudioStatusLeading::pathBar, *folder};
    if (const auto folder = search.effectiveSearchFolder()) return {StudioStatusLeading::pathBar, *folder};
    const StudioNavSection& section = search.navSection();
    if (IndexingDisplayRules::libraryPreparationDisplayed(section, search, model) ||
        IndexingDisplayRules::allFoldersUnavailable(model) ||
        (search.showsSidebar() && IndexingDisplayRules::sidebarShowsIndexingCard(section, search, model)))
        return {};
    return {StudioStatusLeading::indexStatus, {}};
}

bool batteryHint(const IndexStatus& status)
{
    return status.waitingFor == QStringLiteral("on battery") && !status.paused && !status.heldUntil;
}

QString statusHelp(bool hint)
{
    return StringTable::localized(hint ? QStringLiteral("Power & battery settings") : QStringLiteral("Folders and indexing"));
}

QString statusSettingsTab(bool hint)
{
    return SettingsTabs::rawValue(hint ? SettingsTab::engine : SettingsTab::folders);
}

bool isHomeLaunchpad(const SearchModel& search, const AppModel& model)
{
    // The root view's rule, fed from the same model values.
    const StudioNavSection& section = search.navSection();
    StudioShellRules::Inputs in;
    in.isWorkflow = section.isWorkflow();
    in.isLibraryWithoutKind = section.kind() == StudioNavSection::Kind::library && !section.libraryKind();
    in.hasActiveQuery = search.hasActiveQuery();
    in.activeFilterCount = search.activeFilterCount();
    in.hasRoots = !model.settings().roots.isEmpty();
    in.searchable = model.status().searchable;
    return StudioShellRules::isHomeLaunchpad(in);
}

bool showsGridControls(const SearchModel& search, const AppModel& model)
{
    return !isHomeLaunchpad(search, model) && search.viewMode() == StudioViewMode::grid;
}

std::optional<QString> updateNotice(const std::optional<QString>& version)
{
    if (!version) return std::nullopt;
    return says("Tallow %@ is available", {*version});
}

} // namespace StudioStatusRules
