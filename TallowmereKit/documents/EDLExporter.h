// Writes an edit timeline as a CMX 3600 edit decision list in non-drop-frame
// timecode: one cut event per clip, laid back to back on the record side,
// each followed by comments naming the clip and its file. Called by the
// collections drawer and the timeline export sheet, which write the file.
// Stateless; any thread.
#pragma once

#include "documents/TimelineSequence.h"

#include <QString>
#include <cstdint>

namespace EDLExporter {

// The list; never fails.
QString generateEDL(const TimelineSequence& sequence);

// HH:MM:SS:FF counting in the rate rounded to whole frames (29.97 in 30s);
// negative counts are 0, hours are not wrapped; a rate below 2 counts in
// whole seconds, one that is not finite or beyond any real rate in 24s.
QString formatTimecode(std::int64_t frames, double fps);
// The same from seconds (rounded to frames at the exact rate); seconds or a
// rate that are not finite count as 0 seconds and 24 fps.
QString formatTimecodeSeconds(double seconds, double fps);

}  // namespace EDLExporter
