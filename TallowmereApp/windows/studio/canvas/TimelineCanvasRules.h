// The decisions of the timeline page, kept apart from its widgets: which
// content state shows, the header's title and count subtitle, and what the
// empty state says and offers for each scope and window. Pure.
#pragma once

#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace TimelineCanvasRules {

enum class Content { loading, fetching, rows, empty };

// Loading and fetching show only for the added files and only while there is
// nothing to list; the opened files are read at once, so they never wait.
Content content(TimelineRecentScope scope, bool isLoading, bool isFetching, qsizetype rowCount);

// The window the page is built for: the timeline section's own window, else
// (the recent section) the model's current one.
StudioTimelineFilter filterFor(const StudioNavSection& section, StudioTimelineFilter recentWindow);

// "Recently Opened" or "Recently Added".
QString title(TimelineRecentScope scope);
// "1 file", "0 files", "1,204 files".
QString countText(qint64 count, const QLocale& locale = QLocale());
// "12 files modified within past 7 days", "3 files opened recently in Tallow" …
QString subtitle(TimelineRecentScope scope, StudioTimelineFilter filter, qint64 count,
                 const QLocale& locale = QLocale());

struct EmptyButton {
    enum class Action { showPast90Days, showAllTime, returnHome, viewRecentlyAdded };
    Action action;
    QString title;
    bool isProminent = false;
    bool operator==(const EmptyButton&) const = default;
};

struct EmptyContent {
    QString symbol;
    QString title;
    QString message;
    std::vector<EmptyButton> buttons;
};

EmptyContent emptyContent(TimelineRecentScope scope, StudioTimelineFilter filter);

} // namespace TimelineCanvasRules
