// See FileTime.h.
#include "Platform/FileTime.h"

#include <cmath>

namespace FileTime {

bool same(double notedSeconds, double diskSeconds)
{
    return std::isfinite(notedSeconds) && std::isfinite(diskSeconds)
           && std::abs(notedSeconds - diskSeconds) < precisionSeconds + roundingSeconds;
}

bool same(const std::optional<double>& notedSeconds, const std::optional<double>& diskSeconds)
{
    return notedSeconds && diskSeconds && same(*notedSeconds, *diskSeconds);
}

bool same(const QDateTime& noted, const QDateTime& disk)
{
    // An invalid time becomes an empty optional, so two invalid times don't match either.
    return same(seconds(noted), seconds(disk));
}

std::optional<double> seconds(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace FileTime
