// The row of small still frames the clip exporter's trim timeline shows: a
// number of frames spread evenly over a stretch of a video, decoded with the
// media reader (FFmpeg; turned upright by the stream's rotation), at most
// 160 × 90 pixels each. Recent strips are kept in memory (64 strips) and
// handed out again for the same request; under heat or power saving fewer
// frames are made, none when critically hot. A strip costs one seek per frame
// whatever the video's length, decoded at background priority on a thread of
// its own. One shared instance; `generateStrip` blocks its
// caller (the exporter's background threads) and any number may run at once.
#pragma once

#include "Platform/PowerState.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class FilmstripThumbnailGenerator {
public:
    static FilmstripThumbnailGenerator& shared();
    // A generator that reads the machine's heat and power saving from `power`.
    explicit FilmstripThumbnailGenerator(PowerState& power);

    // `count` frames over `duration` seconds (the rest of the file when
    // absent) from `start`; empty on any failure, when `cancelled` is set
    // (frames made so far are dropped), or for a start or duration that is
    // not a finite time of at most `longestSeconds`.
    std::vector<QImage> generateStrip(const QString& path, int count, double start,
                                      std::optional<double> duration = std::nullopt,
                                      const std::atomic<bool>* cancelled = nullptr);
    void clearCache();

    // 0 when critically hot or for a count of 0 or less; at most 6 when
    // seriously hot or saving power; else `requested`.
    static int effectiveFrameCount(int requested, ThermalState thermalState, bool isLowPowerMode);

    // "path:start×100:duration×100 (or -100):count", the hundredths truncated.
    static QString cacheKey(const QString& path, double start, std::optional<double> duration, int count);

    // Longest start or duration accepted: far beyond any video, and small
    // enough that its hundredths fit the cache key's integers.
    static constexpr double longestSeconds = 1e9;
    static constexpr int maxWidth = 160;
    static constexpr int maxHeight = 90;
    static constexpr std::size_t cacheCountLimit = 64;

    // How many strips were decoded rather than taken from the cache (tests).
    int stripsDecoded() const { return m_decoded.load(); }

private:
    std::optional<std::vector<QImage>> cached(const QString& key, std::size_t count);
    void store(const QString& key, std::vector<QImage> strip);

    PowerState& m_power;
    std::atomic<int> m_decoded{0};
    // Least recently used first; guarded by m_lock.
    std::mutex m_lock;
    std::list<std::pair<QString, std::vector<QImage>>> m_entries;
    std::unordered_map<QString, std::list<std::pair<QString, std::vector<QImage>>>::iterator> m_index;
};
