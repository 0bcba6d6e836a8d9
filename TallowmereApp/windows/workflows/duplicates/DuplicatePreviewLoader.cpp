// Previews and picture sizes for the duplicate cleaner.
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include "appcore/GuiThread.h"
#include "extract/libraries/HeifPicture.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/libraries/FittedPicture.h"
#include "extract/libraries/PictureFile.h"
#include "duplicates/MediaDiffModel.h"
#include "duplicates/DuplicateMediaKind.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <chrono>

namespace DuplicatePreviewLoader {
namespace {

// Turns a path into a preview. load() asks the cache, classifies the file and sends it to the
// picture, video or PDF branch, and stores what comes back if it holds an image; pictures that
// open but do not decode go on to rendered(). loadAsync() runs the same load() on a pool thread
// and posts the answer. The cache is shared by all callers, so each access holds cacheLock(),
// while the slow reading happens outside it. The size probes neither use nor fill the cache.
QString extensionOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

bool isVector(const QString& path) {
    const QString extension = extensionOf(path);
    return extension == QLatin1String("svg") || extension == QLatin1String("svgz");
}

// Must be held for lookups as well: QCache is not thread-safe, and even object() changes its order
// of recent use.
QMutex& cacheLock() {
    static QMutex lock;
    return lock;
}

QCache<QString, DuplicatePreviewResult>& cache() {
    // Entries are inserted at the default cost of 1, so the limit counts previews, not bytes. The
    // least recently used goes first.
    static QCache<QString, DuplicatePreviewResult> store(cacheLimit);
    return store;
}

QImage fitted(const QImage& image, int side) {
    // Only ever shrinks: with a side of 680, 1360 × 1020 becomes 680 × 510, while 400 × 300 comes
    // back as it is.
    if (image.isNull() || std::max(image.width(), image.height()) <= side) return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

DuplicatePreviewResult withSizes(QImage image, std::optional<int> width, std::optional<int> height) {
    DuplicatePreviewResult result;
    result.image = std::move(image);
    // Only raster results pass through here; drawings and PDF pages are built without it, which
    // leaves their four sizes absent.
    result.pixelWidth = result.rasterPixelWidth = width;
    result.pixelHeight = result.rasterPixelHeight = height;
    return result;
}

// Drawings and pictures the decoder refuses: the vector renderer or the
// desktop's thumbnailer.
DuplicatePreviewResult rendered(const QString& path) {
    const QImage image = MediaDiffModel::renderFallback(path, previewSize);
    if (image.isNull()) return {};
    if (isVector(path)) {
        DuplicatePreviewResult result;
        result.image = image;
        return result;
    }
    return withSizes(image, image.width(), image.height());
}

DuplicatePreviewResult imagePreview(const QString& path) {
    if (isVector(path)) return rendered(path);
    if (HeifPicture::isHeifName(path)) {
        // Decoded whole and shrunk afterwards, so the sizes are taken from the full picture and
        // not from the preview.
        const QImage full = HeifPicture::decode(path);
        if (full.isNull()) return rendered(path);
        return withSizes(fitted(full, previewSize), full.width(), full.height());
    }
    PictureFile file(path);
    // A file that cannot be opened ends here with the empty result; the fallback below is for
    // files that open but do not decode.
    if (!file.isOpen()) return {};
    std::unique_ptr<QImageReader> reader = file.reader();
    if (!reader->canRead()) reader = file.reader(true);
    if (!reader->canRead()) return rendered(path);
    reader->setAutoTransform(true);
    // In megabytes. A picture that needs more memory than this fails to read and goes to the
    // fallback renderer.
    reader->setAllocationLimit(320);
    const QSize stored = reader->size();
    std::optional<int> width, height;
    if (stored.isValid() && stored.width() > 0 && stored.height() > 0) {
        width = stored.width();
        height = stored.height();
        // size() gives the stored size, before orientation. The flag is part of each
        // transformation with a quarter turn, so 4000 × 3000 stored on its side is reported as
        // 3000 × 4000.
        if (reader->transformation() & QImageIOHandler::TransformationRotate90) std::swap(width, height);
    }
    QImage image = FittedPicture::read(*reader, previewSize);
    if (image.isNull()) return rendered(path);
    image = fitted(image, previewSize);
    // When the header gave no size, the decoded picture is measured instead.
    return withSizes(image, width.value_or(image.width()), height.value_or(image.height()));
}

DuplicatePreviewResult videoPreview(const QString& path) {
    MediaReader reader(path, std::chrono::seconds(15));
    if (!reader.isOpen() || !reader.hasVideo()) return {};
    std::optional<MediaReader::Frame> frame = reader.keyFrame(0, previewSize);
    if (!frame || frame->image.isNull()) return {};
    // The reader hands frames upright, so their size is the display size.
    const QImage image = fitted(frame->image, previewSize);
    return withSizes(image, frame->image.width(), frame->image.height());
}

DuplicatePreviewResult pdfPreview(const QString& path) {
    PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok || document.pageCount() < 1) return {};
    const QImage page = document.render(0, previewSize);
    if (page.isNull()) return {};
    DuplicatePreviewResult result;
    // The page was rendered for a side of 680, so a wide one can still pass the 520 limit: 680 ×
    // 680 becomes 520 × 520.
    result.image = page.width() > 520 ? page.scaled(520, previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                      : page;
    return result;
}

} // namespace

bool mayHaveTransparency(const QString& path) {
    static const QStringList extensions{"png", "webp", "svg", "svgz", "gif", "tiff", "tif", "ico", "icns", "heic", "heif"};
    return extensions.contains(extensionOf(path));
}

std::optional<DuplicatePreviewResult> cachedResult(const QString& path) {
    QMutexLocker locker(&cacheLock());
    // Copied while the lock is held, because an insert on another thread may delete the entry
    // right after.
    if (const DuplicatePreviewResult* hit = cache().object(path)) return *hit;
    return std::nullopt;
}

DuplicatePreviewResult load(const QString& path) {
    if (std::optional<DuplicatePreviewResult> hit = cachedResult(path)) return *hit;
    DuplicatePreviewResult result;
    switch (DuplicateMediaKinds::classify(path)) {
    case DuplicateMediaKind::other: return {};
    case DuplicateMediaKind::image: result = imagePreview(path); break;
    case DuplicateMediaKind::video: result = videoPreview(path); break;
    case DuplicateMediaKind::pdf: result = pdfPreview(path); break;
    }
    // A failed load is not stored, so the next request tries the file again. Two threads that miss
    // together both load the file, and the later insert replaces the earlier one.
    if (result.image && !result.image->isNull()) {
        QMutexLocker locker(&cacheLock());
        // The cache takes ownership of this copy and deletes it on removal.
        cache().insert(path, new DuplicatePreviewResult(result));
    }
    return result;
}

void loadAsync(const QString& path, QObject* receiver, std::function<void(const DuplicatePreviewResult&)> done) {
    // Turns null when the receiver is deleted, which the check in the posted call relies on.
    QPointer<QObject> target = receiver;
    QThreadPool::globalInstance()->start([path, target, done = std::move(done)] {
        const DuplicatePreviewResult result = load(path);
        // Posted to the application object and checked there: the receiver may go meanwhile.
        GuiThread::post([target, done, result] {
            if (target) done(result);
        });
    });
}

std::optional<std::pair<int, int>> probeImageDimensions(const QString& path) {
    if (DuplicateMediaKinds::classify(path) != DuplicateMediaKind::image || isVector(path)) return std::nullopt;
    PictureFile file(path);
    if (!file.isOpen()) return std::nullopt;
    std::unique_ptr<QImageReader> reader = file.reader();
    const QSize size = reader->size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0) return std::nullopt;
    // The same quarter-turn swap as in imagePreview(), so that probe and preview agree on which
    // side is the width.
    if (reader->transformation() & QImageIOHandler::TransformationRotate90) return std::pair{size.height(), size.width()};
    return std::pair{size.width(), size.height()};
}

DuplicateTriageHelper::Dimensions probeGroupDimensions(const std::vector<DuplicateItem>& items,
                                                       const DuplicateTriageHelper::Dimensions& existing,
                                                       const std::atomic<bool>* cancelled) {
    DuplicateTriageHelper::Dimensions measured;
    int position = 0;
    for (const DuplicateItem& item : items) {
        // A recorded size with a 0 in it counts as unknown, and the picture is measured again.
        if (const auto known = existing.find(item.id);
            known != existing.end() && known->second.first > 0 && known->second.second > 0)
            continue;
        if (item.width.value_or(0) > 0 && item.height.value_or(0) > 0) continue;
        if (!DuplicateMediaKinds::imageExtensions().contains(extensionOf(item.path))) continue;
        // Asked after the cheap skips and just before a file is opened. The sizes measured so far
        // are still returned.
        if (cancelled && cancelled->load()) break;
        // Lets other threads run at each 16th picture that is to be probed; skipped items do not
        // count.
        if (++position % 16 == 0) QThread::yieldCurrentThread();
        if (const auto size = probeImageDimensions(item.path)) measured[item.id] = *size;
    }
    return measured;
}

void clearCache() {
    QMutexLocker locker(&cacheLock());
    cache().clear();
}

// The cache does not notice a changed file, so its old preview stays until it is dropped here,
// cleared or pushed out. The key is the exact string given to load(); another spelling of the same
// path is another entry.
void forget(const QString& path) {
    QMutexLocker locker(&cacheLock());
    cache().remove(path);
}

} // namespace DuplicatePreviewLoader
