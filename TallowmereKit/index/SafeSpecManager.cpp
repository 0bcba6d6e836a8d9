// SafeSpecManager: see SafeSpecManager.h.
#include "index/SafeSpecManager.h"

#include "Platform/AppPaths.h"
#include "Platform/ClaimedFile.h"
#include "Platform/PathText.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 maximumLedgerBytes = 16 * 1024 * 1024;
constexpr int maximumFlushDepth = 128;

// Creates `path` and its missing parents with mode 0700; makes sure the last
// component is a real folder (not a link) of this user with mode 0700.
void makePrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    QByteArray partial;
    const QList<QByteArray> parts = encoded.split('/');
    for (const QByteArray& part : parts) {
        if (part.isEmpty()) continue;
        partial += '/' + part;
        if (mkdir(partial.constData(), 0700) != 0 && errno != EEXIST) return;
    }
    struct stat status {};
    if (lstat(encoded.constData(), &status) != 0) return;
    if (!S_ISDIR(status.st_mode)) {
        // A link or file planted where our folder belongs is replaced, never followed.
        if (unlink(encoded.constData()) != 0 || mkdir(encoded.constData(), 0700) != 0) return;
        return;
    }
    if (status.st_uid == geteuid() && (status.st_mode & 07777) != 0700) chmod(encoded.constData(), 0700);
}

// Removes the entry `name` inside the folder `folderFd` without following
// links: folders are emptied through descriptors opened with O_NOFOLLOW.
void removeEntry(int folderFd, const char* name, int depth) {
    if (unlinkat(folderFd, name, 0) == 0) return;
    if (errno != EISDIR && errno != EPERM) return;
    if (depth >= maximumFlushDepth) return;
    const int childFd = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (childFd < 0) return;
    DIR* listing = fdopendir(childFd);
    if (!listing) {
        close(childFd);
        return;
    }
    while (dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        removeEntry(dirfd(listing), entry->d_name, depth + 1);
    }
    closedir(listing);
    unlinkat(folderFd, name, AT_REMOVEDIR);
}

} // namespace

double SafeSpecManager::systemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

SafeSpecManager::SafeSpecManager(Clock clock, NotificationCenter& center)
    : m_clock(std::move(clock)), m_center(center) {}

SafeSpecManager& SafeSpecManager::shared() {
    static SafeSpecManager instance;
    return instance;
}

void SafeSpecManager::suppress(const QString& path, double duration) { suppress(QStringList{path}, duration); }

void SafeSpecManager::suppress(const QStringList& paths, double duration) {
    if (paths.isEmpty()) return;
    QStringList standard;
    standard.reserve(paths.size());
    for (const QString& path : paths) standard.append(PathText::standardized(path));
    const double now = m_clock();
    const double deadline = now + duration;
    {
        std::lock_guard guard(m_lock);
        // The other process's marks as they stand now go back into the
        // ledger with ours (one lstat when the ledger did not change).
        reloadLedger(now);
        dropExpired(now);
        for (const QString& path : standard) {
            auto it = m_suppressedPaths.find(path);
            if (it == m_suppressedPaths.end()) m_suppressedPaths.insert(path, deadline);
            else it.value() = std::max(it.value(), deadline);
        }
        saveLedger(now);
    }
    m_center.post(safeSpecDidSuppressPaths,
                  {{suppressedPathsUserInfoKey, standard}, {suppressionDeadlineUserInfoKey, deadline}});
}

void SafeSpecManager::release(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const double now = m_clock();
    std::lock_guard guard(m_lock);
    reloadLedger(now);
    bool changed = false;
    for (const QString& path : paths) {
        const QString key = PathText::standardized(path);
        changed = m_suppressedPaths.remove(key) > 0 || changed;
        changed = m_ledgerPaths.remove(key) > 0 || changed;
    }
    if (changed) saveLedger(now);
}

std::optional<double> SafeSpecManager::suppressionDeadline(const QString& path) {
    const QString key = PathText::standardized(path);
    const double now = m_clock();
    std::lock_guard guard(m_lock);
    if (const std::optional<double> held = heldDeadline(key, now)) return held;
    reloadLedger(now);
    return heldDeadline(key, now);
}

std::optional<double> SafeSpecManager::heldDeadline(const QString& key, double now) {
    std::optional<double> deadline;
    for (QHash<QString, double>* table : {&m_suppressedPaths, &m_ledgerPaths}) {
        auto it = table->find(key);
        if (it == table->end()) continue;
        if (it.value() < now) table->erase(it);
        else deadline = std::max(deadline.value_or(it.value()), it.value());
    }
    return deadline;
}

bool SafeSpecManager::isSuppressed(const QString& path) { return suppressionDeadline(path).has_value(); }

void SafeSpecManager::reloadLedger() {
    const double now = m_clock();
    std::lock_guard guard(m_lock);
    reloadLedger(now);
}

std::optional<double> SafeSpecManager::heldSuppressionDeadline(const QString& path) {
    const QString key = PathText::standardized(path);
    const double now = m_clock();
    std::lock_guard guard(m_lock);
    return heldDeadline(key, now);
}

void SafeSpecManager::dropExpired(double now) {
    for (QHash<QString, double>* table : {&m_suppressedPaths, &m_ledgerPaths})
        for (auto it = table->begin(); it != table->end();) {
            if (it.value() < now) it = table->erase(it);
            else ++it;
        }
}

QString SafeSpecManager::ledgerPath() { return scratchDirectory() + QLatin1Char('/') + ledgerName; }

void SafeSpecManager::saveLedger(double now) {
    // The other process's entries as last read go back with ours, so that a
    // write here does not end its suppressions.
    nlohmann::json object = nlohmann::json::object();
    for (const QHash<QString, double>* table : {&m_ledgerPaths, &m_suppressedPaths})
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            if (it.value() < now) continue;
            const std::string key = it.key().toStdString();
            const auto there = object.find(key);
            if (there == object.end() || there->get<double>() < it.value()) object[key] = it.value();
        }
    QByteArray text;
    try {
        text = QByteArray::fromStdString(object.dump());
    } catch (const std::exception&) {
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The ledger matters for the next 30 seconds only, and a batch of
            // moves rewrites it before every item: no flush to disk.
            const QString path = ledgerPath();
            writeReplacing(text, path, 0600, false, /*durable=*/false);
            // What we wrote holds nothing new for us: only the other
            // process's next write is read again.
            struct stat status {};
            if (lstat(QFile::encodeName(path).constData(), &status) == 0)
                m_lastFileRead = LedgerStamp{qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                                             qint64(status.st_size), quint64(status.st_ino)};
            return;
        } catch (const std::exception&) {
            // Perhaps the folder went away: make it again once. After that the
            // in-memory table keeps working; the other process simply sees less.
            m_ensuredFolder.clear();
        }
    }
}

void SafeSpecManager::reloadLedger(double now) {
    const QByteArray path = QFile::encodeName(ledgerPath());
    auto stampOf = [](const struct stat& status) {
        return LedgerStamp{qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                           qint64(status.st_size), quint64(status.st_ino)};
    };
    // The common case, an unchanged ledger, costs one lstat.
    struct stat status {};
    if (lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if (m_lastFileRead && *m_lastFileRead == stampOf(status)) return;
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return;
    }
    const LedgerStamp stamp = stampOf(status);
    // Recorded before parsing: a broken file is not read again until it changes.
    m_lastFileRead = stamp;
    if (status.st_size > maximumLedgerBytes) {
        close(fd);
        return;
    }
    std::string text;
    text.resize(size_t(status.st_size));
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    text.resize(got);

    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object()) return;
    for (const auto& item : value.items())
        if (!item.value().is_number()) return;
    QHash<QString, double> read;
    for (const auto& item : value.items()) {
        const double deadline = item.value().get<double>();
        if (deadline >= now) read.insert(QString::fromStdString(item.key()), deadline);
    }
    m_ledgerPaths = std::move(read);
}

QString SafeSpecManager::scratchDirectory() {
    std::lock_guard guard(m_lock);
    QString folder;
    if (m_customScratchDirectory) {
        folder = *m_customScratchDirectory;
    } else if (!AppPaths::cacheHome().isEmpty()) {
        folder = AppPaths::caches() + QStringLiteral("/Scratch");
    } else if (!AppPaths::runtimeFolder().isEmpty()) {
        folder = AppPaths::runtimeFolder() + QStringLiteral("/Tallowmere/Scratch");
    } else {
        if (m_privateFallback.isEmpty()) {
            // An unguessable, private name: never a fixed name in the shared /tmp.
            QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/Tallowmere-Scratch-XXXXXX";
            if (mkdtemp(pattern.data())) m_privateFallback = QFile::decodeName(pattern);
        }
        return m_privateFallback;
    }
    // Made private once per folder; a folder removed later is made again
    // when the ledger cannot be written (saveLedger).
    if (folder != m_ensuredFolder) {
        makePrivateFolder(folder);
        m_ensuredFolder = folder;
    }
    return folder;
}

void SafeSpecManager::setCustomScratchDirectory(const std::optional<QString>& folder) {
    std::lock_guard guard(m_lock);
    m_customScratchDirectory = folder;
}

void SafeSpecManager::autoFlushScratchDirectory() {
    const QByteArray folder = QFile::encodeName(scratchDirectory());
    if (folder.isEmpty()) return;
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return;
    }
    // Names first, removal after: removing while reading a listing may skip entries.
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    // A scratch clip of an export still running (in furrow, or another
    // instance) is claimed; only what nobody holds goes.
    const QString prefix = QFile::decodeName(folder) + QLatin1Char('/');
    for (const std::string& name : names)
        if (!ClaimedFile::isClaimed(prefix + QFile::decodeName(QByteArray::fromStdString(name))))
            removeEntry(dirfd(listing), name.c_str(), 0);
    closedir(listing);
}
