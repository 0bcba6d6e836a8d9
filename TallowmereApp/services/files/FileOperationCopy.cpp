// The file operation service: duplicates, copies and zip archives.
#include "files/FileOperationManager.h"
#include "Platform/FileSystem.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationSteps.h"

using namespace FileOperationSteps;

// Copies files, links and folders and packs zip archives, choosing a free name for each new item
// and trying another when that name gets taken before it is created. duplicateItem picks the name
// and leaves the work to copyItem, which calls itself for the entries of a folder; both run on the
// caller's thread and report by throwing. compressItems works on a pool thread and hands its
// outcome to a callback instead. Duplicates and archives are named to SafeSpecManager before they
// exist, and their folder is announced once they do; copyItem does neither.
QString FileOperationManager::duplicateItem(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    if (!exists(path)) throw SystemError(ENOENT, QStringLiteral("duplicate %1").arg(info.fileName()));
    QString copy = joined(folder, stem + QStringLiteral(" copy") + suffix);
    // The first pass tries the unnumbered name, so numbering starts at 2: stem "report" and suffix
    // ".pdf" give "report copy.pdf", then "report copy 2.pdf".
    for (int k = 2;; ++k) {
        if (!exists(copy)) {
            SafeSpecManager::shared().suppress(copy, writeSuppression);
            try {
                copyItem(path, copy);  // menutools: one copy for duplicates and pastes
                announceChangedFolders({copy});
                return copy;
            } catch (const SystemError& error) {
                if (error.code() != EEXIST) throw;  // taken meanwhile: the next name
            }
        }
        copy = joined(folder, QStringLiteral("%1 copy %2%3").arg(stem).arg(k).arg(suffix));
    }
}

void FileOperationManager::copyItem(const QString& path, const QString& destination) {
    const QFileInfo info(path);
    const auto failed = [&] {
        return TallowmereError(StringTable::formatted(QStringLiteral("“%@” could not be copied."), {info.fileName()}));
    };
    // QFileInfo::exists follows links and is false for a dangling one, so the link test lets
    // broken links be copied too.
    if (!info.exists() && !info.isSymLink()) throw SystemError(ENOENT, QStringLiteral("copy %1").arg(info.fileName()));
    if (exists(destination)) throw SystemError(EEXIST, QStringLiteral("copy %1").arg(info.fileName()));
    // Must come before the isFile and isDir tests, which follow links and would copy the target's
    // content instead of the link.
    if (info.isSymLink()) {
        if (::symlink(QFile::encodeName(info.symLinkTarget()).constData(), QFile::encodeName(destination).constData()) != 0)
            throw SystemError(errno, QStringLiteral("copy %1").arg(info.fileName()));
        return;
    }
    if (info.isFile()) {
        // A clone where the file system can; both create the copy exclusively.
        if (FileClone::clone(path, destination) == 0) return;
        copyRegularFile(path, destination);
        return;
    }
    // What is left here is neither file, link nor folder, such as a pipe or socket; one of these
    // inside a folder fails the whole folder's copy.
    if (!info.isDir()) throw failed();
    // The closing slash keeps siblings apart: copying /a/docs to /a/docs2/x compares "/a/docs2/"
    // with "/a/docs/" and passes, while /a/docs/x is refused. The destination does not exist yet,
    // so its parent is resolved.
    const QString source = QDir::cleanPath(info.canonicalFilePath()) + u'/';
    const QString target = QDir::cleanPath(QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath()) + u'/';
    if (target.startsWith(source)) throw failed();  // a folder into itself would never end
    // A folder is copied entry by entry into a folder this call made; on
    // failure that partial copy goes (never one that was there before).
    if (::mkdir(QFile::encodeName(destination).constData(), 0777) != 0)
        throw SystemError(errno, QStringLiteral("copy %1").arg(info.fileName()));
    auto copyContents = [](const QString& from, const QString& to, auto& self) -> void {
        const QDir sourceFolder(from);
        for (const QFileInfo& entry :
             sourceFolder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString inner = to + u'/' + entry.fileName();
            // A link to a folder goes to copyItem and stays a link, so a link pointing back up the
            // tree cannot cause endless recursion.
            if (entry.isDir() && !entry.isSymLink()) {
                if (::mkdir(QFile::encodeName(inner).constData(), 0777) != 0)
                    throw SystemError(errno, QStringLiteral("copy %1").arg(entry.fileName()));
                self(entry.filePath(), inner, self);
            } else {
                copyItem(entry.filePath(), inner);
            }
        }
    };
    try {
        copyContents(path, destination, copyContents);
    } catch (...) {
        FileSystem::tryRemoveTree(destination);
        // The cause is replaced by the general error, so an EEXIST from an inner entry does not
        // leave here as one.
        throw failed();
    }
}

void FileOperationManager::compressItems(const QStringList& paths, std::function<void(ArchiveOutcome)> done) {
    if (paths.isEmpty()) {
        ArchiveOutcome outcome{{}, FileOperationError{10, StringTable::localized(QStringLiteral("No items selected to compress"))}};
        // Queued, so the callback runs after this call has returned, as it does for a real
        // archive.
        QMetaObject::invokeMethod(this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
        return;
    }
    const QFileInfo first(paths.first());
    const QString folder = first.absolutePath();
    // A single "notes.txt" becomes "notes.zip"; several items become "Archive.zip", then "Archive
    // 2.zip", in the first item's folder.
    const QString base = paths.size() == 1 ? stemAndSuffix(first.fileName()).first : QStringLiteral("Archive");
    const auto archiveName = [folder, base](int k) {
        return joined(folder, k < 2 ? base + QStringLiteral(".zip") : QStringLiteral("%1 %2.zip").arg(base).arg(k));
    };
    int k = 1;
    while (exists(archiveName(k))) ++k;
    SafeSpecManager::shared().suppress(archiveName(k), archiveSuppression);
    QPointer<FileOperationManager> self(this);
    const QString zipTool = m_zipTool;
    // Shared with the worker, so the flag outlives the manager, whose destructor sets it.
    const std::shared_ptr<std::atomic<bool>> gone = m_gone;
    QThreadPool::globalInstance()->start([self, paths, archiveName, k, zipTool, gone, done]() mutable {
        ArchiveOutcome outcome;
        for (int attempt = 0;; ++attempt) {
            const QString archive = archiveName(k);
            try {
                ZipArchiveWriter::write(paths, archive, zipTool, gone.get());
                outcome.archive = archive;
                announceChangedFolders({archive});
            } catch (const ZipArchiveWriter::ToolFailure& failure) {
                outcome.error = FileOperationError{failure.status(), failureText(failure)};
            } catch (const SystemError& failure) {
                // Three retries at most; a fourth EEXIST is reported as a failure.
                if (failure.code() == EEXIST && attempt < 3) {
                    // The name was taken while the tool ran: the next free one.
                    while (exists(archiveName(k))) ++k;
                    SafeSpecManager::shared().suppress(archiveName(k), archiveSuppression);
                    continue;
                }
                outcome.error = FileOperationError{failure.code(), StringTable::formatted(QStringLiteral("Compression failed: %@"),
                                                                                          {failureText(failure)})};
            } catch (const std::exception& failure) {
                outcome.error = FileOperationError{0, failureText(failure)};
            }
            break;
        }
        // The manager is checked on the GUI thread; once it is gone, the callback is never called.
        GuiThread::post([self, outcome, done] { if (self) done(outcome); });
    });
}

// MARK: rename
