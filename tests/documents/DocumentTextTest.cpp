// The bounded whole-text reader: small files whole, big ones cut at the limit
// on a character boundary (never inside a UTF-8 sequence or a cluster), PDFs
// by page text.
#include "documents/DocumentText.h"
#include "extract/ExtractError.h"
#include "extract/Fixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(DocumentText, CutsLargeFilesAtACharacterBoundary) {
    TempFolder folder;
    EXPECT_EQ(DocumentText::plainText(folder.write("small.txt", "caf\xC3\xA9\n")), QStringLiteral("caf\u00E9\n"));

    // "é" is two bytes: a limit of 4 falls inside the second one.
    const QString e = folder.write("e.txt", QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    const QString cut = DocumentText::plainText(e, 3);
    EXPECT_FALSE(cut.contains(QChar(0xFFFD)));
    EXPECT_TRUE(QStringLiteral("\u00E9\u00E9").startsWith(cut));

    // A base letter with combining marks straddling the limit is left out whole.
    const QString marks = folder.write("m.txt", QByteArray("ab") + QByteArray("e\xCC\x81\xCC\x81\xCC\x81") + "cd");
    for (int limit = 3; limit <= 8; ++limit) {
        const QString t = DocumentText::plainText(marks, limit);
        EXPECT_TRUE(t == QStringLiteral("a") || t == QStringLiteral("ab")) << limit << " " << t.toStdString();
    }

    // The whole-text reader stops at 16 MiB however large the file.
    QByteArray big(DocumentText::largestWholeText + 1000, 'x');
    big[DocumentText::largestWholeText - 1] = '\xC3';
    big[DocumentText::largestWholeText] = '\xA9';
    const QString huge = DocumentText::wholeText(folder.write("huge.txt", big));
    EXPECT_LE(huge.size(), DocumentText::largestWholeText);
    EXPECT_GT(huge.size(), DocumentText::largestWholeText - 8);
    EXPECT_FALSE(huge.contains(QChar(0xFFFD)));

    EXPECT_EQ(DocumentText::capped(QStringLiteral("ab\U0001F600"), 3), QStringLiteral("ab"));
    EXPECT_EQ(DocumentText::capped(QStringLiteral("abc"), 3), QStringLiteral("abc"));
}

TEST(DocumentText, ReadsPdfsByPageText) {
    TempFolder folder;
    const QString pdf = folder.file("p.pdf");
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{"Page one words"}, {}}, {{"Page two words"}, {}}}));
    const QString text = DocumentText::wholeText(pdf);
    EXPECT_TRUE(text.contains("Page one words"));
    EXPECT_TRUE(text.contains("Page two words"));
    EXPECT_FALSE(text.contains("%PDF"));
    const QString locked = folder.file("locked.pdf");
    ASSERT_TRUE(Fixtures::encryptPdf(pdf, locked, "secret"));
    EXPECT_THROW(DocumentText::wholeText(locked), ExtractError);
    EXPECT_THROW(DocumentText::wholeText(folder.file("none.txt")), ExtractError);
}
