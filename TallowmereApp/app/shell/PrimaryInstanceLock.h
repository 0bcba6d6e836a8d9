// The single-instance lock: the first copy of the application for a user
// holds an exclusive flock on ".primary-instance.lock" in the support folder
// and writes its process id into it; a later copy finds the lock taken, reads
// the holder's id and hands over to it. The descriptor is opened with
// O_CLOEXEC | O_NOFOLLOW, so neither the indexing helper nor any other child
// inherits (and keeps) the lock, and a planted link is never followed.
//
// When the file in the support folder cannot be opened or locked (a read-only
// or network home without locks), the lock is taken in $XDG_RUNTIME_DIR
// instead; when that fails too the answer says so ("unavailable"), never
// "acquired". Only EWOULDBLOCK means another copy holds it; EINTR is retried.
// Called once on the main thread at launch.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

class PrimaryInstanceLock {
public:
    struct Acquisition {
        enum class Kind { acquired, heldByOther, unavailable };
        Kind kind = Kind::unavailable;
        std::unique_ptr<PrimaryInstanceLock> lock;  // acquired
        std::optional<int> holderPid;               // heldByOther, when readable and trusted
        QString reason;                              // unavailable; also a note when the fallback was used
    };
    using Logger = std::function<void(const QString&)>;

    // Tries `path`, then `fallbackPath` (empty: no fallback). `log` receives
    // one line for every problem met on the way.
    static Acquisition acquire(const QString& path, const QString& fallbackPath = QString(),
                               const Logger& log = {});
    // $XDG_RUNTIME_DIR/tallowmere/primary-instance.lock, or empty without one.
    static QString runtimeFallbackPath();
    // The text under "defaultsSuite" when present and not empty.
    static std::optional<QString> activeDefaultsSuite(const UserDefaults& defaults);

    // The id in an open lock file, trusted only when that process is alive and
    // the file was written after it started (so an id left behind by an
    // earlier holder whose number was reused is not believed).
    static std::optional<int> readPID(int fd);

    ~PrimaryInstanceLock();
    PrimaryInstanceLock(const PrimaryInstanceLock&) = delete;
    PrimaryInstanceLock& operator=(const PrimaryInstanceLock&) = delete;

    int fileDescriptor() const { return m_fd; }
    const QString& path() const { return m_path; }
    // Closes the descriptor (and so releases the lock); the file stays.
    void close();

private:
    PrimaryInstanceLock(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd;
    QString m_path;
};
