// Reads a PDF's page count, encryption flag, creation date and document
// attributes with poppler, without rendering anything. Used by the metadata
// inspector and the time estimate on their callers' threads.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

struct PdfFacts {
    int pageCount = 0;
    bool isEncrypted = false;
    // Present when the document carries the attribute (even when empty).
    std::optional<QString> title;
    std::optional<QString> author;
    std::optional<QString> creator;
    // The document's own creation date.
    std::optional<QDateTime> created;
};

namespace PdfFactsReader {
// Absent when the file is not a readable PDF.
std::optional<PdfFacts> read(const QString& path);
// Pages alone; none when the file cannot be opened, is locked or has none.
std::optional<int> pageCount(const QString& path);
} // namespace PdfFactsReader
