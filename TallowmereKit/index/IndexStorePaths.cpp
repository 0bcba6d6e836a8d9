// Following files to new paths and dropping them by path: the application
// calls moveItems() and deletePath() after its own file operations, the
// pipeline's sync calls move(), and the helper prunes rows outside its folders.
#include "index/IndexStore.h"

#include "index/Statement.h"
#include "search/SearchText.h"

#include <QDebug>

namespace {

QString withoutTrailingSlash(const QString& path) {
    return path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

} // namespace

std::optional<QString> IndexStore::remappedPath(const QString& path, const QString& from, const QString& to) {
    const QString oldPath = withoutTrailingSlash(from);
    const QString newPath = withoutTrailingSlash(to);
    if (oldPath.isEmpty() || oldPath == newPath) return std::nullopt;
    if (path == oldPath) return newPath;
    const QString prefix = oldPath == QLatin1String("/") ? oldPath : oldPath + QLatin1Char('/');
    if (!path.startsWith(prefix)) return std::nullopt;
    // The rest keeps its leading "/", also when the root itself moved, and
    // is not doubled when the new place is the root.
    const QString rest = path.mid(prefix.size() - 1);
    return newPath == QLatin1String("/") ? rest : newPath + rest;
}

void IndexStore::move(std::int64_t id, const QString& newPath) {
    std::optional<std::int64_t> occupant;
    m_db->query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {newPath},
                [&](Statement& s) { occupant = s.int64(0); });
    if (occupant && *occupant != id) deleteFile(*occupant);
    m_db->run(QStringLiteral("UPDATE files SET path = ? WHERE id = ?"), {newPath, id});
    m_db->run(QStringLiteral("UPDATE fts SET name = ?, body = ? WHERE rowid IN (SELECT id FROM segments WHERE file = ? "
                             "AND kind = 'name')"),
              {SearchText::normalized(newPath.section(QLatin1Char('/'), -1)),
               SearchText::normalized(folderAndProvenanceText(newPath)), id});
}

void IndexStore::deletePath(const QString& path) {
    std::optional<std::int64_t> id;
    m_db->query(QStringLiteral("SELECT id FROM files WHERE path = ?"), {path}, [&](Statement& s) { id = s.int64(0); });
    if (id) deleteFile(*id);
}

std::vector<std::pair<std::int64_t, QString>> IndexStore::moveItems(const QString& from, const QString& to) {
    const QString oldPath = withoutTrailingSlash(from);
    const QString newPath = withoutTrailingSlash(to);
    if (oldPath.isEmpty() || oldPath == newPath) return {};
    QString pattern = oldPath;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern = oldPath == QLatin1String("/") ? QStringLiteral("/%") : pattern + QStringLiteral("/%");
    // LIKE ignores ASCII case, so it only narrows; remappedPath() decides.
    std::vector<std::pair<std::int64_t, QString>> moves;
    m_db->query(QStringLiteral("SELECT id, path FROM files WHERE path = ? OR path LIKE ? ESCAPE '\\'"),
                {oldPath, pattern}, [&](Statement& s) {
                    if (auto remapped = remappedPath(s.text(1).value_or(QString()), oldPath, newPath))
                        moves.emplace_back(s.int64(0), *remapped);
                });
    if (moves.empty()) return {};
    m_db->transaction([&] {
        for (const auto& [id, path] : moves) move(id, path);
    });
    return moves;
}

int IndexStore::prune(const QStringList& keepingUnder, EmptyFolderList whenEmpty) {
    if (keepingUnder.isEmpty() && whenEmpty == EmptyFolderList::refuse) {
        // An empty folder list usually means the settings were not read; it
        // must not wipe an index that took hours to build.
        qWarning().noquote() << "index: refusing to prune" << m_file << "with no folders to keep";
        return 0;
    }
    const std::vector<FileRecord> doomed = filesOutside(keepingUnder);
    if (doomed.empty()) return 0;
    m_db->transaction([&] {
        for (const FileRecord& file : doomed) deleteFile(file.id);
    });
    return int(doomed.size());
}
