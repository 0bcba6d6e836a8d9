// The picture sources of a search by picture in the running application.
#include "components/QueryImagePictures.h"

#include "components/Thumbnails.h"
#include "components/PanelVideoStill.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>

QueryImagePictures QueryImagePictures::live()
{
    QueryImagePictures pictures;
    pictures.cachedThumbnail = [](const QString& path) { return Thumbnails::shared().cached(path, 64, 2); };
    pictures.loadThumbnail = [](const QString& path, Done done) {
        Thumbnails::shared().load(path, 64, 2, [done](const QImage& image) { done(image); });
    };
    pictures.fileIcon = [](const QString& path) {
        static QFileIconProvider provider;
        return provider.icon(QFileInfo(path)).pixmap(128, 128).toImage();
    };
    // The decode has its own time limit; a stuck file gives no still.
    pictures.videoStill = [](const QString& path, Done done) {
        PanelVideoStill::extract(path, 3.0, QCoreApplication::instance(), std::move(done));
    };
    return pictures;
}
