// Reads a table out of a picture or a PDF page: recognises its text, groups
// the recognised blocks into rows by their vertical centres, finds the
// columns by clustering the blocks' left and right edges, and returns the
// cells with a tab-separated and a Markdown text. Called by the preview
// actions and menus to copy a table. Stateless; the file forms block their
// caller for the recognition (up to its 120-second time-out); any thread.
#pragma once

#include "extract/RecognizedTextBlock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TableExtractionResult {
    QList<QStringList> rows;  // top row first; unpadded
    QString tsv;
    QString markdown;

    bool operator==(const TableExtractionResult&) const = default;
};

namespace TableExtractor {

// Absent when fewer than 2 blocks or no row with text is left.
std::optional<TableExtractionResult> extractTable(const QList<RecognizedTextBlock>& blocks);
// From a picture file or a PDF's page (index clamped into the document);
// absent when the file cannot be read.
std::optional<TableExtractionResult> extractTable(const QString& path, int pageIndex);
inline std::optional<TableExtractionResult> extractTableFromImageAt(const QString& path) { return extractTable(path, 0); }

// The rows as TSV and as Markdown (first row the header).
QString tsv(const QList<QStringList>& rows);
QString markdown(const QList<QStringList>& rows);

}  // namespace TableExtractor
