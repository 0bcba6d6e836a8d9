/*
 * Gathers files from the root folders and the recently indexed paths, reads where each came from
 * and groups them into clusters; a second entry point rereads just a list of changed paths. A full
 * scan runs in steps: folder dates, walk, recent paths, items, sorting, clustering. Both entry
 * points apply the same path rule and cloak check and poll the caller's cancel flag between files.
 * A cancelled full scan gives up its files, while a cancelled reread returns what it has so far.
 */
#include "origins/OriginsScanner.h"

#include "origins/OriginsCacheFile.h"
#include "origins/OriginsPathRule.h"
#include "tags/ProvenanceInspector.h"
#include "tags/SourceClusterer.h"

#include <QFile>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int yieldInterval = 25;

double mtimeOf(const struct stat& status)
{
    // 12 seconds and 500000000 nanoseconds give 12.5.
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

bool existsAt(const QString& path)
{
    // `lstat` looks at the entry itself, so a symbolic link whose target is gone still exists
    // here.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QString pathText(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

QString errorText(const std::error_code& error)
{
    // The system's sentence with its first letter raised, as a message reads.
    QString text = QString::fromStdString(error.message());
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Keeps paths in the order they were found and drops repeats, so a file reached through two
// overlapping roots or also listed as recent becomes one item. `order` and `seen` must hold the
// same paths, so add only through `add`.
struct CandidateSet {
    QStringList order;
    QSet<QString> seen;
    void add(const QString& path)
    {
        if (!seen.contains(path)) {
            seen.insert(path);
            order << path;
        }
    }
};

bool isHidden(const OriginsScanHooks& hooks, bool shield, const QString& path)
{
    // Without the shield, or without a cloak hook, nothing counts as hidden.
    return shield && hooks.isCloaked && hooks.isCloaked(path);
}

// Walks one root depth first and adds up to `limit` regular files; the
// shared walk of the full scan.
void walkFolder(const QString& folder, int limit, const OriginsScanInput& input, const std::atomic_bool& cancelled,
                const OriginsScanHooks& hooks, CandidateSet& candidates, OriginsScanOutcome& outcome)
{
    std::error_code error;
    // A stack of open folders with the deepest last, in place of recursion; a finished folder is
    // popped and its parent continues where it stopped.
    std::vector<fs::directory_iterator> open;
    open.emplace_back(fs::path(QFile::encodeName(folder).toStdString()), error);
    if (error) {
        outcome.errors << QStringLiteral("Unable to open directory: ") + folder;
        outcome.wasIncomplete = true;
        return;
    }
    // Only the latest error is kept, so a root adds at most one enumeration warning however many
    // folders below it fail.
    std::error_code lastError;
    int taken = 0;
    while (!open.empty()) {
        if (cancelled.load() || taken >= limit) break;
        fs::directory_iterator& current = open.back();
        if (current == fs::directory_iterator()) {
            open.pop_back();
            continue;
        }
        // The entry is copied and the iterator moved on before anything else. Each `continue`
        // below would otherwise meet the same entry again, and pushing a child folder can
        // reallocate the vector, after which `current` must not be used.
        const fs::directory_entry entry = *current;
        current.increment(error);
        if (error) {
            lastError = error;
            // A failed step ends this folder only: the end iterator gets it popped on a later
            // turn, while the entry already in hand is still handled.
            current = fs::directory_iterator();
        }
        const QString path = pathText(entry.path());
        std::error_code statusError;
        // Links are not followed, so a link to a folder cannot lead the walk in a circle, and a
        // link to a file is passed over as not regular.
        const fs::file_status status = entry.symlink_status(statusError);
        const bool isFolder = !statusError && fs::is_directory(status);
        if (OriginsPathRule::isTransientOrIgnoredPath(path)) continue;  // a folder's descendants are skipped with it
        if (isHidden(hooks, input.isPrivacyShieldActive, path)) continue;  // so is everything below a cloaked folder
        if (isFolder) {
            fs::directory_iterator child(entry.path(), error);
            if (error) lastError = error;
            else open.push_back(std::move(child));
            continue;
        }
        if (statusError || !fs::is_regular_file(status)) continue;
        candidates.add(path);
        // Counts a file even if an earlier root already added it, so the limit is on files met in
        // this root, not on new ones.
        ++taken;
    }
    if (lastError) {
        const QString name = folder.section(u'/', -1, -1, QString::SectionSkipEmpty);
        outcome.errors << QStringLiteral("Enumeration warning on %1: %2").arg(name, errorText(lastError));
        outcome.wasIncomplete = true;
    }
}

void sortNewestFirst(QList<SourceFileItem>& items)
{
    // Stable, so files with equal dates stay in the order they were found.
    std::stable_sort(items.begin(), items.end(),
                     [](const SourceFileItem& a, const SourceFileItem& b) { return a.modified > b.modified; });
}

} // namespace

namespace OriginsScanner {

QSet<QString> normalizedRootPaths(const QStringList& roots)
{
    QSet<QString> paths;
    for (const QString& root : roots) paths.insert(OriginsCacheFile::standardizedPath(root));
    return paths;
}

QStringList candidateFolders(const QStringList& roots)
{
    // Duplicates are judged by the standardized path, but the first spelling is returned: "/a/b/"
    // followed by "/a/b" gives only "/a/b/".
    QSet<QString> seen;
    QStringList folders;
    for (const QString& root : roots) {
        const QString standard = OriginsCacheFile::standardizedPath(root);
        if (seen.contains(standard)) continue;
        seen.insert(standard);
        folders << root;
    }
    return folders;
}

std::optional<double> folderModificationDate(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return std::nullopt;
    return mtimeOf(status);
}

QHash<QString, double> snapshotFolderModificationDates(const QStringList& folders)
{
    QHash<QString, double> dates;
    // A folder that cannot be read gets no entry at all, rather than a date of zero.
    for (const QString& folder : folders)
        if (const auto date = folderModificationDate(folder)) dates.insert(OriginsCacheFile::standardizedPath(folder), *date);
    return dates;
}

int folderFileLimit(const QString& folder, const QString& downloadFolder)
{
    // The ending is compared as plain text; the download folder is also recognised under another
    // name or with a trailing slash.
    const bool downloads = folder.endsWith(QLatin1String("Downloads")) ||
                           (!downloadFolder.isEmpty() && OriginsCacheFile::standardizedPath(folder) ==
                                                             OriginsCacheFile::standardizedPath(downloadFolder));
    return downloads ? 1000 : 500;
}

bool isOnUnmountedVolume(const QString& path, const QStringList& mountRoots)
{
    for (const QString& root : mountRoots) {
        if (!path.startsWith(root)) continue;
        // With mount root "/media/me/" and path "/media/me/USB/a.txt" the drive is "USB", and
        // "/media/me/USB" is looked for. Mount roots must end in "/", because the drive's name is
        // appended directly. The first root that matches decides.
        const QString drive = path.mid(root.size()).section(u'/', 0, 0, QString::SectionSkipEmpty);
        if (drive.isEmpty()) return false;
        return !existsAt(root + drive);
    }
    return false;
}

SourceFileItem makeItem(const QString& path, qint64 size, double modified)
{
    const ProvenanceData provenance = ProvenanceInspector::inspect(path);
    SourceFileItem item;
    // Each call gives a new id, so a file read again does not keep its earlier one.
    item.id = QUuid::createUuid();
    item.url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    item.name = path.section(u'/', -1, -1, QString::SectionSkipEmpty);
    item.path = path;
    item.size = size;
    item.modified = modified;
    item.source = DiscoveredSource::detect(provenance, path);
    item.platform = SourcePlatforms::detect(provenance);
    if (!provenance.domains.isEmpty()) item.originDomain = provenance.domains.first();
    // The address goes through redaction before it is stored; without provenance this field and
    // the domain keep their defaults.
    if (!provenance.whereFroms.isEmpty()) item.whereFromURL = ProvenanceInspector::redactedAddress(provenance.whereFroms.first());
    return item;
}

OriginsScanOutcome scan(const OriginsScanInput& input, const std::atomic_bool& cancelled, const OriginsScanHooks& hooks)
{
    OriginsScanOutcome outcome;
    const QStringList folders = candidateFolders(input.roots);
    outcome.scannedRoots = normalizedRootPaths(input.roots);
    // Taken before the walk, so a folder changed while it is being walked ends up with a later
    // date than the one recorded.
    outcome.folderModDates = snapshotFolderModificationDates(folders);
    // Drops the files and errors gathered so far but keeps the roots and folder dates, which were
    // complete before the walk began.
    const auto cancelledOutcome = [&] {
        OriginsScanOutcome stopped;
        stopped.errors = {QStringLiteral("Scan cancelled")};
        stopped.wasIncomplete = true;
        stopped.scannedRoots = outcome.scannedRoots;
        stopped.folderModDates = outcome.folderModDates;
        return stopped;
    };

    CandidateSet candidates;
    for (const QString& folder : folders) {
        if (cancelled.load()) break;
        if (!existsAt(folder)) {
            outcome.errors << QStringLiteral("Folder does not exist or unmounted: ") + folder;
            outcome.wasIncomplete = true;
            continue;
        }
        walkFolder(folder, folderFileLimit(folder, input.downloadFolder), input, cancelled, hooks, candidates, outcome);
    }
    if (cancelled.load()) return cancelledOutcome();

    // These paths did not come through the walk, so the rule and the cloak check are applied here;
    // the folder limits do not touch them.
    for (const QString& path : input.recentIndexedPaths) {
        if (cancelled.load()) return cancelledOutcome();
        if (OriginsPathRule::isTransientOrIgnoredPath(path) || isHidden(hooks, input.isPrivacyShieldActive, path)) continue;
        candidates.add(path);
    }

    QList<SourceFileItem> items;
    for (const QString& path : candidates.order) {
        if (cancelled.load()) return cancelledOutcome();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) continue;  // gone since it was found
        // Must come before `makeItem`, so that a scan the user asked for inspects the file afresh.
        if (input.userInitiated) ProvenanceInspector::invalidateCache(path);
        // This second call follows links and overwrites `status`. If it fails, as for a link with
        // no target, the item gets size 0 and the current time, so `hooks.now` must be set.
        const bool readable = ::stat(QFile::encodeName(path).constData(), &status) == 0;
        items << makeItem(path, readable ? qint64(status.st_size) : 0, readable ? mtimeOf(status) : hooks.now());
        if (items.size() % yieldInterval == 0) QThread::yieldCurrentThread();
    }
    if (cancelled.load()) return cancelledOutcome();
    sortNewestFirst(items);
    outcome.clusters = SourceClusterer::cluster(items, clusterThreshold);
    return outcome;
}

OriginsDeltaOutcome readChangedPaths(const QStringList& paths, bool isPrivacyShieldActive,
                                     const std::atomic_bool& cancelled, const OriginsScanHooks& hooks)
{
    OriginsDeltaOutcome outcome;
    for (const QString& path : paths) {
        // Paths not reached appear in neither list of the outcome.
        if (cancelled.load()) break;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            // A drive that is not mounted keeps its items until it is back.
            if (!isOnUnmountedVolume(path, hooks.mountRoots)) outcome.removed.insert(path);
            continue;
        }
        // Comes after the existence check, so an ignored path that has vanished is still reported
        // as removed, while one that exists is left out of both lists.
        if (OriginsPathRule::isTransientOrIgnoredPath(path)) continue;
        // A cloaked file is reported as removed although it is still on disk.
        if (isHidden(hooks, isPrivacyShieldActive, path)) {
            outcome.removed.insert(path);
            continue;
        }
        // `status` comes from `lstat`, so links are passed over here along with folders.
        if (!S_ISREG(status.st_mode)) continue;
        // The path is listed as changed, so provenance cached for it may be out of date.
        ProvenanceInspector::invalidateCache(path);
        outcome.upserted << makeItem(path, qint64(status.st_size), mtimeOf(status));
        if (outcome.upserted.size() % yieldInterval == 0) QThread::yieldCurrentThread();
    }
    return outcome;
}

} // namespace OriginsScanner
