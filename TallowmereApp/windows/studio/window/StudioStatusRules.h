// What the browsing window's status bar shows, decided from the window model
// and the application model: the leading item (a path bar, the index status
// or nothing), the count text, the index status button's hint and settings
// tab, whether the grid controls or the help button sit on the right, and
// the update notice. The bar stays quiet about indexing where the sidebar or
// the preparation page shows it (IndexingDisplayRules). Pure; the bar asks at
// every change of a value it reads.
#pragma once

#include "searchstate/StudioNavSection.h"

#include <QLocale>
#include <QString>
#include <optional>

class AppModel;
class SearchModel;
struct IndexStatus;

enum class StudioStatusLeading { pathBar, indexStatus, none };

struct StudioStatusLeadingItem {
    StudioStatusLeading kind = StudioStatusLeading::none;
    QString path;  // the path bar's location
};

namespace StudioStatusRules {

// "1 result", "N results" (0 too), then " · W weaker" when W is not 0.
QString resultCount(qint64 ranked, qint64 weaker, const QLocale& locale = QLocale());
std::optional<QString> countText(const SearchModel& search, const AppModel& model,
                                 const QLocale& locale = QLocale());

StudioStatusLeadingItem leading(const SearchModel& search, const AppModel& model);

// Indexing waits only for the battery: the status button leads to the power
// settings instead of the folders.
bool batteryHint(const IndexStatus& status);
QString statusHelp(bool batteryHint);
// The settings tab the status button opens.
QString statusSettingsTab(bool batteryHint);

// The main library with nothing searched, folders chosen and something searchable.
bool isHomeLaunchpad(const SearchModel& search, const AppModel& model);
// The grid size and style controls show only for the grid outside the home launchpad.
bool showsGridControls(const SearchModel& search, const AppModel& model);

// "Tallow 2.1 is available"; nothing without a known update.
std::optional<QString> updateNotice(const std::optional<QString>& version);

} // namespace StudioStatusRules
