// Section feeds of the browsing window model, their cache, the timeline
// window and the home section's related rows.
#include "studio/SearchModel.h"

// Publishes the state of the feeds, the timeline window and the home section's related rows. Each
// setter passes one member with its Field tag to store and names no other member, so rows, their
// loading flag and a read error are separate publications, and a caller that changes several of
// them makes several calls.
void SearchModel::setRecentHits(const std::vector<SearchHit>& value)
{
    store(m_recentHits, value, Field::recentHits);
}

// Of the fields set in this file, this is the one StudioStandInView reacts to: its tag queues a
// row reload, while the loading flags and the related rows pass through that view's default
// branch.
void SearchModel::setAllRecentRows(const std::vector<ResultRow>& value)
{
    store(m_allRecentRows, value, Field::allRecentRows);
}

void SearchModel::setIsRecentFetching(const bool& value)
{
    store(m_isRecentFetching, value, Field::isRecentFetching);
}

void SearchModel::setIsRecentLoading(const bool& value)
{
    store(m_isRecentLoading, value, Field::isRecentLoading);
}

void SearchModel::setFolderReadError(const std::optional<QString>& value)
{
    store(m_folderReadError, value, Field::folderReadError);
}

void SearchModel::setTagSearchWasLimited(const bool& value)
{
    store(m_tagSearchWasLimited, value, Field::tagSearchWasLimited);
}

void SearchModel::setRecentWindow(const StudioTimelineFilter& value)
{
    store(m_recentWindow, value, Field::recentWindow);
}

void SearchModel::setTimelineRecentScope(const TimelineRecentScope& value)
{
    store(m_timelineRecentScope, value, Field::timelineRecentScope);
}

void SearchModel::setHomeRelatedRows(const std::vector<ResultRow>& value)
{
    store(m_homeRelatedRows, value, Field::homeRelatedRows);
}

void SearchModel::setHomeRelatedAnchor(const std::optional<ResultRow>& value)
{
    store(m_homeRelatedAnchor, value, Field::homeRelatedAnchor);
}

void SearchModel::setIsHomeRelatedLoading(const bool& value)
{
    store(m_isHomeRelatedLoading, value, Field::isHomeRelatedLoading);
}

void SearchModel::loadRecent(bool silent, bool forceRefresh)
{
    Q_UNUSED(silent);
    Q_UNUSED(forceRefresh);
}

void SearchModel::clearFeedCache()
{
}

void SearchModel::resetHomeRelatedAnchor()
{
}
