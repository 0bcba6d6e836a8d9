// Loads one file into the segments the document analysis library works on: a
// PDF page by page, a document or a picture's recognised text as one segment,
// else a search hit's excerpt, else the file read as plain text (at most
// 16 MiB, cut at a character boundary; never a PDF's raw bytes). Never fails: an unreadable file gives
// no segments. Blocks its caller while it reads and recognises; any thread.
#pragma once

#include "documents/DocumentSegment.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace ForensicInspector {

QList<DocumentSegment> loadSegments(const QUrl& fileURL, std::optional<double> loc = std::nullopt,
                                    const std::optional<QString>& excerpt = std::nullopt);

}  // namespace ForensicInspector
