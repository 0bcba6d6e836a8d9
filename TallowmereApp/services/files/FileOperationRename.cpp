// The file operation service: renames.
#include "files/FileOperationManager.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationSteps.h"

using namespace FileOperationSteps;

namespace {

FileOperationException renameRefusal(int code, const QString& description) {
    return FileOperationException(FileOperationError{code, description});
}

} // namespace

QString FileOperationManager::renameItem(const QString& path, const QString& newName) {
    const QString name = newName.trimmed();
    if (name.isEmpty()) throw renameRefusal(1, StringTable::localized(QStringLiteral("Name cannot be empty")));
    if (name.contains(u'/') || name.contains(u':') || name.contains(QChar(0)))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot contain slashes or colons")));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot be “.” or “..”")));
    const QString item = QDir::cleanPath(path);
    const QString folder = QFileInfo(item).absolutePath();
    const std::optional<FileInfo> itemFacts = FileSystem::info(item);
    if (!itemFacts)
        throw renameRefusal(
            4, StringTable::formatted(QStringLiteral("“%@” no longer exists in “%@”. It may have been moved, renamed, or deleted."),
                                      {lastComponentOf(item), lastComponentOf(folder)}));
    if (name == lastComponentOf(item)) return path;

    const QString target = joined(folder, name);
    const QString clash = StringTable::formatted(QStringLiteral("A file with name \"%@\" already exists"), {name});
    // Something under the new name is another item, and is never replaced,
    // unless it is this very item under a spelling that differs only in
    // letter case (a case-insensitive volume). A hard link of the item under
    // another name is another entry and counts as taken.
    bool sameItem = false;
    if (const std::optional<FileInfo> there = FileSystem::info(target)) {
        sameItem = there->device == itemFacts->device && there->inode == itemFacts->inode &&
                   target.compare(item, Qt::CaseInsensitive) == 0;
        if (!sameItem) throw renameRefusal(3, clash);
    }

    SafeSpecManager::shared().suppress(target, writeSuppression);
    try {
        if (!sameItem) {
            FileMove::moveNoReplace(item, target);
        } else {
            // The new spelling resolves to the item itself, so a rename that
            // refuses an existing target refuses it: go through a free
            // temporary name, and come back when the second step fails.
            QString step = joined(folder, FileMove::temporaryPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
            FileMove::moveNoReplace(item, step);
            try {
                FileMove::moveNoReplace(step, target);
            } catch (...) {
                try {
                    FileMove::moveNoReplace(step, item);
                } catch (...) {
                }
                throw;
            }
        }
    } catch (const SystemError& error) {
        // Taken between the check and the move.
        if (error.code() == EEXIST) throw renameRefusal(3, clash);
        throw;
    }
    return target;
}

void FileOperationManager::renameItemAsync(const QString& path, const QString& newName,
                                           std::function<void(RenameOutcome)> done) {
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, path, newName, done] {
        auto outcome = std::make_shared<RenameOutcome>();
        try {
            outcome->renamed = renameItem(path, newName);
        } catch (const FileOperationException& refusal) {
            outcome->error = refusal.error();
        } catch (const SystemError& failure) {
            outcome->error = FileOperationError{failure.code(), SystemError::describe(failure.code())};
        } catch (const std::exception& failure) {
            outcome->error = FileOperationError{0, failureText(failure)};
        }
        GuiThread::post(
            [self, path, outcome, done] {
                if (self && !outcome->error && outcome->renamed != path) {
                    self->m_stores->follow({{path, outcome->renamed}});
                    postMoved(path, outcome->renamed);
                    announceChangedFolders({outcome->renamed});
                }
                done(*outcome);
            });
    });
}
