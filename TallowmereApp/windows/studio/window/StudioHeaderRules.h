// The header's derived texts and choices, as plain functions of the window
// model, the application model and the window's view state: the search
// field's placeholder, the filter button's help and label, the preview and
// View Options tooltips, the menu titles, the filter popover's entries,
// footer text and row rules, and when the popover stays open across a
// section change. Nothing here changes state. Main thread (reads models).
#pragma once

#include "components/ResultSet.h"
#include "components/StudioViewMode.h"
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class SearchModel;
struct StudioWindowContext;
enum class ItemGroupMode;

namespace StudioHeaderRules {

// Whether the window is on the home launchpad and whether its right drawer
// shows: StudioDrawerRules::isHomeLaunchpad and isRightDrawerOpen.

// What the preview-pane button shows as "on": the preview column in the
// columns view, else the drawer open on Preview.
bool isPreviewShown(const StudioWindowContext& context);

// The leading inset of the toolbar row: 64 leaves room for the window's
// own buttons when neither the sidebar nor full screen covers them.
int toolbarLeadingInset(bool showsSidebar, bool isFullScreen);

// A library kind's plural word ("Pictures", "Videos"), as the filter
// button's help and the column browser's root title name it.
QString kindTitle(ResultGroupKind kind);

// The search field's placeholder when no query picture is set.
QString placeholder(const SearchModel& search);

QString filterButtonHelpText(int activeFilterCount, const StudioNavSection& section);
QString filterButtonAccessibleLabel(int activeFilterCount);
QString previewButtonHelpText(StudioViewMode viewMode, bool showsPreview);
QString viewOptionsToolTip(bool isHomeLaunchpad, StudioSortOrder sortOrder);
bool viewOptionsFaceActive(bool isHomeLaunchpad, StudioSortOrder sortOrder, ItemGroupMode groupMode);
QString sortMenuTitle(StudioSortOrder sortOrder);
QString groupMenuTitle(ItemGroupMode groupMode);
// The privacy shield switch's accessibility label and tooltip.
QString privacyShieldAccessibleLabel(bool isActive);
QString privacyShieldToolTip(bool isActive);

// The filter popover stays open for a section change between the library's
// screenshots and its pictures (either way); every other change closes it.
bool keepsFilterPopoverOpen(const StudioNavSection& from, const StudioNavSection& to);

// The popover's colour row applies to this section and file type.
bool shouldShowColorFilter(const StudioNavSection& section, std::optional<ResultGroupKind> activeKind);
// The File Type row counts as in force: a kind is chosen and it is not the
// library section's own kind.
bool isFileTypeFilterActive(const StudioNavSection& section, std::optional<ResultGroupKind> activeKind);
QString footerStatusText(int activeFilterCount, const StudioNavSection& section);
// The footer offers to save the search as a smart collection.
bool showsSaveButton(int activeFilterCount, const QString& query);

// One entry of a popover picker: a divider, or a title (with an optional
// symbol) and its value.
template <typename Value>
struct PickerEntry {
    bool divider = false;
    QString title;
    QString symbol;
    Value value{};
    bool operator==(const PickerEntry&) const = default;
};
using KindEntry = PickerEntry<std::optional<ResultGroupKind>>;
using TextEntry = PickerEntry<QString>;  // empty value: none

// "Pictures" with "photo" …, "Screenshots Only" with "camera.viewfinder".
KindEntry kindEntry(ResultGroupKind kind);
std::vector<KindEntry> fileTypeEntries(const StudioNavSection& section, bool hasCodeFolders);
std::vector<TextEntry> locationEntries(const std::optional<QString>& effectiveSearchFolder, const QStringList& roots);
std::vector<TextEntry> sourceEntries();

} // namespace StudioHeaderRules
