/*
 * Drives DocExtractor with documents built in memory and written to a temporary folder, then
 * compares the text that comes back. Helpers wrap body XML into minimal docx, odt and pptx parts
 * or encode UTF-16 by hand, so the bytes that matter are visible in the test. Reading a file goes
 * by its extension and fails with an ExtractError. The functions plainText and chunks are tested
 * on strings alone, the first for HTML, the second for cutting text into overlapping pieces; its
 * arguments after the text are the chunk size, the overlap and the largest number of chunks.
 */
#include "extract/DocExtractor.h"

#include "Fixtures.h"
#include "extract/ExtractError.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Writes each UTF-16 unit high byte first or low byte first, behind a byte-order mark if asked.
// The letter U+00FC becomes 00 FC in big-endian and FC 00 in little-endian order. Surrogate pairs
// need no extra step, because both units go through the loop in turn.
QByteArray utf16(const QString& text, bool bigEndian, bool bom) {
    QByteArray out;
    if (bom) out += bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        // The length of 1 is given because each char stands alone without a terminator, and one
        // with the value 0 would otherwise add no byte.
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

QByteArray docx(const QString& bodyXml) {
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        bodyXml.toUtf8() + "</w:body></w:document>";
    return Fixtures::zip({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                          {QStringLiteral("word/document.xml"), document}});
}

QByteArray odt(const QString& bodyXml) {
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" +
        bodyXml.toUtf8() + "</office:text></office:body></office:document-content>";
    return Fixtures::zip({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                          {QStringLiteral("content.xml"), content}});
}

// The namespace names are just p and a, so the slide test holds only if the reader does without
// the full schema names.
QByteArray slide(const QString& text) {
    return "<p:sld xmlns:p=\"p\" xmlns:a=\"a\"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>" + text.toUtf8() +
           "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// A file to write and the exact text it must give, line feeds at the end included. The extension
// in file chooses the reader.
struct ReadCase {
    const char* name;
    QString file;
    QByteArray bytes;
    QString expected;
};

TEST(DocExtractor, ReadsEachFormat) {
    TempFolder folder;
    const QString text = QString::fromUtf8("Grüße – naïve café ✓");
    // In the docx, w:tab inside w:tabs sets a tab stop and gives no text, the one in the run gives
    // a tab, and the field code in instrText is dropped. The odt's text:s with a count of 3 gives
    // three spaces. Slide 2 comes before slide 10, though 10 sorts first as text, and the rels
    // part is passed over. Two runs in one shared string join to Total. In the rtf, uc1 announces
    // one fallback character after a unicode escape, so the question mark behind the snowman sign
    // goes.
    const ReadCase cases[] = {
        {"UTF-8", QStringLiteral("a.txt"), text.toUtf8(), text},
        {"UTF-8 with a byte-order mark", QStringLiteral("b.txt"), "\xEF\xBB\xBF" + text.toUtf8(), text},
        {"UTF-16 LE with a mark", QStringLiteral("c.txt"), utf16(text, false, true), text},
        {"UTF-16 BE with a mark", QStringLiteral("d.txt"), utf16(text, true, true), text},
        {"UTF-16 LE without a mark", QStringLiteral("e.txt"), utf16(text, false, false), text},
        {"UTF-16 BE without a mark", QStringLiteral("f.txt"), utf16(text, true, false), text},
        // Plain ASCII in UTF-16 is valid UTF-8 too (full of NULs); it must read as UTF-16.
        {"ASCII UTF-16 LE without a mark", QStringLiteral("g.txt"), utf16(QStringLiteral("plain words here"), false, false),
         QStringLiteral("plain words here")},
        {"ASCII UTF-16 BE without a mark", QStringLiteral("h.txt"), utf16(QStringLiteral("plain words here"), true, false),
         QStringLiteral("plain words here")},
        {"Latin 1 that is not UTF-8", QStringLiteral("notes.txt"), QByteArray("caf\xE9 na\xEFve r\xE9sum\xE9"),
         QString::fromUtf8("café naïve résumé")},
        {"empty file", QStringLiteral("empty.txt"), QByteArray(), QString()},
        {"HTML by an upper-case extension", QStringLiteral("a.HTML"),
         "<html><head><title>t</title></head><body><p>a</p><p>b</p></body></html>", QStringLiteral("a\nb")},
        {"docx paragraphs, tabs and breaks", QStringLiteral("a.docx"),
         docx("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\"/></w:tabs></w:pPr><w:r><w:t>One</w:t><w:tab/>"
              "<w:t>two</w:t></w:r></w:p><w:p><w:r><w:instrText>HYPERLINK</w:instrText><w:t>Three</w:t>"
              "<w:br/><w:t>four</w:t></w:r></w:p>"),
         QStringLiteral("One\ttwo\nThree\nfour\n")},
        {"odt paragraphs, headings and spaces", QStringLiteral("a.odt"),
         odt("<text:h>Title</text:h><text:p>a<text:s text:c=\"3\"/>b<text:span>c</text:span></text:p>"),
         QStringLiteral("Title\na   bc\n")},
        {"pptx slides in numeric order", QStringLiteral("a.pptx"),
         Fixtures::zip({{QStringLiteral("ppt/slides/slide10.xml"), slide(QStringLiteral("ten"))},
                        {QStringLiteral("ppt/slides/slide2.xml"), slide(QStringLiteral("two"))},
                        {QStringLiteral("ppt/slides/_rels/slide2.xml.rels"), "<r/>"}}),
         QStringLiteral("two\nten\n")},
        {"xlsx shared strings", QStringLiteral("a.xlsx"),
         Fixtures::zip({{QStringLiteral("xl/sharedStrings.xml"),
                         "<sst xmlns=\"s\"><si><t>Name</t></si><si><r><t>Tot</t></r><r><t>al</t></r></si></sst>"}}),
         QStringLiteral("Name\nTotal\n")},
        {"rtf with code page, escapes and unicode", QStringLiteral("a.rtf"),
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\uc1 caf\\'e9 \\{x\\}\\par "
         "snow \\u9731?man\\tab end}",
         QString::fromUtf8("café {x}\nsnow ☃man\tend")},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                              QLatin1Char('/') + c.file, c.bytes);
        try {
            EXPECT_EQ(DocExtractor::text(path), c.expected) << c.name;
        } catch (const ExtractError& e) {
            // The error is turned into a failure with the case's name, so one unreadable document
            // does not hide the results of the rest.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

struct FailCase {
    const char* name;
    QString file;
    QByteArray bytes;
};

TEST(DocExtractor, RefusesBrokenDocumentsWithAReason) {
    TempFolder folder;
    const FailCase cases[] = {
        {"docx that is not a zip", QStringLiteral("a.docx"), "plain words"},
        {"empty docx", QStringLiteral("b.docx"), QByteArray()},
        {"docx without its document part", QStringLiteral("c.docx"),
         Fixtures::zip({{QStringLiteral("other.xml"), "<x/>"}})},
        {"odt without content", QStringLiteral("d.odt"), Fixtures::zip({{QStringLiteral("mimetype"), "x"}})},
        {"rtf that is not rich text", QStringLiteral("e.rtf"), "hello"},
        {"doc that is not a Word file", QStringLiteral("f.doc"), "not a word file at all"},
    };
    for (const auto& c : cases) {
        const QString path = folder.write(c.file, c.bytes);
        try {
            DocExtractor::text(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ExtractError& e) {
            EXPECT_EQ(e.errorCase(), ExtractError::Case::unreadable) << c.name;
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("unreadable: "))) << c.name;
            EXPECT_GT(e.detail().size(), 0) << c.name;
        }
    }
    EXPECT_THROW(DocExtractor::text(folder.file(QStringLiteral("missing.txt"))), ExtractError);
    // File permissions do not hold root back, so this part runs for other users alone.
    if (geteuid() != 0) {
        const QString locked = folder.write(QStringLiteral("locked.txt"), "secret");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        EXPECT_THROW(DocExtractor::text(locked), ExtractError);
    }
}

TEST(DocExtractor, ReadsOldWordFilesThroughAntiword) {
    if (QStandardPaths::findExecutable(QStringLiteral("antiword")).isEmpty()) GTEST_SKIP() << "antiword missing";
    TempFolder folder;
    // A file whose name looks like an option must still be read as a file.
    const QString path = folder.write(QStringLiteral("-h.doc"), "junk");
    try {
        DocExtractor::text(path);
        ADD_FAILURE() << "junk read as a Word file";
    } catch (const ExtractError& e) {
        // An error is expected, but it has to be about the file: antiword's usage text in the
        // detail would mean that the name was taken as an option.
        EXPECT_FALSE(e.detail().contains(QStringLiteral("Usage"))) << e.what();
    }
}

TEST(DocExtractor, ExpandingDocumentsStopAtTheTextBudget) {
    TempFolder folder;
    // Each element stands for a thousand spaces: 23 bytes of XML, 2,000 bytes of text.
    const qsizetype runs = DocExtractor::textBudget / 1000 + 5000;
    // Each repeat gives 1000 spaces and an x, so textBudget / 1000 of them already come to about
    // the budget, and the 5000 more put the whole text some five million characters above it. The
    // result is then cut at the budget, not refused.
    const QString body = QStringLiteral("<text:p>start") + QStringLiteral("<text:s text:c=\"1000\"/>x").repeated(runs) +
                         QStringLiteral("</text:p>");
    const QString text = DocExtractor::text(folder.write(QStringLiteral("bomb.odt"), odt(body)));
    EXPECT_EQ(text.size(), DocExtractor::textBudget);
    EXPECT_TRUE(text.startsWith(QStringLiteral("start ")));
}

TEST(DocExtractor, NeverCrashesOnDamagedCopies) {
    TempFolder folder;
    // The first of each pair is the file extension, which picks the reader. The html sample also
    // carries a character reference too large for 32 bits.
    const QList<std::pair<QString, QByteArray>> originals = {
        {QStringLiteral("docx"), docx(QStringLiteral("<w:p><w:r><w:t>hello world</w:t></w:r></w:p>").repeated(50))},
        {QStringLiteral("odt"), odt(QStringLiteral("<text:p>hello</text:p>").repeated(50))},
        {QStringLiteral("rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\u1234?hello\\'e9\\par}").repeated(20)},
        {QStringLiteral("html"), QByteArray("<p>a&#x1F600;&#99999999999;</p><script>x</script>").repeated(20)},
        {QStringLiteral("txt"), utf16(QStringLiteral("hello there"), false, true)},
    };
    int n = 0;
    for (const auto& [type, bytes] : originals) {
        for (const QByteArray& copy : Fixtures::truncations(bytes)) {
            const QString path = folder.write(QStringLiteral("cut%1.%2").arg(n++).arg(type), copy);
            // Both outcomes are accepted, text or an ExtractError. Another exception leaves the
            // test body and fails it, and a crash ends the run.
            try {
                DocExtractor::text(path);
            } catch (const ExtractError&) {
            }
        }
    }
}

TEST(DocExtractor, PlainTextFromHtml) {
    // An escaped tag comes out as literal text, so decoded brackets are not taken for markup. A
    // removed script, style or comment leaves a space, which keeps x and y apart, and the space
    // from the last no-break entity is trimmed off the end. The number 0x110000 is one above the
    // last code point, 0x10FFFF, and D800 is half of a surrogate pair; both give a space, while a
    // reference without its semicolon stays as written.
    const struct {
        const char* name;
        QString html;
        QString expected;
    } cases[] = {
        {"paragraphs become lines", QStringLiteral("<p>a</p><p>b</p>"), QStringLiteral("a\nb")},
        {"scripts go, even with tags in strings", QStringLiteral("x<script>var s = \"<p>\";</script>y"),
         QStringLiteral("x y")},
        {"styles and comments go", QStringLiteral("a<style>p{}</style><!-- c\n -->b"), QStringLiteral("a b")},
        {"named entities", QStringLiteral("&lt;a&gt; &amp; &quot;q&quot; &#39;s&apos; &mdash;&ndash;&hellip;&nbsp;"),
         QString::fromUtf8("<a> & \"q\" 's' —–…")},
        {"numeric entities", QStringLiteral("&#65;&#x1F600;"), QString::fromUtf8("A😀")},
        {"upper-case X is no entity", QStringLiteral("&#X41;"), QStringLiteral("&#X41;")},
        {"surrogate becomes a space", QStringLiteral("a&#xD800;b"), QStringLiteral("a b")},
        {"beyond 32 bits becomes a space", QStringLiteral("a&#99999999999;b"), QStringLiteral("a b")},
        {"beyond Unicode becomes a space", QStringLiteral("a&#x110000;b"), QStringLiteral("a b")},
        {"unterminated reference stays", QStringLiteral("a&#65 b"), QStringLiteral("a&#65 b")},
        {"blank lines collapse", QStringLiteral("a<br>\n \n<br/>b  \t c"), QStringLiteral("a\nb c")},
    };
    for (const auto& c : cases) EXPECT_EQ(DocExtractor::plainText(c.html), c.expected) << c.name;
}

TEST(DocExtractor, ChunksEdgeCases) {
    using DocExtractor::chunks;
    EXPECT_TRUE(chunks(QString(), 1800, 200, 10).isEmpty());
    EXPECT_TRUE(chunks(QStringLiteral(" \n\t "), 1800, 200, 10).isEmpty());
    EXPECT_TRUE(chunks(QStringLiteral("abc"), 1800, 200, 0).isEmpty());
    EXPECT_EQ(chunks(QStringLiteral("  short text \n"), 1800, 200, 10), QStringList{QStringLiteral("short text")});

    // No white space at all: hard cuts, no overlap.
    const QString solid = QString(4000, QLatin1Char('x'));
    const QStringList hard = chunks(solid, 1800, 200, 10);
    // The 4000 characters are cut as 1800 + 1800 + 400. An overlap of 200 would start the second
    // chunk at 1600, but there is no white space for it to start after.
    ASSERT_EQ(hard.size(), 3);
    EXPECT_EQ(hard[0].size(), 1800);
    EXPECT_EQ(hard[1].size(), 1800);
    EXPECT_EQ(hard[2].size(), 400);

    // Last white space at 901 (more than half): the chunk ends there.
    QString at901 = QString(4000, QLatin1Char('y'));
    // Half of 1800 is 900. White space at 901 lies beyond it and ends the chunk, which keeps the
    // 901 characters from 0 to 900; the space itself is not part of it.
    at901[901] = QLatin1Char(' ');
    EXPECT_EQ(chunks(at901, 1800, 200, 1).first().size(), 901);
    // At 900 (not more than half): a hard cut at 1800.
    QString at900 = QString(4000, QLatin1Char('y'));
    at900[900] = QLatin1Char(' ');
    EXPECT_EQ(chunks(at900, 1800, 200, 1).first().size(), 1800);

    // Blank-line runs shrink to one empty line; single and double breaks stay.
    EXPECT_EQ(chunks(QStringLiteral("a\n \n\t\n\nb\nc\n\nd"), 1800, 200, 5),
              QStringList{QStringLiteral("a\n\nb\nc\n\nd")});
    // Blanks and no-break spaces collapse to one space.
    EXPECT_EQ(chunks(QStringLiteral("a \t\u00A0 b"), 1800, 200, 5), QStringList{QStringLiteral("a b")});
}

TEST(DocExtractor, BlankLineRunsCollapseOverEveryKindOfWhiteSpace) {
    // A run of white space with three or more line feeds keeps two of them;
    // any white space counts inside the run, and what follows its last line
    // feed stays. A character that is not white space (U+200B) ends the run.
    struct Case {
        const char* name;
        QString text, chunk;
    };
    // In the first case the run holds three line feeds and a line separator and shrinks to two
    // line feeds. With U+200B in between, the runs on either side have two and one, so both stay.
    // With carriage returns, the one before the first line feed is outside the run and survives,
    // while those inside go. Blanks after the last line feed collapse to one space.
    const Case cases[] = {
        {"line separator", QStringLiteral("a\n\u2028\n\nb"), QStringLiteral("a\n\nb")},
        {"ideographic and no-break spaces", QStringLiteral("a\n\u3000\n\u00A0\nb"), QStringLiteral("a\n\nb")},
        {"vertical tab and next line, blanks after", QStringLiteral("a\n\v\n\u0085\n  b"), QStringLiteral("a\n\n b")},
        {"two line feeds stay", QStringLiteral("a\n\n b"), QStringLiteral("a\n\n b")},
        {"zero-width space ends the run", QStringLiteral("a\n \n\u200B\nb"), QStringLiteral("a\n \n\u200B\nb")},
        {"carriage returns", QStringLiteral("a\r\n\r\n\r\nb"), QStringLiteral("a\r\n\nb")},
        {"two runs", QStringLiteral("a\n\n\n\n\nb\n\n\nc"), QStringLiteral("a\n\nb\n\nc")},
        {"paragraph separator, ogham space, form feed, tab",
         QStringLiteral("a\n\u2029\n\u1680\u205F\n\f\n\tb"), QStringLiteral("a\n\n b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocExtractor::chunks(c.text, 1800, 200, 5), QStringList{c.chunk}) << c.name;
}

TEST(DocExtractor, ChunksOverlapAtWordBoundaries) {
    // Words of 9 letters and a space: white space every 10 characters.
    QString text;
    // Each word is w, eight digits and a space, as in w00000160, so 600 words make 6000 characters
    // and no two words are alike.
    for (int i = 0; i < 600; ++i) text += QStringLiteral("w%1 ").arg(i, 8, 10, QLatin1Char('0'));
    const QStringList pieces = DocExtractor::chunks(text, 1800, 200, 100);
    ASSERT_GE(pieces.size(), 3);
    for (int i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].size(), 1800);
        EXPECT_FALSE(pieces[i].startsWith(QLatin1Char(' ')));
        EXPECT_TRUE(pieces[i].startsWith(QLatin1Char('w'))) << "chunk " << i << " starts inside a word";
        if (i > 0) {
            // The new chunk begins with text that the previous one ended with.
            const QString head = pieces[i].left(20);
            // Twenty characters are two words with their spaces. As no word repeats in the text,
            // finding them in the previous chunk proves a true overlap.
            EXPECT_TRUE(pieces[i - 1].contains(head)) << "chunk " << i << " does not overlap";
        }
    }
    // Each word appears somewhere: nothing is lost between chunks.
    const QString joined = pieces.join(QLatin1Char(' '));
    for (int i = 0; i < 600; i += 37) EXPECT_TRUE(joined.contains(QStringLiteral("w%1").arg(i, 8, 10, QLatin1Char('0'))));
    // The limit holds.
    EXPECT_EQ(DocExtractor::chunks(text, 1800, 200, 2).size(), 2);
}

// Text below U+0300 is walked without ICU's character rules; a combining
// mark anywhere makes the whole text walked with them. The chunks of the
// first part come out the same either way: the same cuts, overlaps and
// white space, carriage return and line feed pairs counted as one character.
TEST(DocExtractor, PlainTextIsCutAsICUCutsIt) {
    const QString words = QStringLiteral("harbour\r\nlantern\tbudget\u00A0orchard \x0B\x0Cvillage\u0085caf\u00E9 ");
    struct Case {
        const char* name;
        QString text;
        int size, overlap;
    };
    // Small sizes make many cuts fall in awkward places. In the second case abcd with its line end
    // counts five characters but six code units: nine characters reach the end of the second abcd,
    // nine units just its c.
    const std::vector<Case> cases = {
        {"words with line ends of every kind", words.repeated(120), 300, 40},
        {"a pair split by the chunk size", QStringLiteral("abcd\r\n").repeated(200), 9, 3},
        {"long runs without white space", QString(700, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(700, QLatin1Char('y')), 250, 60},
        {"white space only between few words", QStringLiteral("a\u00A0\u00A0b\r\n\r\n\r\nc \u0085 d\n").repeated(90), 17, 5},
    };
    // Far after the text, behind blank lines that keep it out of the text's chunks.
    const QString marked = QStringLiteral("\n\n\n") + QString(2000, QLatin1Char('z')) + QStringLiteral("e\u0301");
    for (const Case& c : cases) {
        const QStringList plain = DocExtractor::chunks(c.text, c.size, c.overlap, 1000);
        // The combining accent at the very end switches the whole text to ICU's rules. The 2000
        // letters before it are longer than any chunk size used here, so the accent itself stays
        // out of the compared chunks.
        const QStringList walked = DocExtractor::chunks(c.text + marked, c.size, c.overlap, 1000);
        ASSERT_GE(plain.size(), 3) << c.name;
        ASSERT_GT(walked.size(), plain.size() - 1) << c.name;
        // The last chunk of the text alone ends where the text does; the
        // marked text's runs on into the tail.
        for (qsizetype i = 0; i + 1 < plain.size(); ++i) EXPECT_EQ(plain[i], walked[i]) << c.name << ", chunk " << i;
    }
}

TEST(DocExtractor, ChunksCountCharactersNotCodeUnits) {
    // Flags are two code points and four code units each.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    // With a size of 10 and no overlap, 25 flags give chunks of 10, 10 and 5. Counted in code
    // units, 10 would end inside the third flag.
    const QStringList pieces = DocExtractor::chunks(flag.repeated(25), 10, 0, 10);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0], flag.repeated(10));
    EXPECT_EQ(pieces[2], flag.repeated(5));
}

}  // namespace
