/*
 * Checks PDFExtractor on PDFs written on the spot: which pages stand as text and which are drawn,
 * how a page range is cut to the document, which errors come out and which texts count as garbled.
 * The tests that read PDFs set up a PdfFolder, write their files into it and hand pages() a range
 * function from all() or between() together with a picture folder. The last test needs no file and
 * feeds strings straight to checkPageText().
 */
#include "extract/PDFExtractor.h"

#include "Fixtures.h"
#include "extract/ExtractError.h"
#include "extract/OCR.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {


// Twelve lines of about 52 characters make some 600 in all, far above the minimum text of 200 the
// tests pass, so such a page needs no drawing.
QStringList longText() {
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("Line %1 of a page with plenty of ordinary text on it.").arg(i);
    return lines;
}

// The range is a function because the page count is known only once the PDF is open. It returns a
// half-open pair counted from 0, so three pages give {0, 3}.
PDFExtractor::PageRange all() {
    return [](int n) { return std::pair<int, int>{0, n}; };
}

// Ignores the page count on purpose, so that bounds outside the document reach pages() as they
// are.
PDFExtractor::PageRange between(int from, int to) {
    return [=](int) { return std::pair<int, int>{from, to}; };
}

// The order of the members matters: they are initialised as declared, and pictures asks folder for
// its path. The pictures get a subfolder of their own, so a test can check that nothing was drawn
// without the PDFs getting in the way.
struct PdfFolder {
    TempFolder folder;
    QString pictures;
    PdfFolder() : pictures(folder.file(QStringLiteral("pictures"))) { QDir().mkpath(pictures); }
};

TEST(PDFExtractor, TextPagesStandAloneAndShortPagesAreDrawn) {
    PdfFolder f;
    const QString pdf = f.folder.file(QStringLiteral("mixed.pdf"));
    const QImage scan = Fixtures::textPicture({QStringLiteral("SCANNED CONTRACT PAGE"), QStringLiteral("SIGNED BY BOTH PARTIES")},
                                              900, 30);
    // Each page is a pair of text lines and a picture. Page 2 has no text at all and page 3 only
    // two characters, so both fall below the minimum of 200 and must be drawn.
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{longText(), {}}, {{}, scan}, {{QStringLiteral("Hi")}, {}}},
                                   QStringLiteral("Mixed Pages")));
    const auto result = PDFExtractor::pages(pdf, all(), 200, 1400, f.pictures);
    EXPECT_EQ(result.total, 3);
    EXPECT_EQ(result.title, std::optional<QString>(QStringLiteral("Mixed Pages")));
    ASSERT_EQ(result.pages.size(), 3);

    const auto& text = result.pages[0];
    EXPECT_EQ(text.number, 1);
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("Line 0 of a page")));
    EXPECT_FALSE(text.imagePath.has_value());
    EXPECT_FALSE(text.ocr);

    const auto& scanned = result.pages[1];
    EXPECT_EQ(scanned.number, 2);
    ASSERT_TRUE(scanned.imagePath.has_value());
    EXPECT_TRUE(QFileInfo(*scanned.imagePath).isFile());
    EXPECT_EQ(QFileInfo(*scanned.imagePath).path(), f.pictures);
    EXPECT_TRUE(scanned.imagePath->endsWith(QStringLiteral(".png")));
    // The picture of the page is required in any case; only its text depends on a working engine.
    if (!OCR::problem()) {
        EXPECT_TRUE(scanned.ocr);
        EXPECT_TRUE(scanned.text.contains(QStringLiteral("CONTRACT"))) << scanned.text.toStdString();
    }

    const auto& shortPage = result.pages[2];
    EXPECT_EQ(shortPage.number, 3);
    EXPECT_TRUE(shortPage.imagePath.has_value());
    EXPECT_FALSE(shortPage.garbled.has_value());
    // Once the page went through recognition its text may differ from the PDF's own, so the exact
    // words are expected only without it.
    if (!shortPage.ocr) EXPECT_EQ(shortPage.text, QStringLiteral("Hi"));
}

TEST(PDFExtractor, RangesAreClampedToThePageCount) {
    PdfFolder f;
    const QString pdf = f.folder.file(QStringLiteral("long.pdf"));
    QList<Fixtures::PdfPage> pages;
    // The marker is the last line of its page, which lets the endsWith() check below prove that
    // the right page was read and not merely numbered right.
    for (int i = 0; i < 120; ++i) pages.push_back({longText() << QStringLiteral("Page marker %1").arg(i + 1), {}});
    ASSERT_TRUE(Fixtures::writePdf(pdf, pages));

    const struct {
        const char* name;
        int from, to;
        int first, count;
    } cases[] = {
        {"the tail of a long file", 100, 120, 101, 20},
        {"beyond the end", 130, 140, 0, 0},
        {"upper bound clamped", 118, 500, 119, 2},
        {"lower bound clamped", -5, 2, 1, 2},
        {"empty range", 7, 7, 0, 0},
        {"reversed range", 9, 3, 0, 0},
    };
    // Bounds count from 0 and page numbers from 1: {118, 500} is cut to {118, 120}, which gives
    // two pages starting with number 119, and {-5, 2} becomes {0, 2}, pages 1 and 2. A start at or
    // past the end gives no pages and no error, though the total is still reported.
    for (const auto& c : cases) {
        const auto result = PDFExtractor::pages(pdf, between(c.from, c.to), 200, 1400, f.pictures);
        EXPECT_EQ(result.total, 120) << c.name;
        ASSERT_EQ(result.pages.size(), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_EQ(result.pages.first().number, c.first) << c.name;
            EXPECT_TRUE(result.pages.first().text.endsWith(QStringLiteral("Page marker %1").arg(c.first))) << c.name;
        }
    }
    EXPECT_TRUE(QDir(f.pictures).isEmpty()) << "text pages draw nothing";
}

TEST(PDFExtractor, RefusesWhatItCannotOpen) {
    PdfFolder f;
    const QString good = f.folder.file(QStringLiteral("good.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(good, {{longText(), {}}}));
    const QString locked = f.folder.file(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(Fixtures::encryptPdf(good, locked, QStringLiteral("secret")));
    try {
        PDFExtractor::pages(locked, all(), 200, 1400, f.pictures);
        // Reached only when the call returns normally. An exception of another type is not caught
        // here and fails the test as well.
        ADD_FAILURE() << "locked PDF read";
    } catch (const ExtractError& e) {
        EXPECT_EQ(e.errorCase(), ExtractError::Case::locked);
        EXPECT_EQ(e.description(), QStringLiteral("password-protected"));
    }
    // All four must end in the same description, so a caller cannot tell a missing file from a
    // damaged one by the text.
    const QList<std::pair<const char*, QString>> unopenable = {
        {"text named .pdf", f.folder.write(QStringLiteral("text.pdf"), "hello")},
        {"empty file", f.folder.write(QStringLiteral("empty.pdf"), QByteArray())},
        {"missing file", f.folder.file(QStringLiteral("missing.pdf"))},
        {"a folder", f.folder.path()},
    };
    for (const auto& [name, path] : unopenable) {
        try {
            PDFExtractor::pages(path, all(), 200, 1400, f.pictures);
            ADD_FAILURE() << name << ": no error";
        } catch (const ExtractError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("unreadable: can't open PDF")) << name;
        }
    }
}

TEST(PDFExtractor, AFailedPictureWriteEndsTheCall) {
    PdfFolder f;
    const QString pdf = f.folder.file(QStringLiteral("short.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{QStringLiteral("tiny")}, {}}}));
    // The page must be a short one: a page with enough text is never drawn, so the missing folder
    // would go unnoticed and nothing would be thrown.
    EXPECT_THROW(PDFExtractor::pages(pdf, all(), 200, 200, f.folder.file(QStringLiteral("no-such-folder"))), ExtractError);
}

TEST(PDFExtractor, NeverCrashesOnDamagedCopies) {
    PdfFolder f;
    const QString pdf = f.folder.file(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{longText(), {}}, {longText(), {}}}));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int n = 0;
    // A cut copy may still yield pages or may be refused with ExtractError; both pass. The counter
    // gives each copy its own file name.
    for (const QByteArray& copy : Fixtures::truncations(file.readAll())) {
        const QString path = f.folder.write(QStringLiteral("cut%1.pdf").arg(n++), copy);
        try {
            // minText 0: no page needs drawing, so this stays quick.
            PDFExtractor::pages(path, all(), 0, 200, f.pictures);
        } catch (const ExtractError&) {
        }
    }
}

TEST(PDFExtractor, PageTextProblems) {
    const QString ka = QString(QChar(0x0995)), sign = QString(QChar(0x09BE));  // Bengali KA, vowel sign AA
    const QString alef = QString(QChar(0x0627)), beh = QString(QChar(0x0628));
    // The rows pin the limits from both sides. Stray vowel signs count from a share of one in
    // twenty: 1 of 20 is 5 % and reported, 1 of 21 is about 4.8 % and not. Nine signs are too few
    // to judge even when all are stray. For Arabic, one mark between two letters may be chance, so
    // it takes a second one.
    const struct {
        const char* name;
        QString text;
        std::optional<PageTextProblem> expected;
    } cases[] = {
        {"sound Bengali", (ka + sign + QLatin1Char(' ')).repeated(20), std::nullopt},
        {"Bengali signs after spaces", (QStringLiteral(" ") + sign).repeated(20), PageTextProblem::orphanVowelSigns},
        {"one stray sign in twenty is enough", (ka + sign).repeated(19) + QLatin1Char(' ') + sign, PageTextProblem::orphanVowelSigns},
        {"one stray sign in twenty-one is not", (ka + sign).repeated(20) + QLatin1Char(' ') + sign, std::nullopt},
        {"nine signs are too few", (QStringLiteral(" ") + sign).repeated(9), std::nullopt},
        {"broken Arabic twice", (alef + QLatin1Char('?') + beh + QLatin1Char(' ')).repeated(2), PageTextProblem::arabicPlaceholders},
        {"broken Arabic once", alef + QLatin1Char('.') + beh, std::nullopt},
        {"Latin text", QStringLiteral("plain words"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PDFExtractor::checkPageText(c.text), c.expected) << c.name;
}

}  // namespace
