// MillerDirectoryColumn: see MillerDirectoryColumn.h.
#include "studio/views/columns/MillerDirectoryColumn.h"

#include "appcore/GuiThread.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {

// The folder a path lies in, written the way QDir writes folders.
QString parentOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).path());
}

} // namespace

MillerDirectoryColumn::MillerDirectoryColumn(const QString& folder, int revision, SearchModel& search, Lister lister,
                                             QObject* parent)
    : QObject(parent), m_folder(folder), m_revision(revision), m_search(search),
      m_lister(lister ? std::move(lister) : Lister(&MillerDirectoryColumn::listFolder))
{
    load();
}

MillerDirectoryColumn::~MillerDirectoryColumn()
{
    if (m_stop) m_stop->request_stop();
}

std::vector<SearchHit> MillerDirectoryColumn::listFolder(const QString& folder, std::stop_token stop)
{
    return SearchModel::enumerateFolder(folder, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        stop);
}

QString MillerDirectoryColumn::taskIdentity() const
{
    return m_folder + u':' + QString::number(m_revision);
}

void MillerDirectoryColumn::setFolder(const QString& folder)
{
    if (folder == m_folder) return;
    m_folder = folder;
    load();
}

void MillerDirectoryColumn::setRevision(int revision)
{
    if (revision == m_revision) return;
    m_revision = revision;
    load();
}

void MillerDirectoryColumn::reload()
{
    load();
}

void MillerDirectoryColumn::load()
{
    // The previous listing is dropped when it arrives; asking it to stop
    // only saves the work it has left.
    if (m_stop) m_stop->request_stop();
    m_stop = std::make_shared<std::stop_source>();
    const std::uint64_t generation = ++m_generation;
    ++m_started;
    QPointer<MillerDirectoryColumn> self(this);
    const QString folder = m_folder;
    const Lister lister = m_lister;
    const std::stop_token stop = m_stop->get_token();
    // The shield's cloak is read with the listing: both describe the moment
    // the listing was asked for.
    QThreadPool::globalInstance()->start(
        [self, generation, folder, lister, stop] {
            std::vector<SearchHit> hits;
            try {
                hits = lister(folder, stop);
            } catch (...) {
                // A folder that is missing or cannot be read lists as empty.
                hits.clear();
            }
            const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
            const bool cloaking = shield.isActive();
            std::vector<ResultRow> rows;
            rows.reserve(hits.size());
            for (const SearchHit& hit : hits) {
                if (cloaking && shield.isPathCloaked(hit.path)) continue;
                rows.emplace_back(hit, QStringList{});
            }
            if (stop.stop_requested()) return;
            GuiThread::post(
                [self, generation, rows = std::move(rows)]() mutable {
                    if (self) self->apply(generation, std::move(rows));
                });
        },
        QThread::HighPriority);
}

void MillerDirectoryColumn::apply(std::uint64_t generation, std::vector<ResultRow> rows)
{
    if (generation != m_generation) return;  // overtaken by a newer request
    m_rows = std::move(rows);
    ++m_completed;
    Q_EMIT loaded(m_rows);
    syncNavigation();
    m_loading = false;
}

void MillerDirectoryColumn::syncNavigation()
{
    // Only when the window's navigation list is this folder's listing.
    const std::optional<std::vector<ResultRow>>& navigation = m_search.columnNavigationRows();
    if (!navigation || navigation->empty()) return;
    const QString folder = QDir::cleanPath(m_folder);
    for (const ResultRow& row : *navigation)
        if (parentOf(row.url) != folder) return;
    m_search.setColumnNavigationRows(m_rows);
    const std::optional<QString>& selection = m_search.selection();
    if (!selection) return;
    const bool kept = std::any_of(m_rows.begin(), m_rows.end(), [&](const ResultRow& row) { return row.id == *selection; });
    if (kept) return;
    m_search.setSelection(std::nullopt);
    m_search.setSelectedIDs({});
}
