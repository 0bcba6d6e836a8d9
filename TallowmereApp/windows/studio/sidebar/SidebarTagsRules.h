// The pure rules of the sidebar's tags section: which known tags stand
// behind "All Tags", when a tag row is selected, the toast after tagging
// dropped files and how the window is refreshed afterwards. Plain values;
// any thread.
#pragma once

#include "components/ToastManager.h"
#include "tags/FinderTagItem.h"

#include <QList>
#include <QString>

class StudioNavSection;

// What happened to one drop of files on a tag.
struct SidebarTagDropResult {
    QString tag;
    int attempted = 0;
    int tagged = 0;
    // The file name of the one tagged file (or of the one dropped file
    // when nothing was tagged), for the singular toast.
    QString singleName;
    bool operator==(const SidebarTagDropResult&) const = default;
};

struct SidebarTagToast {
    QString message;
    QString icon;
    ToastStyle style = ToastStyle::success;
    bool operator==(const SidebarTagToast&) const = default;
};

enum class SidebarTagRefresh { reloadFeed, rerunSearch };

namespace SidebarTagsRules {

// Every known tag, in the order of `all`, without those equal by name to a
// sidebar tag (case, surrounding blanks and grey/gray ignored).
QList<FinderTagItem> otherTags(const QList<FinderTagItem>& sidebar, const QList<FinderTagItem>& all);
// The window shows the page of a tag of this name (case ignored).
bool isSelected(const QString& name, const StudioNavSection& section);
// The toast after a drop: the files really tagged are counted; when none
// could be tagged the toast is an error. `displayName` is the tag's name as
// shown, `maskNames` puts file names through the privacy masker.
SidebarTagToast toast(const SidebarTagDropResult& result, const QString& displayName, bool maskNames);
// A tag page reloads its feed; elsewhere an active query runs again, else
// the page's feed reloads.
SidebarTagRefresh refreshAfterTagging(const StudioNavSection& section, bool hasActiveQuery);

} // namespace SidebarTagsRules
