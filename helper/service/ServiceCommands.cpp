// Reading and queueing index-service's commands.
#include "service/ServiceCommands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

QString ServiceCommands::endOfInput() { return QString(QChar(4)); }

void ServiceCommands::start(std::function<void(const Command&)> handler) {
    std::thread([this, handler = std::move(handler)] {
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
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            const std::size_t length = std::strlen(buffer);
            const bool ended = length > 0 && buffer[length - 1] == '\n';
            const std::size_t text = ended ? length - 1 : length;
            bytes += qsizetype(text);
            if (qsizetype(line.size()) < longestLine)
                line.append(buffer, std::min<std::size_t>(text, std::size_t(longestLine) - line.size()));
            if (!ended) continue;
            deliver(line, bytes);
            line.clear();
            bytes = 0;
        }
        if (bytes > 0) deliver(line, bytes);
        const Command end{endOfInput(), 0};
        handler(end);
        push(end);
    }).detach();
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
    if (wait) m_wake.wait(guard, [&] { return !m_queue.empty(); });
    if (m_queue.empty()) return std::nullopt;
    Command command = m_queue.front();
    m_queue.pop_front();
    return command;
}

std::optional<ServiceCommands::Command> ServiceCommands::takeWithin(double seconds) {
    std::unique_lock guard(m_lock);
    m_wake.wait_for(guard, std::chrono::duration<double>(std::max(seconds, 0.0)), [&] { return !m_queue.empty(); });
    if (m_queue.empty()) return std::nullopt;
    Command command = m_queue.front();
    m_queue.pop_front();
    return command;
}
