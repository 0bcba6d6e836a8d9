// Reading and queueing index-service's commands.
#include "service/ServiceCommands.h"

#include <iostream>
#include <string>
#include <thread>

QString ServiceCommands::endOfInput() { return QString(QChar(4)); }

void ServiceCommands::start() {
    std::thread([this] {
        std::string line;
        while (std::getline(std::cin, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            push(QString::fromStdString(line).trimmed());
        }
        push(endOfInput());
    }).detach();
}

void ServiceCommands::push(const QString& command) {
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back(command);
    }
    m_wake.notify_all();
}

std::optional<QString> ServiceCommands::take(bool wait) {
    std::unique_lock guard(m_lock);
    if (wait) m_wake.wait(guard, [&] { return !m_queue.empty(); });
    if (m_queue.empty()) return std::nullopt;
    QString command = m_queue.front();
    m_queue.pop_front();
    return command;
}
