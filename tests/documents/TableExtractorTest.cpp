// Table extraction: rows and columns from recognised blocks, the TSV and
// Markdown texts, and whole pictures and PDF pages through recognition.
#include "documents/TableExtractor.h"
#include "extract/Fixtures.h"
#include "extract/OCR.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A block at (x, y) lower-left origin, of width w and height h.
RecognizedTextBlock block(const QString& text, double x, double y, double w = 0.1, double h = 0.03) {
    return {QString(), text, QRectF(x, y, w, h), 1.0f};
}

}  // namespace

TEST(TableExtractor, RowsColumnsAndTexts) {
    EXPECT_EQ(TableExtractor::extractTable(QList<RecognizedTextBlock>{}), std::nullopt);
    EXPECT_EQ(TableExtractor::extractTable({block("alone", 0.1, 0.5)}), std::nullopt);

    const auto pair = TableExtractor::extractTable({block("Total", 0.1, 0.5), block("42", 0.7, 0.5)});
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->rows, (QList<QStringList>{{"Total", "42"}}));
    EXPECT_EQ(pair->tsv, QStringLiteral("Total\t42"));
    EXPECT_EQ(pair->markdown, QStringLiteral("| Total | 42 |\n| --- | --- |"));

    const auto stacked = TableExtractor::extractTable({block("first", 0.1, 0.6), block("second", 0.1, 0.4)});
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->rows, (QList<QStringList>{{"first"}, {"second"}}));
    EXPECT_EQ(stacked->markdown, QStringLiteral("| first |\n| --- |\n| second |"));

    // A grid with a cell holding a bar, two words in one column, a row of
    // blanks that disappears, and a block that joins its row by the first
    // block's centre.
    const auto grid = TableExtractor::extractTable({
        block("Name", 0.1, 0.80), block("Qty", 0.5, 0.80), block("Note", 0.8, 0.80),
        block("Apple", 0.1, 0.70), block("3", 0.5, 0.705), block("a|b", 0.8, 0.695),
        block("Big", 0.1, 0.60, 0.04), block("pear", 0.15, 0.60, 0.05), block("7", 0.5, 0.60),
        block("  ", 0.1, 0.50), block("\n", 0.5, 0.50),
    });
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rows, (QList<QStringList>{{"Name", "Qty", "Note"}, {"Apple", "3", "a|b"}, {"Big pear", "7", ""}}));
    EXPECT_EQ(grid->tsv, QStringLiteral("Name\tQty\tNote\nApple\t3\ta|b\nBig pear\t7\t"));
    EXPECT_EQ(grid->markdown, QStringLiteral("| Name | Qty | Note |\n| --- | --- | --- |\n| Apple | 3 | a\\|b |\n| Big pear | 7 |  |"));

    EXPECT_EQ(TableExtractor::extractTable({block(" ", 0.1, 0.5), block("\t", 0.1, 0.3)}), std::nullopt);
    // Fewer than two columns: ragged rows are padded only in Markdown.
    EXPECT_EQ(TableExtractor::markdown({{"a"}, {"b", "c"}}), QStringLiteral("| a |  |\n| --- | --- |\n| b | c |"));
}

TEST(TableExtractor, ReadsPicturesAndPdfPages) {
    if (OCR::problem()) GTEST_SKIP() << OCR::problem()->toStdString();
    TempFolder folder;
    // Two columns far apart, three rows.
    QImage picture(1400, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const char* cells[3][2] = {{"Fruit", "Count"}, {"Apple", "12"}, {"Melon", "40"}};
        for (int r = 0; r < 3; ++r) {
            painter.drawText(80, 120 + r * 130, QString::fromLatin1(cells[r][0]));
            painter.drawText(950, 120 + r * 130, QString::fromLatin1(cells[r][1]));
        }
    }
    const QString png = folder.file("table.png");
    ASSERT_TRUE(Fixtures::savePicture(picture, png));
    const auto table = TableExtractor::extractTableFromImageAt(png);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tsv, QStringLiteral("Fruit\tCount\nApple\t12\nMelon\t40"));

    const QString pdf = folder.file("pages.pdf");
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{"cover"}, {}}, {{}, picture}}));
    const auto last = TableExtractor::extractTable(pdf, 99);  // clamped to the last page
    ASSERT_TRUE(last);
    EXPECT_EQ(last->rows.size(), 3);
    EXPECT_EQ(TableExtractor::extractTable(folder.write("junk.png", "not a picture"), 0), std::nullopt);
    EXPECT_EQ(TableExtractor::extractTable(folder.write("junk.pdf", "not a pdf"), 0), std::nullopt);
}
