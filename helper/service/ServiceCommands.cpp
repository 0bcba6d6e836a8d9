// Reading and queueing index-service's commands.
#include "service/ServiceCommands.h"

#include "Platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

// Carries commands from standard input to the thread that takes them. The reading thread cuts the
// bytes into lines, runs the handler on each and queues it; take() and takeWithin() hand commands
// out oldest first. The lock guards only the queue, so a slow handler doesn't hold up a taker.
QString ServiceCommands::endOfInput() { return QString(QChar(4)); }

ServiceCommands::~ServiceCommands() {
    stop();
    // Closed only after the join in stop(), because the reader polls this descriptor until it
    // ends.
    if (m_stopSignal >= 0) ::close(m_stopSignal);
}

void ServiceCommands::start(std::function<void(const Command&)> handler) {
    m_stopSignal = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_stopSignal < 0) throw SystemError(errno, QStringLiteral("read commands"));
    m_reader = std::thread([this, handler = std::move(handler)] { read(handler); });
}

void ServiceCommands::stop() {
    if (!m_reader.joinable()) return;
    // An eventfd write needs a full 8-byte integer. Nothing reads the count back, so the signal
    // stays raised and a reader busy in a handler still finds it at its next poll().
    const std::uint64_t one = 1;
    (void)!::write(m_stopSignal, &one, sizeof one);
    m_reader.join();
}

void ServiceCommands::read(const std::function<void(const Command&)>& handler) {
    const auto deliver = [&](const std::string& line, qsizetype bytes) {
        std::string kept = line;
        while (!kept.empty() && (kept.back() == '\r' || kept.back() == ' ')) kept.pop_back();
        const Command command{QString::fromStdString(kept).trimmed(), bytes};
        handler(command);
        push(command);
    };
    std::string line;
    qsizetype bytes = 0;
    char buffer[4096];
    for (;;) {
        pollfd entries[2] = {{STDIN_FILENO, POLLIN, 0}, {m_stopSignal, POLLIN, 0}};
        const int ready = poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Stopped: the service is ending and hears no end of input.
        if (ready < 0 || entries[1].revents) return;
        if (!entries[0].revents) continue;
        // Readable, closed or in error: read() tells which (0 or an error
        // ends the input, as a closed descriptor does).
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        for (const char *at = buffer, *end = buffer + n; at < end;) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
            const char* textEnd = newline ? newline : end;
            const std::size_t text = std::size_t(textEnd - at);
            // Counts the bytes that are dropped too: a 5000-byte line is delivered with 4096 bytes
            // of text at most and `bytes` 5000. Both totals carry over between reads, as a line
            // may span several buffers.
            bytes += qsizetype(text);
            if (qsizetype(line.size()) < longestLine)
                line.append(at, std::min<std::size_t>(text, std::size_t(longestLine) - line.size()));
            if (!newline) break;
            deliver(line, bytes);
            line.clear();
            bytes = 0;
            at = newline + 1;
        }
    }
    // A last line without a newline still counts as a command, delivered ahead of the end marker.
    if (bytes > 0) deliver(line, bytes);
    const Command end{endOfInput(), 0};
    handler(end);
    push(end);
}

void ServiceCommands::push(const Command& command) {
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back(command);
    }
    m_wake.notify_all();
}

std::optional<ServiceCommands::Command> ServiceCommands::take(bool wait) {
    std::unique_lock guard(m_lock);
    // The condition is tested before sleeping, so a command queued earlier isn't missed, and again
    // after each wake-up.
    if (wait) m_wake.wait(guard, [&] { return !m_queue.empty(); });
    if (m_queue.empty()) return std::nullopt;
    Command command = m_queue.front();
    m_queue.pop_front();
    return command;
}

std::optional<ServiceCommands::Command> ServiceCommands::takeWithin(double seconds) {
    std::unique_lock guard(m_lock);
    // A negative time becomes 0, which just looks at the queue. On a timeout the queue may still
    // be empty, hence the test below.
    m_wake.wait_for(guard, std::chrono::duration<double>(std::max(seconds, 0.0)), [&] { return !m_queue.empty(); });
    if (m_queue.empty()) return std::nullopt;
    Command command = m_queue.front();
    m_queue.pop_front();
    return command;
}
