// Publication that never replaces: the destination's folder is resolved, its
// last component is not, so a link placed at the final name is never
// followed; the move itself is renameat2(RENAME_NOREPLACE), which closes the
// gap between the check and the move.
#include "documents/ExportPublication.h"

#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "index/SafeSpecManager.h"

#include <QFileInfo>
#include <cerrno>

namespace {

// The path with its folder's links resolved and "." and ".." removed; the
// last component stays as it is.
QString resolvedFolderPath(const QString& path) {
    const QString standard = PathText::standardized(path);
    const qsizetype slash = standard.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : standard.left(slash);
    const QString name = standard.mid(slash + 1);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString base = canonical.isEmpty() ? folder : canonical;
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

} // namespace

namespace ExportPublication {

void publish(const QString& completedFile, const QString& destination) {
    const QString from = resolvedFolderPath(completedFile);
    const QString to = resolvedFolderPath(destination);
    if (from == to || FileSystem::entryType(to) != FileSystem::EntryType::missing)
        throw SystemError(EEXIST, QStringLiteral("publish ") + destination);
    FileMove::moveNoReplace(from, to);
}

} // namespace ExportPublication
