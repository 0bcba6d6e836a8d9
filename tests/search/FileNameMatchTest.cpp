/*
 * Checks how file names are scored against a search. match() rates the typed text, with
 * filenameTokens() showing how a name falls into words, while the fuzzy functions rate misspelt
 * terms by a bounded edit distance. The last test runs the fuzzy score with and without its quick
 * rejection and expects equal results.
 */
#include "search/FileNameMatch.h"

#include "extract/TextUnits.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace FileNameMatch;

namespace {
// Lets token lists be compared without regard to their order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

TEST(FileNameMatch, BoostsOfTheTypedText)
{
    // The whole name, with or without extension, earns 14, a beginning 10, all terms found as
    // words 7, and one of two terms only 0.6. The single letter "q" matches a file named just
    // that, but is not accepted as the beginning of "quit".
    const struct { const char* path; const char* query; QStringList terms; Result expected; } cases[] = {
        {"/p/IMG_2041.HEIC", "img_2041", {"img_2041"}, {true, 14}},
        {"/p/IMG_2041.HEIC", "img_20", {"img_20"}, {true, 10}},
        {"/p/IMG_2041.HEIC", "img 2041", {"img", "2041"}, {true, 7}},
        {"/p/q.txt", "q", {}, {true, 14}},
        {"/p/quit.txt", "q", {}, {}},
        {"/p/quarterlyReport.pdf", "report budget", {"report", "budget"}, {true, 0.6}},
        {"/p/quarterlyReport.pdf", "quarterlyreport.pdf", {"quarterlyreport", "pdf"}, {true, 14}},
        {"/p/holiday-photos.zip", "hol", {"hol"}, {true, 10}},
        {"/p/notes.txt", "budget", {"budget"}, {}},
        {"", "x", {"xy"}, {}},
    };
    for (const auto& c : cases) {
        const Result r = match(c.path, QString::fromUtf8(c.query), c.terms);
        EXPECT_EQ(r.isMatch, c.expected.isMatch) << c.path << " / " << c.query;
        EXPECT_NEAR(r.boost, c.expected.boost, 1e-9) << c.path << " / " << c.query;
    }
}

TEST(FileNameMatch, TokensSplitAtSeparatorsCaseChangesAndDigits)
{
    EXPECT_EQ(sorted(filenameTokens("IMG_2041")), sorted({"img_2041", "img", "2041"}));
    // Splits where a lower-case letter meets a capital. In "PDFFile" below no such place exists,
    // so whole name and only part are the same and appear once.
    EXPECT_EQ(sorted(filenameTokens("quarterlyReportFINAL")),
              sorted({"quarterlyreportfinal", "quarterly", "report", "final"}));
    EXPECT_EQ(filenameTokens("PDFFile"), QStringList{"pdffile"});
    // The accented letter has to count as lower case for the split before "Menu", and a digit
    // after a letter starts a new part.
    EXPECT_EQ(sorted(filenameTokens(QString::fromUtf8("Caf\u00e9Menu2"))),
              sorted({QString::fromUtf8("caf\u00e9menu2"), QString::fromUtf8("caf\u00e9"), "menu", "2"}));
    EXPECT_TRUE(filenameTokens("").isEmpty());
}

TEST(FileNameMatch, BoundedDistance)
{
    const auto d = [](const char* a, const char* b, int k) {
        return optimalStringAlignmentDistance(TextUnits::characters(a), TextUnits::characters(b), k);
    };
    // Three edits are needed and k allows two; beyond the bound there is no number, only nullopt.
    EXPECT_EQ(d("abcdef", "abcdxyz", 2), std::nullopt);
    // Two swapped neighbours, "ro" for "or", cost one edit instead of two.
    EXPECT_EQ(d("reprot", "report", 1), 1);
    EXPECT_EQ(d("kitten", "sitting", 3), 3);
    // Against an empty text the distance is the other's length, and the bound applies to it as
    // well.
    EXPECT_EQ(d("", "ab", 2), 2);
    EXPECT_EQ(d("", "abc", 2), std::nullopt);
    EXPECT_EQ(d("ab", "", 2), 2);
    EXPECT_EQ(d("ca", "abc", 3), 3);  // not a true edit distance: OSA allows no edit of a swapped pair
    // Whole characters: e + combining acute is one character, as is the precomposed é.
    EXPECT_EQ(d("cafe\u0301", "cafx", 1), 1);
}

TEST(FileNameMatch, FuzzyBoost)
{
    // The boost is 2.5 less 0.6 for each edit summed over all terms, and at least 0.75: one edit
    // gives 1.9, two give 1.3. There is none if a term has no near word ("cat"), if all terms are
    // exact, if there are no terms, or if the first letter differs ("xuartrly").
    const struct { const char* path; QStringList terms; std::optional<double> boost; } cases[] = {
        {"/d/quarterlyReport.pdf", {"reprot"}, 1.9},
        {"/d/quarterly.pdf", {"quartrly"}, 1.9},
        {"/d/quarterly_summary.pdf", {"quartxrlyy", "summaryxy"}, 0.75},
        {"/d/quarterly_statement.pdf", {"qaurterly", "statemetn"}, 1.3},
        {"/d/quarterly.pdf", {"cat", "quartrly"}, std::nullopt},
        {"/d/quarterly.pdf", {"quarterly"}, std::nullopt},
        {"/d/quarterly.pdf", {}, std::nullopt},
        {"/d/quarterly.pdf", {"xuartrly"}, std::nullopt},
        // Letters shared with the name decide nothing on their own: two edits apart, same first letter.
        {"/d/Aabbccdd.txt", {"aabbccxy"}, 1.3},
        {"/d/\u00dcbersicht_Kosten.pdf", {"\u00fcbersichr"}, 1.9},
        {"/d/\u00dcbersicht_Kosten.pdf", {"kostne", "\u00fcbersicht"}, 1.9},
    };
    for (const auto& c : cases) {
        const auto boost = fuzzyFilenameBoost(c.path, c.terms);
        // Has to stop the test on a mismatch, since the expected value is dereferenced below
        // whenever a boost exists.
        ASSERT_EQ(boost.has_value(), c.boost.has_value()) << c.path << " " << c.terms.join(' ').toStdString();
        if (boost) {
            EXPECT_NEAR(*boost, *c.boost, 1e-9) << c.path;
        }
    }
    // Two terms each two errors away: max(2.5 - 2.4, 0.75).
    EXPECT_NEAR(fuzzyFilenameBoost("/d/abcdefgh_ijklmnop.pdf", {"abcdefxy", "ijklmnxy"}).value_or(-1), 0.75, 1e-9);
}

// The quick test that rules names out before any string is made never
// changes a boost: checked over names near and far from the terms, in
// upper and lower case, with and without extensions, dots and slashes.
TEST(FileNameMatch, FuzzyQuickTestChangesNoBoost)
{
    // U+212A lower-cases to a plain k and U+017F upper-cases to a plain S, so names with them can
    // come near ASCII terms. A quick test that compares bytes or ASCII letters only would wrongly
    // drop them.
    const QStringList names = {
        "quarterlyReport.pdf", "QUARTERLY_REPORT.PDF", "Quartrly.txt", ".quarterly", "quarterly.", "qaurterly.tar.gz",
        "report", "Reprot_2023-final.docx", "a.b.c", "", "REPORT/", "quarterly//", "x", "summary-Statemnt.md",
        "sumary", "\u00dcbersicht_Kosten.pdf", "K\u212Aosten.txt", "\u017Fummary.txt", "caf\u00e9 menu.pdf", "Menu.PDF",
        "q1q2q3q4.csv", "aabbccxy.txt", "AaBbCcDd.txt", "long-name-with-many-parts-quarterly-rpt.txt"};
    const QList<QStringList> termSets = {
        {"quarterly"}, {"quartrly"}, {"reprot"}, {"report", "quarterly"}, {"cat", "quartrly"}, {"summary", "statement"},
        {"kosten"}, {"\u00fcbersicht"}, {"summary"}, {"menu", "cafe"}, {"aabbccxy"}, {"q1q2"}, {"ab"}, {"rpt"}};
    for (const QStringList& terms : termSets) {
        // Built once per set and used for all names, so a result must not depend on the names
        // scored before.
        const FuzzyTerms fuzzy(terms);
        for (const QString& name : names)
            for (const QString& folder : {QStringLiteral("/d/"), QStringLiteral("/Some.Folder/"), QString()}) {
                // The folder with a dot must not be taken for the start of an extension, and the
                // empty one gives a path without any slash.
                const QString path = folder + name;
                // Compared exactly and with nullopt included: the quick test may skip work, but
                // neither lose a match nor shift a value.
                EXPECT_EQ(fuzzy.boost(path), fuzzy.boostWithoutQuickTest(path))
                    << path.toStdString() << " / " << terms.join(' ').toStdString();
            }
    }
}
