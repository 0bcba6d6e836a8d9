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

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>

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

void publishReplacing(const QString& completedFile, const QString& destination) {
    const QString from = resolvedFolderPath(completedFile);
    const QString to = resolvedFolderPath(destination);
    if (from == to) throw SystemError(EEXIST, QStringLiteral("publish ") + destination);
    switch (FileSystem::entryType(to)) {
    case FileSystem::EntryType::missing:
    case FileSystem::EntryType::regularFile: break;
    case FileSystem::EntryType::folder: throw SystemError(EISDIR, QStringLiteral("publish ") + destination);
    case FileSystem::EntryType::link:
    case FileSystem::EntryType::brokenLink:
    case FileSystem::EntryType::loopingLink: throw SystemError(ELOOP, QStringLiteral("publish ") + destination);
    default: throw SystemError(EEXIST, QStringLiteral("publish ") + destination);
    }
    // rename(2) replaces the target in one step within a file system.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return;
    if (errno != EXDEV) throw SystemError(errno, QStringLiteral("publish ") + destination);
    // Another file system: a whole copy beside the target first, then the same one-step rename.
    const QString beside = QFileInfo(to).path() + QLatin1Char('/') + FileMove::temporaryPrefix +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QFile::copy(from, beside)) {
        QFile::remove(beside);
        throw SystemError(EIO, QStringLiteral("publish ") + destination);
    }
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) != 0) {
        const int code = errno;
        QFile::remove(beside);
        throw SystemError(code, QStringLiteral("publish ") + destination);
    }
    QFile::remove(from);
}

} // namespace ExportPublication
