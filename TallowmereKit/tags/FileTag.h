// One tag on one file: its name exactly as stored and its colour index (0...7).
// Returned by FinderTag::readTags; plain value, any thread.
#pragma once

#include <QHash>
#include <QString>

struct FileTag {
    QString name;
    int colorIndex = 0;

    const QString& id() const { return name; }
    bool operator==(const FileTag&) const = default;
};

inline size_t qHash(const FileTag& tag, size_t seed = 0) {
    return qHashMulti(seed, tag.name, tag.colorIndex);
}
