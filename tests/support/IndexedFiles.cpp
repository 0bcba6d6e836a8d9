// indexedFiles: the rows of the files read into one index, opened read-only.
#include "IndexedFiles.h"

#include "index/IndexStore.h"
#include "index/Statement.h"

std::map<QString, IndexedRead> indexedFiles(const QString& indexDirectory, const QString& file)
{
    IndexStore store(indexDirectory, file, Database::Access::readOnly);
    std::map<QString, IndexedRead> files;
    store.db().query(QStringLiteral("SELECT path, id, indexed_at FROM files WHERE state = 'done'"), {},
                     [&](Statement& s) { files[s.text(0).value_or(QString())] = {s.int64(1), s.real(2)}; });
    return files;
}
