// The scans for forgotten files: the Downloads folder, scored and selected
// by the download cleanup rules (each file examined by name, dates and
// attributes only, never by its contents), with the small name helpers the
// scan uses. Run from a background task of the cleanup screen; no state
// between calls, any thread.
#pragma once

#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleDownloadItem.h"
#include "Platform/Error.h"
#include "search/ApplicationCatalog.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// The scan's task was cancelled; no partial report is given.
class ScanCancelled : public TallowmereError {
public:
    ScanCancelled() : TallowmereError(QStringLiteral("The scan was cancelled.")) {}
};

namespace StaleAssetsScanner {

// What the scan reads besides the folder; every member has a default.
struct DownloadScanOptions {
    IgnoredDownloadsStore* ignoredStore = nullptr;
    // None: the application catalogue's list, fetched once per scan.
    std::optional<QList<ApplicationCatalog::AppEntry>> installedApps;
    // Arrival date of a file; none: the later of its birth and status-change
    // times, else its modification time.
    std::function<double(const QString& path)> dateExtractor;
    // The desktop's recently-used list; empty: its usual place.
    QString recentlyUsedFile;
    const std::atomic<bool>* cancelled = nullptr;
};

// Throws SystemError when the folder cannot be listed and ScanCancelled when
// `cancelled` is set.
DownloadScanReport scanSmartDownloadsChecked(const QString& directory, const DownloadScanMode& mode,
                                             double referenceDate, const DownloadScanOptions& options = {});
// Cutoff mode, no ignore list, now as the reference: candidates by size,
// largest first. The first throws as above; the second gives an empty list.
std::vector<StaleDownloadItem> scanDownloadsChecked(const QString& directory, double cutoffDate,
                                                    const DownloadScanOptions& options = {});
std::vector<StaleDownloadItem> scanDownloads(const QString& directory, double cutoffDate,
                                             const DownloadScanOptions& options = {});

// Name helpers of the scan.
DownloadStaleCategory categorizeDownload(const QString& extension);
// The later of the recently-used list's date (`recentlyUsed`, by path) and
// the "last used" attribute; none without either.
std::optional<double> resolveLastOpenedDate(const QString& path, const QHash<QString, double>& recentlyUsed);
std::optional<QString> stripCopySuffix(const QString& stem);
QString archiveBaseStem(const QString& fileName);
std::optional<QString> duplicateBaseFilename(const QString& fileName);
// Folder path's entries: lower-cased name to the name as listed.
using SiblingFolders = QHash<QString, QString>;
std::optional<QString> detectExtractedSibling(const QString& fileName, const QString& canonicalAppName,
                                              const SiblingFolders& siblingDirectories);
bool looksLikeAppDistributionArchive(const QString& fileName);

} // namespace StaleAssetsScanner
