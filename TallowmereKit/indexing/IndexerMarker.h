// Which file the indexer is reading or committing right now, for the watchdog
// and for the marker file beside the index that names the file a helper died
// on. Shared by every indexer of the process; each preparation thread binds
// the index (and marker file) whose job it reads.
#pragma once

#include <QString>

#include <optional>

class MarkerFile;

namespace IndexerMarker {

// Seconds since the epoch, as the marker records them.
double now();
// Binds the calling thread to an index file and its marker file (or none).
void bindThread(const QString& indexFile, MarkerFile* file);
// The file the calling thread reads now, or none when it ends reading; the
// bound marker file follows.
void setReading(const std::optional<QString>& path);
// The file being embedded and written into `index`, or none.
void setCommitting(const std::optional<QString>& path, const QString& index);

} // namespace IndexerMarker
