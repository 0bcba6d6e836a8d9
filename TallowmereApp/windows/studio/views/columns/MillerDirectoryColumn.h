// The loader behind every folder column of the column browser (and its root
// column while that lists a folder): lists one folder's direct entries on a
// pool thread, drops what the privacy shield cloaks, turns the entries into
// rows and reports them. A new folder or revision asks for a new listing;
// the rows of the last one stay until it arrives, and a listing overtaken by
// a newer request is dropped. After each listing it keeps the window's
// column navigation rows and selection in step with the folder. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/SearchHit.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

class SearchModel;

class MillerDirectoryColumn : public QObject {
    Q_OBJECT
public:
    // Lists a folder on a pool thread; throws when the folder cannot be read.
    using Lister = std::function<std::vector<SearchHit>(const QString& folder, std::stop_token stop)>;

    // `lister` empty: the window model's folder listing with no filters.
    MillerDirectoryColumn(const QString& folder, int revision, SearchModel& search, Lister lister = {},
                          QObject* parent = nullptr);
    ~MillerDirectoryColumn() override;

    const QString& folder() const { return m_folder; }
    int revision() const { return m_revision; }
    // Either change starts a new listing when the identity changes.
    void setFolder(const QString& folder);
    void setRevision(int revision);
    // Lists the folder again now (its entries changed); the rows shown stay
    // until the new listing arrives.
    void reload();
    // "path:revision": a listing runs whenever this changes.
    QString taskIdentity() const;

    // True until the first listing completes; never true again after it.
    bool isLoading() const { return m_loading; }
    // The rows of the last completed listing, in listing order.
    const std::vector<ResultRow>& rows() const { return m_rows; }
    // How many listings were started (benchmarks and tests).
    int listingsStarted() const { return m_started; }
    int completedLoads() const { return m_completed; }

    // The default lister.
    static std::vector<SearchHit> listFolder(const QString& folder, std::stop_token stop);

Q_SIGNALS:
    // After each completed listing, with the rows in listing order.
    void loaded(const std::vector<ResultRow>& rows);

private:
    void load();
    void apply(std::uint64_t generation, std::vector<ResultRow> rows);
    void syncNavigation();

    QString m_folder;
    int m_revision;
    SearchModel& m_search;
    Lister m_lister;
    std::vector<ResultRow> m_rows;
    bool m_loading = true;
    int m_started = 0;
    int m_completed = 0;
    std::uint64_t m_generation = 0;
    std::shared_ptr<std::stop_source> m_stop;
};
