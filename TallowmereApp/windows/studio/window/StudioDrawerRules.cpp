// StudioDrawerRules: see StudioDrawerRules.h.
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioShellRules.h"

#include "collections/CollectionRecords.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"
#include "tags/DiscoveredSource.h"

#include "components/SidebarResizeDivider.h"
#include "studio/window/StudioShellRules.h"

#include "Platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

double StudioDrawerRules::storedDrawerWidth(const UserDefaults& defaults)
{
    return SidebarResizeDivider::readStoredWidth(defaults, StudioShellRules::rightDrawerWidthKey,
                                                 StudioShellRules::defaultRightDrawerWidth);
}

QSizeF StudioDrawerRules::pictureSize(double width)
{
    return QSizeF(std::max(width - 24, 180.0), std::min(std::max(width * 0.72, 110.0), 200.0));
}

std::optional<StudioRightDrawerTab> StudioDrawerRules::tabAfterLeaving(StudioViewMode mode, bool showsPreview,
                                                                       std::optional<StudioRightDrawerTab> before)
{
    if (before == StudioRightDrawerTab::bins) return StudioRightDrawerTab::bins;
    if (mode != StudioViewMode::columns && showsPreview) return StudioRightDrawerTab::preview;
    return std::nullopt;
}

std::optional<StudioRightDrawerTab> StudioDrawerRules::toggled(std::optional<StudioRightDrawerTab> current,
                                                               StudioRightDrawerTab tab, StudioViewMode mode,
                                                               bool showsPreview,
                                                               std::optional<StudioRightDrawerTab> before)
{
    if (current == tab) return tabAfterLeaving(mode, showsPreview, before == tab ? std::nullopt : before);
    return tab;
}

MotionSpec StudioDrawerRules::tabMotion(bool reduceMotion)
{
    if (reduceMotion) return MotionSpec{0.05, StudioAnimation::easeOut()};
    return StudioAnimation::spring(0.22, 1.0);
}

bool StudioDrawerRules::matches(const ResultRow& row, const CollectionItem& item)
{
    if (row.url != item.filePath) return false;
    const bool recording = row.kind == FileKind::audio || row.kind == FileKind::video;
    if (recording && (row.segment == SegmentKind::audio || row.segment == SegmentKind::frame) && row.loc)
        return item.moment == *row.loc && !item.page;
    if (item.moment) return false;
    if (row.kind == FileKind::pdf && (row.segment == SegmentKind::page || row.segment == SegmentKind::pageImage) &&
        row.loc) {
        const double location = *row.loc;
        // A location outside the 64-bit range (or not a number) names no page.
        if (!std::isfinite(location) || location < -9223372036854775808.0 || location >= 9223372036854775808.0)
            return false;
        return item.page == qint64(location);
    }
    return !item.page;
}

std::optional<ResultRow> StudioDrawerRules::firstMatch(const std::vector<ResultRow>& rows, const CollectionItem& item)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ResultRow& row) { return matches(row, item); });
    if (found == rows.end()) return std::nullopt;
    return *found;
}

QString StudioDrawerRules::originQuery(const DiscoveredSource& source)
{
    const QString prefix = QStringLiteral("from:");
    if (!source.id.contains(u'-') && !source.id.contains(u' ')) return prefix + source.id;
    QString title = source.title;
    title.remove(u'"');
    return prefix + u'"' + title + u'"';
}

bool StudioDrawerRules::autoReveals(PreviewAutoRevealMode mode, const std::optional<ResultRow>& row)
{
    if (!row) return false;
    switch (mode) {
    case PreviewAutoRevealMode::allFiles: return true;
    case PreviewAutoRevealMode::disabled: return false;
    case PreviewAutoRevealMode::imagesOnly:
        return row->kind == FileKind::screenshot || row->kind == FileKind::image || row->kind == FileKind::video;
    }
    return false;
}

// Both read the shell's own rules, so the drawer and the root view agree.
bool StudioDrawerRules::isHomeLaunchpad(const StudioWindowContext& context)
{
    return StudioShellRules::isHomeLaunchpad(StudioShellRules::Inputs::read(context));
}

bool StudioDrawerRules::isRightDrawerOpen(const StudioWindowContext& context)
{
    return StudioShellRules::isRightDrawerOpen(StudioShellRules::Inputs::read(context));
}
