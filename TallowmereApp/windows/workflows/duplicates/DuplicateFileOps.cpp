// The duplicate cleaner's file work on the real file system.
#include "workflows/duplicates/DuplicateFileOps.h"

#include "cleanup/APFSCloner.h"

#include "Platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Answers the cleaner's questions about a path with stat and lstat, and passes moves, restores and
// clones on to Trash and APFSCloner. Standard exceptions from the move, the restore and the clone
// end here as an empty result, false or an error text, so callers branch on return values. The
// only state is the Trash folder given at construction; it is used when a file is moved out, while
// a restore works from the two paths it is given.
class SystemFileOps final : public DuplicateFileOps {
public:
    explicit SystemFileOps(QString homeTrash) : m_homeTrash(std::move(homeTrash)) {}

    std::optional<Facts> facts(const QString& path) override {
        struct stat info {};
        // stat follows symbolic links, so the facts are those of the link's target. A dangling
        // link gives none here, although exists() reports its name as taken.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
        Facts facts;
        facts.size = std::int64_t(info.st_size);
        // Whole seconds plus the nanosecond part: 100 s and 500,000,000 ns give 100.5.
        facts.modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
        facts.identity = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
        facts.isRegularFile = S_ISREG(info.st_mode);
        return facts;
    }
    bool identical(const QString& a, const QString& b, std::int64_t size) override {
        return APFSCloner::areContentsIdentical(a, b, size);
    }
    std::optional<QString> trash(const QString& path) override {
        try {
            return Trash::moveToTrash(path, m_homeTrash).trashedPath;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    bool exists(const QString& path) override {
        struct stat info {};
        // A dangling link still takes the name.
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    }
    bool makeFolder(const QString& folder) override { return QDir().mkpath(folder); }
    bool restore(const QString& trashedPath, const QString& destination) override {
        try {
            Trash::restore(trashedPath, destination);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    CloneResult clone(const QString& keeper, const QString& duplicate) override {
        try {
            return {APFSCloner::consolidate(keeper, duplicate).reclaimedBytes, std::nullopt};
        } catch (const APFSClonerError& error) {
            // Stands ahead of the general handler, which has no volumeCannotShare() to ask and
            // leaves that flag false.
            return {0, QString::fromUtf8(error.what()), error.volumeCannotShare()};
        } catch (const std::exception& error) {
            return {0, QString::fromUtf8(error.what())};
        }
    }

private:
    QString m_homeTrash;
};

} // namespace

std::shared_ptr<DuplicateFileOps> DuplicateFileOps::system(const QString& homeTrash) {
    return std::make_shared<SystemFileOps>(homeTrash);
}
