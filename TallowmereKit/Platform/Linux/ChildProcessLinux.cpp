// ChildProcess on Linux: pipe2(O_CLOEXEC), posix_spawn, poll, waitpid.
#include "Platform/ChildProcess.h"

#include "Platform/FileSystem.h"
#include "Platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The `ended` calls of detached children. A reaper waits for a child that
// may outlive us, so it is never joined; its call waits here instead, and as
// the application object goes (its post routines) the waiting calls are
// dropped and one under way is waited for. So no call runs into the
// teardown of the application object or, after it, of the program's statics.
struct EndedCalls {
    std::mutex lock;
    std::condition_variable idle;
    std::map<quint64, std::function<void(int)>> waiting;  // by reaper
    quint64 next = 0;
    int running = 0;
    bool armed = false;  // the post routine is registered
};

EndedCalls& endedCalls() {
    // Never destroyed: the reaper of a child that outlives us still looks here.
    static auto* calls = new EndedCalls;
    return *calls;
}

void dropEndedCallsAtQuit() { ChildProcess::dropEndedCalls(); }

quint64 keepEndedCall(std::function<void(int)> ended) {
    EndedCalls& calls = endedCalls();
    std::lock_guard guard(calls.lock);
    const quint64 id = calls.next++;
    calls.waiting.emplace(id, std::move(ended));
    if (!calls.armed) {
        calls.armed = true;
        // Once per application object: its destructor uses up the routine.
        qAddPostRoutine(dropEndedCallsAtQuit);
    }
    return id;
}

// Runs the call kept as `id` unless it was dropped; its captures go inside
// the fence too. Without `status` only drops it.
void runEndedCall(quint64 id, std::optional<int> status) {
    EndedCalls& calls = endedCalls();
    std::function<void(int)> ended;
    {
        std::lock_guard guard(calls.lock);
        const auto kept = calls.waiting.find(id);
        if (kept == calls.waiting.end()) return;
        ended = std::move(kept->second);
        calls.waiting.erase(kept);
        ++calls.running;
    }
    if (status) ended(*status);
    ended = nullptr;
    std::lock_guard guard(calls.lock);
    if (--calls.running == 0) calls.idle.notify_all();
}

void closeDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Descriptors {
    int fds[6] = {-1, -1, -1, -1, -1, -1};
    ~Descriptors() {
        for (int& fd : fds) closeDescriptor(fd);
    }
};

// Writes with SIGPIPE blocked on this thread and a pending one consumed, so a
// write into a pipe whose reader has gone fails with EPIPE even in a host that
// did not set the signal to be ignored.
ssize_t writeWithoutSignal(int fd, const char* data, size_t size) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t result = ::write(fd, data, size);
    const int code = errno;
    if (result < 0 && code == EPIPE && !wasPending) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = code;
    return result;
}

// Starts the program of `options` with `input`, `output` and `errors` as its
// standard descriptors. Returns 0 or the error number of the failed launch.
int spawn(const ChildProcess::Options& options, int input, int output, int errors, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears O_CLOEXEC on the copies; the originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    const QByteArray folder = QFile::encodeName(options.workingDirectory);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored SIGPIPE would survive exec; the child gets the default back,
    // and an empty signal mask.
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<QByteArray> argumentBytes{QFile::encodeName(options.executable)};
    for (const QString& argument : options.arguments) argumentBytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes) argv.push_back(bytes.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> environmentBytes;
    for (char** entry = options.inheritEnvironment ? environ : nullptr; entry && *entry; ++entry) {
        const QByteArray line(*entry);
        const qsizetype equals = line.indexOf('=');
        const QString key = QString::fromLocal8Bit(equals < 0 ? line : line.left(equals));
        if (!options.environment.contains(key)) environmentBytes.push_back(line);
    }
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
        environmentBytes.push_back(it.key().toUtf8() + '=' + it.value().toUtf8());
    std::vector<char*> envp;
    for (QByteArray& bytes : environmentBytes) envp.push_back(bytes.data());
    envp.push_back(nullptr);

    const int code = posix_spawn(pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (code == 0 && options.niceness > 0) {
        // Never below what the child inherited from a lowered thread: only a
        // privileged process could go back, and it would undo the lowering.
        errno = 0;
        const int inherited = getpriority(PRIO_PROCESS, id_t(*pid));
        if (errno != 0 || inherited < options.niceness) setpriority(PRIO_PROCESS, id_t(*pid), options.niceness);
    }
    return code;
}

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::launch(const Options& options) {
    Descriptors d;  // 0/1 stdin pipe, 2/3 stdout pipe, 4 stderr target
    int& errorFd = d.fds[4];
    const QByteArray logPath = options.errorLog ? QFile::encodeName(*options.errorLog) : QByteArray("/dev/null");
    const int logFlags = options.appendErrorLog ? (O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC)
                                                : (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    // A child's log names the files it was handed: the user's alone, like
    // every store, also when an older run left it readable to others.
    errorFd = ::open(logPath.constData(), options.errorLog ? logFlags : (O_WRONLY | O_CLOEXEC), 0600);
    if (errorFd < 0) throw SystemError(errno, QStringLiteral("open ") + QFile::decodeName(logPath));
    if (options.errorLog) FileSystem::narrowToOwner(errorFd);
    if (pipe2(&d.fds[0], O_CLOEXEC) != 0 || pipe2(&d.fds[2], O_CLOEXEC) != 0)
        throw SystemError(errno, QStringLiteral("create a pipe"));

    pid_t pid = -1;
    const int code = spawn(options, d.fds[0], d.fds[3], errorFd, &pid);
    if (code != 0) throw SystemError(code, QStringLiteral("launch ") + options.executable);

    std::unique_ptr<ChildProcess> child(
        new ChildProcess(pid, std::exchange(d.fds[1], -1), std::exchange(d.fds[2], -1), -1));
    fcntl(child->m_input, F_SETFL, fcntl(child->m_input, F_GETFL) | O_NONBLOCK);
    fcntl(child->m_output, F_SETFL, fcntl(child->m_output, F_GETFL) | O_NONBLOCK);
    return child;
}

ChildProcess::Outcome ChildProcess::run(const Options& options, double timeoutSeconds, qint64 maxOutput) {
    Outcome outcome;
    Descriptors d;  // 0/1 stdout pipe, 2/3 stderr pipe, 4 the null device as stdin
    d.fds[4] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = -1;
    if (d.fds[4] < 0 || pipe2(&d.fds[0], O_CLOEXEC) != 0 || pipe2(&d.fds[2], O_CLOEXEC) != 0 ||
        spawn(options, options.input >= 0 ? options.input : d.fds[4], d.fds[1], d.fds[3], &pid) != 0) {
        outcome.failure = Outcome::Failure::launch;
        return outcome;
    }
    std::unique_ptr<ChildProcess> child(
        new ChildProcess(pid, -1, std::exchange(d.fds[0], -1), std::exchange(d.fds[2], -1)));
    closeDescriptor(d.fds[1]);  // our copies of the write ends: the child's closing them ends the reads
    closeDescriptor(d.fds[3]);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    auto millisecondsLeft = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    };
    using Failure = Outcome::Failure;
    char buffer[65536];
    while (outcome.finished() && (child->m_output >= 0 || child->m_errors >= 0)) {
        const long long left = millisecondsLeft();
        if (left <= 0) {
            outcome.failure = Failure::timedOut;
            break;
        }
        if (options.cancelled && options.cancelled->load()) {
            outcome.failure = Failure::cancelled;
            break;
        }
        const long long slice = options.cancelled ? 50 : 1000;
        pollfd entries[2] = {{child->m_output, POLLIN, 0}, {child->m_errors, POLLIN, 0}};
        const int ready = poll(entries, 2, int(std::min<long long>(left, slice)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            outcome.failure = Failure::readError;
            break;
        }
        for (int i = 0; i < 2 && outcome.finished(); ++i) {
            if (entries[i].fd < 0 || !(entries[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const bool isOutput = i == 0;
            int& fd = isOutput ? child->m_output : child->m_errors;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0 && isOutput) {
                outcome.failure = Failure::readError;
                break;
            }
            if (n <= 0) {
                closeDescriptor(fd);
                continue;
            }
            QByteArray& sink = isOutput ? outcome.output : outcome.errors;
            const qint64 room = std::max<qint64>(0, (isOutput ? maxOutput : maxErrorBytes) - sink.size());
            sink.append(buffer, qsizetype(std::min<qint64>(room, n)));
            // Standard error past its cap is read and dropped; standard output past its cap ends the child.
            if (isOutput && n > room) outcome.failure = Failure::tooLarge;
        }
    }
    while (outcome.finished() && !child->reap(false)) {
        if (millisecondsLeft() <= 0) outcome.failure = Failure::timedOut;
        else if (options.cancelled && options.cancelled->load()) outcome.failure = Failure::cancelled;  // ops
        else usleep(2000);
    }
    if (!outcome.finished()) {
        child->kill();
        return outcome;
    }
    outcome.exitCode = child->m_exitCode;
    return outcome;
}

bool ChildProcess::startDetached(const QStringList& arguments) { return startDetached(arguments, {}); }

bool ChildProcess::startDetached(const QStringList& arguments, std::function<void(int status)> ended) {
    if (arguments.isEmpty()) return false;
    std::vector<QByteArray> storage;
    for (const QString& argument : arguments) storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& bytes : storage) argv.push_back(bytes.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the application outlives us and gets no terminal signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int status = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (status != 0) return false;
    const std::optional<quint64> call = ended ? std::optional(keepEndedCall(std::move(ended))) : std::nullopt;
    // Reap it whenever it ends so no zombie stays behind. Not joined: the
    // child may outlive us, and this thread touches nothing of ours but the
    // kept call, which is fenced.
    std::thread([child, call] {
        int status = 0;
        pid_t result = -1;
        while ((result = waitpid(child, &status, 0)) < 0 && errno == EINTR) {}
        if (!call) return;
        if (result != child) runEndedCall(*call, std::nullopt);
        else runEndedCall(*call, WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    }).detach();
    return true;
}

void ChildProcess::dropEndedCalls() {
    EndedCalls& calls = endedCalls();
    std::map<quint64, std::function<void(int)>> dropped;
    {
        std::unique_lock guard(calls.lock);
        calls.armed = false;
        dropped.swap(calls.waiting);
        calls.idle.wait(guard, [&] { return calls.running == 0; });
    }
    // The dropped calls' captures go here, on the thread that drops them.
}

QString ChildProcess::findExecutable(const QString& name) {
    if (name.startsWith(QLatin1Char('/'))) return QFileInfo(name).isExecutable() ? name : QString();
    return QStandardPaths::findExecutable(name);
}

ChildProcess::~ChildProcess() {
    closeDescriptor(m_input);
    if (isRunning()) terminate();
    closeDescriptor(m_output);
    closeDescriptor(m_errors);
}

bool ChildProcess::reap(bool block) {
    std::lock_guard guard(m_reapLock);
    if (m_reaped) return true;
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(m_pid, &status, block ? 0 : WNOHANG);
        if (result == m_pid || (result < 0 && errno == ECHILD)) {
            m_reaped = true;
            if (result == m_pid && WIFEXITED(status)) m_exitCode = WEXITSTATUS(status);
            if (result == m_pid) m_status = WIFEXITED(status) ? WEXITSTATUS(status)
                                          : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
            return true;
        }
        if (result < 0 && errno == EINTR) continue;
        return false;
    }
}

bool ChildProcess::isRunning() { return m_pid > 0 && !reap(false); }

ChildProcess::WriteResult ChildProcess::write(const QByteArray& bytes, double timeoutSeconds) {
    if (m_input < 0) return WriteResult::failed;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = writeWithoutSignal(m_input, data, left);
        if (n > 0) {
            data += n;
            left -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return WriteResult::failed;
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0) return WriteResult::timedOut;
        pollfd entry{m_input, POLLOUT, 0};
        const int ready = poll(&entry, 1, int(std::max<long long>(1, remaining)));
        if (ready < 0 && errno != EINTR) return WriteResult::failed;
        if (ready > 0 && (entry.revents & (POLLERR | POLLNVAL))) return WriteResult::failed;
    }
    return WriteResult::written;
}

void ChildProcess::closeInput() { closeDescriptor(m_input); }

int ChildProcess::waitReadable(int milliseconds) {
    if (m_output < 0) return 1;
    pollfd entry{m_output, POLLIN, 0};
    const int ready = poll(&entry, 1, std::max(1, milliseconds));
    if (ready < 0) return -errno;
    return ready > 0 ? 1 : 0;
}

std::optional<QByteArray> ChildProcess::readAvailable() {
    if (m_output < 0) return QByteArray();
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(m_output, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
        // End of output (or a read error, which ends the conversation the same way).
        return bytes;
    }
}

void ChildProcess::terminate() {
    if (m_pid <= 0) return;
    if (!sendSignal(SIGTERM)) return;
    for (int i = 0; i < 50; ++i) {
        if (reap(false)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
}

void ChildProcess::kill() {
    if (m_pid <= 0) return;
    if (!sendSignal(SIGKILL)) return;
    reap(true);
}

bool ChildProcess::sendSignal(int signalNumber) {
    std::lock_guard guard(m_reapLock);
    if (m_pid <= 0 || m_reaped) return false;
    return ::kill(m_pid, signalNumber) == 0;
}

bool ChildProcess::hasExited() {
    {
        std::lock_guard guard(m_reapLock);
        if (m_reaped) return true;
    }
    siginfo_t info{};
    // WNOWAIT leaves the child to be reaped under the lock.
    if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
    return info.si_pid == m_pid;
}

int ChildProcess::waitForExit() {
    if (m_pid <= 0) return -1;
    siginfo_t info{};
    while (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
    reap(true);
    std::lock_guard guard(m_reapLock);
    return m_status;
}

std::optional<int> ChildProcess::terminationStatus() {
    std::lock_guard guard(m_reapLock);
    if (!m_reaped) return std::nullopt;
    return m_status;
}
