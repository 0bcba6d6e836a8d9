// Rename suggestions: the generic-name test, headline cleaning, the case
// formatters, ranking of recognised text blocks, PDF headlines and batches.
#include "../extract/Fixtures.h"
#include "extract/OCR.h"
#include "organize/SmartRenameHelper.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

// Checks how recognised text becomes file name suggestions, from single string steps up to a run
// of the program itself. The early tests pass plain strings to the name test, the headline cleaner
// and the case formatters. The ranking test feeds suggestCandidates hand-made blocks, so it needs
// no text recognition; the last two tests work from PDF files and a picture written to a temporary
// folder. Boxes are given in fractions of the picture, with y growing upwards, and names() keeps
// the rank order so that one comparison covers both content and order.
RecognizedTextBlock block(const QString& text, double x, double y, double width, double height) {
    return {QStringLiteral("id"), text, QRectF(x, y, width, height), 0.9f};
}
// A centred block of the given height whose lower edge is at `y`.
RecognizedTextBlock centred(const QString& text, double y, double height = 0.05) {
    return block(text, 0.3, y, 0.4, height);
}

QStringList names(const QList<SmartRenameCandidate>& candidates) {
    QStringList made;
    for (const auto& candidate : candidates)
        made.append(candidate.fullName);
    return made;
}

TEST(SmartRenameSuggestions, GenericNames) {
    // Full paths are accepted as well as bare names. Below, "my image.png" shows that a common
    // word inside a longer name is not enough.
    for (const char* name : {"Screen Shot 2024-03-01 at 10.00.00.png", "IMG_2041.HEIC", "Untitled.pdf",
                             "document (3).pdf", "/some/folder/scan_001.jpg", "CleanShot x.png"})
        EXPECT_TRUE(SmartRenameHelper::isScreenshotOrGenericName(QString::fromUtf8(name))) << name;
    for (const char* name : {"my image.png", "Invoice.pdf", "/photos/holiday.jpg"})
        EXPECT_FALSE(SmartRenameHelper::isScreenshotOrGenericName(QString::fromUtf8(name))) << name;
}

// The first usable line wins: "ab" is passed over, then "Hello there" is taken and "second" is
// never reached. When no line qualifies the result is nullopt, not an empty string.
TEST(SmartRenameSuggestions, HeadlineCleaning) {
    // Points that are easy to break: a repeated leading bullet is removed, but a different one
    // behind it stays; closing punctuation goes while leading dots stay; accents keep their
    // composed or combining form. Length is cut to 55 characters and trimmed afterwards, so 54
    // letters plus " tail" are cut just after the space and end up as 54.
    const struct {
        QString text;
        std::optional<QString> headline;
    } cases[] = {
        {"ab\n12\n" + QString(76, 'x') + "\n1a2b", std::nullopt},
        {"", std::nullopt},
        {"ab\n  Hello there  \nsecond", QStringLiteral("Hello there")},
        {"Quarterly Report: Q3/Q4 results!", QStringLiteral("Quarterly Report - Q3-Q4 results")},
        {"\u2022 \u2022 Agenda", QStringLiteral("Agenda")},
        {"- \u2022 Agenda", QStringLiteral("\u2022 Agenda")},
        {"Done.", QStringLiteral("Done")},
        {"Say \"hi\"\tthere  now?!", QStringLiteral("Say hi there now")},
        {"a\\b\\cde", QStringLiteral("a-b-cde")},
        {"88 # Notes", QStringLiteral("# Notes")},
        {"...!!!abc", QStringLiteral("...!!!abc")},
        {QString(60, 'y'), QString(55, 'y')},
        {QString(54, 'y') + " tail", QString(54, 'y')},
        {"\u00e9t\u00e9 e\u0301t\u00e9", QStringLiteral("\u00e9t\u00e9 e\u0301t\u00e9")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmartRenameHelper::cleanHeadline(c.text), c.headline) << c.text.toStdString();
}

TEST(SmartRenameSuggestions, CaseFormatters) {
    // Text mostly in capitals is recased and its outer spaces go. Mixed text, as in the next line,
    // keeps its own capitals.
    EXPECT_EQ(SmartRenameHelper::formatTitleCase("  WEEKLY SALES REVIEW "), "Weekly Sales Review");
    EXPECT_EQ(SmartRenameHelper::formatTitleCase("iPhone backup tips"), "iPhone backup tips");
    EXPECT_EQ(SmartRenameHelper::formatTitleCase("NASA report"), "NASA report");  // 4 of 10 letters upper
    // Without letters there is no share of capitals to judge, so the text comes back unchanged.
    EXPECT_EQ(SmartRenameHelper::formatTitleCase("1234"), "1234");
    EXPECT_EQ(SmartRenameHelper::formatTitleCase("\u00c9T\u00c9 \u00c0 PARIS"), "\u00c9t\u00e9 \u00c0 Paris");
    EXPECT_EQ(SmartRenameHelper::formatKebabCase("Hello, World!"), "hello-world");
    // Nothing would be left to join with hyphens, so the input is returned instead of an empty
    // name.
    EXPECT_EQ(SmartRenameHelper::formatKebabCase("!!!"), "!!!");
    // The run " -- " becomes a single hyphen, and the accented letter counts as a letter.
    EXPECT_EQ(SmartRenameHelper::formatKebabCase("Caf\u00e9 2024 -- Notes"), "caf\u00e9-2024-notes");
}

TEST(SmartRenameSuggestions, RankingOfBlocks) {
    // A centred three-word block of median height: 10 + 5 + 8.
    auto ranked = SmartRenameHelper::suggestCandidates("/x/shot.png", {centred("Quarterly Budget Review", 0.5)});
    // Fatal on purpose: the lines below index the list.
    ASSERT_EQ(ranked.size(), 1);
    EXPECT_DOUBLE_EQ(ranked[0].score, 23);
    EXPECT_EQ(ranked[0].fullName, "Quarterly Budget Review.png");
    EXPECT_EQ(ranked[0].baseName, "Quarterly Budget Review");
    EXPECT_EQ(ranked[0].sourceBox, QRectF(0.3, 0.5, 0.4, 0.05));

    // Two lines read as one title (22), beside their single lines; a block
    // twice the median height ranks first; the extension keeps its case.
    ranked = SmartRenameHelper::suggestCandidates(
        "/x/IMG_1.PNG", {centred("Annual Meeting", 0.6), centred("of the Board", 0.54), block("Small print here", 0.6, 0.2, 0.4, 0.05),
                         centred("BIG HEADLINE NOW", 0.3, 0.1)});
    // The median height is 0.05, so the 0.1 headline has a ratio of 2. Only that block is recased,
    // as it alone is in capitals.
    EXPECT_EQ(names(ranked), (QStringList{"Big Headline Now.PNG", "Annual Meeting.PNG", "of the Board.PNG",
                                          "Small print here.PNG", "Annual Meeting of the Board.PNG"}));
    // 10 times 2 to the power 1.8 is about 34.82, which makes about 47.82 in all. The power is not
    // exact in floating point, hence the tolerance.
    EXPECT_NEAR(ranked[0].score, 10 * std::pow(2.0, 1.8) + 5 + 8, 1e-9);
    EXPECT_DOUBLE_EQ(ranked.last().score, 22);

    // Case-only duplicates, keywords, addresses, edges of the picture.
    ranked = SmartRenameHelper::suggestCandidates(
        "/x/a.png", {centred("Project Plan", 0.8, 0.01), centred("PROJECT PLAN", 0.7, 0.01), centred("Done.", 0.6, 0.01),
                     centred("see https://example.org/x", 0.5, 0.01), centred("Top Edge Title", 0.93, 0.01),
                     centred("Bottom Edge Title", 0.04, 0.01), centred("Low But Fine", 0.07, 0.01),
                     centred("<div> tag", 0.3, 0.01)});
    // Eight blocks shrink to two. The block at 0.07 is kept and the one at 0.04 is not, so the
    // lower margin ends between them. With heights of 0.01 the gaps are at least two line heights,
    // and no joined title appears.
    EXPECT_EQ(names(ranked), (QStringList{"Project Plan.png", "Low But Fine.png"}));

    // A block at 0.07 cannot start a pair; the lower block of a pair may lie anywhere.
    ranked = SmartRenameHelper::suggestCandidates("/x/a.png", {centred("Upper Line", 0.07), centred("Lower Line", 0.02)});
    // The two boxes touch at 0.07, so distance is not what prevents the pair.
    EXPECT_EQ(names(ranked), QStringList{"Upper Line.png"});
    // Raising the upper block to 0.12 leaves a gap of 0.05, one line height, and the pair is made.
    ranked = SmartRenameHelper::suggestCandidates("/x/a.png", {centred("Upper Line", 0.12), centred("Lower Line", 0.02)});
    EXPECT_TRUE(names(ranked).contains("Upper Line Lower Line.png"));

    // Nothing ranks: the first block with a headline, score 1.
    ranked = SmartRenameHelper::suggestCandidates(
        "/x/a.png", {centred("ok", 0.5, 0.01), centred("https://example.com/page", 0.3, 0.01), centred("Done", 0.7, 0.01)});
    // The fallback follows list order, not position: "ok" gives no headline, and the address comes
    // before "Done" although "Done" sits higher in the picture.
    ASSERT_EQ(ranked.size(), 1);
    EXPECT_EQ(ranked[0].baseName, *SmartRenameHelper::cleanHeadline("https://example.com/page"));
    EXPECT_DOUBLE_EQ(ranked[0].score, 1.0);
    // Even the fallback finds no headline here, so there is no name at all.
    EXPECT_EQ(SmartRenameHelper::suggestName("/x/a.png", {centred("ok", 0.5)}), std::nullopt);
}

TEST(SmartRenameSuggestions, PdfHeadlineAndBatch) {
    TempFolder folder;
    const QString report = folder.file("Untitled.pdf");
    ASSERT_TRUE(Fixtures::writePdf(report, {{{"12", "QUARTERLY REPORT: 2025", "body text"}, {}}}));
    const auto ranked = SmartRenameHelper::suggestCandidates(report);
    ASSERT_EQ(ranked.size(), 1);
    // "12" is no headline, so the second line is used: cleaning turns the colon into " - ", then
    // the capitals are recased.
    EXPECT_EQ(ranked[0].fullName, "Quarterly Report - 2025.pdf");
    // A PDF headline carries a fixed score instead of a block ranking, and with no block behind it
    // the source box is empty.
    EXPECT_DOUBLE_EQ(ranked[0].score, 0.95);
    EXPECT_EQ(ranked[0].sourceBox, QRectF());

    // Newest first; names that are not generic, and files already carrying
    // their suggested name (ignoring case), are left out.
    ASSERT_TRUE(Fixtures::writePdf(folder.file("document.pdf"), {{{"Document"}, {}}}));
    // Has a perfectly usable headline, so only its non-generic name can keep it out of the batch.
    ASSERT_TRUE(Fixtures::writePdf(folder.file("Invoice.pdf"), {{{"Invoice 42"}, {}}}));
    ASSERT_TRUE(Fixtures::writePdf(folder.file("scan_2.pdf"), {{{"Lease Agreement"}, {}}}));
    folder.write("notes.txt", "Untitled text");
    auto age = [&](const QString& name, long seconds) {
        // The first entry leaves the access time alone and the second sets the modification time,
        // so the order does not depend on how fast the files were written.
        struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(folder.file(name)).constData(), times, 0);
    };
    age("Untitled.pdf", 1'000'000);
    age("scan_2.pdf", 2'000'000);
    age("document.pdf", 3'000'000);
    auto batch = SmartRenameHelper::suggestBatch(folder.path(), 10);
    EXPECT_EQ(batch.folderURL, folder.path());
    // document.pdf is the newest but would be renamed to "Document.pdf", so it drops out. That
    // leaves scan_2.pdf at 2,000,000 ahead of Untitled.pdf at 1,000,000.
    ASSERT_EQ(batch.items.size(), 2);
    EXPECT_EQ(batch.items[0].currentName, "scan_2.pdf");
    EXPECT_EQ(batch.items[0].suggestedName, "Lease Agreement.pdf");
    EXPECT_EQ(batch.items[0].excerpt, "Lease Agreement");
    EXPECT_DOUBLE_EQ(batch.items[0].confidence, 0.95);
    EXPECT_EQ(batch.items[1].sourceURL, report);
    // The newest file yields no suggestion, yet one item still comes back: a file left out does
    // not use up the limit.
    EXPECT_EQ(SmartRenameHelper::suggestBatch(folder.path(), 1).items.size(), 1);
    EXPECT_TRUE(SmartRenameHelper::suggestBatch(folder.path(), 0).items.isEmpty());
    // A folder that does not exist gives an empty batch, not an exception.
    EXPECT_TRUE(SmartRenameHelper::suggestBatch(folder.file("missing"), 5).items.isEmpty());
}

TEST(SmartRenameSuggestions, FurrowSuggestsANameForAPicture) {
    // Where text recognition cannot run, the test is skipped with the reported reason instead of
    // failing.
    if (OCR::problem())
        GTEST_SKIP() << OCR::problem()->toStdString();
    TempFolder folder;
    const QString shot = folder.file("Screenshot 1.png");
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({"Quarterly Budget Review"}, 1200, 40), shot));
    QProcess process;
    process.start(furrowPath(), {"suggest-name", shot, "--json"});
    process.waitForFinished(120000);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto list = nlohmann::json::parse(process.readAllStandardOutput().toStdString());
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0]["fullName"], "Quarterly Budget Review.png");

    // The same process object can be started again because its first run has ended.
    process.start(furrowPath(), {"suggest-name", folder.file("missing.png")});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 1);
}

} // namespace
