// Compares the text of two files line by line as sets of lines: the lines
// each lacks from the other, the lines they share, and the Jaccard similarity
// of their distinct lines with a one-line summary. PDFs are compared by their
// pages' text and pictures by their recognised text; each text is read whole
// up to 16 MiB. Blocks its caller; any thread.
#pragma once

#include "documents/DocumentDiffResult.h"

#include <QStringList>
#include <QUrl>
#include <optional>

namespace DocumentDiffEngine {

// Throws the reader's ExtractError when the first file, or else the second,
// cannot be read. `focus` does not change the comparison.
DocumentDiffResult compare(const QUrl& urlA, const QUrl& urlB, const std::optional<QString>& focus = std::nullopt);

// The comparison of two texts already read.
DocumentDiffResult compareTexts(const QUrl& urlA, const QString& textA, const QUrl& urlB, const QString& textB);

// The whole percentage of a similarity, computed in integers: shared × 100
// divided by the distinct lines of either file, truncated (29 shared of 100
// gives 29, where 29.0 / 100 × 100 in floating point truncates to 28).
std::int64_t wholePercent(std::int64_t shared, std::int64_t either);

// The text's lines, split at every line break, trimmed of blanks, empty ones dropped.
QStringList nonEmptyLines(const QString& text);

}  // namespace DocumentDiffEngine
