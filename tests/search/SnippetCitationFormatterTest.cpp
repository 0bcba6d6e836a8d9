/*
 * Pins the exact text of citations, from the clock time up to the finished quote. What formatClock
 * returns shows up inside formatAttribution's text for video and audio, and that attribution in
 * turn closes a formatCitation result. The tests work on literals and share no state, so their
 * order doesn't matter.
 */
#include "search/SnippetCitationFormatter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace SnippetCitationFormatter;

TEST(SnippetCitationFormatter, ClockTexts)
{
    // Seconds are cut, not rounded, so 59.9 stays at 0:59. From 3600 on an hour field appears and
    // the minutes are padded: 3725 is 1 h 2 min 5 s. Negative, infinite and NaN input gives 0:00.
    const struct { double seconds; const char* text; } cases[] = {
        {59.9, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"},
        {-5, "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"}, {std::nan(""), "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatClock(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(SnippetCitationFormatter, AttributionByKind)
{
    const struct {
        FileKind kind; SegmentKind segment; std::optional<double> loc, locEnd; const char* name; const char* text;
    } cases[] = {
        {FileKind::pdf, SegmentKind::page, 12.0, {}, "Report.pdf", "Report.pdf (Page 12)"},
        {FileKind::pdf, SegmentKind::page, {}, {}, "Report.pdf", "Report.pdf"},
        {FileKind::pdf, SegmentKind::page, std::numeric_limits<double>::infinity(), {}, "R.pdf", "R.pdf"},
        {FileKind::video, SegmentKind::frame, 75.0, {}, "clip.mov", "clip.mov at 1:15"},
        {FileKind::video, SegmentKind::audio, 75.0, {}, "clip.mov", "clip.mov (1:15)"},
        {FileKind::video, SegmentKind::frame, {}, {}, "clip.mov", "clip.mov"},
        {FileKind::audio, SegmentKind::audio, 3600.0, {}, "talk.m4a", "talk.m4a (1:00:00)"},
        {FileKind::code, SegmentKind::lines, 12.0, 18.0, "main.cpp", "main.cpp:12\u201318"},
        {FileKind::code, SegmentKind::lines, 12.0, 12.7, "main.cpp", "main.cpp:12"},
        {FileKind::code, SegmentKind::lines, 12.0, {}, "main.cpp", "main.cpp:12"},
        {FileKind::screenshot, SegmentKind::ocr, {}, {}, "shot.png", "shot.png (OCR)"},
        {FileKind::image, SegmentKind::image, {}, {}, "cat.jpg", "cat.jpg"},
        {FileKind::doc, SegmentKind::chunk, 4.0, {}, "notes.txt", "notes.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAttribution(QString::fromUtf8(c.name), c.kind, c.segment, c.loc, c.locEnd),
                  QString::fromUtf8(c.text));
}

TEST(SnippetCitationFormatter, CitationQuotesSingleAndSeveralLines)
{
    EXPECT_EQ(formatCitation(QString::fromUtf8("\u00abtotal\u00bb due"), "bill.txt", std::nullopt, FileKind::doc,
                             SegmentKind::chunk, std::nullopt, std::nullopt),
              QString::fromUtf8("> \"total due\"\n\n\u2014 bill.txt"));
    // The empty line inside the excerpt becomes a bare > so that both paragraphs stay in one block
    // quote.
    EXPECT_EQ(formatCitation("first\r\n\r\n  second  \r\n", "a.pdf", QString("/x/a.pdf"), FileKind::pdf,
                             SegmentKind::page, 3.0, std::nullopt),
              QString::fromUtf8("> first\n>\n> second\n\n\u2014 a.pdf (Page 3)"));
    // An excerpt of white space alone leaves just the attribution, without quote or dash.
    EXPECT_EQ(formatCitation(" \n\t\n", "a.pdf", std::nullopt, FileKind::pdf, SegmentKind::page, 3.0,
                             std::nullopt),
              QString("a.pdf (Page 3)"));
}

TEST(SnippetCitationFormatter, CodeKeepsIndentationInAFence)
{
    // The fence's language is the suffix in lower case, while the name below keeps its case. Only
    // trailing blanks and the outer empty lines go.
    EXPECT_EQ(formatCitation("\n\n    let x = 1;   \n\tif (x) {}\t\n\n", "Main.RS", QString("/src/Main.RS"),
                             FileKind::code, SegmentKind::lines, 12.0, 18.0),
              QString::fromUtf8("```rs\n    let x = 1;\n\tif (x) {}\n```\n// Main.RS:12\u201318"));
}

TEST(SnippetCitationFormatter, CleanExcerptSplitsCarriageReturnsAlike)
{
    EXPECT_EQ(cleanExcerpt("a\r\nb\rc", false), cleanExcerpt("a\nb\nc", false));
    // With false, indentation is trimmed too.
    EXPECT_EQ(cleanExcerpt(QString::fromUtf8("  \u00abx\u00bb  \n\n y "), false), QString("x\n\ny"));
}
