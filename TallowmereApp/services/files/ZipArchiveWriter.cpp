// Zip archives through the zip tool, with a staging folder for items from
// several folders.
#include "files/ZipArchiveWriter.h"
#include "Platform/FileSystem.h"

#include "Platform/ChildProcess.h"
#include "Platform/FileMove.h"
#include "Platform/SystemError.h"
#include "components/StringTable.h"
#include "files/FileOperationManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>
#include <unistd.h>

namespace ZipArchiveWriter {
namespace {

// Removes the staging folder on every way out; a failure to remove is ignored.
struct StagingFolder {
    // Empty while nothing was staged, and then the destructor has nothing to remove.
    QString path;
    ~StagingFolder() {
        if (!path.isEmpty()) FileSystem::tryRemoveTree(path);
    }
};

} // namespace

// Gives each path a name no earlier path in the list has taken, so the order of the paths decides
// who keeps the plain name. Two files called "a.txt" become "a.txt" and "a (1).txt", and a third
// becomes "a (2).txt".
QList<Item> namedItems(const QStringList& paths) {
    QList<Item> items;
    QSet<QString> taken;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        QString chosen = name;
        // Only the last dot counts, and not one at the start: "x.tar.gz" splits into "x.tar" and
        // "gz", while ".profile" is all stem and would become ".profile (1)".
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
        for (int k = 1; taken.contains(chosen); ++k)
            chosen = extension.isEmpty() ? QStringLiteral("%1 (%2)").arg(stem).arg(k)
                                         : QStringLiteral("%1 (%2).%3").arg(stem).arg(k).arg(extension);
        taken.insert(chosen);
        items.append({path, chosen});
    }
    return items;
}

// The decoder has seen the bytes only once decode() has been turned into a QString, so hasError()
// must be asked after that line. Undecodable output is dropped whole and the exit status is
// reported in its place.
QString failureDescription(int status, const QByteArray& errors) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(errors);
    if (decoder.hasError())
        return StringTable::formatted(QStringLiteral("Compression failed: %@"),
                                      {StringTable::formatted(QStringLiteral("Process returned code %lld"), {qint64(status)})});
    return StringTable::formatted(QStringLiteral("Compression failed: %@"), {text.trimmed()});
}

void write(const QStringList& paths, const QString& archive, const QString& zipTool, const std::atomic<bool>* cancelled) {
    if (paths.isEmpty()) throw TallowmereError(QStringLiteral("nothing to archive"));
    // One folder holds every item: the tool runs there on their own names,
    // and nothing is gathered (a folder is never copied to be archived).
    const QString firstFolder = QFileInfo(paths.first()).absolutePath();
    // Stays true only while every path has the first one's parent folder. The names are collected
    // without repeats, so a path listed twice reaches the tool once.
    bool oneFolder = true;
    QStringList names;
    for (const QString& path : paths) {
        oneFolder = oneFolder && QFileInfo(path).absolutePath() == firstFolder;
        if (!names.contains(QFileInfo(path).fileName())) names << QFileInfo(path).fileName();
    }
    // Declared outside the branch below because the tool reads the staged items later; the folder
    // has to last until write() ends.
    StagingFolder staging;
    QString workingFolder = firstFolder;
    if (!oneFolder) {
        // The path is set before the folder is made, so even a half-made folder is removed when
        // mkpath fails.
        staging.path = QDir::tempPath() + QStringLiteral("/compress_staging_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // mkpath reports only success or failure, so errno may be zero here; EACCES then stands in
        // to give the error a code.
        if (!QDir().mkpath(staging.path)) throw SystemError(errno ? errno : EACCES, QStringLiteral("create %1").arg(staging.path));
        workingFolder = staging.path;
        // The plain names collected above may clash between folders, so the unique ones from
        // namedItems() replace them.
        names.clear();
        for (const auto& [path, name] : namedItems(paths)) {
            const QString staged = staging.path + u'/' + name;
            // A hard link costs nothing; folders and other volumes are copied.
            if (::link(QFile::encodeName(path).constData(), QFile::encodeName(staged).constData()) != 0)
                FileOperationManager::copyItem(path, staged);
            names << name;
        }
    }

    // The tool runs in another working directory, so a relative archive path must be made absolute
    // first. Sharing the target's folder keeps the final move within one directory, and the UUID
    // keeps two runs for the same archive apart.
    const QFileInfo target(archive);
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'-' +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
    ChildProcess::Options options;
    options.executable = zipTool;
    // The "--" ends the options, so an item whose name begins with a dash is still read as a file
    // name.
    options.arguments = QStringList{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-y"), partial,
                                    QStringLiteral("--")} +
                        names;
    // The names are relative to this folder, which is why entries in the archive carry no leading
    // directories.
    options.workingDirectory = workingFolder;
    options.cancelled = cancelled;
    // A day: an archive is as large as the user's files; cancelling ends it sooner.
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 24 * 3600, 1 << 20);
    // The parameter is generic so that the error is thrown with its own type; a base class
    // parameter would cut ToolFailure down and lose its status.
    const auto fail = [&partial](auto error) {
        QFile::remove(partial);
        throw error;
    };
    using Failure = ChildProcess::Outcome::Failure;
    // Launch failure and cancellation are tested first to get their own error codes. A run that
    // did not finish for another reason gives a plain TallowmereError, and only a finished run
    // with a nonzero exit status gives ToolFailure.
    if (outcome.failure == Failure::launch) fail(SystemError(ENOENT, QStringLiteral("start %1").arg(zipTool)));
    if (outcome.failure == Failure::cancelled) fail(SystemError(ECANCELED, QStringLiteral("compress")));
    if (!outcome.finished()) fail(TallowmereError(failureDescription(outcome.exitCode, outcome.errors)));
    if (outcome.exitCode != 0) fail(ToolFailure(outcome.exitCode, failureDescription(outcome.exitCode, outcome.errors)));
    try {
        // The tool has succeeded by now, but the move can still fail, for instance when the
        // archive's name was taken meanwhile; the partial file is then removed and the same error
        // passed on.
        FileMove::moveNoReplace(partial, archive);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

} // namespace ZipArchiveWriter
