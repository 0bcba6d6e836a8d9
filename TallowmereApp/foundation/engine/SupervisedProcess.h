// A helper process that the engine supervises: started with the core's child
// runner, watched by a thread of its own that hands each chunk of standard
// output and, once, the termination status to the caller's callbacks (on that
// thread; callers hop to their own queue). Commands are written to its
// standard input from any one thread at a time; signals are only ever sent to
// the very child (never to a reused process id). Used for the index service
// and for estimate runs.
#pragma once

#include "Platform/ChildProcess.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class SupervisedProcess {
public:
    struct Callbacks {
        std::function<void(quint64 identity, const QByteArray& chunk)> output;
        std::function<void(quint64 identity, int status)> exited;  // exit code, or 128 + signal
    };

    // Throws SystemError when the child cannot be launched.
    SupervisedProcess(const ChildProcess::Options& options, Callbacks callbacks);
    // Ends a child that still runs (end of input, then SIGTERM, then SIGKILL,
    // each after up to 2 s) and waits for the watching thread.
    ~SupervisedProcess();
    SupervisedProcess(const SupervisedProcess&) = delete;
    SupervisedProcess& operator=(const SupervisedProcess&) = delete;

    // An identity that no other process object of this run shares.
    quint64 identity() const { return m_identity; }
    pid_t pid() const { return m_child->pid(); }
    bool isRunning() { return !m_child->hasExited(); }
    bool hasEnded() const { return m_ended.load(); }

    // Writes all bytes within a few seconds; false with `error` set otherwise.
    bool write(const QByteArray& bytes, QString* error);
    void closeInput() { m_child->closeInput(); }
    bool sendSignal(int signalNumber) { return m_child->sendSignal(signalNumber); }

private:
    void watch();

    std::unique_ptr<ChildProcess> m_child;
    Callbacks m_callbacks;
    quint64 m_identity;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};
