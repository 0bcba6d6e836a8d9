// Reading and writing the tags of one file, with the short-lived read cache.
// The cache lock is held only around lookups and stores: never during file
// input and output, registry calls or the change notice.
#include "tags/FinderTag.h"

#include "Platform/FileAttributes.h"
#include "Platform/NotificationCenter.h"
#include "tags/FinderTagRegistry.h"
#include "tags/TagWriteError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <cerrno>
#include <mutex>

namespace {

constexpr double cacheLifetimeSeconds = 5.0;
constexpr qsizetype maxCachedPaths = 2000;

struct CachedTags {
    QList<FileTag> tags;
    double stamp = 0;
};

std::mutex tagCacheLock;
QHash<QString, CachedTags>& tagCache() {
    static QHash<QString, CachedTags> cache;
    return cache;
}

double now() { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }

// The path with symbolic links resolved; the path itself when it cannot be resolved.
QString resolvedPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The tags stored on the file itself, in stored order.
QList<FileTag> readTagsFromFile(const QString& path) {
    QList<FileTag> tags;
    const std::optional<QByteArray> bytes = FileAttributes::read(path, FinderTag::userTagsXattrKey);
    if (!bytes) return tags;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError()) return tags;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        tags << FinderTag::parseTagString(entry);
    return tags;
}

void storeInCache(const QString& path, const QString& resolved, const QList<FileTag>& tags, double stamp) {
    std::lock_guard guard(tagCacheLock);
    auto& cache = tagCache();
    // Bounded by emptying rather than evicting one by one: cheap, and a
    // scrolling list refills what it shows within one pass.
    if (cache.size() > maxCachedPaths) cache.clear();
    cache.insert(path, CachedTags{tags, stamp});
    if (resolved != path) cache.insert(resolved, CachedTags{tags, stamp});
}

// Reads the file now, whatever the cache holds, and refreshes the cache.
// Adding and removing start from this, so that a tag another program set a
// moment ago is never written away.
QList<FileTag> readTagsFresh(const QString& path) {
    const QString resolved = resolvedPath(path);
    const double stamp = now();
    const QList<FileTag> tags = readTagsFromFile(path);
    storeInCache(path, resolved, tags, stamp);
    return tags;
}

const FileTag* findTag(const QList<FileTag>& tags, const QString& name) {
    for (const FileTag& tag : tags)
        if (FinderTag::areTagsEqual(tag.name, name)) return &tag;
    return nullptr;
}

} // namespace

FileTag FinderTag::parseTagString(const QString& entry) {
    const QStringList parts = entry.split(QLatin1Char('\n'));
    const QString name = parts.at(0);
    if (const auto standard = standardColorIndex(name)) return FileTag{name, clampColorIndex(*standard)};
    if (parts.size() > 1) {
        const QString number = parts.at(1);
        // An optional sign, then digits only: no blanks, no other characters.
        static const auto isDecimal = [](const QString& text) {
            qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
            if (start >= text.size()) return false;
            for (qsizetype i = start; i < text.size(); ++i)
                if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) return false;
            return true;
        };
        if (isDecimal(number)) {
            bool ok = false;
            const qlonglong value = number.toLongLong(&ok);
            // Digits beyond the integer range still name a colour above 7.
            if (!ok && !number.startsWith(QLatin1Char('-'))) return FileTag{name, 7};
            if (ok && value > 0) return FileTag{name, clampColorIndex(value > 7 ? 7 : int(value))};
        }
    }
    return FileTag{name, clampColorIndex(FinderTagRegistry::shared().colorIndex(name))};
}

QList<FileTag> FinderTag::readTags(const QString& path) {
    const double stamp = now();
    struct Lookup {
        bool found = false;
        bool fresh = false;
        QList<FileTag> tags;
    };
    const auto lookup = [&](const QString& key) {
        Lookup result;
        std::lock_guard guard(tagCacheLock);
        const auto hit = tagCache().constFind(key);
        if (hit == tagCache().cend()) return result;
        result.found = true;
        result.fresh = stamp - hit->stamp < cacheLifetimeSeconds;
        if (result.fresh) result.tags = hit->tags;
        return result;
    };
    // The given path first: a hit there needs no link resolution (this runs
    // for every visible row on every redraw). Only a path without an entry
    // falls back to its resolved path's entry.
    const Lookup byPath = lookup(path);
    if (byPath.fresh) return byPath.tags;
    const QString resolved = resolvedPath(path);
    if (!byPath.found && resolved != path) {
        const Lookup byResolved = lookup(resolved);
        if (byResolved.fresh) return byResolved.tags;
    }
    const QList<FileTag> tags = readTagsFromFile(path);
    storeInCache(path, resolved, tags, stamp);
    return tags;
}

QStringList FinderTag::tags(const QString& path) {
    QStringList names;
    for (const FileTag& tag : readTags(path)) names << tag.name;
    return names;
}

bool FinderTag::hasTag(const QString& name, const QString& path) {
    return findTag(readTags(path), name) != nullptr;
}

void FinderTag::writeTags(const QList<FileTag>& tags, const QString& path) { writeTags(tags, path, nullptr); }

void FinderTag::writeTags(const QList<FileTag>& tags, const QString& path, const QString* unrecorded) {
    const QString resolved = resolvedPath(path);
    // Cache and observers learn of every attempt, failed ones included, so
    // that they re-read what the file really holds.
    struct Finish {
        QString path, resolved;
        ~Finish() {
            FinderTag::invalidateTagCache(path);
            if (resolved != path) FinderTag::invalidateTagCache(resolved);
            NotificationCenter::defaultCenter().post(QString::fromLatin1(tagsDidChangeNotification),
                                                     {{QString::fromLatin1(tagsDidChangePathKey), path}});
        }
    } finish{path, resolved};

    if (tags.isEmpty()) {
        // Removing the last tag fails like any write (the file is gone, the
        // file system is read-only); only an attribute already absent is fine.
        const int removed = FileAttributes::remove(path, userTagsXattrKey);
        if (removed != 0 && removed != ENODATA)
            throw TagWriteError(QStringLiteral("Failed to write user tags xattr: ") + QString::number(removed), removed);
        return;
    }
    QStringList names;
    for (const FileTag& tag : tags) {
        // The shared attribute separates names with commas and has no escape:
        // such a name would come back as two tags.
        if (tag.name.contains(QLatin1Char(',')))
            throw TagWriteError(QStringLiteral("A tag name cannot contain a comma: ") + tag.name, 0);
        if (tag.name.isEmpty()) throw TagWriteError(QStringLiteral("A tag name cannot be empty"), 0);
        names << tag.name;
    }
    const int error = FileAttributes::write(path, userTagsXattrKey, names.join(QLatin1Char(',')).toUtf8());
    if (error != 0)
        throw TagWriteError(QStringLiteral("Failed to write user tags xattr: ") + QString::number(error), error);
    // The attribute carries names only; the colours live in the registry.
    for (const FileTag& tag : tags)
        if (!unrecorded || tag.name != *unrecorded)
            FinderTagRegistry::shared().recordTagColor(tag.name, tag.colorIndex);
}

void FinderTag::addTag(const QString& name, std::optional<int> colorIndex, const QString& path) {
    QList<FileTag> current = readTagsFresh(path);
    for (FileTag& tag : current) {
        if (!areTagsEqual(tag.name, name)) continue;
        if (!colorIndex || *colorIndex == tag.colorIndex) return;
        tag = FileTag{tag.name, clampColorIndex(*colorIndex)};
        writeTags(current, path);
        return;
    }
    int colour = 0;
    if (colorIndex) colour = *colorIndex;
    else if (const auto standard = standardColorIndex(name)) colour = *standard;
    else colour = FinderTagRegistry::shared().colorIndex(name);
    current << FileTag{name, clampColorIndex(colour)};
    writeTags(current, path, &name);
    FinderTagRegistry::shared().registerDiscoveredTag(name, colour);
    // The colour travels with the name here, not with the file: a colour
    // asked for explicitly replaces the one the registry knew.
    if (colorIndex) FinderTagRegistry::shared().recordTagColor(name, colour);
}

void FinderTag::removeTag(const QString& name, const QString& path) {
    const QList<FileTag> current = readTagsFresh(path);
    QList<FileTag> kept;
    for (const FileTag& tag : current)
        if (!areTagsEqual(tag.name, name)) kept << tag;
    if (kept.size() != current.size()) writeTags(kept, path);
}

void FinderTag::toggleTag(const QString& name, std::optional<int> colorIndex, const QString& path) {
    if (findTag(readTagsFresh(path), name)) removeTag(name, path);
    else addTag(name, colorIndex, path);
}

void FinderTag::invalidateTagCache(const std::optional<QString>& path) {
    if (!path) {
        std::lock_guard guard(tagCacheLock);
        tagCache().clear();
        return;
    }
    const QString resolved = resolvedPath(*path);
    std::lock_guard guard(tagCacheLock);
    tagCache().remove(*path);
    if (resolved != *path) tagCache().remove(resolved);
}
