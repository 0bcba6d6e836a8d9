/*
 * Checks OCR on pictures drawn at run time, from the conversion of pixel boxes through plain
 * recognition to files on disk, cancellation and two callers at once. Tests that need words to be
 * found first ask engineReady() and skip with the engine's own message when it reports a problem.
 * Recognised words are compared through squeezed(), so spacing and case do not decide a result.
 */
#include "extract/OCR.h"
#include "extract/libraries/TesseractEngine.h"

#include "Fixtures.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

bool engineReady() { return !OCR::problem().has_value(); }

// simplified() turns line breaks and tabs into single spaces first, so removing the plain space
// clears every kind of white space: "Invoice\nnumber 4821" becomes "INVOICENUMBER4821".
QString squeezed(const QString& text) { return text.simplified().remove(QLatin1Char(' ')).toUpper(); }

// Pixel rows count down from the top, normalised ones up from the bottom, so y is 1 - (top +
// height) / picture height: the strip at 90, 10 high, gives 1 - 100/100 = 0. The third box is
// first cut to x 150..200 and y 0..10, hence a width of 50/200 = 0.25 and a y of 1 - 10/100 = 0.9.
TEST(OCR, NormalisedBoxesHaveTheirOriginAtTheLowerLeft) {
    const QSize picture(200, 100);
    const struct {
        const char* name;
        QRect pixels;
        QRectF expected;
    } cases[] = {
        {"top-left quarter", QRect(0, 0, 100, 50), QRectF(0, 0.5, 0.5, 0.5)},
        {"bottom strip", QRect(0, 90, 200, 10), QRectF(0, 0, 1, 0.1)},
        {"box past the edge is clamped", QRect(150, -10, 100, 20), QRectF(0.75, 0.9, 0.25, 0.1)},
    };
    for (const auto& c : cases) {
        const QRectF box = OCR::normalisedBox(c.pixels, picture);
        EXPECT_NEAR(box.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(box.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_NEAR(box.width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(box.height(), c.expected.height(), 1e-9) << c.name;
    }
}

TEST(OCR, ReadsDrawnTextAsLinesAndBlocks) {
    if (!engineReady()) GTEST_SKIP() << OCR::problem()->toStdString();
    const QImage picture = Fixtures::textPicture({QStringLiteral("INVOICE NUMBER 4821"), QStringLiteral("Paid in full")}, 700, 26);
    const QString text = OCR::text(picture);
    EXPECT_TRUE(squeezed(text).contains(QStringLiteral("INVOICENUMBER4821"))) << text.toStdString();
    // Exactly one break also rules out a trailing one after the last line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << "one line break between two lines";

    // The same picture is read twice to show what is repeatable: text and box must come out equal,
    // while each block gets a fresh id.
    const auto first = OCR::blocks(picture, 120);
    const auto second = OCR::blocks(picture, 120);
    // These stop the test on a wrong size, because the code below indexes both lists.
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    // The first line lies above the second: higher y with the origin below.
    EXPECT_GT(first[0].boundingBox.y(), first[1].boundingBox.y());
    for (int i = 0; i < 2; ++i) {
        const QRectF box = first[i].boundingBox;
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(box)) << i;
        EXPECT_GT(first[i].confidence, 0.5f);
        EXPECT_LE(first[i].confidence, 1.0f);
        EXPECT_EQ(first[i].text, second[i].text);
        EXPECT_EQ(first[i].boundingBox, second[i].boundingBox);
        EXPECT_NE(first[i].id, second[i].id);
    }
}

// There is no skip here, so the empty results are expected whether or not the engine is ready.
TEST(OCR, EmptyResultsForNoTextAndNoPicture) {
    TempFolder folder;
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(OCR::text(blank), QString());
    EXPECT_TRUE(OCR::blocks(blank, 120).isEmpty());
    EXPECT_EQ(OCR::text(QImage()), QString());
    const QString notPicture = folder.write(QStringLiteral("a.png"), "no picture here");
    EXPECT_EQ(OCR::textOfImageAt(notPicture), QString());
    EXPECT_TRUE(OCR::blocksOfImageAt(notPicture).isEmpty());
    EXPECT_EQ(OCR::textOfImageAt(folder.file(QStringLiteral("missing.png"))), QString());
}

// A limit of 0 leaves the accurate pass no time to finish, so the words and the single block have
// to come from the fallback.
TEST(OCR, TimedOutAccuratePassFallsBack) {
    if (!engineReady()) GTEST_SKIP() << OCR::problem()->toStdString();
    const QImage picture = Fixtures::textPicture({QStringLiteral("FALLBACK WORKS")}, 600, 26);
    EXPECT_TRUE(squeezed(OCR::recognizedText(picture, 0)).contains(QStringLiteral("FALLBACKWORKS")));
    EXPECT_EQ(OCR::blocks(picture, 0).size(), 1);
}

TEST(OCR, ACancelledRecognitionGivesNothing) {
    if (!engineReady()) GTEST_SKIP() << OCR::problem()->toStdString();
    TempFolder folder;
    const QString png = folder.file(QStringLiteral("shot.png"));
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({QStringLiteral("CANCEL ME")}, 600, 26), png));
    std::atomic<bool> cancel{false};
    // Reading the file with the flag clear proves that the empty list further down is due to the
    // flag and not to an unreadable picture.
    EXPECT_FALSE(OCR::blocksOfImageAt(png, &cancel).isEmpty());
    cancel = true;
    EXPECT_TRUE(OCR::blocksOfImageAt(png, &cancel).isEmpty());
    const QImage picture = Fixtures::textPicture({QStringLiteral("CANCEL ME")}, 600, 26);
    EXPECT_FALSE(TesseractEngine::recognize(picture, std::nullopt, false, &cancel).ok);
    // Set while the pass runs: the monitor stops it.
    std::atomic<bool> later{false};
    // Forty lines on a wide picture are meant to outlast the 30 ms the stopper sleeps. With a
    // short text the pass could end before the flag is set, and ok would be true.
    const QImage large = Fixtures::textPicture(QStringList(40, QStringLiteral("A LONG LINE OF WORDS TO READ")), 2400, 30);
    std::thread stopper([&later] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        later = true;
    });
    const Recognition stopped = TesseractEngine::recognize(large, std::nullopt, false, &later);
    // The thread refers to a local flag, and destroying a std::thread that was not joined ends the
    // program, so the join comes before anything can leave the test.
    stopper.join();
    EXPECT_FALSE(stopped.ok);
}

TEST(OCR, FilesAndFirstPdfPages) {
    if (!engineReady()) GTEST_SKIP() << OCR::problem()->toStdString();
    TempFolder folder;
    const QString png = folder.file(QStringLiteral("shot.png"));
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({QStringLiteral("SCREENSHOT TEXT")}, 600, 26), png));
    EXPECT_TRUE(squeezed(OCR::textOfImageAt(png)).contains(QStringLiteral("SCREENSHOTTEXT")));

    const QString pdf = folder.file(QStringLiteral("two.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{QStringLiteral("FIRST PAGE WORDS")}, {}},
                                         {{QStringLiteral("SECOND PAGE WORDS")}, {}}}));
    const auto blocks = OCR::blocksOfImageAt(pdf);
    QString all;
    // The blocks are joined without a separator; squeezed() drops white space anyway, so it does
    // not matter how the page was split into blocks.
    for (const auto& b : blocks) all += b.text;
    EXPECT_TRUE(squeezed(all).contains(QStringLiteral("FIRSTPAGE"))) << all.toStdString();
    EXPECT_FALSE(squeezed(all).contains(QStringLiteral("SECOND")));
}

TEST(OCR, ConcurrentCallersTakeTurns) {
    if (!engineReady()) GTEST_SKIP() << OCR::problem()->toStdString();
    const QImage a = Fixtures::textPicture({QStringLiteral("ALPHA")}, 400, 26);
    const QImage b = Fixtures::textPicture({QStringLiteral("BRAVO")}, 400, 26);
    QString ra, rb;
    std::thread first([&] { ra = OCR::text(a); });
    std::thread second([&] { rb = OCR::text(b); });
    first.join();
    second.join();
    // Equality instead of contains() shows that neither caller received words of the other's
    // picture.
    EXPECT_EQ(squeezed(ra), QStringLiteral("ALPHA"));
    EXPECT_EQ(squeezed(rb), QStringLiteral("BRAVO"));
}

}  // namespace
