// Writes an edit timeline as an FCPXML 1.10 document: one event "Tallow Bins"
// holding one project whose storyline plays the clips back to back. The text
// is built by hand so its byte layout (indents, attribute order, line feeds)
// stays fixed. Called by the collections drawer and the timeline export
// sheet, which write the file themselves. Stateless; any thread.
#pragma once

#include "documents/TimelineSequence.h"

#include <QString>
#include <QUrl>
#include <cstdint>

namespace FCPXMLExporter {

// The document; never fails.
QString generateXML(const TimelineSequence& sequence);

// Whether the file is sound without pictures, by its extension: the common
// sound extensions, else the MIME type the extension names (audio, not video).
bool isAudioOnly(const QUrl& fileURL);

// A time as an FCPXML rational value ("frames×numerator/timebase s", or "0s").
QString rationalTime(double seconds, std::int64_t timebase, std::int64_t frameDurationNumerator);
QString rationalTimeFrames(std::int64_t frames, std::int64_t timebase, std::int64_t frameDurationNumerator);

// The text with &, <, >, " and ' escaped for an attribute value.
QString escaped(QString text);

}  // namespace FCPXMLExporter
