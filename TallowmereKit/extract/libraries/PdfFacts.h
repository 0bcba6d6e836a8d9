// Reads a PDF's page count, encryption flag and document attributes with
// poppler, without rendering anything. Used by the metadata inspector and the
// time estimate on their callers' threads.
#pragma once

#include <QString>
#include <optional>

struct PdfFacts {
    int pageCount = 0;
    bool isEncrypted = false;
    // Present when the document carries the attribute (even when empty).
    std::optional<QString> title;
    std::optional<QString> author;
    std::optional<QString> creator;
};

namespace PdfFactsReader {
// Absent when the file is not a readable PDF.
std::optional<PdfFacts> read(const QString& path);
// Pages alone; none when the file cannot be opened or has none (locked documents count).
std::optional<int> pageCount(const QString& path);
} // namespace PdfFactsReader
