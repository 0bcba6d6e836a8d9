// Clipboard texts of a result's matched text: a tidied excerpt, or a citation
// that names the file and the place in it. The copy commands of the search
// panel, the browsing window, the preview and the quick actions call it with a
// result row's values; pure functions, any thread.
#pragma once

#include "index/Model.h"

#include <QString>
#include <optional>

namespace SnippetCitationFormatter {

// Drops the match marks, unifies line ends, removes blank lines at both ends
// and trims each line (only its end with `preserveIndentation`).
QString cleanExcerpt(const QString& text, bool preserveIndentation);

// "m:ss" below an hour, "h:mm:ss" from then on; "0:00" for a value that is not finite.
QString formatClock(double seconds);

QString formatAttribution(const QString& fileName, FileKind kind, SegmentKind segment,
                          std::optional<double> loc, std::optional<double> locEnd);

QString formatCitation(const QString& text, const QString& fileName, const std::optional<QString>& filePath,
                       FileKind kind, SegmentKind segment, std::optional<double> loc,
                       std::optional<double> locEnd);

} // namespace SnippetCitationFormatter
