// Safe renames with clash numbering.
#include "organize/SmartRenameHelper.h"

#include "Platform/FileMove.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "prefs/CoreNotifications.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

using PathText::extensionOf;
using PathText::lastComponent;

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

std::optional<struct stat> lstatOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool sameItem(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

QString SmartRenameHelper::disambiguate(const QString& destination) {
    if (!lstatOf(destination))
        return destination;
    const QString name = lastComponent(destination);
    const QString extension = extensionOf(name);
    const QString stem = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    const QString folder = parentOf(destination);
    for (quint64 n = 1;; ++n) {
        QString candidate = folder + QLatin1Char('/') + stem + QStringLiteral(" (") + QString::number(n)
                          + QLatin1Char(')');
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        if (!lstatOf(candidate))
            return candidate;
    }
}

QString SmartRenameHelper::performRename(const QString& source, const QString& newName) {
    return performRename(source, newName, SafeSpecManager::shared(), NotificationCenter::defaultCenter());
}

QString SmartRenameHelper::performRename(const QString& source, const QString& newName, SafeSpecManager& safeSpec,
                                         NotificationCenter& center) {
    const auto sourceInfo = lstatOf(source);
    if (!sourceInfo)
        throw OrganizerError(OrganizerError::renameDomain, 4,
                             QStringLiteral("“") + lastComponent(source) + QStringLiteral("” no longer exists in “")
                                 + lastComponent(parentOf(source))
                                 + QStringLiteral("”. It may have been moved, renamed, or deleted."),
                             source, ENOENT);

    QString name = newName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)) || name == QStringLiteral(".")
        || name == QStringLiteral(".."))
        throw OrganizerError(OrganizerError::renameDomain, 400,
                             QStringLiteral("Invalid filename: contains illegal path or separator characters."), source);

    const QString extension = extensionOf(lastComponent(source));
    if (!extension.isEmpty() && !name.toLower().endsWith(QLatin1Char('.') + extension.toLower()))
        name += QLatin1Char('.') + extension;
    // A name the file system cannot hold is refused before anything moves.
    if (QFile::encodeName(name).size() > 255)
        throw OrganizerError(OrganizerError::renameDomain, 400,
                             QStringLiteral("Invalid filename: contains illegal path or separator characters."), source);

    const QString standardSource = PathText::standardized(source);
    const QString destination = parentOf(source) + QLatin1Char('/') + name;
    const QString standardDestination = PathText::standardized(destination);
    if (parentOf(standardDestination) != parentOf(standardSource))
        throw OrganizerError(OrganizerError::renameDomain, 400,
                             QStringLiteral("Invalid filename: target resolves outside the source directory."), source);
    if (standardDestination == standardSource)
        return source;

    // A change of letter case alone keeps the name without numbering, but
    // only when the name is free or names this very file (a case-insensitive
    // volume); on a case-sensitive one another file of that name is a clash.
    QString final;
    bool sameFile = false;
    if (standardDestination.compare(standardSource, Qt::CaseInsensitive) == 0) {
        const auto there = lstatOf(destination);
        // Hard links are two names of one file: renaming one onto the other
        // does nothing at all, so with more than one link it is a clash too.
        sameFile = there && sameItem(*there, *sourceInfo) && sourceInfo->st_nlink == 1;
        final = (!there || sameFile) ? destination : disambiguate(destination);
    } else {
        final = disambiguate(destination);
    }
    if (PathText::standardized(final) == standardSource)
        return source;

    safeSpec.suppress(QStringList{PathText::standardized(final)}, 30.0);
    if (sameFile) {
        // The target is the source itself under another spelling: nothing
        // else can be replaced.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(final).constData()) != 0)
            throw SystemError(errno, QStringLiteral("rename ") + source);
    } else {
        FileMove::moveNoReplace(source, final);
    }
    center.post(CoreNotifications::didMoveOrRenameFile, {{CoreNotifications::objectKey, QStringList{source, final}},
                                                          {CoreNotifications::oldPathKey, source},
                                                          {CoreNotifications::newPathKey, final}});
    return final;
}
