// index-service's human log on standard error, one "furrow: " line at a
// time from any thread.
#pragma once

#include <QString>
#include <mutex>

class ServiceLog {
public:
    void line(const QString& text);

private:
    std::mutex m_lock;
};
