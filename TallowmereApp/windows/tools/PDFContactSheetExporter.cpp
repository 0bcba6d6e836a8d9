// The contact sheet's geometry, texts, thumbnails and document.
#include "tools/PDFContactSheetExporter.h"

#include "collections/FilePicker.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/GuiThreadInbox.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/libraries/FittedPicture.h"
#include "extract/libraries/PictureFile.h"
#include "index/SafeSpecManager.h"
#include "components/FileManagerReveal.h"
#include "previewrender/Previews.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <chrono>
#include <cmath>

using StringTable::formatted;
using StringTable::localized;

namespace PDFContactSheetExporter {

namespace {

// Channels run from 0 to 1, not to 255.
QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// The sheet's own space has its origin at the bottom left; Qt's at the top left.
QRectF toPage(const QRectF& sheet) { return QRectF(sheet.x(), pageHeight - sheet.y() - sheet.height(), sheet.width(), sheet.height()); }

// Text drawn with its line box's lower-left corner at (x, y) of the sheet's space.
void drawText(QPainter& painter, const QString& text, double x, double y, const QFont& font, const QColor& color) {
    // Qt places text by its baseline, which lies one descent above the bottom of the line box. For
    // y = 736 and a descent of 3, the baseline is 792 - 736 - 3 = 53 points below the page's top.
    painter.setFont(font);
    painter.setPen(color);
    // Measured for the painter's device, as the screen's metrics can differ from those of the PDF
    // and would shift the baseline.
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF(x, pageHeight - y - metrics.descent()), text);
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Splits by what a reader sees as one character, so a cut never separates a letter from its accent
// or halves a surrogate pair. For "e", a combining accent and "x", the boundaries are 2 and 3,
// which gives two clusters. An empty text gives an empty list.
QStringList graphemes(const QString& text) {
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        clusters << text.mid(start, finder.position() - start);
        start = finder.position();
    }
    return clusters;
}

void drawCard(QPainter& painter, const ResultRow& row, const QRectF& card, const Pictures& pictures) {
    // The card arrives in the sheet's space and is flipped only for drawing. The first card has y
    // = 514 and height 186, so its top edge is 700 there and 792 - 514 - 186 = 92 on the page; the
    // picture box, 8 points further in, starts at 100.
    const QRectF shown = toPage(card);
    const QPainterPath body = roundedPath(shown, 6);
    painter.fillPath(body, rgb(0.12, 0.14, 0.17));
    painter.strokePath(body, QPen(rgb(0.2, 0.24, 0.28, 0.8), 0.5));
    const double minX = card.left();
    const double maxY = card.bottom();  // the sheet's y grows upwards: its top edge
    const QRectF box(minX + 8, maxY - 110 - 8, card.width() - 16, 110);
    const QRectF boxShown = toPage(box);
    painter.fillPath(roundedPath(boxShown, 4), rgb(0.05, 0.05, 0.07));
    QImage thumbnail = pictures.thumbnails.value(row.id);
    // Reads the file only when the caches had nothing, which is why the drawing belongs on a pool
    // thread. The icon is the last resort, for rows where this also fails.
    if (thumbnail.isNull()) thumbnail = readThumbnail(row, box.size());
    if (!thumbnail.isNull()) {
        painter.drawImage(boxShown, thumbnail);  // stretched over the box
    } else if (const QImage icon = pictures.icons.value(row.id); !icon.isNull()) {
        // Saved and restored so that the lowered opacity does not carry over to the texts and the
        // cards that follow.
        painter.save();
        painter.setOpacity(0.7);
        painter.drawImage(QRectF(boxShown.center().x() - 20, boxShown.center().y() - 20, 40, 40), icon);
        painter.restore();
    }
    // The three text lines hang from the card's top edge, at 136, 151 and 165 points below it; the
    // picture box ends at 118.
    drawText(painter, row.name, minX + 10, maxY - 136, AppTypography::system(10.5, QFont::Bold), Qt::white);
    drawText(painter, ResultRow::kindLabel(row.kind).toUpper() + QStringLiteral(" · ") + row.details(), minX + 10, maxY - 151,
             AppTypography::system(8.5, QFont::Normal, AppTypography::Design::monospaced), rgb(0.02, 0.71, 0.83));
    if (const std::optional<QString> excerpt = excerptText(row.excerpt))
        drawText(painter, *excerpt, minX + 10, maxY - 165, AppTypography::system(8.5), rgb(0.75, 0.78, 0.82));
}

} // namespace

QString defaultFileName(const QDate& utcDay) {
    return QStringLiteral("Tallow_ContactSheet_") + utcDay.toString(Qt::ISODate) + QStringLiteral(".pdf");
}

// Dividing by a double keeps the fraction for rounding up: 6 rows give 1 page and 7 give 2. No
// rows still give one page, with header and footer only.
int pageCount(int rows) { return std::max(1, int(std::ceil(rows / double(cardsPerPage)))); }

QString subtitle(const QString& query) {
    return query.isEmpty() ? QStringLiteral("All Media Assets") : QStringLiteral("Query: \"") + query + u'"';
}

QString footer(int page, int pages) {
    return QStringLiteral("Tallow Studio · Page %1 of %2").arg(page).arg(pages);
}

std::optional<QString> excerptText(const std::optional<QString>& excerpt) {
    if (!excerpt || excerpt->isEmpty()) return std::nullopt;
    QString text = *excerpt;
    text.remove(QChar(0x00AB)).remove(QChar(0x00BB));
    const QStringList clusters = graphemes(text);
    // Counted after the quote marks are gone. Texts of 51 to 55 clusters stay whole, so a cut
    // always drops at least six: 56 clusters become 50 and the ellipsis.
    if (clusters.size() > 55) return clusters.mid(0, 50).join(QString()) + QChar(0x2026);
    return text;
}

// The index counts within the page, from 0 to 5, left to right and then down. Index 3 is column 1,
// row 1: x = 36 + 278 = 314 and y = 702 - 400 + 12 = 314. Its right edge is 576, which leaves the
// same 36 point margin as on the left. The steps of 278 and 200 leave gaps of 16 and 14 between
// cards.
QRectF cardRect(int index) {
    const int column = index % 2;
    const int row = index / 2;
    return QRectF(36 + 278 * column, 702 - 200 * (row + 1) + 12, 262, 186);
}

Pictures gather(const std::vector<ResultRow>& rows) {
    Pictures pictures;
    QMimeDatabase types;
    for (const ResultRow& row : rows) {
        QImage found;
        // Goes from the largest size down and stops at the first hit, so the sharpest cached
        // picture wins.
        for (const double side : {240.0, 200.0, 160.0, 120.0, 64.0}) {
            found = Previews::shared().cached(Previews::key(row, side, 2));
            // This cache is asked by file alone, so a row with a location skips it: the picture
            // could show another moment or page than the one matched.
            if (found.isNull() && !row.loc) found = Thumbnails::shared().cached(row.url, side, 2);
            if (!found.isNull()) break;
        }
        if (!found.isNull()) {
            // A row with a cached thumbnail needs no icon. The others get one now, because whether
            // their file can be read is known only later, on the pool thread.
            pictures.thumbnails.insert(row.id, found);
            continue;
        }
        // The type's icon by the name alone (no read of the file here).
        const QMimeType type = types.mimeTypeForFile(row.url, QMimeDatabase::MatchExtension);
        // Tries the type's own icon first, then the generic one; if the theme has neither, the
        // symbol below stands in.
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        // Turned into a QImage here, since pixmaps belong to the GUI thread and the drawing
        // happens elsewhere.
        QImage image = icon.isNull() ? QImage() : icon.pixmap(80, 80).toImage();
        if (image.isNull())
            image = SymbolIcons::pixmap(QStringLiteral("doc.fill"), 80, QColor(190, 196, 204)).toImage();
        pictures.icons.insert(row.id, image);
    }
    return pictures;
}

QImage readThumbnail(const ResultRow& row, const QSizeF& box) {
    // For the 246 × 110 box of a card this gives 492 pixels.
    const int limit = int(std::ceil(2 * std::max(box.width(), box.height())));
    if (row.kind == FileKind::screenshot || row.kind == FileKind::image) {
        PictureFile file(row.url);
        if (!file.isOpen()) return {};
        std::unique_ptr<QImageReader> reader = file.reader();
        // Applies the orientation stored in the file; without it, many phone photos would lie on
        // their side.
        reader->setAutoTransform(true);
        // In megabytes, and a static setting in Qt, so it holds for the whole process and not just
        // for this reader. A picture needing more fails to load.
        reader->setAllocationLimit(320);
        return FittedPicture::read(*reader, limit);
    }
    if (row.kind == FileKind::video) {
        MediaReader reader(row.url, std::chrono::seconds(10));
        if (!reader.isOpen() || !reader.hasVideo()) return {};
        const std::optional<MediaReader::Frame> frame = reader.frameWithin(row.loc.value_or(1.0), 0.5, limit);
        return frame ? frame->image : QImage();
    }
    // Goes by the suffix, so a PDF listed under another kind still shows a page.
    if (QFileInfo(row.url).suffix().toLower() == QLatin1String("pdf")) {
        PdfDocument document(row.url);
        if (document.status() != PdfDocument::Status::ok) return {};
        // Only for a PDF row is the location a page number. It counts from 1 and the document from
        // 0: location 3 renders page 2, and a missing location or 0 renders the first page.
        const int page = std::max((row.kind == FileKind::pdf && row.loc ? int(*row.loc) : 1) - 1, 0);
        if (page >= document.pageCount()) return {};
        return document.render(page, limit);
    }
    return {};
}

QString write(const QString& path, const QString& title, const QString& query, const std::vector<ResultRow>& rows,
              const Pictures& pictures) {
    // Streamed into a temporary file beside the output; it replaces the
    // output only once every page is drawn.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const int pages = pageCount(int(rows.size()));
    {
        // Writer and painter live in this block so that both are gone, and have let go of the
        // file, before its size is checked and it is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QString());
        // At 72 dots per inch one painter unit is one point, so the layout's numbers can be used
        // as they are.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Without this the painter's origin would lie inside the margins, which would shift the
        // layout and leave a border around the background.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return localized(QStringLiteral("The PDF document could not be started."));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        for (int page = 0; page < pages; ++page) {
            // begin() has already opened the first page, so a call there would leave a blank one
            // in front.
            if (page > 0) writer.newPage();
            painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), rgb(0.08, 0.09, 0.11));
            drawText(painter, title, 36, 736, AppTypography::system(14, QFont::Bold), rgb(0.96, 0.97, 0.98));
            drawText(painter, subtitle(query), 36, 722, AppTypography::system(10), rgb(0.96, 0.62, 0.04));
            painter.setPen(QPen(rgb(0.2, 0.22, 0.26), 1));
            painter.drawLine(QPointF(36, pageHeight - 714), QPointF(576, pageHeight - 714));
            const int first = page * cardsPerPage;
            // The last page may be partly filled: with 14 rows, the third page runs from 12 to
            // min(18, 14) = 14 and gets two cards.
            const int last = std::min(first + cardsPerPage, int(rows.size()));
            for (int index = first; index < last; ++index)
                drawCard(painter, rows[size_t(index)], cardRect(index - first), pictures);
            drawText(painter, footer(page + 1, pages), 36, 18,
                     AppTypography::system(9, QFont::Normal, AppTypography::Design::monospaced), rgb(0.5, 0.55, 0.6));
        }
        // Ending the painter writes the rest of the document, so a failure can still appear here
        // after all pages were drawn.
        if (!painter.end()) {
            file.cancelWriting();
            return localized(QStringLiteral("The PDF document could not be finished."));
        }
    }
    // A sheet without pages is no sheet: never report it as written.
    if (file.size() == 0) {
        file.cancelWriting();
        return localized(QStringLiteral("The PDF document is empty."));
    }
    if (!file.commit()) return file.errorString();
    return {};
}

void exportWithSavePanel(const QString& title, const QString& query, const std::vector<ResultRow>& rows,
                         FilePicker* picker, std::function<void(bool)> finished) {
    FilePickerRequest request;
    request.title = localized(QStringLiteral("Export Contact Sheet"));
    request.prompt = localized(QStringLiteral("Export"));
    request.suggestedName = defaultFileName(QDateTime::currentDateTimeUtc().date());
    request.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> target = (picker ? *picker : FilePicker::system()).chooseSaveLocation(request);
    // A cancelled dialog ends here, without a toast and without calling `finished`.
    if (!target || target->isEmpty()) return;
    const QString path = *target;
    // Gathered before the work leaves the GUI thread, as the icons have to be made here.
    const Pictures pictures = gather(rows);
    ToastManager::shared().show(localized(QStringLiteral("Generating contact sheet…")), QStringLiteral("doc.richtext"));
    GuiThreadInbox::shared();
    // Captures copies: this function returns at once, and the caller's strings and rows may be
    // gone before the sheet is drawn.
    QThreadPool::globalInstance()->start([path, title, query, rows, pictures, finished] {
        // Announced before the first byte is written, so that the indexer does not pick up the new
        // file.
        SafeSpecManager::shared().suppress(path, 30);
        const QString failure = write(path, title, query, rows, pictures);
        // Toasts and the callback belong to the GUI thread, so the outcome is posted back to it.
        GuiThreadInbox::shared().post([path, failure, finished] {
            if (failure.isEmpty()) {
                ToastManager::shared().show(localized(QStringLiteral("Contact sheet exported")),
                                            QStringLiteral("checkmark.circle.fill"));
                FileManagerReveal::show({path});
            } else {
                ToastManager::shared().show(
                    formatted(QStringLiteral("Failed to write contact sheet to '%@'. Check write permissions."),
                              {QFileInfo(path).fileName()}),
                    QStringLiteral("exclamationmark.triangle"));
            }
            // Runs after either outcome, once its toast has been shown.
            if (finished) finished(failure.isEmpty());
        });
    });
}

} // namespace PDFContactSheetExporter
