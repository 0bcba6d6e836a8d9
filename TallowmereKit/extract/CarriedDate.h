// When a file says it was made, from its own contents: a picture's Exif
// DateTimeOriginal, a video's or sound's container creation time (QuickTime,
// MP4, Matroska), a PDF's CreationDate. Unlike the file system's dates these
// survive a copy. Read through the field readers (PictureDate, the one media
// prober MediaStreamProbe, PdfFactsReader), the reader chosen by the file's
// name. Used by the organizer's timeline recipes and the metadata inspector;
// stateless, any thread.
#pragma once

#include "Platform/Calendar.h"

#include <QString>
#include <optional>

namespace CarriedDate {

// Seconds since 1970 of the moment the file carries; an Exif date, which
// states the wall-clock time alone, is read in `calendar`'s time zone. None
// when the file states no plausible date (a zero QuickTime date, a date
// before 1971 or garbage) or cannot be read.
std::optional<double> read(const QString& path, const Calendar& calendar);

// An Exif date ("2024:05:01 14:30:00") in `calendar`'s time zone.
std::optional<double> fromExif(const QString& text, const Calendar& calendar);
// An ISO 8601 moment as FFmpeg gives a container's creation time
// ("2024-05-01T14:30:00.000000Z"); digits past the milliseconds are dropped.
std::optional<double> fromISO(const QString& text);

} // namespace CarriedDate
