// The visual compare's state: decoding routes, the difference picture, the
// load and its staleness, blinking and the metadata bar's texts.
#include "duplicates/MediaDiffModel.h"

#include "duplicates/DuplicateTriageHelper.h"
#include "components/GuiThreadInbox.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/ThumbnailRenderers.h"
#include "extract/FileMetadataSnapshot.h"
#include "extract/libraries/HeifPicture.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/libraries/FittedPicture.h"
#include "extract/libraries/PictureFile.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>

using StringTable::formatted;
using StringTable::localized;

namespace {

// Each side stays up for 750 ms, so a full swap from one file to the other and back takes 1.5 s.
constexpr int blinkIntervalMs = 750;
// A decode that would hold more than this is left to the thumbnailer (a
// format without scaled decoding reads the whole picture first).
constexpr int allocationLimitMB = 320;
constexpr double fallbackTimeoutSeconds = 8.0;

// Takes the part after the last dot, in lower case, so "Scan.PDF" gives "pdf"; a name without a
// dot gives an empty string. The extension checks below compare case-sensitively against
// lower-case names and rely on this.
QString extensionOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

bool isVideoExtension(const QString& extension) {
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("webm")};
    return list.contains(extension);
}

// Only ever shrinks: a null picture or one already inside the box comes back as it is. A 4000 ×
// 3000 picture in a 1920 × 1080 box is limited by its height and becomes 1440 × 1080.
QImage fitInto(const QImage& image, const QSize& box) {
    if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height())) return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Compares videos by a single frame at position 0. The size returned is that of the fitted frame,
// not of the video stream, so formattedDims falls back to it only when the item records no size of
// its own.
std::optional<MediaDiffModel::DecodedMedia> decodeVideo(const QString& path) {
    MediaReader reader(path, std::chrono::seconds(15));
    if (!reader.isOpen() || !reader.hasVideo()) return std::nullopt;
    // The reader fits a square; the frame is then fitted into 1920 × 1080.
    std::optional<MediaReader::Frame> frame = reader.exactFrame(0, MediaDiffModel::videoCap.width());
    // The exact frame is preferred so that both files are compared at the same moment; a key frame
    // is accepted only when that one cannot be had.
    if (!frame || frame->image.isNull()) frame = reader.keyFrame(0, MediaDiffModel::videoCap.width());
    if (!frame || frame->image.isNull()) return std::nullopt;
    const QImage image = fitInto(frame->image, MediaDiffModel::videoCap);
    return MediaDiffModel::DecodedMedia{image, image.width(), image.height()};
}

// Only the first page stands for the document. A file that does not open, has no pages or gives no
// page size yields nothing, and decode then tries no other route for it.
std::optional<MediaDiffModel::DecodedMedia> decodePdf(const QString& path) {
    PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok || document.pageCount() < 1) return std::nullopt;
    const std::optional<QSizeF> size = document.pageSize(0);
    if (!size) return std::nullopt;
    // One pixel per point, at least 1 either way, and never past the cap: a
    // poster-sized page would otherwise take hundreds of megabytes.
    const int width = std::max(1, int(size->width()));
    const int height = std::max(1, int(size->height()));
    const int side = std::min(std::max(width, height), MediaDiffModel::pageCap);
    QImage page = document.render(0, side);
    // A page that cannot be rendered is replaced by a blank white one of the same proportions, so
    // the load still goes on. The expansion to 1 × 1 matters for very narrow pages, whose short
    // side would otherwise round down to 0 and give a null picture.
    if (page.isNull()) {
        page = QImage(QSize(width, height).scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}),
                      QImage::Format_RGB32);
        page.fill(Qt::white);
    }
    return MediaDiffModel::DecodedMedia{page, page.width(), page.height()};
}

// Returns a picture reduced to the cap together with the full pixel size of the file, so the
// details line can show the real resolution while less memory is held. An empty result is no final
// failure: decode goes on to renderFallback.
std::optional<MediaDiffModel::DecodedMedia> decodePicture(const QString& path) {
    if (HeifPicture::isHeifName(path)) {
        const QImage full = HeifPicture::decode(path);
        if (full.isNull()) return std::nullopt;
        const QImage shown = fitInto(full, {MediaDiffModel::pictureCap, MediaDiffModel::pictureCap});
        return MediaDiffModel::DecodedMedia{shown, full.width(), full.height()};
    }
    PictureFile file(path);
    if (!file.isOpen()) return std::nullopt;
    std::unique_ptr<QImageReader> reader = file.reader();
    // A second reader, asked for with the flag set, gets a chance before the file is given up as
    // unreadable here.
    if (!reader->canRead()) {
        reader = file.reader(true);
        if (!reader->canRead()) return std::nullopt;
    }
    reader->setAutoTransform(true);
    reader->setAllocationLimit(allocationLimitMB);
    // The size is asked for before the pixels are read, because afterwards only the reduced
    // picture is at hand. Formats that cannot tell their size in advance leave 0 here and are
    // filled in from the decoded picture below.
    QSize size = reader->size();
    int width = size.isValid() ? size.width() : 0;
    int height = size.isValid() ? size.height() : 0;
    // QImageReader reports the size as stored, before the automatic rotation. The quarter-turn bit
    // is part of both the 90 and the 270 degree transformations, so a 4032 × 3024 photo stored
    // sideways is reported as 3024 × 4032, matching the upright picture; a half turn leaves the
    // sides alone.
    if (reader->transformation() & QImageIOHandler::TransformationRotate90) std::swap(width, height);
    QImage image = FittedPicture::read(*reader, MediaDiffModel::pictureCap);
    if (image.isNull()) return std::nullopt;
    image = fitInto(image, {MediaDiffModel::pictureCap, MediaDiffModel::pictureCap});
    if (width < 1) width = image.width();
    if (height < 1) height = image.height();
    return MediaDiffModel::DecodedMedia{image, width, height};
}

// A text file drawn as the first lines of a page, as the desktop's text
// thumbnailers do; the last resort when no thumbnailer answers.
QImage renderTextPage(const QString& path, int maxPixels) {
    // The inheritance test also admits the many types derived from plain text, such as source
    // code. Anything else gives a null image, which renderFallback passes on as having no preview.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (!type.inherits(QStringLiteral("text/plain"))) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Reading stops at 8192 bytes, so a huge log costs no more than a short note. A multi-byte
    // character cut at that point decodes to a replacement character.
    const QString text = QString::fromUtf8(file.read(8192));
    const int height = maxPixels;
    const int width = std::max(1, int(std::lround(maxPixels * 0.7727)));  // a Letter page
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    // About 48 lines' worth of page height, but never under 8 pixels: a page 960 high gets 20
    // pixel text, one 240 high gets 8 instead of 5.
    font.setPixelSize(std::max(8, height / 48));
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    const int margin = width / 14;
    painter.drawText(QRect(margin, margin, width - 2 * margin, height - 2 * margin), Qt::TextWordWrap, text);
    return page;
}

} // namespace

// These texts are also what diffMode matches against, so changing one changes which stored or
// passed text is recognised.
QString MediaDiffModel::rawValue(DiffMode mode) {
    switch (mode) {
    case DiffMode::split: return QStringLiteral("Slider");
    case DiffMode::sideBySide: return QStringLiteral("Side by Side");
    case DiffMode::flicker: return QStringLiteral("Blink");
    case DiffMode::diffHeatmap: return QStringLiteral("Differences");
    }
    return {};
}

// The match is exact, including case: "Blink" gives flicker, while "blink" gives nothing.
std::optional<MediaDiffModel::DiffMode> MediaDiffModel::diffMode(const QString& text) {
    for (DiffMode mode : allModes())
        if (rawValue(mode) == text) return mode;
    return std::nullopt;
}

const QList<MediaDiffModel::DiffMode>& MediaDiffModel::allModes() {
    static const QList<DiffMode> modes{DiffMode::split, DiffMode::sideBySide, DiffMode::flicker, DiffMode::diffHeatmap};
    return modes;
}

QString MediaDiffModel::loadFailureMessage() {
    return localized(
        QStringLiteral("Could not load visual previews for both files. Check that both files still exist on your Mac."));
}
QString MediaDiffModel::diffFailureMessage() { return localized(QStringLiteral("Could not compute pixel differences.")); }
QString MediaDiffModel::diffUnavailableMessage() {
    return localized(QStringLiteral("Pixel comparison is unavailable for these files."));
}

// Scales the drawing up or down until its longer side equals maxPixels. With a limit of 1000, a
// 200 × 100 drawing has a scale of 5 and becomes 1000 × 500. A drawing without a usable default
// size fills a square, and the floor of 1 keeps extremely thin drawings from producing an empty
// image.
QImage MediaDiffModel::renderVector(const QString& path, int maxPixels) {
    // QSvgRenderer reads gzip-compressed drawings by their ".svgz" name.
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    const QSizeF size = renderer.defaultSize();
    QSize pixels(maxPixels, maxPixels);
    if (size.width() > 0 && size.height() > 0) {
        const double scale = maxPixels / std::max(size.width(), size.height());
        pixels = QSize(std::max(1, int(std::lround(size.width() * scale))),
                       std::max(1, int(std::lround(size.height() * scale))));
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing; transparent keeps
    // the areas the drawing leaves open.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// Tries the routes from most to least faithful: the vector renderer for drawings, then the system
// thumbnailer, then a page of text. A drawing that QSvgRenderer rejects still goes through the
// later two. The result is null when none of them delivers.
QImage MediaDiffModel::renderFallback(const QString& path, int maxPixels) {
    const QString extension = extensionOf(path);
    if (extension == QLatin1String("svg") || extension == QLatin1String("svgz"))
        if (QImage drawn = renderVector(path, maxPixels); !drawn.isNull()) return drawn;
    if (!QFileInfo(path).isFile()) return {};
    QImage image = ThumbnailRenderers::renderSystemThumbnail(path, maxPixels, fallbackTimeoutSeconds);
    if (image.isNull()) image = renderTextPage(path, maxPixels);
    return fitInto(image, {maxPixels, maxPixels});
}

// The extension picks the route. Videos and PDFs end with their own decoder, whether it succeeds
// or not; only other files fall through to the thumbnail. This is the default decoder and runs on
// a pool thread, so it must not touch a model's members.
std::optional<MediaDiffModel::DecodedMedia> MediaDiffModel::decode(const QString& path) {
    const QString extension = extensionOf(path);
    if (isVideoExtension(extension)) return decodeVideo(path);
    if (extension == QLatin1String("pdf")) return decodePdf(path);
    if (extension == QLatin1String("svg") || extension == QLatin1String("svgz")) {
        const QImage drawn = renderFallback(path, vectorCap);
        if (drawn.isNull()) return std::nullopt;
        // A vector drawing has no pixel size of its own. Zeros make formattedDims leave the size
        // out unless the item itself records one.
        return DecodedMedia{drawn, 0, 0};
    }
    if (std::optional<DecodedMedia> picture = decodePicture(path)) return picture;
    const QImage thumbnail = renderFallback(path, vectorCap);
    if (thumbnail.isNull()) return std::nullopt;
    // Nothing better is known at this point, so the thumbnail's own size is reported.
    return DecodedMedia{thumbnail, thumbnail.width(), thumbnail.height()};
}

// The first picture sets the size and the second is stretched to it, even out of proportion, so
// that the same photo in two resolutions can be compared pixel by pixel.
QImage MediaDiffModel::computeDiff(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return {};
    QImage stretched = b.size() == a.size() ? b : b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Over opaque black, so the result's alpha is defined: black where the
    // two agree, brighter the more they differ.
    QImage result(a.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.drawImage(0, 0, a);
    // This mode stores the absolute difference per colour channel: for opaque pixels, 200 against
    // 180 leaves 20, and equal values leave 0. The first picture must already be painted normally,
    // since it is what the second is subtracted from.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawImage(0, 0, stretched);
    painter.end();
    return result;
}

// Either file failing to decode ends the comparison with the shared load message, and the second
// is not even tried when the first fails. Both pictures are stored before the difference is
// computed, so a failed difference still delivers them along with its error; applyOutcome depends
// on that to tell the two failures apart.
MediaDiffModel::ComparisonOutcome MediaDiffModel::compare(const QString& pathA, const QString& pathB,
                                                          const Decoder& decoder) {
    ComparisonOutcome outcome;
    const std::optional<DecodedMedia> a = decoder(pathA);
    if (!a || a->image.isNull()) {
        outcome.error = loadFailureMessage();
        return outcome;
    }
    const std::optional<DecodedMedia> b = decoder(pathB);
    if (!b || b->image.isNull()) {
        outcome.error = loadFailureMessage();
        return outcome;
    }
    outcome.imageA = a->image;
    outcome.imageB = b->image;
    outcome.sizeA = QSize(a->pixelWidth, a->pixelHeight);
    outcome.sizeB = QSize(b->pixelWidth, b->pixelHeight);
    const QImage diff = computeDiff(a->image, b->image);
    if (diff.isNull()) outcome.error = diffFailureMessage();
    else outcome.diff = diff;
    return outcome;
}

// Judged by name alone, without opening the file: true means the format can hold transparency, not
// that this picture does.
bool MediaDiffModel::mayCarryTransparency(const QString& path) {
    static const QStringList list{QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("svg"),
                                  QStringLiteral("svgz"), QStringLiteral("gif"),  QStringLiteral("tiff"),
                                  QStringLiteral("tif"),  QStringLiteral("ico"),  QStringLiteral("icns"),
                                  QStringLiteral("heic"), QStringLiteral("heif")};
    return list.contains(extensionOf(path));
}

// Centres the largest rectangle of the reference's proportions in the bounds, enlarging if needed:
// 400 × 200 in a 100 × 100 area at the origin gives 100 × 50 at (0, 25). An empty or invalid
// reference takes the whole bounds.
QRectF MediaDiffModel::fitRect(const QSizeF& reference, const QRectF& bounds) {
    if (!(reference.width() > 0 && reference.height() > 0)) return bounds;
    const QSizeF fitted = reference.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2, fitted.width(),
                  fitted.height());
}

// Turns a pointer position into the share of the picture left of the divider. With the picture
// starting at 100 and 400 wide, x = 300 gives 0.5, while x = 100 gives 0 and is held at 0.02. The
// limits keep the divider off both edges, and a picture under one pixel wide skips the division.
double MediaDiffModel::dragRatio(double x, const QRectF& picture) {
    const double offset = x - picture.left();
    const double ratio = picture.width() < 1 ? offset : offset / picture.width();
    return std::clamp(ratio, 0.02, 0.98);
}

// The size recorded with the item wins over the decoded one, which may describe only a reduced
// frame or thumbnail. Each source counts only when both sides are at least 1.
std::optional<QString> MediaDiffModel::formattedDims(const DuplicateItem& item, const std::optional<QSize>& decoded) {
    auto text = [](qint64 width, qint64 height) {
        return QString::number(width) + QChar(0x00D7) + QString::number(height);
    };
    if (item.width && item.height && *item.width >= 1 && *item.height >= 1) return text(*item.width, *item.height);
    if (decoded && decoded->width() >= 1 && decoded->height() >= 1) return text(decoded->width(), decoded->height());
    return std::nullopt;
}

// The privacy store and the platform flags are held by reference and must outlive the model. The
// decoder starts as the static decode and is copied into every load.
MediaDiffModel::MediaDiffModel(DuplicateItem itemA, DuplicateItem itemB, QString labelA, QString labelB,
                               PrivacyShieldStore& privacy, PlatformFlags& flags, QObject* parent)
    : QObject(parent), m_itemA(std::move(itemA)), m_itemB(std::move(itemB)), m_labelA(std::move(labelA)),
      m_labelB(std::move(labelB)), m_privacy(privacy), m_flags(flags), m_decoder(&MediaDiffModel::decode),
      m_home(AppPaths::home()) {
    GuiThreadInbox::shared();  // made on the GUI thread before any worker posts to it
    m_flickerTimer.setInterval(blinkIntervalMs);
    connect(&m_flickerTimer, &QTimer::timeout, this, [this] {
        m_flickerShowB = !m_flickerShowB;
        Q_EMIT blinkChanged();
    });
    // What the model shows depends on all five privacy settings, so each of them is passed on as
    // the one privacyChanged signal.
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::blurThumbnailsChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::maskPathsChanged})
        connect(&privacy, signal, this, &MediaDiffModel::privacyChanged);
    connect(&flags, &PlatformFlags::reduceMotionChanged, this, &MediaDiffModel::checkSuppression);
    connect(&flags, &PlatformFlags::lowPowerModeChanged, this, &MediaDiffModel::checkSuppression);
}

MediaDiffModel::~MediaDiffModel() { ++m_load; }

void MediaDiffModel::setMode(DiffMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

// Stores the value as given; the 0.02 to 0.98 range comes from dragRatio, not from here.
void MediaDiffModel::setSplitRatio(double ratio) {
    if (ratio == m_splitRatio) return;
    m_splitRatio = ratio;
    Q_EMIT splitRatioChanged();
}

// Decodes on a pool thread and delivers the outcome through the GUI thread's inbox. The old
// difference and error are cleared at once, while the previous two pictures stay until a new
// outcome replaces them.
void MediaDiffModel::loadImages() {
    m_isLoading = true;
    m_errorMessage.reset();
    m_diffImage = QImage();
    const quint64 load = ++m_load;  // the running load, if any, goes stale
    Q_EMIT loadChanged();
    // The model may be destroyed while the worker decodes. The worker therefore uses only copies
    // of the paths and the decoder, and the guarded pointer is looked at only in the posted call,
    // back on the GUI thread.
    QPointer<MediaDiffModel> self(this);
    const QString pathA = m_itemA.path;
    const QString pathB = m_itemB.path;
    const Decoder decoder = m_decoder;
    QThreadPool::globalInstance()->start([self, pathA, pathB, decoder, load] {
        ComparisonOutcome outcome = compare(pathA, pathB, decoder);
        GuiThreadInbox::shared().post([self, outcome = std::move(outcome), load] {
            if (self) self->applyOutcome(outcome, load);
        });
    });
}

// If loads 3 and 4 are both running, m_load is 4 and the outcome of 3 is dropped here whichever
// finishes first. The early return leaves the loading flag alone, since it belongs to the newer
// load.
void MediaDiffModel::applyOutcome(const ComparisonOutcome& outcome, quint64 load) {
    if (load != m_load) return;  // a newer load, or the sheet went away
    const bool both = outcome.imageA && outcome.imageB;
    // An error together with both pictures means that only the difference failed: the pictures are
    // still taken over and the message is kept beside them. An error without them changes nothing
    // but the message.
    if (!outcome.error || both) {
        m_decodedSizeA = outcome.sizeA;
        m_decodedSizeB = outcome.sizeB;
        if (both) {
            m_imageA = *outcome.imageA;
            m_imageB = *outcome.imageB;
        }
        if (outcome.diff) m_diffImage = *outcome.diff;
        else if (outcome.error) m_errorMessage = outcome.error;
    } else {
        m_errorMessage = outcome.error;
    }
    m_isLoading = false;
    Q_EMIT loadChanged();
}

// Raising the load number does not stop a running decode; it only makes its outcome be ignored on
// arrival.
void MediaDiffModel::disappear() {
    ++m_load;
    stopTimer();
    if (m_flickerAutoPlay) {
        m_flickerAutoPlay = false;
        Q_EMIT blinkChanged();
    }
}

// The individual settings count only while the shield as a whole is active; either of the two is
// then enough to blur.
bool MediaDiffModel::shouldBlurPreviews() const {
    return m_privacy.isActive() && (m_privacy.blurThumbnails() || m_privacy.hideVisualSearchPreviews());
}

QString MediaDiffModel::shownName(bool sideB) const {
    const QString name = (sideB ? m_itemB : m_itemA).name();
    return m_privacy.isActive() && m_privacy.maskTitles() ? PrivacyMasker::mask(name) : name;
}

// Both items are passed in because a label depends on what the other copy's folder looks like. The
// single-path label serves as the fallback when the item's id has no entry, and masking comes last
// so that it covers either kind.
QString MediaDiffModel::folderLabel(bool sideB) const {
    const DuplicateItem& item = sideB ? m_itemB : m_itemA;
    const std::map<std::int64_t, QString> labels =
        DuplicateTriageHelper::distinguishingFolderLocations({m_itemA, m_itemB}, m_home);
    const auto found = labels.find(item.id);
    const QString label =
        found != labels.end() ? found->second : DuplicateTriageHelper::friendlyFolderLocation(item.path, m_home);
    return m_privacy.isActive() && m_privacy.maskPaths() ? PrivacyMasker::mask(label) : label;
}

// An unknown picture size is left out altogether, so the line has two parts instead of three and
// no empty gap between separators.
QString MediaDiffModel::detailsLine(bool sideB) const {
    const DuplicateItem& item = sideB ? m_itemB : m_itemA;
    QStringList parts{MetadataTexts::formattedSize(item.size)};
    if (const std::optional<QString> dims = formattedDims(item, sideB ? m_decodedSizeB : m_decodedSizeA)) parts << *dims;
    parts << folderLabel(sideB);
    return parts.join(QStringLiteral(" · "));
}

QString MediaDiffModel::titleLine(bool sideB) const {
    return formatted(QStringLiteral("%@: %@"), {sideB ? m_labelB : m_labelA, shownName(sideB)});
}

bool MediaDiffModel::holdsBackMotion() const { return m_flags.reduceMotion() || m_flags.lowPowerMode(); }

void MediaDiffModel::toggleShownSide() {
    m_flickerShowB = !m_flickerShowB;
    Q_EMIT blinkChanged();
}

void MediaDiffModel::stopTimer() {
    if (m_flickerTimer.isActive()) m_flickerTimer.stop();
}

// While motion is held back, a press swaps the picture once and leaves auto-play untouched.
// Otherwise the flag is flipped before the timer is started, because startFlickerTimer may clear
// it again.
void MediaDiffModel::pressAutoBlink() {
    if (holdsBackMotion()) {
        toggleShownSide();
        return;
    }
    m_flickerAutoPlay = !m_flickerAutoPlay;
    if (m_flickerAutoPlay) {
        startFlickerTimer();
    } else {
        stopTimer();
    }
    Q_EMIT blinkChanged();
}

// Checks the motion settings again, since blinkViewAppeared also comes here. When they forbid
// blinking, the flag is withdrawn so the button does not offer "Pause" for a timer that is not
// running.
void MediaDiffModel::startFlickerTimer() {
    if (holdsBackMotion()) {
        if (m_flickerAutoPlay) {
            m_flickerAutoPlay = false;
            Q_EMIT blinkChanged();
        }
        return;
    }
    m_flickerTimer.start();
    Q_EMIT blinkChanged();
}

// Works in one direction only: turning on Reduce Motion or Low Power Mode stops a running blink,
// but turning it off does not resume it. Auto-play has to be pressed again.
void MediaDiffModel::checkSuppression() {
    if (!holdsBackMotion() || !m_flickerAutoPlay) return;
    stopTimer();
    m_flickerAutoPlay = false;
    Q_EMIT blinkChanged();
}

void MediaDiffModel::blinkViewAppeared() {
    if (m_flickerAutoPlay) startFlickerTimer();
}

void MediaDiffModel::blinkViewDisappeared() {
    // Must be worked out before the two lines below, which clear both conditions; otherwise the
    // signal would never be sent. The side last shown is kept.
    const bool changed = m_flickerAutoPlay || m_flickerTimer.isActive();
    stopTimer();
    m_flickerAutoPlay = false;
    if (changed) Q_EMIT blinkChanged();
}

QString MediaDiffModel::showingText() const {
    return formatted(QStringLiteral("Showing: %@"), {m_flickerShowB ? m_labelB : m_labelA});
}

QString MediaDiffModel::autoBlinkTitle() const {
    return localized(m_flickerAutoPlay ? QStringLiteral("Pause") : QStringLiteral("Auto-Blink"));
}

// The wording follows the same test as pressAutoBlink, so it describes what a click will do at
// that moment.
QString MediaDiffModel::autoBlinkTooltip() const {
    return localized(holdsBackMotion()
                         ? QStringLiteral("Click to switch between files (Auto-Blink pauses when Reduce Motion or Low "
                                          "Power Mode is on)")
                         : QStringLiteral("Switch automatically between files, or click the image"));
}
