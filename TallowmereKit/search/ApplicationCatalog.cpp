/*
 * Builds a list of startable applications from desktop entry files, then searches it by name or
 * launches from it. Both search and launch go through applications(), which returns the cached
 * list while it is fresh and otherwise scans the folders and replaces it. The matching works on
 * whatever list it is handed and touches no shared state. Launching reads the chosen entry again
 * to get its command line. The order of the folders matters, because the first file with a given
 * ID decides for that ID.
 */
#include "search/ApplicationCatalog.h"

#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"
#include "search/QueryText.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

namespace {

// Counts from the first call and does not follow the wall clock, so setting the system time
// neither prolongs nor cuts short the life of the cache.
double monotonicSeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

// A missing key reads as empty text and therefore as false.
bool isTrue(const QMap<QString, QString>& keys, const char* key) {
    return keys.value(QString::fromUtf8(key)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

ApplicationCatalog::ApplicationCatalog() : ApplicationCatalog(DesktopEntry::applicationFolders()) {}

ApplicationCatalog::ApplicationCatalog(QStringList directories) : m_directories(std::move(directories)) {}

ApplicationCatalog& ApplicationCatalog::shared() {
    static ApplicationCatalog catalog;
    return catalog;
}

bool ApplicationCatalog::isApplication(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

QList<ApplicationCatalog::AppEntry> ApplicationCatalog::scanApplications() const {
    QList<AppEntry> entries;
    QSet<QString> takenPaths;
    // The same desktop-file ID in a later folder is shadowed by the earlier one.
    QSet<QString> takenIDs;
    for (const QString& folder : m_directories) {
        const QFileInfoList listed = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& info : listed) {
            const QString path = info.absoluteFilePath();
            // The path check covers a folder that is listed twice.
            if (!isApplication(path) || takenPaths.contains(path)) continue;
            takenPaths.insert(path);
            const QString fileID = info.fileName();
            if (takenIDs.contains(fileID)) continue;
            // The ID is taken before the entry is read and judged. A user's entry with Hidden=true
            // therefore also suppresses the system-wide entry of the same ID; taking the ID only
            // after the checks below would bring that one back.
            takenIDs.insert(fileID);
            const auto keys = DesktopEntry::read(path);
            // Hidden entries are deleted ones; NoDisplay entries are helpers
            // that are not meant to be started by name.
            if (!keys || keys->value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue(*keys, "Hidden")
                || isTrue(*keys, "NoDisplay"))
                continue;
            AppEntry entry;
            entry.name = keys->value(QStringLiteral("Name"));
            // Only the last suffix is cut: "my.tool.desktop" without a Name is listed as
            // "my.tool".
            if (entry.name.isEmpty()) entry.name = info.completeBaseName();
            entry.url = path;
            entry.bundleIdentifier = fileID;
            const QString version = keys->value(QStringLiteral("X-AppVersion"));
            if (!version.isEmpty()) entry.version = version;
            const QDateTime modified = info.lastModified();
            // Zero stands for an unknown time, and searchEntries relies on that when a date filter
            // is set.
            entry.modified = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000.0 : 0;
            entry.size = info.size();
            entries << entry;
        }
    }
    // The folder listing is unsorted, so the order is made here. The stable sort keeps entries of
    // equal name in scan order, with those of earlier folders first, and launch takes the first of
    // them.
    std::stable_sort(entries.begin(), entries.end(), [](const AppEntry& a, const AppEntry& b) {
        return QString::localeAwareCompare(a.name.toLower(), b.name.toLower()) < 0;
    });
    return entries;
}

QList<ApplicationCatalog::AppEntry> ApplicationCatalog::applications(bool forceRefresh) {
    {
        std::lock_guard guard(m_lock);
        // An empty list is not served from the cache, so a scan that found nothing is repeated at
        // the next call. With a scan stamped at 100 s, a call at 159 s gets the cached list and
        // one at 160 s scans again.
        if (!forceRefresh && !m_cachedEntries.isEmpty() && m_lastScanned
            && monotonicSeconds() - *m_lastScanned < 60)
            return m_cachedEntries;
    }
    // Runs without the lock, so callers arriving meanwhile may scan as well; the last to finish
    // sets the cache. Each returns its own result.
    QList<AppEntry> scanned = scanApplications();
    std::lock_guard guard(m_lock);
    m_cachedEntries = scanned;
    m_lastScanned = monotonicSeconds();
    ++m_scans;
    return scanned;
}

int ApplicationCatalog::scanCount() const {
    std::lock_guard guard(m_lock);
    return m_scans;
}

QList<SearchHit> ApplicationCatalog::search(const QString& query, const QueryFilters& filters,
                                            const std::optional<QString>& negativeText, int limit) {
    return searchEntries(applications(false), query, filters, negativeText, limit);
}

// Sorts matches into three tiers and joins them in that order. For "calc", "Calc" is exact,
// "Calculator" a prefix match and "My Calc" a contained one; a limit of 2 returns the first two.
// Within a tier the order of `entries` is kept.
QList<SearchHit> ApplicationCatalog::searchEntries(const QList<AppEntry>& entries, const QString& query,
                                                   const QueryFilters& filters,
                                                   const std::optional<QString>& negativeText, int limit) {
    const QString trimmed = QueryText::trimmed(query);
    if (trimmed.isEmpty() || limit < 1) return {};
    // An application has no colour to compare, so a colour filter rules them all out.
    if (filters.color) return {};
    // Applications are reported as documents, so a kind filter must be absent, empty or include
    // doc to let them through.
    if (filters.kinds && !filters.kinds->isEmpty() && !filters.kinds->contains(FileKind::doc)) return {};
    const QStringList negatives = QueryText::words(negativeText.value_or(QString()).toLower());
    const QString q = trimmed.toLower();
    // The tiers point into `entries`, which outlives them; toSearchHit makes the values that are
    // returned.
    QList<const AppEntry*> exact, prefix, contains;
    for (const AppEntry& entry : entries) {
        const QString n = entry.name.toLower();
        QList<const AppEntry*>* tier = n == q ? &exact : n.startsWith(q) ? &prefix : n.contains(q) ? &contains : nullptr;
        if (!tier) continue;
        // An unknown date or size cannot satisfy a bound, so such entries drop out as soon as the
        // matching filter is set.
        if ((filters.minModified || filters.maxModified) && entry.modified <= 0) continue;
        if ((filters.minSize || filters.maxSize) && entry.size < 1) continue;
        if (!filters.matches(entry.url, FileKind::doc, entry.modified, entry.size, QStringList{})) continue;
        const QString path = entry.url.toLower();
        const QString identifier = entry.bundleIdentifier.value_or(QString()).toLower();
        // One negative word is enough to exclude, and it may occur in the name, the path or the
        // desktop-file ID, so a word absent from the visible name can still remove an entry.
        const bool excluded = std::any_of(negatives.begin(), negatives.end(), [&](const QString& word) {
            return n.contains(word) || path.contains(word) || identifier.contains(word);
        });
        if (excluded) continue;
        tier->append(&entry);
    }
    QList<SearchHit> hits;
    // All hits carry the same score of 1.0; their rank lies only in this order, so it must be kept
    // by whoever merges them.
    for (const auto* list : {&exact, &prefix, &contains})
        for (const AppEntry* entry : *list)
            if (hits.size() < limit) hits << entry->toSearchHit(1.0);
    return hits;
}

SearchHit ApplicationCatalog::AppEntry::toSearchHit(double score) const {
    SearchHit hit;
    hit.path = url;
    hit.kind = FileKind::doc;
    hit.score = score;
    hit.keywordRank = 1;
    hit.segment = SegmentKind::name;
    hit.segmentID = 0;
    hit.modified = modified;
    hit.size = size;
    // The kind says only doc, so this mark is what tells an application from an ordinary document.
    hit.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    if (version) hit.info.insert(QStringLiteral("version"), *version);
    if (bundleIdentifier) hit.info.insert(QStringLiteral("bundleID"), *bundleIdentifier);
    return hit;
}

std::optional<QStringList> ApplicationCatalog::launchArguments(const AppEntry& entry) {
    // Read afresh and not taken from the cached entry, which holds no Exec line, so a command
    // changed since the scan is used as it is now.
    const auto keys = DesktopEntry::read(entry.url);
    if (!keys) return std::nullopt;
    return DesktopEntry::execArguments(keys->value(QStringLiteral("Exec")), entry.url, entry.name,
                                       keys->value(QStringLiteral("Icon")));
}

bool ApplicationCatalog::launch(const QString& appName) {
    const QString wanted = QueryText::trimmed(appName);
    if (wanted.isEmpty()) return false;
    for (const AppEntry& entry : applications(false)) {
        if (entry.name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const auto arguments = launchArguments(entry);
        // The first entry of that name decides: if it has no usable command or does not start, the
        // result is false and no later entry of the same name is tried.
        return arguments && ChildProcess::startDetached(*arguments);
    }
    return false;
}
