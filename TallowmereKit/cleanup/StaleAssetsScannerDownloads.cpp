// The Downloads scan: one listing of the folder and of each first-level
// sub-folder, the facts of every file from its status and attributes (never
// its contents), the newest version per application and folder, the
// evidence, then the score and the mode's selection per file.
#include "cleanup/StaleAssetsScanner.h"

#include "cleanup/AppInstallationChecker.h"
#include "cleanup/DownloadCleanupScore.h"
#include "cleanup/FileNameParts.h"
#include "cleanup/FolderCandidates.h"
#include "Platform/AppPaths.h"
#include "Platform/FileAttributes.h"
#include "Platform/RecentlyUsedList.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace StaleAssetsScanner {
namespace {

void checkCancelled(const std::atomic<bool>* cancelled)
{
    if (cancelled && cancelled->load(std::memory_order_relaxed))
        throw ScanCancelled();
}

double seconds(const struct statx_timestamp& stamp)
{
    return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9;
}

// What one listed entry says about itself (links are described, not followed).
struct EntryValues {
    bool isFolder = false;
    bool isFile = false;
    std::int64_t size = 0;
    std::optional<double> modified;
    std::optional<double> birth;
    std::optional<double> statusChange;
};

std::optional<EntryValues> valuesOf(const QString& path)
{
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    EntryValues values;
    values.isFolder = S_ISDIR(status.stx_mode);
    values.isFile = S_ISREG(status.stx_mode);
    values.size = std::int64_t(status.stx_size);
    if (status.stx_mask & STATX_MTIME)
        values.modified = seconds(status.stx_mtime);
    if (status.stx_mask & STATX_BTIME)
        values.birth = seconds(status.stx_btime);
    if (status.stx_mask & STATX_CTIME)
        values.statusChange = seconds(status.stx_ctime);
    return values;
}

// The folder's entries, hidden ones left out; throws SystemError when the
// folder cannot be listed.
QStringList listVisible(const QString& folder)
{
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        throw SystemError(errno, QStringLiteral("list ") + folder);
    QStringList names;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        names << QFile::decodeName(entry->d_name);
    }
    ::closedir(directory);
    return names;
}

const QSet<QString>& activeDownloadExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("download"), QStringLiteral("crdownload"),
                                          QStringLiteral("part"), QStringLiteral("tmp"), QStringLiteral("partial")};
    return extensions;
}

struct RawFileEntry {
    QString url;
    QString name;
    QString ext;
    QString parentPath;
    std::int64_t size = 0;
    double dateAdded = 0;
    std::optional<double> modificationDate;
    double modDateEffective = 0;
    std::optional<double> lastOpened;
    std::optional<FileIdentity> fileIdentity;
    DownloadStaleCategory category = DownloadStaleCategory::other;
    QString canonicalAppName;
    std::optional<QString> parsedVersion;
    bool isIgnored = false;
};

struct VersionGroupKey {
    QString parentPath;
    DownloadStaleCategory category;
    QString canonicalAppLower;
    bool operator==(const VersionGroupKey&) const = default;
};

struct VersionGroupHash {
    std::size_t operator()(const VersionGroupKey& key) const
    {
        return qHash(key.parentPath) ^ (qHash(key.canonicalAppLower) * 31) ^ std::size_t(key.category);
    }
};

struct Siblings {
    QHash<QString, SiblingFolders> folders;      // folder path -> lower name -> listed name
    QHash<QString, QSet<QString>> files;         // folder path -> lower names of plain files
};

void recordSibling(Siblings& siblings, const QString& folder, const QString& name, const EntryValues& values)
{
    const QString lower = name.toLower();
    if (values.isFolder) {
        auto& map = siblings.folders[folder];
        map.insert(lower, name);
        if (FileNameParts::extension(lower) == QLatin1String("app")) {
            const QString shortKey = FileNameParts::stem(lower);
            if (!map.contains(shortKey))
                map.insert(shortKey, name);
        }
    } else if (values.isFile) {
        siblings.files[folder].insert(lower);
    }
}

bool isDecimalFrom1To99(const QString& text)
{
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = text.toInt();
    return value >= 1 && value <= 99;
}

QHash<QString, double> readRecentlyUsed(const QString& file)
{
    QFile list(file.isEmpty() ? RecentlyUsedList::defaultFile() : file);
    // The list is a small XML file; a huge one is not the desktop's.
    if (!list.open(QIODevice::ReadOnly) || list.size() > 64 * 1024 * 1024)
        return {};
    return RecentlyUsedList::parse(list.readAll());
}

} // namespace

DownloadStaleCategory categorizeDownload(const QString& extension)
{
    static const QHash<QString, DownloadStaleCategory> categories = [] {
        QHash<QString, DownloadStaleCategory> map;
        const auto add = [&](DownloadStaleCategory category, std::initializer_list<const char*> extensions) {
            for (const char* extension : extensions)
                map.insert(QString::fromLatin1(extension), category);
        };
        add(DownloadStaleCategory::installer, {"dmg", "pkg", "mpkg", "iso"});
        add(DownloadStaleCategory::archive, {"zip", "tar", "gz", "tgz", "bz2", "7z", "rar", "xz", "xip"});
        add(DownloadStaleCategory::document, {"pdf", "csv", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "rtf",
                                              "md", "pages", "numbers", "key", "epub"});
        add(DownloadStaleCategory::media, {"mov", "mp4", "m4v", "avi", "mkv", "mp3", "m4a", "wav", "aac", "flac", "png",
                                           "jpg", "jpeg", "webp", "gif", "heic", "tiff"});
        return map;
    }();
    return categories.value(extension.toLower(), DownloadStaleCategory::other);
}

std::optional<double> resolveLastOpenedDate(const QString& path, const QHash<QString, double>& recentlyUsed)
{
    std::optional<double> latest;
    if (const auto listed = recentlyUsed.constFind(path); listed != recentlyUsed.constEnd())
        latest = *listed;
    if (const auto attribute = FileAttributes::read(path, "user.com.apple.lastuseddate#PS", 16);
        attribute && attribute->size() >= 8) {
        std::int64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | std::uint8_t(attribute->at(i));
        if (value >= 978307201 && value <= 4102444799)
            latest = std::max(latest.value_or(double(value)), double(value));
    }
    return latest;
}

std::optional<QString> stripCopySuffix(const QString& stemText)
{
    const QString stem = stemText.trimmed();
    if (stem.endsWith(QLatin1Char(')')) && stem.contains(QLatin1Char('('))) {
        const auto open = stem.lastIndexOf(QLatin1Char('('));
        const QString number = stem.mid(open + 1, stem.size() - open - 2);
        if (isDecimalFrom1To99(number) && open > 0) {
            const QString before = stem.left(open).trimmed();
            if (!before.isEmpty())
                return before;
        }
    }
    const QString lower = stem.toLower();
    if (lower.endsWith(QLatin1String(" copy")) && stem.size() > 5) {
        const QString before = stem.left(stem.size() - 5).trimmed();
        if (before.isEmpty())
            return std::nullopt;
        return before;
    }
    const auto copy = lower.lastIndexOf(QLatin1String(" copy "));
    if (copy >= 0 && isDecimalFrom1To99(lower.mid(copy + 6))) {
        const QString before = stem.left(copy).trimmed();
        if (!before.isEmpty())
            return before;
    }
    return std::nullopt;
}

std::optional<QString> duplicateBaseFilename(const QString& fileName)
{
    const QString extension = FileNameParts::extension(fileName);
    const auto base = stripCopySuffix(FileNameParts::stem(fileName));
    if (!base || base->isEmpty())
        return std::nullopt;
    return extension.isEmpty() ? *base : *base + QLatin1Char('.') + extension;
}

QString archiveBaseStem(const QString& fileName)
{
    static const QStringList suffixes{".tar.gz", ".tar.bz2", ".tar.xz", ".zip", ".tar", ".gz",
                                      ".tgz",    ".bz2",     ".7z",     ".rar", ".xz",  ".xip"};
    QString stem = fileName;
    const QString lower = fileName.toLower();
    for (const auto& suffix : suffixes) {
        if (lower.endsWith(suffix)) {
            stem.chop(suffix.size());
            break;
        }
    }
    if (const auto stripped = stripCopySuffix(stem))
        stem = *stripped;
    return stem.trimmed();
}

std::optional<QString> detectExtractedSibling(const QString& fileName, const QString& canonicalAppName,
                                              const SiblingFolders& siblingDirectories)
{
    if (siblingDirectories.isEmpty())
        return std::nullopt;
    const auto lookUp = [&](const QString& key) -> std::optional<QString> {
        const auto found = siblingDirectories.constFind(key);
        if (found == siblingDirectories.constEnd())
            return std::nullopt;
        return *found;
    };
    const QString stem = archiveBaseStem(fileName).toLower();
    if (!stem.isEmpty()) {
        if (auto hit = lookUp(stem))
            return hit;
        if (auto hit = lookUp(stem + QStringLiteral(".app")))
            return hit;
    }
    if (canonicalAppName.size() > 2) {
        const QString lower = canonicalAppName.toLower();
        if (auto hit = lookUp(lower + QStringLiteral(".app")))
            return hit;
        if (auto hit = lookUp(lower))
            return hit;
    }
    return std::nullopt;
}

bool looksLikeAppDistributionArchive(const QString& fileName)
{
    static const QStringList words{"-mac",      "_mac",   "arm64",   "x86_64",   "universal",
                                   "darwin",    "silicon", "installer", "app"};
    const QString lower = fileName.toLower();
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return lower.contains(word); });
}

DownloadScanReport scanSmartDownloadsChecked(const QString& directory, const DownloadScanMode& mode,
                                             double referenceDate, const DownloadScanOptions& options)
{
    const auto* cancelled = options.cancelled;
    const QString top = QDir::cleanPath(QDir(QStringLiteral("/")).absoluteFilePath(directory));
    const QString privateCollection = options.privateCollection.value_or(AppPaths::privateCollection());
    const auto isPrivate = [&](const QString& path) {
        return FolderCandidates::isInPrivateCollection(path, privateCollection);
    };

    // 1. Walk: the folder and its first-level sub-folders.
    checkCancelled(cancelled);
    if (isPrivate(top))
        return {};
    Siblings siblings;
    std::vector<QString> work;
    for (const auto& name : listVisible(top)) {
        checkCancelled(cancelled);
        const QString path = top + QLatin1Char('/') + name;
        const auto values = valuesOf(path);
        if (!values || isPrivate(path))
            continue;
        recordSibling(siblings, top, name, *values);
        work.push_back(path);
        const QString lower = name.toLower();
        if (!values->isFolder || lower == QLatin1String("node_modules") || lower == QLatin1String(".git"))
            continue;
        QStringList children;
        try {
            children = listVisible(path);
        } catch (const SystemError&) {
            continue;  // an unreadable sub-folder only hides its files
        }
        for (const auto& child : children) {
            checkCancelled(cancelled);
            const QString childPath = path + QLatin1Char('/') + child;
            if (const auto childValues = valuesOf(childPath))
                recordSibling(siblings, path, child, *childValues);
            work.push_back(childPath);
        }
    }

    // 2. Examine each file.
    const auto recentlyUsed = readRecentlyUsed(options.recentlyUsedFile);
    const auto ignoredLookup =
        options.ignoredStore ? options.ignoredStore->snapshotLookup() : IgnoredDownloadsStore::Lookup{};
    std::vector<RawFileEntry> entries;
    for (const auto& path : work) {
        checkCancelled(cancelled);
        const QString name = path.section(QLatin1Char('/'), -1);
        const QString ext = FileNameParts::extension(name).toLower();
        if (activeDownloadExtensions().contains(ext))
            continue;
        const auto values = valuesOf(path);
        // Folders, links and special files are never suggested.
        if (!values || !values->isFile || values->size < 1)
            continue;
        RawFileEntry entry;
        entry.url = path;
        entry.name = name;
        entry.ext = ext;
        entry.parentPath = path.section(QLatin1Char('/'), 0, -2);
        entry.size = values->size;
        if (options.dateExtractor) {
            entry.dateAdded = options.dateExtractor(path);
        } else if (values->birth || values->statusChange) {
            // Moving or copying a file into the folder changes its status
            // time; a file made there has its birth time.
            entry.dateAdded = std::max(values->birth.value_or(-1e300), values->statusChange.value_or(-1e300));
        } else {
            entry.dateAdded = values->modified.value_or(referenceDate);
        }
        entry.modificationDate = values->modified;
        entry.modDateEffective = values->modified.value_or(entry.dateAdded);
        entry.lastOpened = resolveLastOpenedDate(path, recentlyUsed);
        entry.fileIdentity = FileIdentity::of(path);
        entry.isIgnored = ignoredLookup.paths.contains(IgnoredDownloadsStore::standardizedPath(path)) ||
                          (entry.fileIdentity && ignoredLookup.identities.contains(*entry.fileIdentity));
        entry.category = categorizeDownload(ext);
        const auto guess = AppInstallationChecker::candidateAppName(name);
        entry.canonicalAppName = guess.name;
        entry.parsedVersion = guess.version;
        entries.push_back(std::move(entry));
    }
    const int totalDirectoryFilesCount = int(entries.size());

    // 3. The newest version per application, kind and folder.
    const auto isVersioned = [](const RawFileEntry& entry) {
        return (entry.category == DownloadStaleCategory::installer || entry.category == DownloadStaleCategory::archive) &&
               entry.parsedVersion;
    };
    const auto keyOf = [](const RawFileEntry& entry) {
        return VersionGroupKey{entry.parentPath, entry.category, entry.canonicalAppName.toLower()};
    };
    std::unordered_map<VersionGroupKey, const RawFileEntry*, VersionGroupHash> newest;
    for (const auto& entry : entries) {
        if (!isVersioned(entry))
            continue;
        auto& slot = newest[keyOf(entry)];
        if (!slot) {
            slot = &entry;
            continue;
        }
        const int order = AppInstallationChecker::compareVersions(*slot->parsedVersion, *entry.parsedVersion);
        if (order < 0 || (order == 0 && entry.dateAdded > slot->dateAdded))
            slot = &entry;
    }

    // 4. Evidence, score and selection.
    std::optional<QList<ApplicationCatalog::AppEntry>> installedApps = options.installedApps;
    DownloadScanReport report;
    report.totalDirectoryFilesCount = totalDirectoryFilesCount;
    for (const auto& entry : entries) {
        checkCancelled(cancelled);
        StaleDownloadItem item;
        if (entry.category == DownloadStaleCategory::installer ||
            (entry.category == DownloadStaleCategory::archive &&
             (entry.parsedVersion || looksLikeAppDistributionArchive(entry.name)))) {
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
                detectExtractedSibling(entry.name, entry.canonicalAppName, siblings.folders.value(entry.parentPath));
        const auto base = duplicateBaseFilename(entry.name);
        if (base && siblings.files.value(entry.parentPath).contains(base->toLower())) {
            item.duplicateOfName = *base;
        } else if (isVersioned(entry)) {
            const auto* latest = newest.at(keyOf(entry));
            if (latest->url != entry.url) {
                const int order = AppInstallationChecker::compareVersions(*entry.parsedVersion, *latest->parsedVersion);
                if (order < 0 || (order == 0 && entry.dateAdded < latest->dateAdded))
                    item.duplicateOfName = latest->name;
            }
        }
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
        const auto cutoff = DownloadCleanupScore::selection(facts, mode, referenceDate);
        if (!cutoff)
            continue;
        const auto score = DownloadCleanupScore::evaluate(facts, referenceDate);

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
    auto own = options;
    own.ignoredStore = nullptr;
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    auto candidates = scanSmartDownloadsChecked(directory, DownloadScanMode::cutoff(cutoffDate), now, own).candidates;
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
    return candidates;
}

std::vector<StaleDownloadItem> scanDownloads(const QString& directory, double cutoffDate,
                                             const DownloadScanOptions& options)
{
    try {
        return scanDownloadsChecked(directory, cutoffDate, options);
    } catch (const TallowmereError&) {
        return {};
    }
}

} // namespace StaleAssetsScanner
