/*
 * Finds a program, spawns it with its output and errors on two pipes, and collects both until they
 * close, the deadline passes or the output exceeds its cap. It then waits for the process under
 * the same deadline and kills it if it has not been reaped. The result is filled in along the way,
 * so an early return leaves started false and the exit code at -1.
 */
#include "Platform/Linux/ToolRun.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Owns both ends and closes them on every return path. An end of -1 is closed, which makes a
// second close harmless. O_CLOEXEC keeps the original descriptors out of the spawned tool.
struct Pipe {
    int read = -1, write = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { if (read >= 0) ::close(read); read = -1; }
    void closeWrite() { if (write >= 0) ::close(write); write = -1; }
    ~Pipe() { closeRead(); closeWrite(); }
};

}  // namespace

namespace ToolRun {

QString find(const QString& name) {
    if (name.startsWith(QLatin1Char('/'))) return QFileInfo(name).isExecutable() ? name : QString();
    return QStandardPaths::findExecutable(name);
}

ToolRunResult run(const QString& program, const QStringList& arguments, double timeoutSeconds, qsizetype maxOutput,
                  int inputFd) {
    ToolRunResult result;
    const QString path = find(program);
    if (path.isEmpty()) return result;

    Pipe out, err;
    if (!out.open() || !err.open()) return result;

    std::vector<std::string> storage;
    storage.push_back(path.toStdString());
    for (const QString& a : arguments) storage.push_back(a.toStdString());
    // Pointers are taken only once storage is complete, because a growing vector may move its
    // strings.
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0) posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see end of file.
    out.closeWrite();
    err.closeWrite();
    if (spawned != 0) return result;
    result.started = true;

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(qint64(std::max(0.0, timeoutSeconds) * 1000));
    const qsizetype maxErrors = 64 * 1024;
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) { result.timedOut = true; break; }
        // poll ignores a negative descriptor, so a pipe already closed drops out of the wait.
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        const int ready = ::poll(fds, 2, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            Pipe& pipe = i == 0 ? out : err;
            if (n <= 0) { pipe.closeRead(); continue; }
            QByteArray& sink = i == 0 ? result.output : result.errors;
            const qsizetype cap = i == 0 ? maxOutput : maxErrors;
            const qsizetype room = cap - sink.size();
            // With a cap of 100 and 90 bytes held, a read of 30 adds 10 and marks the output as
            // cut. Excess error text is read and dropped instead, so the tool does not block on a
            // full pipe.
            if (room > 0) sink.append(buffer, std::min<qsizetype>(room, n));
            if (n > room && i == 0) {
                // A tool that floods us is stopped rather than read forever.
                result.outputCut = true;
                out.closeRead();
                err.closeRead();
            }
        }
    }
    // A tool may close its pipes and keep running: the time-out still holds.
    int status = 0;
    bool reaped = false;
    while (!result.timedOut && !result.outputCut) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) { reaped = done == pid; break; }
        if (std::chrono::steady_clock::now() >= deadline) { result.timedOut = true; break; }
        ::usleep(5000);
    }
    // SIGKILL cannot be caught, so the blocking wait that follows ends and leaves no zombie.
    if (!reaped) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace ToolRun
