// index-service's commands: lines of standard input, read on a thread of
// their own. Each line is handed at once to the service's handler on that
// thread (so "stop" and "sync" take effect while a pass or a long reading is
// under way) and then queued to wake the main thread, which waits for
// commands between steps. A line longer than `longestLine` bytes is kept
// only up to that length (with its whole length), so input of any size
// costs bounded memory.
//
// The reading thread waits in poll(2) on standard input and on an eventfd
// that `stop()` signals, so the service can end it (and wait for a handler
// call under way) before the objects the handler touches go, also while
// standard input stays open.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ServiceCommands {
public:
    static constexpr qsizetype longestLine = 4096;

    struct Command {
        QString text;       // trimmed; endOfInput() at the end of input
        qsizetype bytes = 0;  // the whole line's length in bytes
    };

    ServiceCommands() = default;
    // Stops the reading thread (see stop()).
    ~ServiceCommands();
    ServiceCommands(const ServiceCommands&) = delete;
    ServiceCommands& operator=(const ServiceCommands&) = delete;

    // Stands for the end of standard input (a line holding only this
    // control character stops the helper too, which is harmless).
    static QString endOfInput();

    // Starts the reading thread; `handler` runs on it for every command,
    // before it is queued. Once. Throws SystemError when the thread's wake-up
    // cannot be made.
    void start(std::function<void(const Command&)> handler);
    // Ends the reading thread and waits for it: once this returns, the
    // handler is not running and never runs again (input not yet read stays
    // unread). Not from the handler. Does nothing before start() or again.
    void stop();
    void push(const Command& command);
    // The oldest command; with `wait`, blocks until there is one.
    std::optional<Command> take(bool wait);
    // The oldest command, waiting at most `seconds` for one.
    std::optional<Command> takeWithin(double seconds);

private:
    void read(const std::function<void(const Command&)>& handler);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    int m_stopSignal = -1;  // eventfd: written by stop()
    std::thread m_reader;
};
