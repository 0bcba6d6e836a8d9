// CommandOutput on Linux: posix_spawn with a pipe made by pipe2(O_CLOEXEC),
// the output read under poll(2) against one deadline.
#include "Platform/CommandOutput.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Closes its descriptor when it goes out of scope, so each early return in run releases the pipe
// ends and the null device; a negative fd means there is nothing to close.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// Blocks until the child is reaped, retrying when a signal interrupts the wait. run calls it only
// after SIGKILL and ignores the result: it is there to leave no zombie.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::optional<CommandOutput> CommandOutput::run(const QString& executable, const QStringList& arguments,
                                                const QMap<QString, QString>& environment, double timeoutSeconds,
                                                qint64 maximumBytes, Failure* failure) {
    // Lets a failure path be a single return. On success *failure is left untouched, so callers
    // must go by the returned optional.
    auto fail = [&](Failure why) -> std::optional<CommandOutput> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return fail(Failure::launch);
    Descriptor readEnd{ends[0]}, writeEnd{ends[1]};
    // Opened for both reading and writing because it serves as stdin, where the child finds end of
    // file at once, and as stderr, whose text is discarded.
    Descriptor null{open("/dev/null", O_RDWR | O_CLOEXEC)};
    if (null.fd < 0) return fail(Failure::launch);

    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(executable));
    for (const QString& argument : arguments) storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    // These pointers lead into the buffers of storage, so they are taken after its last push_back
    // and it must stay unchanged until posix_spawn returns.
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentStorage;
    // The child sees these variables alone; nothing is inherited from this process, and an empty
    // map gives an empty environment.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        environmentStorage.push_back((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    std::vector<char*> envp;
    for (QByteArray& item : environmentStorage) envp.push_back(item.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears O_CLOEXEC on the copies; the originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, null.fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, null.fd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return fail(Failure::launch);
    // While this process holds a write end, read never reports end of file and the loop would run
    // to the deadline. The -1 keeps the destructor from closing a number that may since have been
    // reused.
    close(writeEnd.fd);
    writeEnd.fd = -1;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    CommandOutput result;
    std::optional<Failure> problem;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            problem = Failure::timedOut;
            break;
        }
        pollfd item{readEnd.fd, POLLIN, 0};
        // Waits in slices of at most a second: with 2500 ms left and a silent child, 1000, 1000
        // and then about 500.
        const int ready = poll(&item, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            problem = Failure::readError;
            break;
        }
        if (ready == 0) continue;
        const ssize_t n = read(readEnd.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            problem = Failure::readError;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so reaching the limit exactly is accepted: with a maximum of
        // 100 and 90 bytes held, 10 more are kept but 11 fail the run.
        if (result.output.size() + n > maximumBytes) {
            problem = Failure::tooLarge;
            break;
        }
        result.output.append(buffer, n);
    }
    if (problem) {
        kill(pid, SIGKILL);
        waitFor(pid);
        return fail(*problem);
    }
    // The output is closed; a child that lingers after that still answers to the deadline.
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A nonzero exit status still counts as a result, not a failure; a child ended by a
            // signal gives -1.
            result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        if (done < 0 && errno != EINTR) return fail(Failure::readError);
        // Checked after waitpid, so a child that has already exited is accepted even if the
        // deadline has just passed.
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitFor(pid);
            return fail(Failure::timedOut);
        }
        usleep(2000);
    }
}
