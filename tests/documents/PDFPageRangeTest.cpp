/*
 * Pins down how page-range text such as "1-3, 5" becomes a set of zero-based page indices and back
 * into a label. The strict parser throws a PDFManipulatorError describing the first entry it
 * rejects, while the lenient one drops what it cannot use and returns the rest. The formatter goes
 * the other way, from indices to the one-based numbers a person reads. Message texts are compared
 * character for character, so rewording one means changing the rows here.
 */
#include "documents/PDFManipulator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct StrictCase {
    // Shown through SCOPED_TRACE, so a failure in the shared loop tells which row caused it.
    const char* name;
    QString text;
    int maxPages;
    // Zero-based, while the text is one-based: "2 - 4" must give {1, 2, 3}.
    PageIndexSet pages;  // when `error` is empty
    QString error;
};

TEST(PDFPageRange, StrictParserReadsRangesAndNamesTheFirstBadEntry) {
    // The rows fix the order of the checks as well as their texts: "1, a, 99" names 'a' because
    // entries are judged from left to right. "1-3, 2, 5" gives {0, 1, 2, 4}, so overlapping
    // entries count once. The largest signed 64-bit number still parses and is then out of range,
    // but a twenty-digit one no longer fits and is reported as a bad token.
    const std::vector<StrictCase> cases{
        {"en dash with blanks", QStringLiteral("2 \u2013 4"), 10, {1, 2, 3}, {}},
        {"minus sign", QStringLiteral("3\u22125"), 10, {2, 3, 4}, {}},
        {"em dash", QStringLiteral("1\u20142"), 10, {0, 1}, {}},
        {"merged entries", QStringLiteral("1-3, 2, 5"), 10, {0, 1, 2, 4}, {}},
        {"plus sign", QStringLiteral("+2"), 10, {1}, {}},
        {"line breaks around", QStringLiteral("\n 4 \n"), 10, {3}, {}},
        {"empty entry", QStringLiteral("1, 2,"), 10, {}, QStringLiteral("Empty page entry near a comma.")},
        {"leading comma", QStringLiteral(",2"), 10, {}, QStringLiteral("Empty page entry near a comma.")},
        {"double dash", QStringLiteral("1--3"), 10, {}, QStringLiteral("Invalid range '1--3'. Use format like '1-3'.")},
        {"open start", QStringLiteral("-3"), 10, {}, QStringLiteral("Invalid range '-3'. Use format like '1-3'.")},
        {"open end", QStringLiteral("3-"), 10, {}, QStringLiteral("Invalid range '3-'. Use format like '1-3'.")},
        {"three pieces", QStringLiteral("1-2-3"), 10, {}, QStringLiteral("Invalid range '1-2-3'. Use format like '1-3'.")},
        {"dash normalised in message", QStringLiteral("1\u2013x"), 10, {},
         QStringLiteral("Invalid range '1-x'. Use format like '1-3'.")},
        {"zero start before order", QStringLiteral("0-5"), 10, {}, QStringLiteral("Page numbers must be 1 or greater.")},
        {"zero page", QStringLiteral("0"), 10, {}, QStringLiteral("Page numbers must be 1 or greater.")},
        {"reversed", QStringLiteral("5-3"), 10, {},
         QStringLiteral("Invalid range '5-3': start page (5) is greater than end page (3).")},
        {"range past end", QStringLiteral("3-99"), 10, {},
         QStringLiteral("Page 99 is out of range. Document only has 10 pages.")},
        {"one-page document", QStringLiteral("2"), 1, {}, QStringLiteral("Page 2 is out of range. Document only has 1 page.")},
        {"letter", QStringLiteral("a"), 10, {}, QStringLiteral("Invalid page token 'a'. Enter a number or range like '1-3'.")},
        {"inner blank", QStringLiteral("1 0"), 10, {},
         QStringLiteral("Invalid page token '1 0'. Enter a number or range like '1-3'.")},
        {"first error wins", QStringLiteral("1, a, 99"), 10, {},
         QStringLiteral("Invalid page token 'a'. Enter a number or range like '1-3'.")},
        {"overflowing number", QStringLiteral("99999999999999999999"), 10, {},
         QStringLiteral("Invalid page token '99999999999999999999'. Enter a number or range like '1-3'.")},
        {"huge but valid number", QStringLiteral("9223372036854775807"), 10, {},
         QStringLiteral("Page 9223372036854775807 is out of range. Document only has 10 pages.")},
    };
    for (const StrictCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const PageIndexSet pages = PDFManipulator::validateAndParsePageRange(c.text, c.maxPages);
            // Reached only when nothing was thrown, so a row that expects an error has to fail
            // here.
            EXPECT_TRUE(c.error.isEmpty()) << "parsed, expected: " << c.error.toStdString();
            EXPECT_EQ(pages, c.pages);
        } catch (const PDFManipulatorError& e) {
            EXPECT_EQ(e, PDFManipulatorError::invalidPageRangeExplanation(c.error));
            EXPECT_EQ(e.message(), c.error);
        }
    }
}

TEST(PDFPageRange, BlankTextSelectsNothing) {
    for (const QString& blank : {QString(), QStringLiteral("  \n\t ")}) {
        try {
            PDFManipulator::validateAndParsePageRange(blank, 5);
            ADD_FAILURE() << "blank text parsed";
        } catch (const PDFManipulatorError& e) {
            EXPECT_EQ(e, PDFManipulatorError::noPagesSelected());
            EXPECT_EQ(e.message(), QStringLiteral("No valid pages were selected for extraction."));
        }
        // Called outside the try block: the lenient parser has to answer blank text with an empty
        // set, and an exception from it fails the test.
        EXPECT_TRUE(PDFManipulator::parsePageRange(blank, 5).empty());
    }
}

// A range is clipped to the document, so "3-99" with 10 pages gives indices 2 to 9, while "12-14"
// lies wholly beyond it and vanishes. A doubled dash is read as one, but open ranges, reversed
// ranges, zero and letters add nothing.
TEST(PDFPageRange, LenientParserKeepsWhatItCanRead) {
    const struct {
        QString text;
        int maxPages;
        PageIndexSet pages;
    } cases[]{
        {QStringLiteral("2 \u2013 4"), 10, {1, 2, 3}},
        {QStringLiteral("3\u22125"), 10, {2, 3, 4}},
        {QStringLiteral("1, 2,"), 10, {0, 1}},
        {QStringLiteral("1--3"), 10, {0, 1, 2}},
        {QStringLiteral("-3, 3-"), 10, {}},
        {QStringLiteral("3-99"), 10, {2, 3, 4, 5, 6, 7, 8, 9}},
        {QStringLiteral("12-14, 2"), 10, {1}},
        {QStringLiteral("a, 0, 11, 5"), 10, {4}},
        {QStringLiteral("+2"), 10, {1}},
        {QStringLiteral("5-3"), 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PDFManipulator::parsePageRange(c.text, c.maxPages), c.pages) << c.text.toStdString();
}

TEST(PDFPageRange, FormatterWritesRuns) {
    EXPECT_EQ(PDFManipulator::formatPageRange({}), QStringLiteral("No pages"));
    EXPECT_EQ(PDFManipulator::formatPageRange({4}), QStringLiteral("Page 5"));
    // Indices 0, 1 and 2 are neighbours and join as 1-3, index 4 stands alone as 5, and 6 and 7
    // join as 7-8. Two neighbours are enough for a run.
    EXPECT_EQ(PDFManipulator::formatPageRange({0, 1, 2, 4, 6, 7}), QStringLiteral("Pages 1-3, 5, 7-8"));
    EXPECT_EQ(PDFManipulator::formatPageRange({0, 4}), QStringLiteral("Pages 1, 5"));
    EXPECT_EQ(PDFManipulator::formatPageRange({2, 3}), QStringLiteral("Pages 3-4"));
}

TEST(PDFPageRange, ErrorDescriptions) {
    EXPECT_EQ(PDFManipulatorError::fileNotFound(QStringLiteral("/x")).message(), QStringLiteral("File not found at path: /x"));
    EXPECT_EQ(PDFManipulatorError::unreadable(QStringLiteral("why")).message(), QStringLiteral("Unable to read PDF: why"));
    EXPECT_EQ(PDFManipulatorError::invalidPageRange().message(),
              QStringLiteral("The specified page range is invalid for this document."));
    // The detail text takes part in equality, which is what gives the whole-error comparison in
    // the strict test its force.
    EXPECT_NE(PDFManipulatorError::writeFailed(QStringLiteral("a")), PDFManipulatorError::writeFailed(QStringLiteral("b")));
}

} // namespace
