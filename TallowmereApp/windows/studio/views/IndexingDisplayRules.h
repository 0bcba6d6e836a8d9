// Where the browsing window shows indexing progress: the library preparation
// page owning the centre, or the sidebar's indexing card. The status bar
// reads the same rules to stay quiet where either shows it. Pure.
#pragma once

#include "searchstate/StudioNavSection.h"

class AppModel;
class SearchModel;

namespace IndexingDisplayRules {

// Every chosen folder is unavailable (none chosen is not).
bool allFoldersUnavailable(const AppModel& model);
// The library preparation page owns the centre for `section`.
bool libraryPreparationDisplayed(const StudioNavSection& section, const SearchModel& search, const AppModel& model);
// The sidebar shows its indexing card for `section`.
bool sidebarShowsIndexingCard(const StudioNavSection& section, const SearchModel& search, const AppModel& model);

} // namespace IndexingDisplayRules
