// The sync of one index with its folders. All lookups are hash tables built
// once per sync; each file costs at most one or two statements, new files a
// share of one (IndexStore::NewFiles writes them 64 to a statement), all inside
// one immediate transaction (a group, see Database) that begins only after the
// crawl.
// The files found are written with the connection's triggers off, and the
// index's stamps moved once after them: with triggers on, both rows of every
// new file ran a trigger program of their own, a third to a half of the time
// the sync spent writing thousands of new files. The removals after them run
// with triggers on.
#include "indexing/IndexerSync.h"

#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/SafeSpecManager.h"
#include "index/FolderSelection.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "index/Statement.h"
#include "tags/ProvenanceInspector.h"
#include "Platform/FileTime.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

QString identityKey(std::uint64_t device, std::uint64_t inode) {
    return QString::number(device) + QLatin1Char(':') + QString::number(inode);
}

bool matches(const Candidate& candidate, const FileRecord& record) {
    return candidate.size == record.size && FileTime::same(record.mtime, candidate.mtime)
        && candidate.kind == record.kind && candidate.inode == record.inode;
}

// A root counts as missing only when the system says nothing is there; a
// root we may not look at is unreadable, not gone.
bool isMissing(const QString& root) {
    struct stat status {};
    if (stat(QFile::encodeName(root).constData(), &status) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

// The device of the deepest folder of `path` that exists now, in the form
// the records keep (FileInfo's); none when not even "/" can be looked at.
std::optional<quint64> deviceOfNearestFolder(const QString& path, QHash<QString, std::optional<quint64>>& known) {
    QString folder = path;
    QStringList visited;
    std::optional<quint64> device;
    while (true) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = slash > 0 ? folder.left(slash) : QStringLiteral("/");
        if (const auto found = known.constFind(folder); found != known.constEnd()) {
            device = *found;
            break;
        }
        visited.append(folder);
        struct stat status {};
        if (stat(QFile::encodeName(folder).constData(), &status) == 0) {
            device = FileSystem::infoFromStat(status.st_mode, 0, 0, 0, 0, qint64(status.st_dev)).device;
            break;
        }
        if (folder == QLatin1String("/")) break;
    }
    for (const QString& each : visited) known.insert(each, device);
    return device;
}

// The row's failure says its file was not there: the open found no such file.
bool failedOnAVanishedName(Database& db, std::int64_t id) {
    static const QString missing = SystemError::describe(ENOENT);
    bool vanished = false;
    db.query(QStringLiteral("SELECT detail FROM files WHERE id = ?"), {id},
             [&](Statement& s) { vanished = s.text(0).value_or(QString()).contains(missing); });
    return vanished;
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The stamps the triggers would have moved for the files the sync found
// (added, changed or moved). Moving one more than needed costs a reader a
// fresh copy of its rows, never a stale one: a change or a move may drop
// segments with vectors and change a file's kind or info, so it moves all
// three; new files add a file row and its name segment, no vector. A
// refreshed device number is no change any stamp counts.
QStringList stampsMoved(const SyncSummary& summary) {
    if (summary.changed > 0 || summary.moved > 0)
        return {IndexSchema::filesStampKey, IndexSchema::segmentsStampKey, IndexSchema::vectorStampKey};
    if (summary.added > 0) return {IndexSchema::filesStampKey, IndexSchema::segmentsStampKey};
    return {};
}

// The row of a new file carries the words of its origin, read from its
// extended attributes (one call for most files, a path lookup in the
// kernel): a thread of its own reads them ahead into the provenance cache
// while the rows are written, so that the writes find them there. It stays
// at most `lead` files ahead, well inside the cache, so nothing it read is
// dropped before its row is written; what it has not reached yet is read by
// the row itself, as before.
class OriginsAhead {
public:
    static constexpr std::size_t lead = 2048;
    static constexpr std::size_t step = 256;
    // Worth a thread from this many new files on.
    static constexpr std::size_t fewest = 256;

    // `paths` in the order of the rows, with the place of each among all the
    // files the rows go through.
    explicit OriginsAhead(std::vector<std::pair<std::size_t, QString>> paths)
        : m_paths(std::move(paths)), m_thread([this] { run(); }) {}
    ~OriginsAhead() {
        {
            std::lock_guard guard(m_lock);
            m_over = true;
        }
        m_moved.notify_one();
        m_thread.join();
    }
    OriginsAhead(const OriginsAhead&) = delete;
    OriginsAhead& operator=(const OriginsAhead&) = delete;

    // The rows have reached the file at `place`.
    void reached(std::size_t place) {
        if (place % step != 0) return;
        {
            std::lock_guard guard(m_lock);
            m_allowed = place + lead;
        }
        m_moved.notify_one();
    }

private:
    void run() {
        for (const auto& [place, path] : m_paths) {
            {
                std::unique_lock lock(m_lock);
                m_moved.wait(lock, [&] { return m_over || place < m_allowed; });
                if (m_over) return;
            }
            ProvenanceInspector::inspect(path);
        }
    }

    const std::vector<std::pair<std::size_t, QString>> m_paths;
    std::mutex m_lock;
    std::condition_variable m_moved;
    std::size_t m_allowed = lead;
    bool m_over = false;
    std::thread m_thread;
};

} // namespace

namespace IndexerSync {

SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options) {
    return sync(store, folders, options, Crawler::Environment{});
}

SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options,
                 const Crawler::Environment& environment, const std::vector<FileRecord>& leaving) {
    if (folders.isEmpty()) return {};
    return sync(store, folders, Crawler::crawl(folders, options, environment), environment, leaving);
}

SyncSummary sync(IndexStore& store, const QStringList& folders, CrawlReport crawled,
                 const Crawler::Environment& environment, const std::vector<FileRecord>& leaving) {
    SyncSummary summary;
    if (folders.isEmpty()) return summary;
    summary.crawl = std::move(crawled);
    QStringList roots;
    for (const QString& folder : folders) roots.append(PathText::standardized(folder));

    // The records under the folders, then those leaving them: only the
    // first `inside` are compared by path and removed when gone.
    std::vector<FileRecord> records = store.files(roots);
    const std::size_t inside = records.size();
    records.insert(records.end(), leaving.begin(), leaving.end());
    QHash<QString, std::size_t> byPath;
    QHash<QString, std::size_t> byIdentity;
    byPath.reserve(qsizetype(inside));
    byIdentity.reserve(qsizetype(records.size()));
    for (std::size_t i = 0; i < inside; ++i) {
        byPath.insert(records[i].path, i);
        byIdentity.insert(identityKey(records[i].device, records[i].inode), i);  // the later record wins
    }
    // A record inside wins over one leaving with the same identity (a hard link).
    for (std::size_t i = inside; i < records.size(); ++i) {
        const QString key = identityKey(records[i].device, records[i].inode);
        if (!byPath.contains(records[i].path) && !byIdentity.contains(key)) byIdentity.insert(key, i);
    }
    QSet<QString> candidatePaths;
    candidatePaths.reserve(qsizetype(summary.crawl.candidates.size()));
    for (const Candidate& candidate : summary.crawl.candidates) candidatePaths.insert(candidate.path);
    QSet<QString> movedFrom;
    QSet<std::int64_t> movedIDs;

    // The candidates the index has no record of, in the order they will be
    // read: new files get their ids in that order, not the crawl's, so the
    // files of one group of the reading share pages.
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < summary.crawl.candidates.size(); ++i)
        if (!byPath.contains(summary.crawl.candidates[i].path)) unknown.push_back(i);
    std::stable_sort(unknown.begin(), unknown.end(), [&](std::size_t a, std::size_t b) {
        return IndexStore::readBefore(summary.crawl.candidates[a], summary.crawl.candidates[b]);
    });
    std::optional<OriginsAhead> originsAhead;
    if (unknown.size() >= OriginsAhead::fewest) {
        std::vector<std::pair<std::size_t, QString>> fresh;
        fresh.reserve(unknown.size());
        for (std::size_t place = 0; place < unknown.size(); ++place)
            fresh.emplace_back(place, summary.crawl.candidates[unknown[place]].path);
        originsAhead.emplace(std::move(fresh));
    }
    std::vector<bool> added(summary.crawl.candidates.size(), false);

    SafeSpecManager& suppression = environment.suppression ? *environment.suppression : SafeSpecManager::shared();
    Database& db = store.db();
    // One group of one transaction: the name rows of new files go into the
    // full-text table together at its end (IndexStore::NewFiles), not one
    // full-text segment per file between the rows of the other tables.
    db.beginGroup();
    // Prepared once for all the new files, with the triggers off.
    std::optional<IndexStore::NewFiles> newFiles;
    try {
        // Off for the files found; their stamps are moved once after them.
        db.setTriggersEnabled(false);
        // Before a write of full-text rows (see NewFiles::writeOneByOne).
        bool fullTextWritten = false;
        for (std::size_t place = 0; place < summary.crawl.candidates.size(); ++place) {
            const Candidate& candidate = summary.crawl.candidates[place];
            if (auto at = byPath.constFind(candidate.path); at != byPath.constEnd()) {
                const FileRecord& record = records[*at];
                if (matches(candidate, record)) {
                    if (candidate.device != record.device) {
                        db.run(QStringLiteral("UPDATE files SET device = ? WHERE id = ?"),
                               {std::int64_t(candidate.device), record.id});
                    }
                    summary.unchanged += 1;
                } else {
                    fullTextWritten = true;
                    store.requeue(record.id, candidate);
                    summary.queued.push_back(record.id);
                    summary.changed += 1;
                }
                continue;
            }
            if (auto same = byIdentity.constFind(identityKey(candidate.device, candidate.inode));
                same != byIdentity.constEnd()) {
                const FileRecord& record = records[*same];
                if (!candidatePaths.contains(record.path) && !movedIDs.contains(record.id)
                    && record.size == candidate.size && FileTime::same(record.mtime, candidate.mtime)) {
                    fullTextWritten = true;
                    store.move(record.id, candidate.path);
                    movedFrom.insert(record.path);
                    movedIDs.insert(record.id);
                    summary.moves.emplace_back(record.path, candidate.path);
                    summary.moved += 1;
                    // Its last read found the old name gone (the move came
                    // mid-read): what it holds was never read, so it is read now.
                    if (record.state == QLatin1String("failed") && failedOnAVanishedName(db, record.id)) {
                        store.requeue(record.id, candidate);
                        summary.queued.push_back(record.id);
                    }
                    continue;
                }
            }
            added[place] = true;
        }
        // Written after every other row change, so their ids are those one
        // insert after another gives.
        for (std::size_t place = 0; place < unknown.size(); ++place) {
            if (!added[unknown[place]]) continue;
            if (originsAhead) originsAhead->reached(place);
            if (!newFiles) {
                newFiles.emplace(store);
                if (fullTextWritten) newFiles->writeOneByOne();
            }
            newFiles->add(summary.crawl.candidates[unknown[place]]);
            summary.added += 1;
        }
        if (newFiles) newFiles->flush(summary.queued);

        originsAhead.reset();
        IndexSchema::moveStamps(db, stampsMoved(summary));
        db.setTriggersEnabled(true);
        QStringList missingPrefixes;
        for (const QString& root : roots)
            if (isMissing(root)) missingPrefixes.append(withSlash(root));
        QSet<QString> unreadable;
        for (const QString& path : summary.crawl.unreadablePaths) {
            unreadable.insert(path);
            const QString resolved = FolderSelection::realPath(path);
            if (resolved != path) unreadable.insert(resolved);
        }
        auto kept = [&](const FileRecord& record) {
            if (candidatePaths.contains(record.path) || movedFrom.contains(record.path)) return true;
            if (suppression.suppressionDeadline(PathText::standardized(record.path))) return true;
            for (const QString& prefix : missingPrefixes)
                if (record.path.startsWith(prefix)) return true;
            if (unreadable.contains(record.path)) return true;
            // Walk up the record's folders: each is one set lookup.
            QString folder = record.path;
            for (qsizetype slash = folder.lastIndexOf(QLatin1Char('/')); slash > 0;
                 slash = folder.lastIndexOf(QLatin1Char('/'))) {
                folder.truncate(slash);
                if (unreadable.contains(folder)) return true;
            }
            return false;
        };
        // A volume that is not mounted (a root or a folder that is a mount
        // point, now an empty folder of the volume below) is unavailable,
        // not empty: its records stay until it comes back. A file deleted
        // from a mounted volume leaves a folder of its own device behind.
        QHash<QString, std::optional<quint64>> folderDevices;
        auto unavailable = [&](const FileRecord& record) {
            if (record.device == 0) return false;  // an old record that never noted its volume
            const auto device = deviceOfNearestFolder(record.path, folderDevices);
            return device && *device != quint64(record.device);
        };
        for (std::size_t i = 0; i < inside; ++i) {
            const FileRecord& record = records[i];
            if (kept(record)) continue;
            if (unavailable(record)) {
                summary.unavailable += 1;
                continue;
            }
            store.deleteFile(record.id);
            summary.removed += 1;
        }
        // The new files' name rows go into the full-text table together,
        // after every other write: one full-text segment for all of them.
        if (newFiles) newFiles->writeNames();
    } catch (...) {
        db.rollbackGroup();
        db.setTriggersEnabled(true);
        throw;
    }
    db.commitGroup();
    return summary;
}

} // namespace IndexerSync
