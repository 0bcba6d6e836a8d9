// Clip normalisation: the writers count frames from these times, so a time
// that is not a finite number within range never gets that far.
#include "documents/TimelineClip.h"

#include <cmath>

namespace {
bool usable(double seconds) { return std::isfinite(seconds) && std::fabs(seconds) <= TimelineClip::longestSeconds; }
}  // namespace

TimelineClip::TimelineClip(QUuid id, QUrl fileURL, QString fileName, double start, double end,
                           std::optional<QString> name)
    : id(id), fileURL(std::move(fileURL)), fileName(std::move(fileName)), name(std::move(name)) {
    startTime = usable(start) && start >= 0 ? start : 0;
    endTime = usable(end) && startTime < end ? end : startTime + 0.1;
}
