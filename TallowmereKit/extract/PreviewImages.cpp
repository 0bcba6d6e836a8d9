/*
 * Renders the wanted place of a source into a picture file, with one branch for each kind. The PDF
 * and video branches open the source, check it, draw one image and write it to `target`; their
 * checks come before the write, so a missing page or frame leaves no file behind. The image branch
 * hands the whole job to ImageExtractor::prepare and returns the path that gives, leaving `target`
 * unused. The two functions at the end turn a kind into its text and back.
 */
#include "extract/PreviewImages.h"

#include "extract/ExtractError.h"
#include "extract/ImageExtractor.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace PreviewImages {

QString make(Kind kind, const QString& source, std::optional<double> position, int pixels, const QString& folder) {
    const QString target = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                           QStringLiteral(".jpg");
    switch (kind) {
    case Kind::pdf: {
        // Without a position a PDF shows its first page.
        const double wanted = position.value_or(1.0);
        // A page number must be a finite whole number in range; anything else
        // names no page.
        if (!std::isfinite(wanted) || std::abs(wanted) >= double(std::numeric_limits<int>::max()))
            throw ExtractError::unreadable(QStringLiteral("no page"));
        // The range test above has to come first, since converting a double that doesn't fit an
        // int is undefined. The fraction is dropped: 0.5 becomes 0 and is refused below.
        const int number = int(std::trunc(wanted));
        const PdfDocument document(source);
        if (document.status() == PdfDocument::Status::cantOpen) throw ExtractError::unreadable(QStringLiteral("can't open PDF"));
        if (document.status() == PdfDocument::Status::locked) throw ExtractError::locked();
        const QString noPage = QStringLiteral("no page %1").arg(number);
        if (number < 1 || number > document.pageCount()) throw ExtractError::unreadable(noPage);
        // Pages are counted from 1 by callers and from 0 by render.
        const QImage page = document.render(number - 1, pixels);
        if (page.isNull()) throw ExtractError::unreadable(noPage);
        ImageExtractor::write(page, target, false);
        return target;
    }
    case Kind::video: {
        // Snaps the moment to the nearest 1/600 of a second: 1.2345 × 600 is 740.7, rounded to
        // 741, which gives 1.235. Without a position the video's start is used.
        const double seconds = std::round(position.value_or(0.0) * 600) / 600;
        MediaReader reader(source);
        if (!reader.isOpen()) throw ExtractError::unreadable(reader.error());
        if (!reader.hasVideo()) throw ExtractError::unreadable(QStringLiteral("no video track"));
        const auto frame = reader.exactFrame(seconds, pixels);
        if (!frame) {
            // The reader's own reason goes first; the moment is named only when it gives none.
            throw ExtractError::unreadable(reader.error().isEmpty() ? QStringLiteral("no frame at %1 s").arg(seconds)
                                                                    : reader.error());
        }
        ImageExtractor::write(frame->image, target, false);
        return target;
    }
    case Kind::image:
        return ImageExtractor::prepare(source, pixels, 0, folder, false).path;
    }
    // Reached only by a value outside the enumeration, such as a number cast to Kind.
    throw ExtractError::unreadable(QStringLiteral("unknown preview kind"));
}

}  // namespace PreviewImages

// These words must stay the same as those in fromText below, or a kind won't survive the way there
// and back. A value outside the enumeration gives a null string.
QString toText(PreviewImages::Kind kind) {
    switch (kind) {
    case PreviewImages::Kind::pdf: return QStringLiteral("pdf");
    case PreviewImages::Kind::video: return QStringLiteral("video");
    case PreviewImages::Kind::image: return QStringLiteral("image");
    }
    return QString();
}

// The match is exact and case-sensitive: "PDF" gives no kind.
template <> std::optional<PreviewImages::Kind> fromText<PreviewImages::Kind>(QStringView text) {
    if (text == u"pdf") return PreviewImages::Kind::pdf;
    if (text == u"video") return PreviewImages::Kind::video;
    if (text == u"image") return PreviewImages::Kind::image;
    return std::nullopt;
}
