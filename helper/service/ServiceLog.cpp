// Writing index-service's log lines.
#include "service/ServiceLog.h"

#include "Platform/TerminalText.h"

#include <QTextStream>

void ServiceLog::line(const QString& text) {
    std::lock_guard guard(m_lock);
    // Whatever a line quotes (names, messages) can't recolour the terminal.
    QTextStream(stderr) << "furrow: " << TerminalText::printable(text, true) << '\n';
}
