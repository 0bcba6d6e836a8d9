/*
 * Holds the kept downloads in a hash by standardized path and mirrors them to a JSON file. The
 * constructor loads the file; after that ignoring, unignoring, clearing and pruning go through
 * change(), which edits the hash and queues a save under one lock, then posts the notification.
 * File system questions are asked before that lock is taken, and a save works on its own copy of
 * the entries, so readers do not wait for the disk. The outcome of a save has a separate lock.
 * Save jobs refer back to the store, so the destructor waits for them.
 */
#include "cleanup/IgnoredDownloadsStore.h"
#include "Platform/StoreFile.h"

#include "cleanup/CleanupJson.h"
#include "extract/FileMetadataSnapshot.h"
#include "Platform/AppPaths.h"
#include "Platform/Error.h"
#include "Platform/FileSystem.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "Platform/UserDefaults.h"
#include "Platform/WriteReplacing.h"
#include "prefs/CoreNotifications.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

QString isoDate(double seconds)
{
    // Rounds down to the whole second, also before 1970: 1.9 is written as second 1, and -0.5 as
    // the last second of 1969.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

std::optional<double> fromIsoDate(const QString& text)
{
    // Internet date-time: a date, a time and a zone (Z or an offset).
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"));
    // The form is checked first because Qt's own ISO parser is looser: it also takes a bare date,
    // or a time without a zone, which it would read as local time.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const auto date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern only counts digits, so a month 13 gets past it and is refused here.
    if (!date.isValid())
        return std::nullopt;
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

double now()
{
    // Whole seconds, as isoDate writes them, so an entry's date is the same after a save and a
    // load.
    return double(QDateTime::currentSecsSinceEpoch());
}

// Called once the store's lock is released, so an observer may read the
// store. Inside an event loop of the main thread, and from any other thread
// of a process with an application, the notification goes through the main
// thread's event loop, later than the change; a process that runs no event
// loop (furrow) would never deliver it there, so it is posted at once.
void postChanged()
{
    const auto post = [] { NotificationCenter::defaultCenter().post(CoreNotifications::ignoredDownloadsChanged); };
    auto* application = QCoreApplication::instance();
    // Without an application object there is no thread to hand the post to, so the caller counts
    // as the main thread.
    const bool mainThread = !application || QThread::currentThread() == application->thread();
    if (application && (!mainThread || QThread::currentThread()->loopLevel() > 0))
        QMetaObject::invokeMethod(application, post, Qt::QueuedConnection);
    else
        post();
}

} // namespace

QString IgnoredDownloadEntry::formattedSize() const
{
    return MetadataTexts::formattedSize(size);
}

nlohmann::json IgnoredDownloadEntry::toJson() const
{
    nlohmann::json object{{"standardizedPath", standardizedPath.toStdString()},
                          {"name", name.toStdString()},
                          {"size", size},
                          {"ignoredAt", isoDate(ignoredAt).toStdString()}};
    // Unknown numbers are left out rather than written as null; fromJson accepts both forms as
    // none.
    if (device)
        object["device"] = *device;
    if (inode)
        object["inode"] = *inode;
    return object;
}

IgnoredDownloadEntry IgnoredDownloadEntry::fromJson(const nlohmann::json& object)
{
    CleanupJson::requireObject(object, "ignored download");
    IgnoredDownloadEntry entry;
    entry.standardizedPath = CleanupJson::requiredString(object, "standardizedPath");
    entry.name = CleanupJson::requiredString(object, "name");
    entry.size = CleanupJson::requiredInt(object, "size");
    const auto number = [&](const char* key) -> std::optional<std::uint64_t> {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return std::nullopt;
        if (!found->is_number_integer())
            throw TallowmereError(QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
        // The JSON library holds parsed numbers from zero up as unsigned, so large device or inode
        // numbers keep their full range. A negative one wraps around: -1 becomes
        // 18446744073709551615.
        return found->is_number_unsigned() ? found->get<std::uint64_t>() : std::uint64_t(found->get<std::int64_t>());
    };
    entry.device = number("device");
    entry.inode = number("inode");
    const auto date = fromIsoDate(CleanupJson::requiredString(object, "ignoredAt"));
    if (!date)
        throw TallowmereError(QStringLiteral("\"ignoredAt\" is not an ISO 8601 date"));
    entry.ignoredAt = *date;
    return entry;
}

IgnoredDownloadsStore::IgnoredDownloadsStore(const std::optional<QString>& directory)
    : m_storageURL((directory ? *directory : defaultDirectory()) + QStringLiteral("/ignored_downloads.json"))
{
    load();
}

IgnoredDownloadsStore::~IgnoredDownloadsStore()
{
    flushSynchronously();
}

IgnoredDownloadsStore& IgnoredDownloadsStore::shared()
{
    // Built on the first call, which also loads the file; C++ makes that initialization happen
    // once even when several threads arrive together.
    static IgnoredDownloadsStore store;
    return store;
}

QString IgnoredDownloadsStore::defaultDirectory()
{
    const auto suite = UserDefaults::standard().text(QStringLiteral("defaultsSuite"));
    // A suite name is one plain folder name, never a way out of the folder.
    if (suite && !suite->isEmpty() && !suite->contains(QLatin1Char('/')) && *suite != QLatin1String(".") &&
        *suite != QLatin1String("..")) {
        QString temporary = AppPaths::runtimeFolder();
        if (temporary.isEmpty())
            temporary = AppPaths::cacheHome();
        return temporary + QStringLiteral("/TallowmereDebug/") + *suite;
    }
    return AppPaths::applicationSupport();
}

void IgnoredDownloadsStore::load()
{
    // A link is never followed; like any damaged list it counts as empty.
    const StoreFile::Json read = StoreFile::readJson(m_storageURL);
    const auto* document = std::get_if<nlohmann::json>(&read);
    if (!document || !document->is_array())
        return;
    // Entries are decoded into a list of their own first, so the load is all or nothing: one bad
    // entry among ten leaves the store empty instead of holding some of them.
    std::vector<IgnoredDownloadEntry> decoded;
    try {
        for (const auto& element : *document)
            decoded.push_back(IgnoredDownloadEntry::fromJson(element));
    } catch (const std::exception&) {
        // A damaged list starts empty and stays on disk until the next change.
        return;
    }
    const std::lock_guard guard(m_lock);
    // Keyed by path, so of two entries in the file with the same path the later one stays.
    m_entries.clear();
    for (auto& entry : decoded)
        m_entries.insert(entry.standardizedPath, std::move(entry));
}

std::vector<IgnoredDownloadEntry> IgnoredDownloadsStore::snapshotLocked() const
{
    // The caller holds m_lock. The order is the hash's own, which means nothing; allEntries sorts
    // its copy.
    return {m_entries.cbegin(), m_entries.cend()};
}

void IgnoredDownloadsStore::queueSaveLocked()
{
    // The entries are copied now, while the caller holds m_lock. The job touches neither the hash
    // nor that lock, so it writes the state of its own change even when newer changes have
    // followed.
    m_saveQueue.async([this, target = m_storageURL, snapshot = snapshotLocked()] {
        std::optional<QString> failure;
        try {
            FileSystem::createPrivateFolder(QFileInfo(target).absolutePath());
            auto array = nlohmann::json::array();
            for (const auto& entry : snapshot)
                array.push_back(entry.toJson());
            // nlohmann's objects keep their keys sorted.
            writeReplacing(QByteArray::fromStdString(array.dump(2)), target, 0600);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
            qWarning("ignored downloads not saved: %s", error.what());
        }
        // Also runs after a success, when `failure` is none, so a good save clears the error of an
        // earlier one.
        const std::lock_guard guard(m_errorLock);
        m_lastSaveError = failure;
    });
}

template <typename Change>
void IgnoredDownloadsStore::change(Change apply)
{
    {
        const std::lock_guard guard(m_lock);
        // Nothing changed, so there is neither a save nor a notification.
        if (!apply())
            return;
        queueSaveLocked();
    }
    postChanged();
}

void IgnoredDownloadsStore::ignore(const std::vector<StaleDownloadItem>& items)
{
    // The change below reports true without looking, so an empty list has to stop here to avoid a
    // needless save and notification.
    if (items.empty())
        return;
    // One date for the whole batch, so its items rank as equals when allEntries sorts by date.
    const double date = now();
    std::vector<IgnoredDownloadEntry> entries;
    for (const auto& item : items) {
        const QString key = PathText::standardized(item.url);
        // The identity the item already carries is preferred, and the disk is asked only without
        // one. If that fails too, the entry has no numbers and matches by path alone.
        const auto identity = item.fileIdentity ? item.fileIdentity : FileIdentity::of(item.url);
        IgnoredDownloadEntry entry{key, item.name, item.size, std::nullopt, std::nullopt, date};
        if (identity) {
            entry.device = identity->device;
            entry.inode = identity->inode;
        }
        entries.push_back(std::move(entry));
    }
    change([&] {
        // Ignoring a path again replaces its entry, with the new date, size and identity.
        for (auto& entry : entries)
            m_entries.insert(entry.standardizedPath, std::move(entry));
        return true;
    });
}

void IgnoredDownloadsStore::ignore(const QString& url, const std::optional<QString>& name,
                                   std::optional<std::int64_t> size, std::optional<FileIdentity> fileIdentity)
{
    const QString key = PathText::standardized(url);
    if (!size) {
        const QFileInfo info(key);
        // A file that does not exist is listed with size 0 instead of being refused.
        size = info.exists() ? info.size() : 0;
    }
    if (!fileIdentity)
        fileIdentity = FileIdentity::of(key);
    IgnoredDownloadEntry entry{key, name ? *name : PathText::lastComponent(key), *size, std::nullopt, std::nullopt,
                               now()};
    if (fileIdentity) {
        entry.device = fileIdentity->device;
        entry.inode = fileIdentity->inode;
    }
    change([&] {
        m_entries.insert(key, std::move(entry));
        return true;
    });
}

void IgnoredDownloadsStore::unignore(const QString& path)
{
    const QString key = PathText::standardized(path);
    // A path that is not listed removes nothing, and change() then stays silent.
    change([&] { return m_entries.remove(key) > 0; });
}

void IgnoredDownloadsStore::unignore(const StaleDownloadItem& item)
{
    const QString path = PathText::standardized(item.url);
    change([&] {
        // The path goes first, then every entry with the same device and inode. If "a.zip" was
        // ignored and later renamed "b.zip", the path finds nothing but the identity still finds
        // the entry under "a.zip"; left behind, it would keep the file ignored.
        bool changed = m_entries.remove(path) > 0;
        if (item.fileIdentity) {
            // The keys are gathered before removal, because removing from the hash during the loop
            // would invalidate its iterator.
            QStringList keys;
            for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
                if (it->device && it->inode && *it->device == item.fileIdentity->device &&
                    *it->inode == item.fileIdentity->inode)
                    keys << it.key();
            for (const auto& key : keys)
                m_entries.remove(key);
            changed = changed || !keys.isEmpty();
        }
        return changed;
    });
}

void IgnoredDownloadsStore::clearAll()
{
    change([&] {
        if (m_entries.isEmpty())
            return false;
        m_entries.clear();
        return true;
    });
}

void IgnoredDownloadsStore::pruneMissing()
{
    // The file system is asked outside the lock; only what is still listed
    // and still missing goes.
    QStringList missing;
    // snapshotLookup takes and releases the lock itself, so this loop runs over a copy.
    for (const auto& entry : snapshotLookup().paths) {
        struct stat status {};
        if (::stat(QFile::encodeName(entry).constData(), &status) != 0)
            missing << entry;
    }
    if (missing.isEmpty())
        return;
    change([&] {
        bool changed = false;
        // The removal stands left of the `||` on purpose: the other way round, the first success
        // would short-circuit the rest and leave them listed. A key that another thread removed
        // meanwhile just counts as no change.
        for (const auto& key : missing)
            changed = m_entries.remove(key) > 0 || changed;
        return changed;
    });
}

std::vector<IgnoredDownloadEntry> IgnoredDownloadsStore::allEntries() const
{
    std::vector<IgnoredDownloadEntry> entries;
    {
        const std::lock_guard guard(m_lock);
        entries = snapshotLocked();
    }
    // Newest first, sorted after the lock is released. Entries with the same date keep the order
    // in which they were copied.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.ignoredAt > b.ignoredAt; });
    return entries;
}

int IgnoredDownloadsStore::count() const
{
    const std::lock_guard guard(m_lock);
    return int(m_entries.size());
}

bool IgnoredDownloadsStore::isIgnored(const QString& url, std::optional<FileIdentity> fileIdentity) const
{
    const QString key = PathText::standardized(url);
    // Without a given identity this reads the disk, so it comes before the lock. A file that
    // cannot be found can still match by path.
    if (!fileIdentity)
        fileIdentity = FileIdentity::of(url);
    const std::lock_guard guard(m_lock);
    if (m_entries.contains(key))
        return true;
    if (!fileIdentity)
        return false;
    // The hash is keyed by path, so matching by identity looks through the entries one by one. An
    // entry lacking either number never matches here.
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const IgnoredDownloadEntry& entry) {
        return entry.device && entry.inode && *entry.device == fileIdentity->device &&
               *entry.inode == fileIdentity->inode;
    });
}

IgnoredDownloadsStore::Lookup IgnoredDownloadsStore::snapshotLookup() const
{
    // A copy of the keys lets a caller test many files without taking the lock for each. An entry
    // without both numbers adds only its path.
    Lookup lookup;
    const std::lock_guard guard(m_lock);
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        lookup.paths.insert(it.key());
        if (it->device && it->inode)
            lookup.identities.insert({*it->device, *it->inode});
    }
    return lookup;
}

void IgnoredDownloadsStore::flushSynchronously()
{
    // The queue is serial, so this empty job runs only after the saves queued before it have
    // finished.
    m_saveQueue.sync([] {});
}

std::optional<QString> IgnoredDownloadsStore::lastSaveError() const
{
    const std::lock_guard guard(m_errorLock);
    return m_lastSaveError;
}
