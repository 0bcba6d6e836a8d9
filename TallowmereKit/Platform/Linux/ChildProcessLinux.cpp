// ChildProcess on Linux: pipe2(O_CLOEXEC), posix_spawn, poll, waitpid.
#include "Platform/ChildProcess.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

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

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::launch(const Options& options) {
    Descriptors d;  // 0/1 stdin pipe, 2/3 stdout pipe, 4 stderr target
    int& errorFd = d.fds[4];
    const QByteArray logPath = options.errorLog ? QFile::encodeName(*options.errorLog) : QByteArray("/dev/null");
    errorFd = ::open(logPath.constData(),
                     options.errorLog ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_WRONLY | O_CLOEXEC), 0644);
    if (errorFd < 0) throw SystemError(errno, QStringLiteral("open ") + QFile::decodeName(logPath));
    if (pipe2(&d.fds[0], O_CLOEXEC) != 0 || pipe2(&d.fds[2], O_CLOEXEC) != 0)
        throw SystemError(errno, QStringLiteral("create a pipe"));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, d.fds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, d.fds[3], 1);
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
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
    for (char** entry = environ; entry && *entry; ++entry) {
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

    pid_t pid = -1;
    const int code = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (code != 0) throw SystemError(code, QStringLiteral("launch ") + options.executable);

    if (options.niceness > 0) setpriority(PRIO_PROCESS, id_t(pid), options.niceness);

    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_pid = pid;
    child->m_input = d.fds[1];
    child->m_output = d.fds[2];
    d.fds[1] = -1;
    d.fds[2] = -1;
    fcntl(child->m_input, F_SETFL, fcntl(child->m_input, F_GETFL) | O_NONBLOCK);
    fcntl(child->m_output, F_SETFL, fcntl(child->m_output, F_GETFL) | O_NONBLOCK);
    return child;
}

ChildProcess::~ChildProcess() {
    closeDescriptor(m_input);
    if (isRunning()) terminate();
    closeDescriptor(m_output);
}

bool ChildProcess::reap(bool block) {
    if (m_reaped) return true;
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(m_pid, &status, block ? 0 : WNOHANG);
        if (result == m_pid || (result < 0 && errno == ECHILD)) {
            m_reaped = true;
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
    if (m_pid <= 0 || m_reaped) return;
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (reap(false)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    reap(true);
}
