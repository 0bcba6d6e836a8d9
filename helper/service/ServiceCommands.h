// index-service's commands: lines of standard input, read on a thread of
// their own. Each line is handed at once to the service's handler on that
// thread (so "stop" and "sync" take effect while a pass or a long reading is
// under way) and then queued to wake the main thread, which waits for
// commands between steps. A line longer than `longestLine` bytes is kept
// only up to that length (with its whole length), so input of any size
// costs bounded memory.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class ServiceCommands {
public:
    static constexpr qsizetype longestLine = 4096;

    struct Command {
        QString text;       // trimmed; endOfInput() at the end of input
        qsizetype bytes = 0;  // the whole line's length in bytes
    };

    // Stands for the end of standard input (a line holding only this
    // control character stops the helper too, which is harmless).
    static QString endOfInput();

    // Starts the reading thread (detached: it may block on input until
    // exit); `handler` runs on it for every command, before it is queued.
    void start(std::function<void(const Command&)> handler);
    void push(const Command& command);
    // The oldest command; with `wait`, blocks until there is one.
    std::optional<Command> take(bool wait);
    // The oldest command, waiting at most `seconds` for one.
    std::optional<Command> takeWithin(double seconds);

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
};
