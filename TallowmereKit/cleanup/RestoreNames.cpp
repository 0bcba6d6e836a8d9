// Free names for restored files.
#include "cleanup/RestoreNames.h"

#include "Platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace RestoreNames {
namespace {

using FileSystem::exists;

} // namespace

QString freeDestination(const QString& originalPath)
{
    if (!exists(originalPath))
        return originalPath;
    const QFileInfo info(originalPath);
    const QString name = info.fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension, so ".profile" becomes ".profile (Restored 1)".
    const bool hasExtension = dot > 0;
    const QString stem = hasExtension ? name.left(dot) : name;
    // The extension keeps its dot: "a.txt" gives "a" and ".txt", hence "a (Restored 1).txt".
    const QString extension = hasExtension ? name.mid(dot) : QString();
    // Counting starts at 1 each time, so a gap is filled: with 1 and 3 taken, the result is 2.
    for (qint64 n = 1;; ++n) {
        const QString candidate =
            info.absolutePath() + QLatin1Char('/') + stem + QStringLiteral(" (Restored %1)").arg(n) + extension;
        if (!exists(candidate))
            return candidate;
    }
}

} // namespace RestoreNames
