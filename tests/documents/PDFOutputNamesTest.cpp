/*
 * Checks the names proposed for new PDF files and folders: a label for the pages, a number when
 * the name is taken, and a cut when it is too long. The tests put small dummy files in a temporary
 * folder to occupy names and then ask again, since a proposal depends on what is on disk at that
 * moment. The contents are a single letter, as only names are examined. Page indexes passed in
 * count from 0, while the names show pages from 1.
 */
#include "documents/PDFManipulator.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The part after the last slash, so that a check can leave the folder out.
QString nameOf(const QString& path) { return path.section(QLatin1Char('/'), -1); }

TEST(PDFOutputNames, SuggestedDestinationsSayWhatTheyHoldAndNeverCollide) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("Report.pdf"), "x");
    // Indexes 0 to 2 become pages 1 to 3, and the full path shows that the file goes next to its
    // source. The test then creates that file itself to make the name taken.
    EXPECT_EQ(PDFManipulator::defaultDestination(source, {0, 1, 2}), folder.file(QStringLiteral("Report (Pages 1-3).pdf")));
    folder.write(QStringLiteral("Report (Pages 1-3).pdf"), "x");
    // The number follows the label and starts at 2; the unnumbered file counts as the first.
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(source, {0, 1, 2})), QStringLiteral("Report (Pages 1-3) 2.pdf"));
    folder.write(QStringLiteral("Report (Pages 1-3) 2.pdf"), "x");
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(source, {0, 1, 2})), QStringLiteral("Report (Pages 1-3) 3.pdf"));

    EXPECT_EQ(nameOf(PDFManipulator::defaultDestinationAfterRemoving(source, {4})), QStringLiteral("Report (Without Page 5).pdf"));
    PageIndexSet scattered;
    for (int i = 0; i < 114; i += 2) scattered.insert(i);  // 57 pages, far over 96 bytes of text
    // A list of single pages would be too long for the label, so the count replaces it, both for
    // extracting and for removing.
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(source, scattered)), QStringLiteral("Report (57 Pages).pdf"));
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestinationAfterRemoving(source, scattered)),
              QStringLiteral("Report (Without 57 Pages).pdf"));
    // No label: the first candidate is the source itself.
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(source, {})), QStringLiteral("Report 2.pdf"));

    // The upper-case extension is recognised and removed from the stem, and the new name ends in
    // lower-case .pdf.
    const QString upper = folder.write(QStringLiteral("Scan.PDF"), "x");
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(upper, {0})), QStringLiteral("Scan (Page 1).pdf"));
    // This folder is never created: a destination can be proposed before its folder exists.
    const QString elsewhere = folder.file(QStringLiteral("out"));
    EXPECT_EQ(PDFManipulator::defaultDestination(source, {1}, elsewhere), elsewhere + QStringLiteral("/Report (Page 2).pdf"));
}

TEST(PDFOutputNames, DanglingLinkCountsAsTaken) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("Report.pdf"), "x");
    // The first argument is the target, which does not exist, and the second is the link.
    // QFile::exists follows links and reports false for this one, so a plain existence check would
    // offer a name that is already in use.
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("nowhere")), folder.file(QStringLiteral("Report (Page 1).pdf"))));
    EXPECT_EQ(nameOf(PDFManipulator::defaultDestination(source, {0})), QStringLiteral("Report (Page 1) 2.pdf"));
}

TEST(PDFOutputNames, SplitFolderIsReusedOnlyWhenEmpty) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("Report.pdf"), "x");
    EXPECT_EQ(PDFManipulator::defaultSplitDirectory(source), folder.file(QStringLiteral("Report (Split Pages)")));
    // An existing but empty folder is offered again. Once a file is in it, the next proposal gets
    // a number, so split pages do not mix with other contents.
    QDir().mkpath(folder.file(QStringLiteral("Report (Split Pages)")));
    EXPECT_EQ(PDFManipulator::defaultSplitDirectory(source), folder.file(QStringLiteral("Report (Split Pages)")));
    folder.write(QStringLiteral("Report (Split Pages)/a.pdf"), "x");
    EXPECT_EQ(PDFManipulator::defaultSplitDirectory(source), folder.file(QStringLiteral("Report (Split Pages) 2")));
}

TEST(PDFOutputNames, PageFilesArePaddedToThePageCount) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("Report.pdf"), "x");
    const QString into = folder.file(QStringLiteral("split"));
    QStringList files = PDFManipulator::splitPageFiles(source, 120, into);
    ASSERT_EQ(files.size(), 120);
    EXPECT_EQ(nameOf(files.first()), QStringLiteral("Report (Page 001).pdf"));
    EXPECT_EQ(nameOf(files.last()), QStringLiteral("Report (Page 120).pdf"));
    // The width follows the page count: 120 pages need three digits, 9 need one and 12 need two.
    EXPECT_EQ(nameOf(PDFManipulator::splitPageFiles(source, 9, into).first()), QStringLiteral("Report (Page 1).pdf"));
    folder.write(QStringLiteral("split/Report (Page 07).pdf"), "x");
    files = PDFManipulator::splitPageFiles(source, 12, into);
    // Index 6 is page 7, the one whose name is occupied. Only that page gets a number; its
    // neighbour keeps the plain name.
    EXPECT_EQ(nameOf(files[6]), QStringLiteral("Report (Page 07) 2.pdf"));
    EXPECT_EQ(nameOf(files[7]), QStringLiteral("Report (Page 08).pdf"));
}

TEST(PDFOutputNames, FreeNameForATakenDestination) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("In.pdf"), "x");
    const QString taken = folder.write(QStringLiteral("Summary.pdf"), "x");
    // The number is added to the requested name, not to that of the source.
    EXPECT_EQ(nameOf(PDFManipulator::freeDestination(taken, source)), QStringLiteral("Summary 2.pdf"));
    folder.write(QStringLiteral("Summary 2.pdf"), "x");
    EXPECT_EQ(nameOf(PDFManipulator::freeDestination(taken, source)), QStringLiteral("Summary 3.pdf"));
    // The source itself counts as taken, so an output is not sent onto its own input.
    EXPECT_EQ(nameOf(PDFManipulator::freeDestination(source, source)), QStringLiteral("In 2.pdf"));
}

TEST(PDFOutputNames, LongNamesAreCutAtCharacterBoundaries) {
    EXPECT_EQ(PDFManipulator::truncatedUTF8Prefix(QString(), 4), QString());
    EXPECT_EQ(PDFManipulator::truncatedUTF8Prefix(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    // "é" as e + combining acute is one character of 3 bytes: never split.
    EXPECT_EQ(PDFManipulator::truncatedUTF8Prefix(QStringLiteral("ae\u0301b"), 3), QStringLiteral("a"));
    // The limit counts UTF-8 bytes: a is 1 and the accented e is 3, so both fit in 4, while a
    // limit of 3 leaves only the a.
    EXPECT_EQ(PDFManipulator::truncatedUTF8Prefix(QStringLiteral("ae\u0301b"), 4), QStringLiteral("ae\u0301"));
    // The emoji takes 4 bytes, so nothing fits in 3 and the fallback PDF is used. An empty input,
    // as in the first check, stays empty instead.
    EXPECT_EQ(PDFManipulator::truncatedUTF8Prefix(QStringLiteral("\U0001F600x"), 3), QStringLiteral("PDF"));

    TempFolder folder;
    // The path is only text; no file with this 304-character name is created.
    const QString ascii = folder.file(QString(300, QLatin1Char('a')) + QStringLiteral(".pdf"));
    const QString name = nameOf(PDFManipulator::defaultDestination(ascii, {0, 1, 2}));
    EXPECT_LE(name.toUtf8().size(), 240);
    // The stem gives way, never the label or the extension. These take 16 bytes here, which leaves
    // at most 224 for the stem.
    EXPECT_TRUE(name.endsWith(QStringLiteral(" (Pages 1-3).pdf")));
    // A three-byte character straddling the budget is dropped whole.
    const QString wide = folder.file(QString(300, QChar(0x20AC)) + QStringLiteral(".pdf"));
    const QString cut = nameOf(PDFManipulator::defaultDestination(wide, {0}));
    EXPECT_LE(cut.toUtf8().size(), 240);
    // 75 characters of 3 bytes make 225, and the 9 bytes of the label with the 4 of the extension
    // bring it to 238. One more character would give 241, over the limit of 240.
    EXPECT_TRUE(cut.startsWith(QString(75, QChar(0x20AC)) + QStringLiteral(" (Page 1)")));
    // The names of split pages keep to the same limit.
    const QString page = nameOf(PDFManipulator::splitPageFiles(ascii, 3, folder.file(QStringLiteral("s"))).first());
    EXPECT_LE(page.toUtf8().size(), 240);
}

} // namespace
