// TimelineCanvasRules: see TimelineCanvasRules.h.
#include "studio/canvas/TimelineCanvasRules.h"

#include "components/StringTable.h"

namespace TimelineCanvasRules {

Content content(TimelineRecentScope scope, bool isLoading, bool isFetching, qsizetype rowCount)
{
    const bool waits = scope == TimelineRecentScope::added && rowCount == 0;
    if (waits && isLoading) return Content::loading;
    if (waits && isFetching) return Content::fetching;
    return rowCount > 0 ? Content::rows : Content::empty;
}

StudioTimelineFilter filterFor(const StudioNavSection& section, StudioTimelineFilter recentWindow)
{
    return section.timelineWindow().value_or(recentWindow);
}

QString title(TimelineRecentScope scope)
{
    return scope == TimelineRecentScope::opened ? say("Recently Opened") : say("Recently Added");
}

QString countText(qint64 count, const QLocale& locale)
{
    return count == 1 ? say("1 file") : says("%@ files", {locale.toString(count)});
}

QString subtitle(TimelineRecentScope scope, StudioTimelineFilter filter, qint64 count, const QLocale& locale)
{
    const QString files = countText(count, locale);
    if (scope == TimelineRecentScope::opened) return says("%@ opened recently in Tallow", {files});
    if (filter == StudioTimelineFilter::all) return says("%@ recently modified across indexed folders", {files});
    return says("%@ modified within %@", {files, StudioTimelineFilters::label(filter).toLower()});
}

EmptyContent emptyContent(TimelineRecentScope scope, StudioTimelineFilter filter)
{
    using Action = EmptyButton::Action;
    EmptyContent empty;
    if (scope == TimelineRecentScope::opened) {
        empty.symbol = QStringLiteral("clock");
        empty.title = say("No recently opened files");
        empty.message = say("Files you open in Tallow will appear here for fast re-access.");
        empty.buttons = {{Action::viewRecentlyAdded, say("View Recently Added Files"), true}};
        return empty;
    }
    switch (filter) {
    case StudioTimelineFilter::past24Hours: empty.symbol = QStringLiteral("clock"); break;
    case StudioTimelineFilter::past48Hours: empty.symbol = QStringLiteral("clock.arrow.circlepath"); break;
    case StudioTimelineFilter::past7Days: empty.symbol = QStringLiteral("calendar.badge.clock"); break;
    case StudioTimelineFilter::past30Days: empty.symbol = QStringLiteral("calendar"); break;
    case StudioTimelineFilter::past90Days: empty.symbol = QStringLiteral("calendar.day.timeline.leading"); break;
    case StudioTimelineFilter::all: empty.symbol = QStringLiteral("clock.arrow.circlepath"); break;
    }
    empty.title = filter == StudioTimelineFilter::all
                      ? say("No recently modified files")
                      : says("No files in %@", {StudioTimelineFilters::label(filter).toLower()});
    empty.message = say("No indexed files were added or modified within this window. Try selecting a broader "
                       "timeline window or return to Home.");
    const bool shorterThan90Days = filter != StudioTimelineFilter::past90Days && filter != StudioTimelineFilter::all;
    if (shorterThan90Days) empty.buttons.push_back({Action::showPast90Days, say("Show Past 90 Days"), true});
    if (filter != StudioTimelineFilter::all) empty.buttons.push_back({Action::showAllTime, say("Show All Time"), false});
    empty.buttons.push_back({Action::returnHome, say("Return to Home"), false});
    return empty;
}

} // namespace TimelineCanvasRules
