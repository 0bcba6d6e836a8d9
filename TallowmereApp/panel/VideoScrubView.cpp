// Scrubbing frames of video cards.
#include "panel/VideoScrubView.h"

#include "components/ComponentPainter.h"
#include "extract/libraries/MediaReader.h"
#include "panel/HUDImageThumbnail.h"
#include "panel/PanelPainting.h"

#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>

using namespace ComponentPainter;

namespace {
// The long side of a decoded frame: a card's picture at twice its size.
constexpr int framePixels = 480;
} // namespace

VideoScrubView::VideoScrubView(std::function<void(const QString&)> changed, Decoder decoder, QObject* parent)
    : QObject(parent), m_changed(std::move(changed)),
      m_decoder(decoder ? std::move(decoder) : Decoder(&VideoScrubView::decodeWithMediaReader)),
      m_pool(std::make_unique<QThreadPool>()), m_frames(24 * 1024) {
    // Two videos at a time at the most: scrubbing must not crowd out the
    // thumbnails' own pool.
    m_pool->setMaxThreadCount(2);
}

VideoScrubView::~VideoScrubView() {
    // Answers still under way find the view gone and are dropped.
    m_pool->clear();
    // Decodes not yet started were dropped above, but running ones must end while this object
    // still exists, because they may still post their answer to it. Closing can therefore wait for
    // a decode in progress.
    m_pool->waitForDone();
}

int VideoScrubView::frameIndex(double fraction, int frames) {
    // NaN is caught first because converting it to int is undefined.
    if (frames <= 1 || std::isnan(fraction))
        return 0;
    // With 24 slices a fraction of 0.5 gives slice 12. A fraction of 1.0 gives 24, which the outer
    // clamp brings back to 23.
    return std::clamp(int(std::floor(std::clamp(fraction, 0.0, 1.0) * frames)), 0, frames - 1);
}

double VideoScrubView::frameTime(int index, std::optional<double> duration, int frames) {
    if (!duration || std::isnan(*duration) || *duration <= 0 || frames <= 0)
        return 0;
    const int slice = std::clamp(index, 0, frames - 1);
    // For a 48-second clip in 24 slices, slice 0 shows second 1, slice 12 second 25 and slice 23
    // second 47. The time thus stays clear of both the very start and the end of the clip.
    return *duration * (slice + 0.5) / frames;
}

QRectF VideoScrubView::fittedRect(const QRectF& area, const QSizeF& frameSize) {
    if (frameSize.isEmpty())
        return {};
    // Small frames are enlarged too: 160 by 90 in an area of 240 by 240 becomes 240 by 135.
    const QSizeF fitted = frameSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QString VideoScrubView::key(const QString& url, int index) { return url + u'#' + QString::number(index); }

void VideoScrubView::setPointer(const QString& url, std::optional<double> fraction) {
    if (!fraction) {
        // Moving between cards may report the new card before the old one is left. The late leave
        // must not clear the new card's pointer.
        if (url == m_pointerURL) {
            m_pointerURL.clear();
            m_pointerIndex = -1;
        }
        return;
    }
    m_pointerURL = url;
    m_pointerIndex = frameIndex(*fraction);
    request(url, m_pointerIndex);
}

QImage VideoScrubView::frame(const QString& url) const {
    if (url != m_pointerURL || m_pointerIndex < 0)
        return {};
    // The pointer's slice, else the kept slice nearest to it.
    for (int distance = 0; distance < frameCount; ++distance) {
        // Searches outwards, with the earlier slice winning a tie: for pointer slice 5 the order
        // is 5, 4, 6, 3, 7.
        for (int index : {m_pointerIndex - distance, m_pointerIndex + distance}) {
            if (index < 0 || index >= frameCount)
                continue;
            if (const QImage* held = m_frames.object(key(url, index)))
                return *held;
        }
    }
    return {};
}

void VideoScrubView::request(const QString& url, int index) {
    Video& video = m_videos[url];
    if (video.failed || video.empty.contains(index) || m_frames.contains(key(url, index)))
        return;
    // While a decode runs, a newer wish simply overwrites the older one. If slice 3 is decoding
    // and the pointer passes 7 and stops at 9, only 9 is decoded next.
    video.wanted = index;
    if (!video.busy)
        start(url, index);
}

void VideoScrubView::start(const QString& url, int index) {
    Video& video = m_videos[url];
    video.busy = true;
    video.wanted = -1;
    ++m_decodes;
    const std::optional<double> duration = video.duration;
    QPointer<VideoScrubView> self(this);
    // The worker gets copies of the decoder and the known duration, so it does not read m_videos
    // or other members that the GUI thread may be changing.
    const Decoder decoder = m_decoder;
    m_pool->start([self, decoder, url, index, duration] {
        const Decoded decoded = decoder(url, duration, index);
        if (!self)
            return;
        // The queued call brings the answer to this object's thread, so the cache and the video
        // table are only touched there.
        QMetaObject::invokeMethod(
            self.data(),
            [self, url, index, decoded] {
                if (self)
                    self->finished(url, index, decoded);
            },
            Qt::QueuedConnection);
    });
}

void VideoScrubView::finished(const QString& url, int index, const Decoded& decoded) {
    Video& video = m_videos[url];
    video.busy = false;
    // Kept for later slices, which are then decoded with a known duration.
    if (decoded.duration)
        video.duration = decoded.duration;
    if (decoded.image.isNull()) {
        // Nothing to show and nothing known about the clip: not a video we
        // can read, so it is not asked again.
        if (!video.duration)
            video.failed = true;
        // Remembered so that request() does not decode this slice again each time the pointer
        // crosses it. Other slices of the clip may still be tried.
        video.empty.insert(index);
    } else {
        // The cache owns the new image and evicts the least recently used ones when full. A 480 by
        // 270 frame at 4 bytes a pixel costs 506 KiB, so the limit of 24576 KiB holds about 48 of
        // them. The minimum of 1 keeps tiny frames from counting as free.
        m_frames.insert(key(url, index), new QImage(decoded.image),
                        std::max<qsizetype>(1, decoded.image.sizeInBytes() / 1024));
        if (m_changed && url == m_pointerURL)
            m_changed(url);
    }
    // Only the latest slice asked for while this one decoded.
    if (!video.failed && video.wanted >= 0 && !video.empty.contains(video.wanted) &&
        !m_frames.contains(key(url, video.wanted)))
        start(url, video.wanted);
}

VideoScrubView::Decoded VideoScrubView::decodeWithMediaReader(const QString& path, std::optional<double> duration,
                                                             int index) {
    const auto limit = std::chrono::milliseconds(qint64(timeLimitSeconds * 1000));
    MediaReader reader(path, limit);
    if (!reader.isOpen() || !reader.hasVideo())
        return {};
    Decoded decoded;
    // If the duration stays unknown, frameTime() gives 0 and every slice asks for the frame at the
    // start.
    decoded.duration = duration ? duration : reader.duration();
    const double at = frameTime(index, decoded.duration);
    std::optional<MediaReader::Frame> frame = reader.exactFrame(at, framePixels);
    // When the exact frame cannot be had, a key frame for the same time stands in, so the slice is
    // not left empty.
    if (!frame || frame->image.isNull())
        frame = reader.keyFrame(at, framePixels);
    if (frame)
        decoded.image = frame->image;
    return decoded;
}

void VideoScrubView::paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& frame,
                           bool selected) {
    if (frame.isNull()) {
        HUDImageThumbnail::paint(painter, area, url, QImage(), false, selected, std::nullopt);
        return;
    }
    const QRectF box = fittedRect(area, frame.deviceIndependentSize());
    PanelPainting::drawRounded(painter, box, frame, 8, false);
    PanelPainting::roundedBox(painter, box, 8, Qt::transparent,
                              color(selected ? Tokens::hudCardSelectedBorder() : Tokens::hudTileBorder()),
                              selected ? 1.5 : 0.5);
}
