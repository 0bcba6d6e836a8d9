// The crop sheet's picture sources.
#include "integration/CropImageLoader.h"

#include "extract/ImageExtractor.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
// A PDF page is drawn at twice its size in points (as on a high-density
// screen), within the decoding limit.
constexpr double pagePixelsPerPoint = 2;
} // namespace

namespace CropImageLoader {

Sources applicationSources() {
    Sources sources;
    sources.decode = [](const QString& path, int maxPixels) { return ImageExtractor::decode(path, maxPixels); };
    sources.pdfPage = [](const QString& path, int index) -> std::optional<Picture> {
        const PdfDocument document(path);
        // An unreadable document gives nothing rather than an error, which lets load() go on to
        // the request's image path.
        if (document.status() != PdfDocument::Status::ok) return std::nullopt;
        const std::optional<QSizeF> points = document.pageSize(index);
        // Written as a negated test so that a NaN side is refused along with zero and negative
        // ones.
        if (!points || !(points->width() > 0 && points->height() > 0)) return std::nullopt;
        const double longer = std::max(points->width(), points->height());
        // A page of 595 × 842 points is rendered 1684 pixels on its longer side; one 2000 points
        // long would need 4000 and is held to 3200.
        const int side = int(std::min<double>(decodeMaxPixels, std::ceil(longer * pagePixelsPerPoint)));
        QImage page = document.render(index, side);
        if (page.isNull()) return std::nullopt;
        // The picture measures as the page does; a page turned by its
        // rotation measures turned.
        QSizeF size = *points;
        // For example, a page reported as 595 × 842 whose bitmap comes out wider than high is
        // given 842 × 595, so bitmap and point size keep the same orientation.
        if ((page.width() > page.height()) != (size.width() > size.height())) size.transpose();
        return Picture{page, size};
    };
    sources.videoFrame = [](const QString& path, double seconds, std::optional<double> tolerance, int maxPixels) {
        MediaReader reader(path);
        if (!reader.isOpen() || !reader.hasVideo()) return QImage();
        // With a tolerance the frame has to lie near the asked moment; without one the reader's
        // key frame for that time will do. load() uses the first for rows and the second for plain
        // files.
        const auto frame = tolerance ? reader.frameWithin(seconds, *tolerance, maxPixels) : reader.keyFrame(seconds, maxPixels);
        return frame ? frame->image : QImage();
    };
    return sources;
}

// Page 3 becomes index 2. A row without a page, or with page 0, gives index 0.
int pdfPageIndex(const ResultRow& row) { return std::max(0, row.page().value_or(1) - 1); }

double videoSeconds(const ResultRow& row) {
    const double seconds = row.moment().value_or(row.loc.value_or(0));
    // NaN and infinity become 0 s, and a negative time is raised to 0 s.
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

bool hasVideoExtension(const QString& path) {
    // The list is in lower case and the suffix is lowered before the lookup, so "CLIP.MOV" matches
    // too.
    static const QStringList extensions{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                        QStringLiteral("mkv"), QStringLiteral("avi")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

// The sources are not given the cancel flag, so a decode under way runs to its end. The flag is
// therefore read after the slow calls, and a picture finished too late is dropped. A row that
// yields nothing is no failure yet: the image path still gets its turn.
std::optional<Picture> load(const Request& request, const Sources& sources, const std::atomic_bool& cancelled) {
    const auto pixels = [](const QImage& image) -> std::optional<Picture> {
        if (image.isNull()) return std::nullopt;
        return Picture{image, QSizeF(image.size())};
    };
    if (request.fallbackImage) {
        if (cancelled) return std::nullopt;
        // The size honours the image's device pixel ratio: 800 × 600 pixels at ratio 2 measure 400
        // × 300 points.
        return Picture{*request.fallbackImage, request.fallbackImage->deviceIndependentSize()};
    }
    if (request.row) {
        const ResultRow& row = *request.row;
        std::optional<Picture> found;
        if (row.kind == FileKind::pdf) found = sources.pdfPage(row.url, pdfPageIndex(row));
        else if (row.kind == FileKind::video)
            found = pixels(sources.videoFrame(row.url, videoSeconds(row), videoTolerance, videoMaxPixels));
        else found = pixels(sources.decode(row.url, decodeMaxPixels));
        if (cancelled) return std::nullopt;
        if (found) return found;
    }
    if (request.imagePath) {
        const QString& path = *request.imagePath;
        if (auto found = pixels(sources.decode(path, decodeMaxPixels))) return cancelled ? std::nullopt : found;
        if (cancelled || !hasVideoExtension(path)) return std::nullopt;
        // Only the row's moment counts here; its place, which videoSeconds() would fall back to,
        // is not used.
        const double seconds = request.row ? request.row->moment().value_or(0) : 0;
        auto frame = pixels(sources.videoFrame(path, seconds, std::nullopt, videoMaxPixels));
        return cancelled ? std::nullopt : frame;
    }
    return std::nullopt;
}

} // namespace CropImageLoader
