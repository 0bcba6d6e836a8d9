// What the origins screen holds and derives: the source being drilled into,
// the two filters, the chosen folder of the columns browser, the source's
// live files (the store's list at once, then without the files an
// existence check off the GUI thread found gone), their rows filtered and
// sorted, and the rows and a consistent selection handed to the browsing
// window's model. Widgets only draw it. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "tags/DiscoveredSourceCluster.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

class OriginsStore;
class PrivacyShieldStore;
class SearchModel;

class OriginsScreenState : public QObject {
    Q_OBJECT
public:
    OriginsScreenState(SearchModel& search, OriginsStore& store, PrivacyShieldStore& shield, QObject* parent = nullptr);

    // --- view state
    std::optional<DiscoveredSource> selectedSource;
    QString overviewFilterText;
    QString drillFilterText;
    std::optional<QString> selectedFolder;
    const QList<SourceFileItem>& liveItems() const { return m_liveItems; }
    const std::vector<ResultRow>& filteredRows() const { return m_filteredRows; }

    // --- derived values
    std::optional<DiscoveredSourceCluster> currentCluster() const;
    std::vector<ResultRow> activeVisibleRows() const;
    std::optional<ResultRow> selectedRow() const;
    qint64 totalFileCount() const;
    qint64 totalClusterBytes() const;

    // --- operations
    void refreshLiveItems();
    void syncWorkflowRows();
    std::vector<ResultRow> computeFilteredRows() const;
    QList<SourceFileItem> privacyFiltered(const QList<SourceFileItem>& items) const;
    void clearLiveItems();
    void backToOrigins();
    // A scan the user asked for, over the chosen folders.
    void refreshOrigins(const QStringList& roots);

    // The row of a file; `isFolder` comes from the existence check (the
    // store lists regular files, so it is false unless that check says so).
    static ResultRow toResultRow(const SourceFileItem& item, bool isFolder = false);

Q_SIGNALS:
    void liveItemsChanged();
    // The existence check ran and its answer was applied or dropped.
    void existenceChecked();

private:
    SearchModel& m_search;
    OriginsStore& m_store;
    PrivacyShieldStore& m_shield;
    QList<SourceFileItem> m_liveItems;
    std::vector<ResultRow> m_filteredRows;
    QSet<QString> m_folderPaths;
    // Moves on with every refresh and clear: a check answered for an older
    // list is dropped.
    quint64 m_liveGeneration = 0;
};
