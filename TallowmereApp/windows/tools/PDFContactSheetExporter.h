// The PDF contact sheet: result rows drawn as US Letter pages (612 × 792
// points) on a dark background, six thumbnail cards a page in two columns
// and three rows, each with the file's name, kind and details and its
// excerpt, under a header with the title and the query and over a footer
// with the page number. The File menu's "Export Results as PDF Contact
// Sheet…" and the browsing window's View Options menu call
// `exportWithSavePanel`.
//
// Thumbnails come first from the two memory caches (gathered on the GUI
// thread, which also draws the file-type icons); the rest are read while the
// document is built, and the document is streamed into a temporary file
// beside the output that replaces it whole, all on a pool thread.
#pragma once

#include "components/ResultRow.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class FilePicker;
class QWidget;

namespace PDFContactSheetExporter {

constexpr double pageWidth = 612;
constexpr double pageHeight = 792;
constexpr int cardsPerPage = 6;

// "Tallow_ContactSheet_2025-03-14.pdf" for that day.
QString defaultFileName(const QDate& utcDay);
int pageCount(int rows);
// "Query: "q"" or "All Media Assets".
QString subtitle(const QString& query);
QString footer(int page, int pages);
// "«" and "»" removed; past 55 characters (grapheme clusters) the first 50
// and "…". Nothing for a missing or empty excerpt.
std::optional<QString> excerptText(const std::optional<QString>& excerpt);
// Card `index` of a page in the sheet's own space: points from the page's
// bottom-left corner, y upwards.
QRectF cardRect(int index);

// What the build draws for each row: the thumbnail from the caches (by row
// id) and the file-type icon for rows that end up without one.
struct Pictures {
    QHash<QString, QImage> thumbnails;
    QHash<QString, QImage> icons;
};
// Memory caches only; renders nothing. GUI thread.
Pictures gather(const std::vector<ResultRow>& rows);
// The thumbnail of a row read from its file when the caches had none: a
// picture scaled to twice the box, a video's frame at its moment (1 s
// without one), a PDF's page. Any thread but the GUI thread.
QImage readThumbnail(const ResultRow& row, const QSizeF& box);

// Draws the document into `path` (replaced whole; nothing is left behind on
// failure). Returns the error message, empty on success. Any thread but the
// GUI thread.
QString write(const QString& path, const QString& title, const QString& query, const std::vector<ResultRow>& rows,
              const Pictures& pictures);

// Asks where to save (`picker`, default the desktop's dialogs), then builds
// and writes the sheet off the GUI thread with toasts for progress and the
// outcome, and shows the file in the file manager.
void exportWithSavePanel(const QString& title, const QString& query, const std::vector<ResultRow>& rows,
                         FilePicker* picker = nullptr, std::function<void(bool written)> finished = {});

} // namespace PDFContactSheetExporter
