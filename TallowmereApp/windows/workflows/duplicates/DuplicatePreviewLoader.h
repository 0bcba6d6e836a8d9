// What the duplicate cleaner shows of a file: a preview picture (at most 680
// pixels on its long side for pictures and videos; a PDF's first page in
// 520 × 680) and the file's true pixel size after orientation. Pictures are
// read scaled by their decoder, never in full; vector drawings are rendered
// and carry no sizes; videos give their first frame; other files give the
// empty result without touching the disk. Results with a picture are kept in
// a process-wide cache of 120 entries (thread-safe). `load` and the probes
// read files: call them off the GUI thread, or use `loadAsync`, which runs
// on the pool and answers on the GUI thread while the receiver lives.
#pragma once

#include "cleanup/DuplicateItem.h"
#include "duplicates/DuplicateTriageHelper.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

struct DuplicatePreviewResult {
    std::optional<QImage> image;
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    // The raster the preview stands for; absent for vector pictures and PDF.
    std::optional<int> rasterPixelWidth;
    std::optional<int> rasterPixelHeight;
};

namespace DuplicatePreviewLoader {

constexpr int previewSize = 680;
constexpr int cacheLimit = 120;

// True for the extensions that may hold transparent pixels.
bool mayHaveTransparency(const QString& path);
// The cached result, without loading.
std::optional<DuplicatePreviewResult> cachedResult(const QString& path);
// Loads (or answers from the cache). Reads the file: not on the GUI thread.
DuplicatePreviewResult load(const QString& path);
// Loads on the pool; `done` runs on the GUI thread unless `receiver` is gone.
void loadAsync(const QString& path, QObject* receiver, std::function<void(const DuplicatePreviewResult&)> done);
// A picture's stored size after orientation, read without decoding; none
// for vector pictures, other kinds and unreadable files.
std::optional<std::pair<int, int>> probeImageDimensions(const QString& path);
// The sizes of the group's pictures not yet known (neither in `existing`
// nor recorded on the item); stops early when `cancelled` is set.
DuplicateTriageHelper::Dimensions probeGroupDimensions(const std::vector<DuplicateItem>& items,
                                                       const DuplicateTriageHelper::Dimensions& existing,
                                                       const std::atomic<bool>* cancelled = nullptr);
// Empties the cache (tests).
void clearCache();
// Drops the cached preview of one file.
void forget(const QString& path);

} // namespace DuplicatePreviewLoader
