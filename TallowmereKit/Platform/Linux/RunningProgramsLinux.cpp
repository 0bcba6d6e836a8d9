// Running programs from /proc: each process's executable link and its comm
// name (the link is unreadable for other users' processes, the name is not).
#include "Platform/RunningPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RunningPrograms {

QSet<QString> names() {
    QSet<QString> found;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        if (!isProcess) continue;
        const QString base = QStringLiteral("/proc/") + entry;
        const QString executable = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        if (!executable.isEmpty()) {
            QString name = QFileInfo(executable).fileName();
            // A program replaced by an update while it runs reads "name (deleted)".
            if (name.endsWith(QLatin1String(" (deleted)"))) name.chop(10);
            found.insert(name);
        }
        QFile comm(base + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(comm.read(64)).trimmed();
            if (!name.isEmpty()) found.insert(name);
        }
    }
    return found;
}

} // namespace RunningPrograms
