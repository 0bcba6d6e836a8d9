// The one way this program runs another: from an argument list (never a shell
// string), with every descriptor of ours closed on exec, SIGPIPE back at its
// default in the child, and the child always reaped.
// - `launch` keeps a child running with pipes to its standard input and from
//   its standard output, for clients that speak a line protocol with a helper
//   program (the embedding worker); reads wait in poll(2). Used by one thread
//   at a time; the destructor ends and reaps the child.
// - `run` runs a short-lived program to its end (git's file listing during a
//   crawl, antiword for old Word files): standard input on the null device
//   or a file the caller opened,
//   both outputs collected under caps, killed at its time-out. Any thread;
//   blocks the caller until the child ends.
// - `startDetached` starts an application that outlives us (the launcher).
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>

class ChildProcess {
public:
    struct Options {
        QString executable;               // absolute path; PATH is not searched
        QStringList arguments;
        QMap<QString, QString> environment;  // added to (and overriding) ours
        bool inheritEnvironment = true;   // false: exactly `environment`, nothing of ours
        std::optional<QString> errorLog;  // `launch`: receives standard error; absent: the null device
        bool appendErrorLog = false;      // `launch`: add to the log's end instead of emptying it first
        int input = -1;                   // `run`: standard input (the caller's descriptor); -1: the null device
        int niceness = 0;                 // the child's niceness at least this (a higher one it inherits stays)
        QString workingDirectory;         // empty: ours
        const std::atomic<bool>* cancelled = nullptr;  // `run`: set ends the child (Failure::cancelled)
    };

    // Throws SystemError when the log cannot be opened or the launch fails.
    static std::unique_ptr<ChildProcess> launch(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // What a program run to its end left behind.
    struct Outcome {
        enum class Failure { none, launch, timedOut, tooLarge, readError, cancelled /* ops */ };
        Failure failure = Failure::none;  // none: it ran to its end and `exitCode` is its own
        int exitCode = -1;                // -1 when a signal ended it or it never finished
        QByteArray output;                // standard output, at most `maxOutput` bytes
        QByteArray errors;                // standard error, at most `maxErrorBytes`
        bool finished() const { return failure == Failure::none; }
    };
    static constexpr qint64 maxErrorBytes = 64 * 1024;
    // Output beyond `maxOutput` ends the child (a tool that floods us is
    // stopped rather than read forever): `tooLarge`, with the first bytes kept.
    // A child that closes its output and lingers still answers to the time-out.
    static Outcome run(const Options& options, double timeoutSeconds, qint64 maxOutput);

    // Starts `arguments` (the first one looked up in PATH) in a session of its
    // own, without pipes; it is reaped whenever it ends. False when it could not start.
    static bool startDetached(const QStringList& arguments);
    // The same, and `ended` is called on the reaping thread with the child's
    // termination status (its exit code, or 128 + the signal that ended it)
    // once it ends; never when it could not start, and never once the
    // application object has begun to go: its post routines drop the calls
    // still waiting (see dropEndedCalls()). So `ended` must not wait for the
    // GUI thread.
    static bool startDetached(const QStringList& arguments, std::function<void(int status)> ended);
    // What the application object's post routine does (registered by the
    // first `ended` call kept for it; public for tests): drops every `ended`
    // call still waiting for its child, releasing what it holds on this
    // thread, and waits for one under way. Calls kept later run as usual
    // (a later application object, in tests). Not from an `ended` call.
    static void dropEndedCalls();

    // `name` itself when it is an absolute path to an executable, else its
    // absolute path in PATH; empty when absent.
    static QString findExecutable(const QString& name);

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

    // For a supervisor that watches the child from a thread of its own while
    // other threads write to it and signal it: sendSignal() delivers a signal
    // only while the child has not been reaped (so never to a reused process
    // id), and waitForExit() blocks until the child ends, reaps it and returns
    // its termination status (the exit code, or 128 + the signal that ended it).
    bool sendSignal(int signalNumber);
    int waitForExit();
    // True when the child has ended (reaped or not); never reaps.
    bool hasExited();
    // The termination status once reaped (see waitForExit()), else none.
    std::optional<int> terminationStatus();

private:
    // Takes over the descriptors (-1 for one that is not there).
    ChildProcess(pid_t pid, int input, int output, int errors)
        : m_pid(pid), m_input(input), m_output(output), m_errors(errors) {}
    bool reap(bool block);
    void kill();

    pid_t m_pid = -1;
    // Guards reaping, so a signal is never sent after the process id was freed.
    std::mutex m_reapLock;
    bool m_reaped = false;
    int m_exitCode = -1;  // set when reaped after a normal exit
    int m_status = -1;    // exit code, or 128 + signal; set when reaped
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
};
