// The Downloads scan: one walk of the folder and of each first-level
// sub-folder (DownloadsFolderWalk), the facts of every file from its status
// and attributes, never its contents (DownloadFileFacts), the newest version
// per application and folder (DownloadVersionGroups), then here the evidence,
// the score and the mode's selection per file, and the report's order.
#include "cleanup/StaleAssetsScanner.h"

#include "cleanup/AppInstallationChecker.h"
#include "cleanup/DownloadCleanupScore.h"
#include "cleanup/DownloadFileFacts.h"
#include "cleanup/DownloadNames.h"
#include "cleanup/DownloadVersionGroups.h"
#include "cleanup/DownloadsFolderWalk.h"
#include "cleanup/FolderCandidates.h"
#include "Platform/AppPaths.h"
#include "Platform/FileAttributes.h"
#include "Platform/PathText.h"

#include <QDateTime>

#include <algorithm>

namespace StaleAssetsScanner {

// Works in two passes, because the version groups need the facts of all files before any one file
// can be called outdated. The first pass collects facts, the second gathers evidence, selects and
// scores. Cancellation is tested before each file in both and leaves by exception, so a
// half-filled report never reaches the caller.
DownloadScanReport scanSmartDownloadsChecked(const QString& directory, const DownloadScanMode& mode,
                                             double referenceDate, const DownloadScanOptions& options)
{
    const auto* cancelled = options.cancelled;
    const QString top = PathText::standardized(directory);
    const QString privateCollection = options.privateCollection.value_or(AppPaths::privateCollection());
    const auto isPrivate = [&](const QString& path) {
        return FolderCandidates::isInPrivateCollection(path, privateCollection);
    };

    // 1. Walk: the folder and its first-level sub-folders.
    ScanCancelled::check(cancelled);
    // A folder inside the private collection gives an empty report, not an error, and is not
    // walked.
    if (isPrivate(top))
        return {};
    const DownloadsFolderWalk walk(top, isPrivate, cancelled);

    // 2. Examine each file.
    DownloadFileFacts::Context context;
    context.referenceDate = referenceDate;
    // The recently-used list and the ignore lookup are fetched once, before the loop, so all files
    // are judged against the same state of both.
    context.recentlyUsed = DownloadFileFacts::recentlyUsed(options.recentlyUsedFile);
    if (options.ignoredStore)
        context.ignored = options.ignoredStore->snapshotLookup();
    context.dateExtractor = options.dateExtractor;
    std::vector<DownloadFileFacts> entries;
    for (const auto& path : walk.paths()) {
        ScanCancelled::check(cancelled);
        // A path that yields no facts is dropped here and so is missing from the total below as
        // well.
        if (auto facts = DownloadFileFacts::read(path, context))
            entries.push_back(std::move(*facts));
    }
    // Taken before the selection, so it counts the files the mode will pass over too.
    const int totalDirectoryFilesCount = int(entries.size());

    // 3. The newest version per application, kind and folder.
    const DownloadVersionGroups versions(entries);

    // 4. Evidence, score and selection.
    std::optional<QList<ApplicationCatalog::AppEntry>> installedApps = options.installedApps;
    DownloadScanReport report;
    report.totalDirectoryFilesCount = totalDirectoryFilesCount;
    for (const auto& entry : entries) {
        ScanCancelled::check(cancelled);
        StaleDownloadItem item;
        // Installers are always checked against the installed applications, archives only when a
        // version was parsed or the name looks like an application's. Other files skip the check.
        if (entry.category == DownloadStaleCategory::installer ||
            (entry.category == DownloadStaleCategory::archive &&
             (entry.parsedVersion || DownloadNames::looksLikeAppDistributionArchive(entry.name)))) {
            // The catalogue is asked at the first file that needs it and the list kept for the
            // rest; a folder without such files never pays for it.
            if (!installedApps)
                installedApps = ApplicationCatalog::shared().applications(false);
            const auto status = AppInstallationChecker::shared().checkInstallation(entry.url, installedApps);
            if (status.isInstalled) {
                item.installedAppName = status.appName;
                item.installedAppVersion = status.installedVersion;
            }
        }
        if (entry.category == DownloadStaleCategory::archive)
            item.extractedSiblingName =
                DownloadNames::detectExtractedSibling(entry.name, entry.canonicalAppName, walk.foldersIn(entry.parentPath));
        const auto base = DownloadNames::duplicateBaseFilename(entry.name);
        // The base name must exist in the same folder, and is looked up in lower case: for a base
        // of "Report.pdf" the walk is asked for "report.pdf". Failing that, a newer version of the
        // same application fills the field, so it can name either a twin or a successor.
        if (base && walk.holdsFile(entry.parentPath, base->toLower()))
            item.duplicateOfName = *base;
        else
            item.duplicateOfName = versions.newerVersionName(entry);
        // One non-empty attribute of the two is enough; one that is present but empty does not
        // count.
        const auto quarantine = FileAttributes::read(entry.url, "user.com.apple.quarantine");
        const auto origin = FileAttributes::read(entry.url, "user.xdg.origin.url");
        item.hasQuarantine = (quarantine && !quarantine->isEmpty()) || (origin && !origin->isEmpty());
        item.installerVersion = entry.parsedVersion;

        DownloadFacts facts;
        facts.size = entry.size;
        facts.category = entry.category;
        facts.dateAdded = entry.dateAdded;
        facts.modDateEffective = entry.modDateEffective;
        facts.lastOpened = entry.lastOpened;
        facts.installed = item.installedAppName.has_value();
        facts.extracted = item.extractedSiblingName.has_value();
        facts.duplicate = item.duplicateOfName.has_value();
        facts.installerVersion = item.installerVersion;
        facts.installedAppVersion = item.installedAppVersion;
        // The mode chooses what to suggest; a kept file is listed as kept
        // whatever its age, so it can always be found and released again.
        const auto cutoff = DownloadCleanupScore::selection(facts, mode, referenceDate);
        // An ignored file gets past this without a cutoff, so `cutoffDate` may be empty on the
        // items listed as kept.
        if (!cutoff && !entry.isIgnored)
            continue;
        const auto score = DownloadCleanupScore::evaluate(facts, referenceDate);

        // New at each scan, so an id from one report does not find the file in the next.
        item.id = QUuid::createUuid();
        item.url = entry.url;
        item.name = entry.name;
        item.size = entry.size;
        item.dateAdded = entry.dateAdded;
        item.category = entry.category;
        item.modificationDate = entry.modificationDate;
        item.lastAccessDate = entry.lastOpened;
        item.fileIdentity = entry.fileIdentity;
        item.cutoffDate = cutoff;
        item.flagReasons = score.flagReasons;
        item.cleanupScore = score.cleanupScore;
        item.suggestionTier = score.suggestionTier;
        item.isIgnored = entry.isIgnored;
        (item.isIgnored ? report.ignoredItems : report.candidates).push_back(std::move(item));
    }

    // 5. Order.
    std::stable_sort(report.candidates.begin(), report.candidates.end(), [](const auto& a, const auto& b) {
        // Highest score first, then the larger file, then the one that arrived earlier. With
        // scores 80, 60 and 60 and sizes 1, 5 and 9 MB the order is 1, 9, 5.
        if (a.cleanupScore != b.cleanupScore)
            return a.cleanupScore > b.cleanupScore;
        if (a.size != b.size)
            return a.size > b.size;
        return a.dateAdded < b.dateAdded;
    });
    std::stable_sort(report.ignoredItems.begin(), report.ignoredItems.end(),
                     [](const auto& a, const auto& b) { return a.size > b.size; });
    return report;
}

std::vector<StaleDownloadItem> scanDownloadsChecked(const QString& directory, double cutoffDate,
                                                    const DownloadScanOptions& options)
{
    // Changes a copy, as the caller's options are const. Without a store the scan gets no ignore
    // lookup, so files the user chose to keep are not set apart in a list that this function would
    // drop.
    auto own = options;
    own.ignoredStore = nullptr;
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    auto candidates = scanSmartDownloadsChecked(directory, DownloadScanMode::cutoff(cutoffDate), now, own).candidates;
    // Replaces the order by score with one by size; being stable, it leaves files of equal size in
    // their score order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
    return candidates;
}

std::vector<StaleDownloadItem> scanDownloads(const QString& directory, double cutoffDate,
                                             const DownloadScanOptions& options)
{
    // Cancellation arrives here as an exception too, so an empty list can mean a cancelled scan, a
    // folder that could not be listed, or simply nothing to suggest. Callers who must tell these
    // apart need `scanDownloadsChecked`.
    try {
        return scanDownloadsChecked(directory, cutoffDate, options);
    } catch (const TallowmereError&) {
        return {};
    }
}

} // namespace StaleAssetsScanner
