// Writing index-service's log lines.
#include "service/ServiceLog.h"

#include <QTextStream>

void ServiceLog::line(const QString& text) {
    std::lock_guard guard(m_lock);
    QTextStream(stderr) << "furrow: " << text << '\n';
}
