// Lists the files that carry a tag. There is no system-wide tag index to ask,
// so this walks the folder itself, bounded by an entry budget and a time
// limit so that a huge home folder cannot stall the caller (the browsing
// window's tag list calls it from a background task). Hidden entries and
// symbolic links are not followed.
#include "tags/FinderTag.h"

#include "Platform/AppPaths.h"
#include "Platform/FileAttributes.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QStringDecoder>

namespace {

bool carriesTag(const QString& path, const QString& tag) {
    const std::optional<QByteArray> bytes = FileAttributes::read(path, FinderTag::userTagsXattrKey);
    if (!bytes) return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError()) return false;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('\n'), 0, 0);
        if (FinderTag::areTagsEqual(name, tag)) return true;
    }
    return false;
}

} // namespace

QStringList FinderTag::spotlightFind(const QString& tag, const std::optional<QString>& folder, int limit) {
    return findTagged(tag, folder, limit).files;
}

TaggedFiles FinderTag::findTagged(const QString& tag, const std::optional<QString>& folder, int limit,
                                  const TagWalkBudget& budget) {
    TaggedFiles result;
    if (limit <= 0) return result;
    const QString root = (folder && !folder->isEmpty()) ? *folder : AppPaths::home();
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
    QElapsedTimer clock;
    clock.start();
    int visited = 0;
    while (entries.hasNext()) {
        // Only an entry left unseen makes the list incomplete: a walk that
        // ends exactly at its budget saw everything.
        if (visited >= budget.maxEntries || clock.elapsed() > budget.maxMilliseconds) {
            result.cutShort = true;
            break;
        }
        const QString path = entries.next();
        ++visited;
        if (entries.fileInfo().isSymLink()) continue;
        if (carriesTag(path, tag)) {
            result.files << path;
            if (result.files.size() >= limit) break;
        }
    }
    return result;
}
