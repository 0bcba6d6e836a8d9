// One piece of a document's text with where it came from: the file, the
// 1-based page (1 for a source with a single text) and the moment in a media
// file. Made by ForensicInspector; read by the slicer, the extractors and the
// quote verifier. Plain value.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

struct DocumentSegment {
    QUrl fileURL;
    std::optional<std::int64_t> pageNumber;
    std::optional<double> timecode;  // seconds
    QString text;

    bool operator==(const DocumentSegment&) const = default;
};
