// Line comparison: set semantics, counts, sections, summary texts, integer
// percentages, PDFs by page text and the reader's errors.
#include "documents/DocumentDiffEngine.h"
#include "extract/ExtractError.h"
#include "extract/Fixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The two files need not exist, because the texts are passed in. The URLs supply the names in the
// summary and the paths in the id.
DocumentDiffResult compare(const QString& a, const QString& b) {
    return DocumentDiffEngine::compareTexts(QUrl::fromLocalFile("/x/a.txt"), a, QUrl::fromLocalFile("/x/b.txt"), b);
}

}  // namespace

TEST(DocumentDiffEngine, ComparesLinesAsSets) {
    const DocumentDiffResult reordered = compare("one\ntwo\nthree", "three\r\none\n\ntwo");
    EXPECT_TRUE(reordered.sections.isEmpty());
    EXPECT_EQ(reordered.similarityScore, 1.0);
    EXPECT_EQ(reordered.summary, QStringLiteral("Compared 'a.txt' and 'b.txt': Files are textually identical."));
    EXPECT_EQ(reordered.id, QStringLiteral("/x/a.txt<->/x/b.txt"));

    // Surrounding blanks are trimmed before lines are compared, so "  same\t" matches "same". Case
    // still counts, which leaves "Case" as a removal.
    const DocumentDiffResult spaces = compare("  same\t\nCase", "same\ncase");
    EXPECT_EQ(spaces.identicalCount, 1);
    EXPECT_EQ(spaces.removedCount, 1);

    // With no lines left on either side the score is 0.0 although the summary says identical, so a
    // score of 0 alone does not mean that the files differ.
    const DocumentDiffResult empty = compare(" \n\t\n", "");
    EXPECT_TRUE(empty.sections.isEmpty());
    EXPECT_EQ(empty.similarityScore, 0.0);
    EXPECT_TRUE(empty.summary.endsWith(QStringLiteral("Files are textually identical.")));

    // Two lines are shared, x is removed and w is added, so the score is 2 / (2 + 1 + 1) = 0.5.
    // Line indexes start at 1: w is the third line of the second text.
    const DocumentDiffResult xyz = compare("x\n\ny\nz", "y\nz\nw");
    ASSERT_EQ(xyz.sections.size(), 2);
    EXPECT_EQ(xyz.sections[0].type, DiffSection::ChangeType::removed);
    EXPECT_EQ(xyz.sections[0].textA, QStringLiteral("x"));
    EXPECT_EQ(xyz.sections[0].lineIndex, 1);
    EXPECT_EQ(xyz.sections[1].type, DiffSection::ChangeType::added);
    EXPECT_EQ(xyz.sections[1].textB, QStringLiteral("w"));
    EXPECT_EQ(xyz.sections[1].lineIndex, 3);
    EXPECT_EQ(xyz.identicalCount, 2);
    EXPECT_EQ(xyz.similarityScore, 0.5);
    EXPECT_EQ(xyz.summary, QStringLiteral("Compared 'a.txt' and 'b.txt': 1 additions, 1 removals. Similarity: 50%."));

    // Occurrences count, membership is by set.
    const DocumentDiffResult repeated = compare("r\nr\nr\nq\nq", "r");
    // Each of the three r lines in the first text counts as identical although the second has just
    // one. The two q lines give two removals, each with its own section.
    EXPECT_EQ(repeated.identicalCount, 3);
    EXPECT_EQ(repeated.removedCount, 2);
    EXPECT_EQ(repeated.sections.size(), 2);

    QStringList forty, five;
    for (int i = 0; i < 40; ++i) forty << QStringLiteral("old %1").arg(i);
    for (int i = 0; i < 5; ++i) five << QStringLiteral("new %1").arg(i);
    const DocumentDiffResult capped = compare(forty.join('\n'), five.join('\n'));
    // There are 40 removals and 5 additions, but the section list stops at 30. Removals come first
    // and fill it, so the additions show up only in addedCount; the counts are not capped.
    EXPECT_EQ(capped.sections.size(), 30);
    EXPECT_EQ(capped.sections.last().type, DiffSection::ChangeType::removed);
    EXPECT_EQ(capped.addedCount, 5);
    EXPECT_EQ(capped.removedCount, 40);

    EXPECT_EQ(DiffSection::fromRawValue("modified"), DiffSection::ChangeType::modified);
    EXPECT_EQ(DiffSection::fromRawValue("Modified"), std::nullopt);
}

TEST(DocumentDiffEngine, PercentagesInIntegers) {
    // Floating point gives 0.29 × 100 = 28.999…, truncated to 28.
    EXPECT_EQ(DocumentDiffEngine::wholePercent(29, 100), 29);
    EXPECT_EQ(DocumentDiffEngine::wholePercent(57, 100), 57);
    // 200 / 3 is cut down to 66, not rounded up to 67. A total of 0 gives 0 instead of a division
    // by zero.
    EXPECT_EQ(DocumentDiffEngine::wholePercent(2, 3), 66);
    EXPECT_EQ(DocumentDiffEngine::wholePercent(0, 0), 0);

    QStringList a, b;
    for (int i = 0; i < 100; ++i) a << QStringLiteral("line %1").arg(i);
    for (int i = 0; i < 29; ++i) b << QStringLiteral("line %1").arg(i);
    // 29 shared lines and 71 removals make 29 of 100, the case where floating point would print
    // 28%.
    EXPECT_TRUE(compare(a.join('\n'), b.join('\n')).summary.endsWith(QStringLiteral("Similarity: 29%.")));
    EXPECT_TRUE(compare("a\nb\nc", "a\nb\nd").summary.endsWith(QStringLiteral("Similarity: 50%.")));
    EXPECT_TRUE(compare("a\nb\nc", "a\nb").summary.endsWith(QStringLiteral("Similarity: 66%.")));
}

TEST(DocumentDiffEngine, ReadsFiles) {
    TempFolder folder;
    // Two PDFs with the same text but different bytes (titles differ) are identical by page text.
    const QString pdfA = folder.file("a.pdf"), pdfB = folder.file("b.pdf");
    ASSERT_TRUE(Fixtures::writePdf(pdfA, {{{"Alpha line", "Beta line"}, {}}}, "First"));
    // The same two lines, in the other order and on separate pages: neither order nor page breaks
    // may affect the result.
    ASSERT_TRUE(Fixtures::writePdf(pdfB, {{{"Beta line"}, {}}, {{"Alpha line"}, {}}}, "Second"));
    const DocumentDiffResult pdfs = DocumentDiffEngine::compare(QUrl::fromLocalFile(pdfA), QUrl::fromLocalFile(pdfB), QStringLiteral("focus"));
    EXPECT_EQ(pdfs.similarityScore, 1.0) << pdfs.summary.toStdString();
    EXPECT_EQ(pdfs.identicalCount, 2);

    const QString text = folder.write("t.txt", "Alpha line\nGamma line\n");
    // A PDF and a text file can be compared with each other: "Alpha line" is shared and "Gamma
    // line" is added.
    const DocumentDiffResult mixed = DocumentDiffEngine::compare(QUrl::fromLocalFile(pdfA), QUrl::fromLocalFile(text));
    EXPECT_EQ(mixed.identicalCount, 1);
    EXPECT_EQ(mixed.addedCount, 1);

    // The first file's error ends the comparison even when the second reads.
    EXPECT_THROW(DocumentDiffEngine::compare(QUrl::fromLocalFile(folder.file("missing.txt")), QUrl::fromLocalFile(text)), ExtractError);
    EXPECT_THROW(DocumentDiffEngine::compare(QUrl::fromLocalFile(text), QUrl::fromLocalFile(folder.write("bad.pdf", "no pdf"))), ExtractError);
}
