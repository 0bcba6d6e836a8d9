// FolderEvents on Linux: recursive inotify. Runs its own reading thread; an
// eventfd wakes it for the destructor.
#include "Platform/FolderEvents.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ONLYDIR and IN_DONT_FOLLOW make inotify_add_watch fail for files and links. IN_IGNORED,
// IN_Q_OVERFLOW and IN_UNMOUNT, which run handles, arrive without being asked for.
constexpr uint32_t folderMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

bool isHidden(const char* name) { return name[0] == '.'; }

} // namespace

// The constructor fills this before the thread starts; from then on run uses it without a lock.
// Another thread may touch only `wake`, as the destructor does.
struct FolderEvents::State {
    QStringList roots;
    double latency = 1.0;
    Deliver deliver;
    int inotify = -1;
    int wake = -1;
    QHash<int, QString> folders;  // watch descriptor -> folder path
    QHash<int, QString> rootWatches;
    // The batch being gathered.
    std::vector<Event> batch;
    // Path to its index in `batch`. The indices hold because the batch only grows until both are
    // emptied together.
    QHash<QString, size_t> inBatch;
    std::chrono::steady_clock::time_point firstEvent;

    // Also runs when the constructor throws halfway; -1 marks a descriptor that was not opened.
    ~State() {
        if (inotify >= 0) ::close(inotify);
        if (wake >= 0) ::close(wake);
    }

    // Keeps one event per path, and a rescan request sticks: adding a path with false and then
    // true leaves one event with rescan true. The first event of a batch starts the latency clock.
    void add(const QString& path, bool rescan) {
        if (batch.empty()) firstEvent = std::chrono::steady_clock::now();
        const auto it = inBatch.constFind(path);
        if (it != inBatch.cend()) {
            batch[*it].rescan = batch[*it].rescan || rescan;
            return;
        }
        inBatch.insert(path, batch.size());
        batch.push_back(Event{path, rescan});
    }
};

FolderEvents::FolderEvents(const QStringList& roots, double latency, Deliver deliver)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.roots = roots;
    s.latency = latency;
    s.deliver = std::move(deliver);
    // Non-blocking, so that run can read until the queue is empty without getting stuck.
    s.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (s.inotify < 0) throw SystemError(errno, QStringLiteral("watch folders"));
    s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.wake < 0) throw SystemError(errno, QStringLiteral("watch folders"));

    // Watches a folder and every folder below it (hidden ones and links left out).
    auto watchTree = [this, state = m_state.get()](const QString& top, bool isRoot) {
        State& s = *state;
        std::vector<QString> stack{top};
        while (!stack.empty() && !m_limitReached) {
            const QString folder = stack.back();
            stack.pop_back();
            const QByteArray encoded = QFile::encodeName(folder);
            // The watch is set before the folder is listed: a subfolder created in between shows
            // up in the listing, as an event, or both. Listing first would leave a gap.
            const int wd = inotify_add_watch(s.inotify, encoded.constData(), folderMask);
            if (wd < 0) {
                // These errors mean no more watches can be had, which ends the walk. With others,
                // such as a folder that has vanished, only that folder is skipped.
                if (errno == ENOSPC || errno == ENOMEM) m_limitReached = true;
                continue;
            }
            // inotify returns the same descriptor for a folder already watched, so it is counted
            // once, and the insert below replaces its path with the newest one.
            if (!s.folders.contains(wd)) ++m_watchCount;
            s.folders.insert(wd, folder);
            if (isRoot && folder == top) s.rootWatches.insert(wd, top);
            DIR* dir = opendir(encoded.constData());
            if (!dir) continue;
            while (const dirent* entry = readdir(dir)) {
                if (isHidden(entry->d_name)) continue;  // also "." and ".."
                bool folderEntry = entry->d_type == DT_DIR;
                // Some file systems do not fill in the type, so it is looked up, without following
                // links.
                if (entry->d_type == DT_UNKNOWN) {
                    struct stat status {};
                    folderEntry = fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
                        && S_ISDIR(status.st_mode);
                }
                if (folderEntry) stack.push_back(folder + QLatin1Char('/') + QFile::decodeName(entry->d_name));
            }
            closedir(dir);
        }
    };
    m_watchTree = watchTree;
    for (const QString& root : roots) watchTree(root, true);
    // A root that cannot be watched is tolerated as long as at least one watch was set.
    if (m_watchCount == 0) throw SystemError(ENOENT, QStringLiteral("watch ") + roots.join(QStringLiteral(", ")));
    // Folders we could not watch change unseen: the first batch asks for a rescan.
    if (m_limitReached) s.add(roots.value(0), true);
    // Started last, because the thread uses the state without a lock.
    m_thread = std::thread([this] { run(); });
}

FolderEvents::~FolderEvents() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_state->wake, &one, sizeof one);
        // Waits for a running delivery to end, so the object must not be destroyed from inside its
        // own Deliver callback. Events not yet delivered are dropped.
        m_thread.join();
    }
}

void FolderEvents::run() {
    State& s = *m_state;
    using Clock = std::chrono::steady_clock;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        int timeout = -1;
        if (!s.batch.empty()) {
            // The delay counts from the first event of the batch, so later ones do not push the
            // delivery back.
            const auto due = s.firstEvent + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.latency));
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            if (left <= 0) {
                std::vector<Event> batch;
                // The batch and its index are emptied before the call, so the next event starts a
                // new batch. The callback runs on this thread, and no events are read until it
                // returns.
                batch.swap(s.batch);
                s.inBatch.clear();
                s.deliver(batch);
                continue;
            }
            // The milliseconds were rounded down; one more keeps poll from waking just before the
            // batch is due and spinning.
            timeout = int(left) + 1;
        }
        pollfd entries[2] = {{s.inotify, POLLIN, 0}, {s.wake, POLLIN, 0}};
        const int ready = poll(entries, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (entries[1].revents) return;
        if (!(entries[0].revents & POLLIN)) continue;
        for (;;) {
            const ssize_t n = ::read(s.inotify, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t offset = 0; offset < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                // The offset moves on before any of the continues below; the length covers the
                // name with its padding.
                offset += ssize_t(sizeof(inotify_event) + event->len);
                // Events were lost, and this one belongs to no watch, so it is handled before the
                // lookup and asks for a rescan of all roots.
                if (event->mask & IN_Q_OVERFLOW) {
                    for (const QString& root : s.roots) s.add(root, true);
                    continue;
                }
                const auto folder = s.folders.constFind(event->wd);
                // Events may still be queued for a watch that has been dropped.
                if (folder == s.folders.cend()) continue;
                const QString folderPath = *folder;
                const bool isRoot = s.rootWatches.contains(event->wd);
                // The kernel has removed the watch, so its descriptor is forgotten here. For a
                // root, that also asks for a rescan.
                if (event->mask & IN_IGNORED) {
                    s.folders.remove(event->wd);
                    --m_watchCount;
                    if (isRoot) {
                        s.rootWatches.remove(event->wd);
                        s.add(folderPath, true);
                    }
                    continue;
                }
                if (event->mask & IN_UNMOUNT) {
                    s.add(folderPath, true);
                    continue;
                }
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                    // A subfolder's own removal is reported by its parent too.
                    if (isRoot) s.add(folderPath, true);
                    continue;
                }
                // Without a name the event concerns the watched folder itself, such as a change of
                // its attributes.
                if (event->len == 0 || event->name[0] == '\0') {
                    s.add(folderPath, false);
                    continue;
                }
                const QString path = folderPath + QLatin1Char('/') + QFile::decodeName(event->name);
                if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && !isHidden(event->name)) {
                    const bool wasLimited = m_limitReached;
                    m_watchTree(path, false);
                    // Only the folder that first hits the limit asks for a rescan.
                    if (m_limitReached && !wasLimited) s.add(path, true);
                }
                s.add(path, false);
            }
        }
    }
}
