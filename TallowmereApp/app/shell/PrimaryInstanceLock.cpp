// PrimaryInstanceLock on Linux: open(O_RDWR|O_CREAT|O_CLOEXEC|O_NOFOLLOW,
// 0600) and flock(LOCK_EX|LOCK_NB); the id is checked against /proc.
#include "shell/PrimaryInstanceLock.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/UserDefaults.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Seconds since 1970 at which `pid` started, from /proc; none when unknown.
std::optional<double> processStart(int pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself contain spaces or ")", so the fields
    // are counted from the last one.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return std::nullopt;
    // Skipping the parenthesis and the space makes fields[0] the state, which is field 3; field 22
    // is therefore fields[19].
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 (starttime) is the 20th after the command name and state.
    if (fields.size() < 20) return std::nullopt;
    bool ok = false;
    const double ticks = fields[19].toDouble(&ok);
    if (!ok) return std::nullopt;
    QFile procStat(QStringLiteral("/proc/stat"));
    if (!procStat.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& row : procStat.readAll().split('\n')) {
        if (row.startsWith("btime ")) {
            const double boot = row.mid(6).trimmed().toDouble(&ok);
            if (!ok) return std::nullopt;
            // starttime counts ticks since boot. With btime 1000, 100 ticks a second and 2550
            // ticks, the process started at 1025.5.
            return boot + ticks / double(sysconf(_SC_CLK_TCK));
        }
    }
    return std::nullopt;
}

bool isAlive(int pid) {
    // Signal 0 delivers nothing and only tests the target. EPERM means the process exists but may
    // not be signalled, so it counts as alive.
    return kill(pid, 0) == 0 || errno == EPERM;
}

std::optional<int> parsePID(const QByteArray& bytes) {
    const QByteArray trimmed = QString::fromUtf8(bytes).trimmed().toUtf8();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    // Zero and negative numbers address process groups in kill(), so they must not get as far as
    // isAlive().
    if (!ok || value <= 0) return std::nullopt;
    return value;
}

// The result of one try at one path. With locked and held, fd is open and the caller has to close
// it or pass it on; with failed it is -1 and problem holds the text.
struct Attempt {
    enum class Outcome { locked, held, failed } outcome;
    int fd = -1;
    QString problem;
};

Attempt tryLock(const QString& path) {
    try {
        FileSystem::createPrivateFolder(QFileInfo(path).absolutePath());
    } catch (const std::exception& error) {
        // Turned into a failed attempt so that acquire() can go on to the fallback path.
        return {Attempt::Outcome::failed, -1, QString::fromUtf8(error.what())};
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {Attempt::Outcome::failed, -1, QStringLiteral("can't open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)))};
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return {Attempt::Outcome::locked, fd, {}};
    // Saved at once, since close() may change errno before the message is built.
    const int code = errno;
    // The descriptor stays open so that acquire() can read the holder's id through it.
    if (code == EWOULDBLOCK) return {Attempt::Outcome::held, fd, {}};
    ::close(fd);
    return {Attempt::Outcome::failed, -1,
            QStringLiteral("can't lock %1: %2").arg(path, QString::fromLocal8Bit(strerror(code)))};
}

// Best effort: the flock keeps other copies out, and the id merely tells them whom to hand over
// to. Truncating comes first because writing "87" and a newline over "12345" would leave "45"
// behind as a second line.
void writePID(int fd) {
    const QByteArray text = QByteArray::number(getpid()) + '\n';
    if (ftruncate(fd, 0) != 0) return;
    if (pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) return;
}

} // namespace

std::optional<int> PrimaryInstanceLock::readPID(int fd) {
    char buffer[32];
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    const std::optional<int> pid = parsePID(QByteArray(buffer, int(n)));
    // Our own number in the file was left by an earlier process, so it names no other holder.
    if (!pid || *pid == getpid() || !isAlive(*pid)) return std::nullopt;
    struct stat status {};
    if (fstat(fd, &status) != 0) return std::nullopt;
    // The modification time stands for the moment the id was written. Written at 100.00, it fits a
    // process started at 100.01 but not one started at 105. When the start time is unknown, the id
    // is accepted.
    const double written = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
    // A clock tick of slack: the start time is only known to 1/100 s.
    if (const auto started = processStart(*pid); started && written + 0.02 < *started) return std::nullopt;
    return pid;
}

// Takes the first path that can be locked. A held lock ends the search at once, because going on
// to the fallback would let two copies run side by side; only a failed attempt moves on.
PrimaryInstanceLock::Acquisition PrimaryInstanceLock::acquire(const QString& path, const QString& fallbackPath,
                                                              const Logger& log) {
    QStringList paths{path};
    if (!fallbackPath.isEmpty() && fallbackPath != path) paths << fallbackPath;
    QStringList problems;
    for (const QString& candidate : paths) {
        Attempt attempt = tryLock(candidate);
        if (attempt.outcome == Attempt::Outcome::locked) {
            writePID(attempt.fd);
            Acquisition result;
            result.kind = Acquisition::Kind::acquired;
            // The new object owns the descriptor from here on, and the lock lasts as long as it
            // stays open. The constructor is private, which rules out make_unique.
            result.lock.reset(new PrimaryInstanceLock(attempt.fd, candidate));
            result.reason = problems.join(QStringLiteral("; "));
            if (candidate != path && log) log(QStringLiteral("launch: single-instance lock taken in ") + candidate);
            return result;
        }
        if (attempt.outcome == Attempt::Outcome::held) {
            std::optional<int> pid;
            // A holder locks first and writes its id afterwards, so a copy starting in between may
            // find no usable id. Five reads with four 5 ms pauses allow about 20 ms; after that
            // the answer is still heldByOther, without an id.
            for (int read = 0; read < 5 && !pid; ++read) {
                if (read > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                pid = readPID(attempt.fd);
            }
            ::close(attempt.fd);
            Acquisition result;
            result.kind = Acquisition::Kind::heldByOther;
            result.holderPid = pid;
            return result;
        }
        problems << attempt.problem;
        if (log) log(QStringLiteral("launch: ") + attempt.problem);
    }
    Acquisition result;
    result.kind = Acquisition::Kind::unavailable;
    result.reason = problems.join(QStringLiteral("; "));
    return result;
}

QString PrimaryInstanceLock::runtimeFallbackPath() {
    const QString runtime = AppPaths::runtimeFolder();
    if (runtime.isEmpty()) return {};
    return runtime + QStringLiteral("/tallowmere/primary-instance.lock");
}

std::optional<QString> PrimaryInstanceLock::activeDefaultsSuite(const UserDefaults& defaults) {
    const std::optional<QString> suite = defaults.text(QStringLiteral("defaultsSuite"));
    if (!suite || suite->isEmpty()) return std::nullopt;
    return suite;
}

void PrimaryInstanceLock::close() {
    if (m_fd >= 0) ::close(m_fd);
    // Makes a second close, such as the destructor's after an explicit one, do nothing instead of
    // closing a reused descriptor number.
    m_fd = -1;
}

PrimaryInstanceLock::~PrimaryInstanceLock() {
    close();
}
