// Navigation of the browsing window model: sections, history, smart
// collections, keyboard movement and new folders.
#include "studio/SearchModel.h"

// Publishes the current section, the two history stacks and the moment rows through store, one
// Field tag per member. setNavSection does not push the old section on either stack, so a caller
// updates them one by one. The navSection tag makes StudioStandInView queue a row reload; the
// stack tags do not.
void SearchModel::setNavSection(const StudioNavSection& value)
{
    store(m_navSection, value, Field::navSection);
}

// Replaces the whole stack, as setForwardStack does, so a push or pop means passing the complete
// new list.
void SearchModel::setBackStack(const QList<StudioNavSection>& value)
{
    store(m_backStack, value, Field::backStack);
}

void SearchModel::setForwardStack(const QList<StudioNavSection>& value)
{
    store(m_forwardStack, value, Field::forwardStack);
}

void SearchModel::setMomentStudioRows(const std::vector<ResultRow>& value)
{
    store(m_momentStudioRows, value, Field::momentStudioRows);
}

void SearchModel::browse(const StudioNavSection& section, bool recordHistory)
{
    Q_UNUSED(section);
    Q_UNUSED(recordHistory);
}

void SearchModel::applyNavigation(const StudioNavSection& to, const StudioNavSection& from)
{
    Q_UNUSED(to);
    Q_UNUSED(from);
}

void SearchModel::browseDownloads()
{
}

void SearchModel::goBack()
{
}

void SearchModel::goForward()
{
}

void SearchModel::goUp()
{
}

bool SearchModel::canGoBack() const
{
    return false;
}

bool SearchModel::canGoForward() const
{
    return false;
}

void SearchModel::workflowBack()
{
}

void SearchModel::move(int by)
{
    Q_UNUSED(by);
}

void SearchModel::saveCurrentSearchAsSmartBin(const QString& name)
{
    Q_UNUSED(name);
}
