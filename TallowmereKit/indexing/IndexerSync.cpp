// The sync of one index with its folders. All lookups are hash tables built
// once per sync; each file costs at most one or two statements, all inside one
// immediate transaction (a group, see Database) that begins only after the crawl.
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

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {

QString identityKey(std::uint64_t device, std::uint64_t inode) {
    return QString::number(device) + QLatin1Char(':') + QString::number(inode);
}

bool matches(const Candidate& candidate, const FileRecord& record) {
    return candidate.size == record.size && std::abs(candidate.mtime - record.mtime) <= 0.001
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

} // namespace

namespace IndexerSync {

SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options) {
    return sync(store, folders, options, Crawler::Environment{});
}

SyncSummary sync(IndexStore& store, const QStringList& folders, const IndexOptions& options,
                 const Crawler::Environment& environment) {
    SyncSummary summary;
    if (folders.isEmpty()) return summary;
    summary.crawl = Crawler::crawl(folders, options, environment);
    QStringList roots;
    for (const QString& folder : folders) roots.append(PathText::standardized(folder));

    const std::vector<FileRecord> records = store.files(roots);
    QHash<QString, std::size_t> byPath;
    QHash<QString, std::size_t> byIdentity;
    byPath.reserve(qsizetype(records.size()));
    byIdentity.reserve(qsizetype(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        byPath.insert(records[i].path, i);
        byIdentity.insert(identityKey(records[i].device, records[i].inode), i);  // the later record wins
    }
    QSet<QString> candidatePaths;
    candidatePaths.reserve(qsizetype(summary.crawl.candidates.size()));
    for (const Candidate& candidate : summary.crawl.candidates) candidatePaths.insert(candidate.path);
    QSet<QString> movedFrom;
    QSet<std::int64_t> movedIDs;

    SafeSpecManager& suppression = environment.suppression ? *environment.suppression : SafeSpecManager::shared();
    Database& db = store.db();
    // One group of one transaction: the name rows of new files go into the
    // full-text table together at its end (IndexStore::insert), not one
    // full-text segment per file between the rows of the other tables.
    db.beginGroup();
    try {
        // Off for the files found; their stamps are moved once after them.
        db.setTriggersEnabled(false);
        std::vector<const Candidate*> added;
        for (const Candidate& candidate : summary.crawl.candidates) {
            if (auto at = byPath.constFind(candidate.path); at != byPath.constEnd()) {
                const FileRecord& record = records[*at];
                if (matches(candidate, record)) {
                    if (candidate.device != record.device)
                        db.run(QStringLiteral("UPDATE files SET device = ? WHERE id = ?"),
                               {std::int64_t(candidate.device), record.id});
                    summary.unchanged += 1;
                } else {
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
                    && record.size == candidate.size && std::abs(record.mtime - candidate.mtime) < 0.001) {
                    store.move(record.id, candidate.path);
                    movedFrom.insert(record.path);
                    movedIDs.insert(record.id);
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
            added.push_back(&candidate);
        }
        // New files get their ids in the order they will be read, not the
        // crawl's: the files of one group of the reading then share pages.
        std::stable_sort(added.begin(), added.end(),
                         [](const Candidate* a, const Candidate* b) { return IndexStore::readBefore(*a, *b); });
        for (const Candidate* candidate : added) summary.queued.push_back(store.insert(*candidate));
        summary.added += int(added.size());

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
        for (const FileRecord& record : records) {
            if (kept(record)) continue;
            if (unavailable(record)) {
                summary.unavailable += 1;
                continue;
            }
            store.deleteFile(record.id);
            summary.removed += 1;
        }
    } catch (...) {
        db.rollbackGroup();
        db.setTriggersEnabled(true);
        throw;
    }
    db.commitGroup();
    return summary;
}

} // namespace IndexerSync
