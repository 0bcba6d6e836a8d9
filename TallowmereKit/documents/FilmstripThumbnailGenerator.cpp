// Filmstrips: frame times, decoding through the media reader, the strip cache.
#include "documents/FilmstripThumbnailGenerator.h"

#include "Platform/CPUPriority.h"
#include "extract/libraries/MediaReader.h"

#include <algorithm>
#include <cmath>

namespace {

bool usableTime(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= FilmstripThumbnailGenerator::longestSeconds;
}

bool isCancelled(const std::atomic<bool>* cancelled) { return cancelled && cancelled->load(); }

QImage fitted(const QImage& image) {
    if (image.width() <= FilmstripThumbnailGenerator::maxWidth && image.height() <= FilmstripThumbnailGenerator::maxHeight)
        return image;
    return image.scaled(FilmstripThumbnailGenerator::maxWidth, FilmstripThumbnailGenerator::maxHeight,
                        Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

FilmstripThumbnailGenerator& FilmstripThumbnailGenerator::shared() {
    static FilmstripThumbnailGenerator generator(PowerState::shared());
    return generator;
}

FilmstripThumbnailGenerator::FilmstripThumbnailGenerator(PowerState& power) : m_power(power) {}

int FilmstripThumbnailGenerator::effectiveFrameCount(int requested, ThermalState thermalState, bool isLowPowerMode) {
    if (requested <= 0 || thermalState == ThermalState::critical) return 0;
    if (thermalState == ThermalState::serious || isLowPowerMode) return std::min(requested, 6);
    return requested;
}

QString FilmstripThumbnailGenerator::cacheKey(const QString& path, double start, std::optional<double> duration, int count) {
    // Callers pass only times within longestSeconds, so the hundredths fit.
    const long long startField = (long long)(std::trunc(start * 100));
    const long long durationField = duration ? (long long)(std::trunc(*duration * 100)) : -100;
    return QStringLiteral("%1:%2:%3:%4").arg(path).arg(startField).arg(durationField).arg(count);
}

std::vector<QImage> FilmstripThumbnailGenerator::generateStrip(const QString& path, int count, double start,
                                                               std::optional<double> duration,
                                                               const std::atomic<bool>* cancelled) {
    if (count <= 0 || isCancelled(cancelled)) return {};
    // Times that no integer holds are refused before the key truncates them.
    if (!usableTime(start) || (duration && !usableTime(*duration))) return {};
    const PowerConditions conditions = m_power.conditions();
    if (conditions.thermalState == ThermalState::critical) return {};
    const int n = effectiveFrameCount(count, conditions.thermalState, conditions.isLowPowerMode);
    if (n <= 0) return {};
    const QString key = cacheKey(path, start, duration, n);
    if (auto hit = cached(key, std::size_t(n))) return *hit;

    MediaReader reader(path);
    if (!reader.isOpen() || !reader.hasVideo() || isCancelled(cancelled)) return {};
    const std::optional<double> length = reader.duration();
    if (!length || !std::isfinite(*length) || *length <= 0) return {};
    const double d = *length;
    const double s = std::clamp(start, 0.0, d);
    double span = duration ? *duration : d - s;
    span = std::min(span, d - s);
    if (!(span > 0.05)) return {};

    const double step = span / n;
    // A frame may come from up to half a slot (at most 1 s) either side of its
    // time: the key frame at or before it when that is near enough, which
    // costs one seek and one decoded frame; else the exact frame.
    const double tolerance = std::min(step * 0.5, 1.0);
    // Timescale 600, as the times are handed to the decoder.
    const auto onTimescale = [](double seconds) { return std::round(seconds * 600) / 600; };
    ++m_decoded;
    std::vector<QImage> strip;
    // The decoding runs at background priority on a thread of its own, which
    // ends with it; the caller's own priority is never touched.
    CPUPriority::runLowered([&] {
        strip.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            if (isCancelled(cancelled)) {
                strip.clear();  // frames already made are dropped
                return;
            }
            const double time = onTimescale(std::min(s + step * (i + 0.5), d - 0.02));
            std::optional<MediaReader::Frame> frame = reader.keyFrame(time, maxWidth);
            if (!frame || std::fabs(frame->time - time) > tolerance) frame = reader.exactFrame(time, maxWidth);
            if (frame && !frame->image.isNull()) strip.push_back(fitted(frame->image));
            else if (!strip.empty()) strip.push_back(strip.back());  // a failed frame repeats the one before
        }
    });
    if (isCancelled(cancelled)) return {};
    if (!strip.empty()) store(key, strip);
    return strip;
}

void FilmstripThumbnailGenerator::clearCache() {
    std::lock_guard guard(m_lock);
    m_entries.clear();
    m_index.clear();
}

std::optional<std::vector<QImage>> FilmstripThumbnailGenerator::cached(const QString& key, std::size_t count) {
    std::lock_guard guard(m_lock);
    const auto found = m_index.find(key);
    if (found == m_index.end() || found->second->second.size() != count) return std::nullopt;
    m_entries.splice(m_entries.end(), m_entries, found->second);
    return found->second->second;
}

void FilmstripThumbnailGenerator::store(const QString& key, std::vector<QImage> strip) {
    std::lock_guard guard(m_lock);
    if (const auto found = m_index.find(key); found != m_index.end()) {
        m_entries.erase(found->second);
        m_index.erase(found);
    }
    m_entries.emplace_back(key, std::move(strip));
    m_index[key] = std::prev(m_entries.end());
    while (m_entries.size() > cacheCountLimit) {
        m_index.erase(m_entries.front().first);
        m_entries.pop_front();
    }
}
