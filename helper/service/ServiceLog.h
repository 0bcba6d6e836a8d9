// index-service's human log on standard error, one "furrow: " line at a
// time from any thread, control characters escaped (callers escape the line
// breaks of the names they quote).
#pragma once

#include <QString>
#include <mutex>

class ServiceLog {
public:
    void line(const QString& text);

private:
    std::mutex m_lock;
};
