// One child process with pipes to its standard input and from its standard
// output, for clients that speak a line protocol with a helper program (the
// embedding worker). Started from an argument list (never a shell string),
// with every descriptor of ours closed on exec; reads wait in poll(2).
// Used by one thread at a time; the destructor ends and reaps the child.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sys/types.h>

class ChildProcess {
public:
    struct Options {
        QString executable;               // absolute path; PATH is not searched
        QStringList arguments;
        QMap<QString, QString> environment;  // added to (and overriding) ours
        std::optional<QString> errorLog;  // receives standard error; absent: the null device
        int niceness = 0;                 // added to the child's scheduling priority
    };

    // Throws SystemError when the log cannot be opened or the launch fails.
    static std::unique_ptr<ChildProcess> launch(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // False once the child has exited (it is then reaped).
    bool isRunning();

    enum class WriteResult { written, failed, timedOut };
    // Writes all bytes, waiting at most `timeoutSeconds` for the child to make
    // room in the pipe. A child that has gone gives `failed`, never SIGPIPE.
    WriteResult write(const QByteArray& bytes, double timeoutSeconds);
    void closeInput();

    // Waits up to `milliseconds` for output: 1 when readable (or closed), 0 on
    // time-out, -errno when the wait itself failed. EINTR is retried by the caller.
    int waitReadable(int milliseconds);
    // Everything readable now; empty means the child closed its output.
    // Returns std::nullopt when nothing was ready after all (spurious wake-up).
    std::optional<QByteArray> readAvailable();

    // SIGTERM, a short grace to exit, then SIGKILL; the child is always reaped.
    void terminate();

private:
    ChildProcess() = default;
    bool reap(bool block);

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_input = -1;
    int m_output = -1;
};
