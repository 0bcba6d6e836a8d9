// index-service's commands: lines of standard input, read on a thread of
// their own and queued for the main thread, which takes them between steps.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

class ServiceCommands {
public:
    // Stands for the end of standard input in the queue (a line holding only
    // this control character stops the helper too, which is harmless).
    static QString endOfInput();

    // Starts the reading thread (detached: it may block on input until exit).
    void start();
    void push(const QString& command);
    // The oldest command; with `wait`, blocks until there is one.
    std::optional<QString> take(bool wait);

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<QString> m_queue;
};
