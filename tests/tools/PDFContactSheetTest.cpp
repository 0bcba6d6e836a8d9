// The contact sheet: its texts and geometry, and documents of 0, 6 and 7
// rows read back through poppler (page count and size, the header and
// footer texts where they belong, excerpts of 55 and 56 characters) and
// probed with pdftoppm at 72 dpi (the background and a card's colours).
#include "tools/PDFContactSheetExporter.h"

#include "collections/FilePicker.h"
#include "components/ToastManager.h"
#include "documents/PdfFixtures.h"
#include "extract/libraries/PdfDocument.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

namespace Sheet = PDFContactSheetExporter;

// Paths differ by index, and each id is set to its row's path, so the ids are distinct and the
// same on every run.
std::vector<ResultRow> rows(int count) {
    std::vector<ResultRow> made;
    for (int index = 0; index < count; ++index) {
        ResultRow row = ResultRow::fromFile(QStringLiteral("/nowhere/file-%1.txt").arg(index), FileKind::doc);
        row.id = row.url;
        made.push_back(row);
    }
    return made;
}

// Checks the pure helpers without writing a document: names, texts, page counts, card positions
// and the shortening of excerpts.
TEST(PDFContactSheet, TextsAndGeometry) {
    EXPECT_EQ(Sheet::defaultFileName(QDate(2025, 3, 14)), QStringLiteral("Tallow_ContactSheet_2025-03-14.pdf"));
    EXPECT_EQ(Sheet::subtitle(QString()), QStringLiteral("All Media Assets"));
    EXPECT_EQ(Sheet::subtitle(QStringLiteral("dogs")), QStringLiteral("Query: \"dogs\""));
    EXPECT_EQ(Sheet::footer(2, 3), QStringLiteral("Tallow Studio · Page 2 of 3"));
    // Six cards fill a page, and an empty list still gets one page. Seven rows need a second page,
    // and 600 / 6 gives exactly 100 with no empty page at the end.
    for (const auto& [count, pages] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {6, 1}, {7, 2}, {600, 100}})
        EXPECT_EQ(Sheet::pageCount(count), pages) << count;
    // Cards fill two columns from the top, with y measured upward from the bottom of the page.
    // Index 3 is column 1, row 1: x = 36 + 262 + 16 = 314 and y = 514 - 200 = 314. Index 4 returns
    // to the left column one row lower, at 114.
    EXPECT_EQ(Sheet::cardRect(0), QRectF(36, 514, 262, 186));
    EXPECT_EQ(Sheet::cardRect(3), QRectF(314, 314, 262, 186));
    EXPECT_EQ(Sheet::cardRect(4), QRectF(36, 114, 262, 186));

    const QString fiftyFive(55, u'a');
    // Up to 55 characters stay whole; the 56th causes a cut to 50 plus an ellipsis, so a shortened
    // text is clearly shorter than the limit.
    EXPECT_EQ(Sheet::excerptText(fiftyFive), fiftyFive);
    EXPECT_EQ(Sheet::excerptText(fiftyFive + u'b'), QString(50, u'a') + QChar(0x2026));
    // Guillemets go before counting; a cluster of several units counts once.
    EXPECT_EQ(Sheet::excerptText(QStringLiteral("«") + fiftyFive + QStringLiteral("»")), fiftyFive);
    // One flag is two code points and four UTF-16 units. Fifty-five of them make 220 units, yet
    // must pass uncut, so counting by `QChar` would fail here.
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    QString flags;
    for (int i = 0; i < 55; ++i) flags += flag;
    EXPECT_EQ(Sheet::excerptText(flags), flags);
    // An empty excerpt and a missing one both give no text at all, not an empty string.
    EXPECT_FALSE(Sheet::excerptText(QString()));
    EXPECT_FALSE(Sheet::excerptText(std::nullopt));
}

// Each document is written, read back as text and, where the tool runs, rendered to pixels. The
// counts cover an empty list, one full page and the first overflow onto a second.
TEST(PDFContactSheet, DocumentsReadBackWithTheirPagesTextsAndColours) {
    TempFolder folder;
    for (const auto& [count, pages] : std::vector<std::pair<int, int>>{{0, 1}, {6, 1}, {7, 2}}) {
        SCOPED_TRACE(count);
        const QString path = folder.file(QStringLiteral("sheet-%1.pdf").arg(count));
        std::vector<ResultRow> list = rows(count);
        if (count == 7) {
            list[0].excerpt = QString(55, u'x');
            list[1].excerpt = QString(56, u'y');
        }
        // An empty string is the success result; asserting it stops the test before it tries to
        // read a document that wasn't written.
        ASSERT_EQ(Sheet::write(path, QStringLiteral("Tallow Studio - Asset Dossier"),
                               count ? QStringLiteral("q") : QString(), list, {}),
                  QString());
        PdfDocument document(path);
        ASSERT_EQ(document.status(), PdfDocument::Status::ok);
        ASSERT_EQ(document.pageCount(), pages);
        EXPECT_EQ(document.pageSize(pages - 1), QSizeF(612, 792));
        // The last page is read for the footer, so seven rows must show Page 2 of 2. The query and
        // title are looked for on the first page.
        const QString text = document.pageText(pages - 1).value_or(QString());
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(pages).arg(pages))) << text.toStdString();
        const std::optional<PdfDocument::TextLayout> layout = document.textLayout(0);
        ASSERT_TRUE(layout);
        const QString firstText = layout->text;
        EXPECT_TRUE(firstText.contains(count ? QStringLiteral("Query: \"q\"") : QStringLiteral("All Media Assets")));
        // The title's line box starts at (36, 736) in the sheet's space:
        // its glyphs end a little above 56 points down in poppler's.
        const qsizetype title = firstText.indexOf(QStringLiteral("Tallow"));
        ASSERT_GE(title, 0);
        const QRectF box = layout->boxes.value(title);
        EXPECT_NEAR(box.left(), 36, 1.5);
        EXPECT_NEAR(box.bottom(), 792 - 736, 4.5);
        if (count == 7) {
            EXPECT_TRUE(firstText.contains(QString(55, u'x')));
            EXPECT_TRUE(firstText.contains(QString(50, u'y') + QChar(0x2026)));
            // Needed beside the check above, because a run of 51 or more followed by an ellipsis
            // would also contain 50 followed by one.
            EXPECT_FALSE(firstText.contains(QString(51, u'y')));
        }
        // If the tool can't be run, only the pixel checks are skipped for this count; the text and
        // layout checks have already been made.
        if (PdfFixtures::run(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}).exitCode == -1) continue;
        const QString prefix = folder.file(QStringLiteral("probe-%1").arg(count));
        // At 72 dpi one pixel is one point, so the sheet's coordinates can be used as pixel
        // positions. With `-singlefile` the image is named by the prefix alone, without a page
        // number.
        PdfFixtures::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                      QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                      QStringLiteral("1"), QStringLiteral("-singlefile"), path, prefix});
        const QImage probe(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(probe.isNull());
        EXPECT_EQ(probe.size(), QSize(612, 792));
        // Allows one step per channel for rounding in the renderer.
        auto near = [](QColor actual, int r, int g, int b) {
            return std::abs(actual.red() - r) <= 1 && std::abs(actual.green() - g) <= 1 && std::abs(actual.blue() - b) <= 1;
        };
        // This point lies in the left margin, since the cards start at x = 36, so it shows the
        // page background for every count.
        EXPECT_TRUE(near(probe.pixelColor(5, 400), 20, 23, 28)) << probe.pixelColor(5, 400).name().toStdString();
        if (count > 0) {
            // The first card's body, below its thumbnail box.
            const QColor body = probe.pixelColor(36 + 250, 792 - (514 + 20));
            EXPECT_TRUE(near(body, 31, 36, 43)) << body.name().toStdString();
            // Its thumbnail box, empty but for the icon.
            const QColor inside = probe.pixelColor(36 + 14, 792 - (514 + 186 - 14));
            EXPECT_TRUE(near(inside, 13, 13, 18)) << inside.name().toStdString();
        }
    }
}

// A scripted save dialog that remembers the name last suggested to it and returns the preset
// answer.
class Picker : public FilePicker {
public:
    std::optional<QString> answer;
    QString suggested;
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        suggested = request.suggestedName;
        return answer;
    }
};

// Follows a failed export from the dialog to the callback and the toasts.
TEST(PDFContactSheet, AWriteThatCannotHappenSaysSo) {
    TempFolder folder;
    QFile blocker(folder.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Picker picker;
    picker.answer = folder.file(QStringLiteral("blocker/sheet.pdf"));
    QStringList toasts;
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& message) { toasts << message; });
    // Optional so that a callback that never came can be told apart from one that reported false.
    std::optional<bool> outcome;
    Sheet::exportWithSavePanel(QStringLiteral("T"), QString(), rows(2), &picker, [&](bool written) { outcome = written; });
    QElapsedTimer clock;
    clock.start();
    // Events must be run for the result to arrive; the time limit turns a missing callback into a
    // failed assertion instead of a hang.
    while (!outcome && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    QObject::disconnect(connection);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    // Only the fixed part is compared, because the rest of the name carries a date.
    EXPECT_TRUE(picker.suggested.startsWith(QStringLiteral("Tallow_ContactSheet_")));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.first(), QStringLiteral("Generating contact sheet…"));
    // The failure is the last toast, after the progress one, and names just the file, not its
    // whole path.
    EXPECT_EQ(toasts.last(), QStringLiteral("Failed to write contact sheet to 'sheet.pdf'. Check write permissions."));
}

} // namespace
