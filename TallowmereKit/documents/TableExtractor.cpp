// Rows by vertical centre, columns by edge clustering, cells, and the texts.
#include "documents/TableExtractor.h"

#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"
#include "extract/libraries/PdfDocument.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pages are drawn to fit this square before recognition.
constexpr int pageSide = 1800;
// Pictures are decoded no larger than this, so a huge one costs bounded memory.
constexpr int largestPictureSide = 6000;

// One column as it grows: the span covered so far plus the left and right edges of each box that
// joined. The constructor takes a first box, so the edge lists are never empty and the means never
// divide by zero.
struct ColumnCluster {
    double minX, maxX;
    std::vector<double> leftEdges, rightEdges;

    explicit ColumnCluster(const QRectF& box) : minX(box.left()), maxX(box.right()), leftEdges{box.left()}, rightEdges{box.right()} {}
    void insert(const QRectF& box) {
        minX = std::min(minX, box.left());
        maxX = std::max(maxX, box.right());
        leftEdges.push_back(box.left());
        rightEdges.push_back(box.right());
    }
    static double mean(const std::vector<double>& values) {
        double sum = 0;
        for (double v : values) sum += v;
        return sum / double(values.size());
    }
    double meanLeft() const { return mean(leftEdges); }
    double meanRight() const { return mean(rightEdges); }
    // Middle of the covered span, not the mean of the boxes' centres, so a single wide box can
    // shift it.
    double centre() const { return (minX + maxX) / 2; }
    double width() const { return maxX - minX; }

    // The smallest of the three distances between a box and this cluster.
    double distance(const QRectF& box) const {
        // Taking the smallest of the three lets left-aligned text, right-aligned numbers and
        // centred headings each match their column by the edge or middle they share.
        return std::min({std::fabs(box.center().x() - centre()), std::fabs(box.right() - meanRight()),
                         std::fabs(box.left() - meanLeft())});
    }
    // A box may join when either edge lies within the tolerance of the column's mean edge, or when
    // it overlaps the span by 35% of its own width or 25% of the column's. Example: a box from
    // 0.10 to 0.30 against a span from 0.22 to 0.50 overlaps by 0.08, which is 40% of the box, so
    // it qualifies.
    bool isCandidate(const QRectF& box, double tolerance) const {
        if (std::fabs(box.right() - meanRight()) <= tolerance) return true;
        if (std::fabs(box.left() - meanLeft()) <= tolerance) return true;
        const double overlap = std::min(maxX, box.right()) - std::max(minX, box.left());
        return overlap > 0 && (overlap >= 0.35 * box.width() || overlap >= 0.25 * width());
    }
};

using Row = std::vector<const RecognizedTextBlock*>;

// Sorts a copy, so the row keeps its own order; blocks with equal x stay in the order they had.
std::vector<const RecognizedTextBlock*> byX(const Row& row) {
    std::vector<const RecognizedTextBlock*> sorted = row;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->boundingBox.x() < b->boundingBox.x(); });
    return sorted;
}

QString cleanCell(const QString& text) { return TextUnits::trimmed(text); }

}  // namespace

namespace TableExtractor {

QString tsv(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows) lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

// Short rows are padded to the widest one, and the dashes follow row 0. Example: the rows (a, b)
// and (c) give "| a | b |", "| --- | --- |" and "| c |  |".
QString markdown(const QList<QStringList>& rows) {
    qsizetype n = 0;
    for (const QStringList& row : rows) n = std::max(n, row.size());
    const auto line = [](const QStringList& cells) { return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |"); };
    QStringList lines;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList cells = rows[r];
        while (cells.size() < n) cells << QString();
        // A bar inside a text would otherwise start a new cell. The change is made on the copied
        // row, so the caller's cells and the TSV keep the plain bar.
        for (QString& cell : cells) cell.replace(QLatin1Char('|'), QLatin1String("\\|"));
        lines << line(cells);
        if (r == 0) lines << line(QStringList(n, QStringLiteral("---")));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<TableExtractionResult> extractTable(const QList<RecognizedTextBlock>& blocks) {
    // This also guarantees that the median lookup below has a height to read.
    if (blocks.size() < 2) return std::nullopt;
    std::vector<double> heights;
    for (const RecognizedTextBlock& block : blocks) heights.push_back(block.boundingBox.height());
    std::sort(heights.begin(), heights.end());
    // The median height sets the scale for both tolerances, so one oversized heading does not
    // distort them.
    const double h = heights[heights.size() / 2];

    // Rows: highest first; a block joins the row whose first block's centre
    // is within the tolerance.
    std::vector<const RecognizedTextBlock*> order;
    // From here on, rows and sorted lists hold pointers into `blocks`, which must stay unchanged
    // until the cells are built.
    for (const RecognizedTextBlock& block : blocks) order.push_back(&block);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->boundingBox.center().y() > b->boundingBox.center().y(); });
    // Example: a median height of 0.02 gives 0.017; at 0.01 the product is 0.0085, so the floor of
    // 0.015 applies.
    const double rowTolerance = std::max(0.015, 0.85 * h);
    std::vector<Row> rows;
    double reference = 0;
    for (const RecognizedTextBlock* block : order) {
        const double y = block->boundingBox.center().y();
        // The reference stays at the row's first block and does not follow later ones, so a
        // slanted run of blocks cannot drift into one endless row.
        if (rows.empty() || std::fabs(y - reference) > rowTolerance) {
            rows.push_back({});
            reference = y;
        }
        rows.back().push_back(block);
    }

    // Smallest step between the left edges of neighbours in one row. It stays 1.0 when no row has
    // two blocks set apart.
    double gap = 1.0;
    for (const Row& row : rows) {
        if (row.size() < 2) continue;
        const auto sorted = byX(row);
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            const double difference = sorted[i]->boundingBox.x() - sorted[i - 1]->boundingBox.x();
            // Nearly coincident left edges are passed over; counting them would shrink the column
            // tolerance to almost nothing.
            if (difference > 0.001 && difference < gap) gap = difference;
        }
    }
    // Staying below half the gap keeps one left edge from being within reach of two columns that
    // far apart. Example: with a height of 0.02, a gap of 0.2 gives min(0.096, 0.04) = 0.04, and a
    // gap of 0.05 gives 0.024.
    const double tolerance = std::min(0.48 * gap, std::max(0.04, 1.5 * h));

    // Columns: the fullest rows first, each row's blocks left to right.
    std::vector<const Row*> byCount;
    // Only these pointers are reordered; `rows` stays top first for the output and must not grow
    // while they are in use.
    for (const Row& row : rows) byCount.push_back(&row);
    std::stable_sort(byCount.begin(), byCount.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
    std::vector<ColumnCluster> clusters;
    for (const Row* row : byCount)
        for (const RecognizedTextBlock* block : byX(*row)) {
            const QRectF& box = block->boundingBox;
            ColumnCluster* best = nullptr;
            double bestDistance = 0;
            for (ColumnCluster& cluster : clusters) {
                if (!cluster.isCandidate(box, tolerance)) continue;
                const double distance = cluster.distance(box);
                // Of several columns that would accept the box the nearest wins, and the earlier
                // one on a tie.
                if (!best || distance < bestDistance) {
                    best = &cluster;
                    bestDistance = distance;
                }
            }
            // Each insertion moves the column's means and span, so the order in which blocks
            // arrive affects the result. `best` is used before the vector can grow and is looked
            // up afresh for the next block.
            if (best) best->insert(box);
            else clusters.emplace_back(box);
        }
    // The position after this sort is the cell index, so columns come out left to right.
    std::stable_sort(clusters.begin(), clusters.end(), [](const ColumnCluster& a, const ColumnCluster& b) { return a.meanLeft() < b.meanLeft(); });

    QList<QStringList> cells;
    for (const Row& row : rows) {
        if (clusters.size() >= 2) {
            // With two or more columns each row gets one cell per column, and a cell that no block
            // fell into stays empty, which keeps later cells in place.
            QStringList line(qsizetype(clusters.size()));
            for (const RecognizedTextBlock* block : byX(row)) {
                const QString text = cleanCell(block->text);
                if (text.isEmpty()) continue;
                std::size_t column = 0;
                // The columns have moved since the blocks were clustered, so each block is matched
                // again with their final positions. No tolerance applies here: a block with text
                // lands in the nearest column, the left one on a tie.
                for (std::size_t c = 1; c < clusters.size(); ++c)
                    if (clusters[c].distance(block->boundingBox) < clusters[column].distance(block->boundingBox)) column = c;
                QString& cell = line[qsizetype(column)];
                // Blocks sharing a cell are joined left to right with a blank, as when "New" and
                // "York" were recognised apart.
                cell = cell.isEmpty() ? text : cell + QLatin1Char(' ') + text;
            }
            if (std::any_of(line.begin(), line.end(), [](const QString& c) { return !c.isEmpty(); })) cells << line;
        } else {
            // With a single column there is nothing to align to, so the row's texts simply follow
            // each other and rows may differ in length.
            QStringList line;
            for (const RecognizedTextBlock* block : byX(row)) {
                const QString text = cleanCell(block->text);
                if (!text.isEmpty()) line << text;
            }
            if (!line.isEmpty()) cells << line;
        }
    }
    if (cells.isEmpty()) return std::nullopt;
    return TableExtractionResult{cells, tsv(cells), markdown(cells)};
}

std::optional<TableExtractionResult> extractTable(const QString& path, int pageIndex) {
    QImage picture;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
        const PdfDocument document(path);
        // An empty document has to be turned away first, because the clamp below needs an upper
        // bound of at least 0. Page index 7 of a 3-page file then becomes 2.
        if (document.status() != PdfDocument::Status::ok || document.pageCount() <= 0) return std::nullopt;
        picture = document.render(std::clamp(pageIndex, 0, document.pageCount() - 1), pageSide);
    } else {
        picture = ImageExtractor::decode(path, largestPictureSide);
    }
    if (picture.isNull()) return std::nullopt;
    // Phrases rather than whole lines: the recogniser joins a row's cells into one line.
    return extractTable(OCR::phraseBlocks(picture, 120));
}

}  // namespace TableExtractor
