// Where a search by picture gets its pictures: the thumbnail already in
// memory (64 points at scale 2), a thumbnail load, the file's icon, and the
// representative still of a video (null when there is none). Loads answer
// later on the main thread. A set of callables so tests give plain pictures;
// `live` fills them from the thumbnail service, the icon provider and the
// video still reader.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

struct QueryImagePictures {
    using Done = std::function<void(QImage)>;

    std::function<QImage(const QString&)> cachedThumbnail = [](const QString&) { return QImage(); };
    std::function<void(const QString&, Done)> loadThumbnail = [](const QString&, Done done) { done(QImage()); };
    std::function<QImage(const QString&)> fileIcon = [](const QString&) { return QImage(); };
    std::function<void(const QString&, Done)> videoStill = [](const QString&, Done done) { done(QImage()); };

    static QueryImagePictures live();
};
