// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit: the handler only
// writes the signal number into a self-pipe (async-signal-safe); the main
// thread reads it through a socket notifier and emits received(), on which
// the delegate quits the event loop, so the shut-down sequence runs (saves
// written, the session marker cleared) on logout and Ctrl+C too. One per
// process; the pipe's ends are O_CLOEXEC and non-blocking.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalPipe : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(QObject* parent = nullptr);
    ~SignalPipe() override;

    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signal);

private:
    void drain();
    QSocketNotifier* m_notifier = nullptr;
};
