#include "files/MovedFolders.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace MovedFolders {

namespace {

// The path without its last `count` components ("/" when none are left).
QString withoutTail(const QString& path, qsizetype count)
{
    qsizetype end = path.size();
    for (qsizetype i = 0; i < count; ++i) {
        end = path.lastIndexOf(u'/', end - 1);
        if (end <= 0) return QStringLiteral("/");
    }
    return path.left(end);
}

} // namespace

MovedPaths inferred(const MovedPaths& fileMoves, const IsFolder& isFolder)
{
    QHash<QString, bool> known;
    const auto standsAt = [&](const QString& path) {
        auto it = known.find(path);
        if (it == known.end()) it = known.insert(path, isFolder(path));
        return *it;
    };
    MovedPaths folders;
    QSet<QString> seen;
    for (const auto& [from, to] : fileMoves) {
        const QStringList old = from.split(u'/', Qt::SkipEmptyParts);
        const QStringList now = to.split(u'/', Qt::SkipEmptyParts);
        std::optional<std::pair<QString, QString>> outermost;
        // Tails of one name, two, ... as long as both paths share them and a
        // folder is left above them on both sides.
        for (qsizetype tail = 1; tail < old.size() && tail < now.size(); ++tail) {
            if (old[old.size() - tail] != now[now.size() - tail]) break;
            const QString oldFolder = withoutTail(from, tail);
            const QString newFolder = withoutTail(to, tail);
            if (oldFolder == newFolder) break;
            if (!standsAt(oldFolder) && standsAt(newFolder)) outermost.emplace(oldFolder, newFolder);
        }
        if (!outermost || seen.contains(outermost->first)) continue;
        seen.insert(outermost->first);
        folders.push_back(*outermost);
    }
    return folders;
}

MovedPaths withFolders(const MovedPaths& fileMoves, const IsFolder& isFolder)
{
    MovedPaths all = fileMoves;
    for (auto& pair : inferred(fileMoves, isFolder)) all.push_back(std::move(pair));
    return all;
}

MovedPaths withFolders(const MovedPaths& fileMoves)
{
    return withFolders(fileMoves, [](const QString& path) { return QFileInfo(path).isDir(); });
}

} // namespace MovedFolders
