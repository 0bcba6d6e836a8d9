// The text snippet of the inline preview: at most 16,384 bytes, a character
// cut by the end of the read left out instead of the whole text turning into
// Latin-1, Latin-1 for text that is not UTF-8, rich text as its plain text
// (also when the read cut the document short) and the raw text of a ".rtf"
// that is not rich text; nothing for an empty or missing file. Also the
// page count of PDFs that do and do not open.
#include "integration/InlinePreviewLoaders.h"
#include "support/TestSupport.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

struct LengthCase {
    const char* name;
    QByteArray bytes;
    qsizetype expected;
};

} // namespace

TEST(InlinePreviewLoaders, CompleteUtf8LengthDropsOnlyACutCharacter)
{
    const LengthCase cases[] = {
        {"empty", QByteArray(), 0},
        {"ascii", QByteArray("abc"), 3},
        {"whole two-byte", QByteArray("a\xC3\xA9"), 3},
        {"cut two-byte", QByteArray("a\xC3"), 1},
        {"whole three-byte", QByteArray("a\xE2\x82\xAC"), 4},
        {"three-byte cut after 1", QByteArray("a\xE2"), 1},
        {"three-byte cut after 2", QByteArray("a\xE2\x82"), 1},
        {"whole four-byte", QByteArray("a\xF0\x9F\x98\x80"), 5},
        {"four-byte cut after 3", QByteArray("a\xF0\x9F\x98"), 1},
        // Stray continuation bytes are not a cut character: left to the decoder.
        {"stray continuations", QByteArray("a\x80\x80\x80\x80"), 5},
        {"latin-1 byte at the end", QByteArray("caf\xE9"), 3},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(InlinePreviewLoaders::completeUtf8Length(c.bytes), c.expected) << c.name;
}

TEST(InlinePreviewLoaders, TextSnippetCases)
{
    TempFolder folder;
    const qint64 limit = InlinePreviewLoaders::snippetBytes;
    QByteArray log;
    for (int line = 0; log.size() < 100 * 1024; ++line) log += "line " + QByteArray::number(line) + " of the log\n";
    // The 16,384th byte is the first of "é" (two bytes) or inside "€" (three).
    const QByteArray splitTwo = QByteArray(limit - 1, 'a') + "\xC3\xA9 more text";
    const QByteArray splitThree = QByteArray(limit - 2, 'b') + "\xE2\x82\xAC more text";
    QByteArray longRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ";
    while (longRtf.size() < 3 * limit) longRtf += "Harbour {\\b minutes} of the pier\\par ";
    longRtf += "}";

    struct SnippetCase {
        const char* name;
        QString path;
        std::optional<QString> expected;
    };
    const SnippetCase cases[] = {
        {"missing", folder.file(QStringLiteral("missing.txt")), std::nullopt},
        {"empty", folder.write(QStringLiteral("empty.txt"), QByteArray()), std::nullopt},
        {"short utf-8", folder.write(QStringLiteral("short.md"), "# Café\n\n  kept as is  \n"),
         QStringLiteral("# Café\n\n  kept as is  \n")},
        {"100 KB log", folder.write(QStringLiteral("big.log"), log), QString::fromLatin1(log.left(limit))},
        {"utf-8 split after one byte", folder.write(QStringLiteral("split2.txt"), splitTwo),
         QString(qsizetype(limit - 1), u'a')},
        {"utf-8 split after two bytes", folder.write(QStringLiteral("split3.txt"), splitThree),
         QString(qsizetype(limit - 2), u'b')},
        {"latin-1", folder.write(QStringLiteral("latin.txt"), "caf\xE9 cr\xE8me"), QStringLiteral("café crème")},
        {"rtf", folder.write(QStringLiteral("notes.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 Ferry {\\i times}\\par Pier 4}"),
         QStringLiteral("Ferry times\nPier 4")},
        {"rtf named .RTF", folder.write(QStringLiteral("NOTES.RTF"), "{\\rtf1\\ansi Upper case}"),
         QStringLiteral("Upper case")},
        {"not rich text", folder.write(QStringLiteral("plain.rtf"), "just words"), QStringLiteral("just words")},
    };
    for (const SnippetCase& c : cases) {
        const std::optional<QString> text = InlinePreviewLoaders::textSnippet(c.path);
        ASSERT_EQ(text.has_value(), c.expected.has_value()) << c.name;
        if (text) EXPECT_EQ(*text, *c.expected) << c.name;
    }

    // Rich text cut by the read: the plain text of what was read, without
    // control words or the font table.
    const std::optional<QString> truncated =
        InlinePreviewLoaders::textSnippet(folder.write(QStringLiteral("long.rtf"), longRtf));
    ASSERT_TRUE(truncated.has_value());
    EXPECT_TRUE(truncated->startsWith(QStringLiteral("Harbour minutes of the pier\nHarbour minutes")));
    EXPECT_FALSE(truncated->contains(u'\\'));
    EXPECT_FALSE(truncated->contains(QStringLiteral("Helvetica")));
    EXPECT_LT(truncated->size(), limit);
}

TEST(InlinePreviewLoaders, PdfPageCountIsAtLeastOne)
{
    TempFolder folder;
    const QString ten = folder.file(QStringLiteral("ten.pdf"));
    {
        QPdfWriter writer(ten);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        for (int page = 1; page <= 10; ++page) {
            if (page > 1) writer.newPage();
            painter.drawText(QPointF(40, 80), QStringLiteral("Page %1").arg(page));
        }
    }
    EXPECT_EQ(InlinePreviewLoaders::pdfPageCount(ten), 10);
    EXPECT_EQ(InlinePreviewLoaders::pdfPageCount(folder.write(QStringLiteral("broken.pdf"), "%PDF-1.4 garbage")), 1);
    EXPECT_EQ(InlinePreviewLoaders::pdfPageCount(folder.file(QStringLiteral("absent.pdf"))), 1);
}
