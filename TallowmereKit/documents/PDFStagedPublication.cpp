// Publishing a finished PDF cut: never onto an existing file unless the
// caller asked to replace it, and then by one rename over it, with one retry
// from a fresh copy beside the destination.
#include "documents/PDFManipulator.h"

#include "Platform/FileSystem.h"
#include "Platform/SystemError.h"
#include "documents/ExportPublication.h"

#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>

namespace {

void renameOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw SystemError(errno, QStringLiteral("replace ") + to);
}

} // namespace

namespace PDFManipulator {

void publishStagedPDF(const QString& staged, const QString& destination, bool allowOverwrite) {
    if (!allowOverwrite || FileSystem::entryType(destination) == FileSystem::EntryType::missing) {
        ExportPublication::publish(staged, destination);
        return;
    }
    try {
        renameOver(staged, destination);
        return;
    } catch (const SystemError&) {
        // Retried once from a copy in the destination's own folder.
    }
    const qsizetype slash = destination.lastIndexOf(QLatin1Char('/'));
    const QString copy = destination.left(slash + 1) + QStringLiteral(".tallowmere-replace-")
                       + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".tmp");
    struct Removal {
        QString path;
        ~Removal() { QFile::remove(path); }
    } removal{copy};
    if (!QFile::copy(staged, copy)) throw SystemError(EIO, QStringLiteral("copy ") + staged + QStringLiteral(" to ") + copy);
    renameOver(copy, destination);
}

} // namespace PDFManipulator
