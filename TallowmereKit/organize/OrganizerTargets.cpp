/*
 * Works out target paths as text and looks at the disk only to see whether a path is taken. A main
 * file and its companions are placed as a group: a candidate name is accepted only if the targets
 * of the whole group are free, and these are then reserved in the caller's set. Nothing is created
 * on disk, so a target is known to be free only at the moment of the check.
 */
#include "organize/OrganizerTargets.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Something (a file, folder or even a dangling link) occupies the path. A
// dangling link counts: a move onto it would fail, so it is never chosen.
bool occupied(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A slash at the start and no slash at all both give "/": "/a" has the parent "/", and "/a/b" has
// "/a".
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

QString OrganizerTargets::joined(const QString& folder, const QString& name) {
    return folder == QStringLiteral("/") ? folder + name : folder + QLatin1Char('/') + name;
}

// Only the last extension of the companion survives: "Movie.en.srt" beside "/r/Movie (1).mp4"
// becomes "/r/Movie (1).srt".
QString OrganizerTargets::companionTarget(const QString& target, const QString& companion) {
    const QString extension = QFileInfo(companion).suffix();
    const QString base = QFileInfo(target).completeBaseName();
    return joined(parentOf(target), extension.isEmpty() ? base : base + QLatin1Char('.') + extension);
}

QString OrganizerTargets::resolveCollision(const QString& file, const QString& folder, const QStringList& companions,
                                           QSet<QString>& allocated) {
    const QFileInfo parts(file);
    const QString name = parts.fileName();
    const QString base = parts.completeBaseName();
    const QString extension = parts.suffix();
    // Companions are tested with the main file so that the group shares one number: if only
    // "a.srt" is taken, "a.mp4" moves on to "a (1).mp4" as well.
    auto collides = [&](const QString& attempt) {
        if (allocated.contains(attempt) || occupied(attempt))
            return true;
        for (const QString& companion : companions) {
            const QString target = companionTarget(attempt, companion);
            if (allocated.contains(target) || occupied(target))
                return true;
        }
        return false;
    };
    QString chosen = joined(folder, name);
    // Each attempt starts from the original base, so numbers don't pile up. The number goes before
    // the last extension: "a.tar.gz" becomes "a.tar (1).gz".
    for (quint64 n = 1; collides(chosen); ++n) {
        QString numbered = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        if (!extension.isEmpty())
            numbered += QLatin1Char('.') + extension;
        chosen = joined(folder, numbered);
    }
    // Without these entries a later file of the same plan could get the same target, since the
    // disk does not show it yet.
    allocated.insert(chosen);
    for (const QString& companion : companions)
        allocated.insert(companionTarget(chosen, companion));
    return chosen;
}
