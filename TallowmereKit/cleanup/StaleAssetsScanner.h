// The scans for forgotten files: the Downloads folder, scored and selected
// by the download cleanup rules (each file examined by name, dates and
// attributes only, never by its contents; the walk, the facts of one file,
// the version groups and the name rules are their own classes); and old
// screenshots, from the index and the screenshot folders,
// with the financial-word test that protects receipts. Run from a background
// task of the cleanup screen or the engine's maintenance queue; no state
// between calls, any thread.
#pragma once

#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleDownloadItem.h"
#include "cleanup/StaleScreenshotItem.h"
#include "Platform/Error.h"
#include "search/ApplicationCatalog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class Searcher;

// The scan's task was cancelled; no partial report is given.
class ScanCancelled : public TallowmereError {
public:
    ScanCancelled() : TallowmereError(QStringLiteral("The scan was cancelled.")) {}
    // Throws when `cancelled` is set.
    static void check(const std::atomic<bool>* cancelled) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) throw ScanCancelled();
    }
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
    // Never examined; none: the application's own private collection.
    std::optional<QString> privateCollection;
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

// The 14 lower-case words that make a text look like a receipt, invoice or
// statement, in their fixed order.
const QStringList& financialKeywords();
struct KeywordTest {
    bool hasFinancialText = false;
    QStringList keywords;  // in list order
};
// Substring test of the lower-cased text, no word boundaries ("syntax" holds "tax").
KeywordTest containsFinancialOrSensitiveKeywords(const std::optional<QString>& text);

// Old screenshots: the index's records (when a searcher is given) and the
// screenshot files directly in the screenshot folders (the default ones, or
// `customLocations` when given, even empty), the index's record winning for
// a file found by both. Never fails; problems only shrink the result. The
// private collection is never scanned. Order not defined.
std::vector<StaleScreenshotItem> scanScreenshotsChecked(double cutoffDate, Searcher* searcher = nullptr,
                                                        const std::optional<QStringList>& customLocations = std::nullopt);
// The screenshot folders in the order they are scanned, those that exist.
QStringList defaultScreenshotFolders();

} // namespace StaleAssetsScanner
