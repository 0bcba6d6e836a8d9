// IndexingDisplayRules: see IndexingDisplayRules.h.
#include "studio/views/IndexingDisplayRules.h"

#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"

namespace {

// The waits that hold indexing back while files are still pending.
bool isHeldWaitReason(const std::optional<QString>& reason)
{
    // The match is exact and case-sensitive, and an absent reason is no held wait.
    return reason && (*reason == u"on battery" || *reason == u"Low Power Mode" || *reason == u"Mac is warm");
}

} // namespace

namespace IndexingDisplayRules {

bool allFoldersUnavailable(const AppModel& model)
{
    const qsizetype roots = model.settings().roots.size();
    // Only the two counts are compared. Without the test for more than zero, a library with no
    // folders would match 0 with 0 and count as unavailable.
    return roots > 0 && model.unavailableRoots().size() == roots;
}

bool libraryPreparationDisplayed(const StudioNavSection& section, const SearchModel& search, const AppModel& model)
{
    using K = StudioNavSection::Kind;
    switch (section.kind()) {
    case K::staleAssets:
    case K::settings:
    case K::sources:
    case K::smartOrganizer:
    case K::findDuplicates:
    case K::secretVault:
    case K::featureGuide:
    case K::momentStudio:
        return false;
    default:
        break;
    }
    const qsizetype roots = model.settings().roots.size();
    // With no folder chosen the page shows in every section not ruled out above, whatever the
    // query.
    if (roots == 0) return true;
    if (model.unavailableRoots().size() == roots && model.status().searchable == 0) return false;
    return section.kind() == K::library && !section.libraryKind() && !search.hasActiveQuery() &&
           model.status().searchable == 0;
}

bool sidebarShowsIndexingCard(const StudioNavSection& section, const SearchModel& search, const AppModel& model)
{
    // Asked first, so that the page and the card never show together.
    if (libraryPreparationDisplayed(section, search, model)) return false;
    if (model.progress()) return true;
    if (model.download().phase != DownloadState::Phase::ready) return true;
    const IndexStatus& status = model.status();
    using A = IndexActivity::Kind;
    const A activity = status.activity.kind;
    if (activity == A::indexing || activity == A::finishing || activity == A::starting || activity == A::syncing
        || activity == A::upgrading)
        return true;
    // A held wait alone is not enough: "on battery" with only code.pending at 3 shows the card,
    // while with all three counts at 0 the later tests decide.
    if (isHeldWaitReason(status.waitingFor) && (status.pending >= 1 || status.unfinished >= 1 || status.code.pending >= 1))
        return true;
    if (status.paused) return true;
    if (status.pending < 1 || model.isLibraryReady()) return false;
    // Reached only in the sections that never show the preparation page; elsewhere an empty folder
    // list has already returned false at the top.
    if (model.settings().roots.isEmpty()) return true;
    // With three folders, two unavailable still show the card for the pending files; all three
    // unavailable do not.
    return !allFoldersUnavailable(model);
}

} // namespace IndexingDisplayRules
