// StorageDataReset: the ordered data reset and its careful removal.
#include "settings/StorageDataReset.h"

#include "Platform/StringTable.h"
#include "appcore/GuiThread.h"
#include "engine/Engine.h"
#include "index/ModelFiles.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString tilde(const QString& path, const QString& home)
{
    if (path == home) return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

// The tag the download writes is ours; a CACHEDIR.TAG of someone else's stays.
bool isOurCacheTag(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(512);
    return head.startsWith("Signature: 8a477f597d28d172789f06886806bc55") && head.contains("model files");
}

// Unlinks one entry (a link itself, never what it points at); a folder of a
// known name is someone else's and is left alone.
std::optional<QString> removeEntry(const QString& path, const QString& home)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return std::nullopt;
    if (info.isDir() && !info.isSymLink())
        return QStringLiteral("%1 is a folder, so it was left alone").arg(tilde(path, home));
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return std::nullopt;
    return QStringLiteral("%1: %2").arg(tilde(path, home), QString::fromLocal8Bit(std::strerror(errno)));
}

// A folder inside the models folder that holds model files ("all-MiniLM-L6-v2",
// "all-MiniLM-L6-v2/1_Pooling"), by its path there.
bool isModelFolder(const QString& relative)
{
    for (const ModelFiles::File& file : ModelFiles::all())
        if (file.name.startsWith(relative + QLatin1Char('/'))) return true;
    return false;
}

// The model's entries in `folder` (its path in the models folder is
// `relative`, empty at the top), into the model's own folders; each such
// folder goes only when nothing of anyone else's is left in it.
void removeModelEntries(const QString& folder, const QString& relative, const QString& home, std::optional<QString>& first)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QString inModels = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink() && isModelFolder(inModels)) {
            removeModelEntries(path, inModels, home, first);
            QDir().rmdir(path);
            continue;
        }
        const bool ours = StorageDataReset::isModelEntry(inModels)
            || (relative.isEmpty() && name == QStringLiteral("CACHEDIR.TAG") && isOurCacheTag(path));
        if (!ours) continue;
        if (auto problem = removeEntry(path, home); problem && !first) first = problem;
    }
}

std::optional<QString> removeModels(const QString& folder, const QString& home)
{
    std::optional<QString> first;
    removeModelEntries(folder, QString(), home, first);
    // The folder goes only when nothing of anyone else's is left in it.
    QDir().rmdir(folder);
    return first;
}

std::optional<QString> removeIndex(const QString& folder, const QString& home)
{
    std::optional<QString> first;
    // The logs first, so that the index's removal can take the empty folder.
    for (const QString& name : StorageDataReset::logNames())
        if (auto problem = removeEntry(QDir(folder).filePath(name), home); problem && !first) first = problem;
    const QStringList failed = Engine::removeIndexFiles(folder);
    if (!failed.isEmpty() && !first)
        first = QStringLiteral("%1 in %2 could not be removed").arg(failed.join(QStringLiteral(", ")), tilde(folder, home));
    return first;
}

} // namespace

std::optional<QString> StorageDataReset::refusal(const QString& folder, const QString& home)
{
    if (folder.isEmpty()) return std::nullopt;
    if (QDir::isRelativePath(folder)) return QStringLiteral("%1 is not a full path, so it was left alone").arg(folder);
    const QFileInfo info(folder);
    if (!info.exists()) return std::nullopt;
    const QString real = info.canonicalFilePath();
    if (real == QStringLiteral("/"))
        return QStringLiteral("%1 is the top of the file system, so nothing in it was removed").arg(folder);
    const QString realHome = QFileInfo(home).canonicalFilePath();
    if (!realHome.isEmpty() && real == realHome)
        return QStringLiteral("%1 is your home folder, so nothing in it was removed").arg(folder);
    if (!info.isDir()) return QStringLiteral("%1 is not a folder, so it was left alone").arg(tilde(folder, home));
    return std::nullopt;
}

bool StorageDataReset::isModelEntry(const QString& name)
{
    for (const ModelFiles::File& file : ModelFiles::all()) {
        if (name == file.name || name == file.name + QStringLiteral(".partial")) return true;
        // A copy or download being checked: "<name>.<kind>-<attempt>-<UUID>".
        static const QRegularExpression staged(QStringLiteral("^\\.[a-z]+-\\d+-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
        if (name.startsWith(file.name) && staged.match(name.mid(file.name.size())).hasMatch()) return true;
    }
    return false;
}

const QStringList& StorageDataReset::logNames()
{
    static const QStringList names{QStringLiteral("app.log"), QStringLiteral("app.log.1")};
    return names;
}

std::optional<QString> StorageDataReset::removeData(const QString& modelsDirectory, const QString& indexDirectory,
                                                    const QString& home)
{
    std::optional<QString> first;
    const auto remember = [&first](std::optional<QString> problem) {
        if (problem && !first) first = std::move(problem);
    };
    // Each folder on its own: a refused or stuck models folder still lets the
    // index go.
    if (auto refused = refusal(modelsDirectory, home))
        remember(refused);
    else if (!modelsDirectory.isEmpty() && QFileInfo::exists(modelsDirectory))
        remember(removeModels(QFileInfo(modelsDirectory).canonicalFilePath(), home));
    if (auto refused = refusal(indexDirectory, home))
        remember(refused);
    else if (!indexDirectory.isEmpty() && QFileInfo::exists(indexDirectory))
        remember(removeIndex(QFileInfo(indexDirectory).canonicalFilePath(), home));
    return first;
}

StorageDataReset::Outcome StorageDataReset::outcome(const std::optional<QString>& problem)
{
    if (problem) return {StringTable::formatted(QStringLiteral("Some data couldn't be removed: %@"), {*problem}), true};
    return {StringTable::localized(QStringLiteral("Models and index removed. You can now move Tallow to the Trash.")),
            false};
}

void StorageDataReset::start(SettingsBackend& backend, SettingsState& state, const AppModel& model,
                             std::function<void(const Outcome&)> done, const QString& home)
{
    backend.stopDuplicateScans();
    backend.cancelModelDownloadForReset();
    // The state lives as long as the application; it carries the replies.
    QPointer<SettingsState> alive = &state;
    const AppModel* settings = &model;
    backend.prepareEngineForDataReset([&backend, alive, settings, done = std::move(done), home]() mutable {
        if (!alive) return;
        // Read now, after the engine let go, in this order.
        const QString models = settings->settings().modelsDirectory;
        const QString index = settings->settings().indexDirectory;
        QThreadPool::globalInstance()->start([&backend, alive, models, index, home, done = std::move(done)]() mutable {
            const std::optional<QString> problem = removeData(models, index, home);
            GuiThread::post(
                [&backend, alive, problem, done = std::move(done)] {
                    if (!alive) return;
                    backend.reopenLog();
                    backend.refreshModelAfterDeletion();
                    backend.clearPreviewCaches();
                    alive->refresh();
                    if (done) done(outcome(problem));
                });
        });
    });
}
