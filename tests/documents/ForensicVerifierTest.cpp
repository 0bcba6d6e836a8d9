// Quote verification: normalisation, homoglyph budget, numbers that must not
// change, page and file eligibility, and the verdicts.
#include "documents/ForensicVerifier.h"

#include <gtest/gtest.h>

namespace {

// The defaults place a text on page 1 of one shared file. Tests of page and file limits override
// them, and std::nullopt stands for text without a page.
DocumentSegment verifierSegment(const QString& text, std::optional<std::int64_t> page = 1, const QString& path = "/docs/a.pdf") {
    return {QUrl::fromLocalFile(path), page, std::nullopt, text};
}

// The verdict tests vary only the flag, so quote, file and page are fixed fillers. The flag is set
// by hand here because no verification runs.
ForensicCitation citation(bool verified) {
    ForensicCitation c = ForensicCitation::make("quote", QUrl::fromLocalFile("/a"), 1, std::nullopt);
    c.isVerified = verified;
    return c;
}

}  // namespace

TEST(ForensicVerifier, QuotePresence) {
    // Each row isolates one rule, as a quote, the document text and the expected answer.
    struct Case {
        const char* quote;
        const char* text;
        bool present;
    } cases[] = {
        {"ab", "xx ab yy", false},                               // under 3 characters after normalising
        {"the  signed\ncopy", "send The Signed copy today", true},  // spaces, lines and case normalised
        {"Total is final", "total is fina1", true},              // one homoglyph within budget 1
        {"paid 100 days", "paid 1OO days", false},                // 100 is no number token in the text
        {"fee of 250", "fee of 260", false},
        {"net 30 days", "net 3O days", false},
        {"SOLD for cash", "$old for cash", true},                 // S through lower-casing
        {"abcdefghijklmnop", "abcdefghijklmn0p", true},           // a zero read for an o
        {"total value", "tota1 va1ue", false},                    // two substitutions, budget 1 (11 characters)
        {"invoice 7l", "invoice ol", false},                      // a changed character that is no pair fails
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed pair tells which row it
    // was.
    for (const Case& c : cases)
        EXPECT_EQ(ForensicVerifier::isQuotePresent(c.quote, {verifierSegment(c.text)}), c.present) << c.quote << " / " << c.text;
}

TEST(ForensicVerifier, HomoglyphBudgetGrowsWithLength) {
    // 16 characters tolerate two substitutions, 24 three; never a non-pair.
    EXPECT_TRUE(ForensicVerifier::ocrHomoglyphContains("l1st of 1tems xx", "list of items xx"));
    // Three substitutions, two 1 for i and one $ for s, exceed the two that 16 characters allow.
    // The next line has the same three in 25 characters and passes. The lengths tested fit one
    // substitution for every 8 characters: 11 gives 1, 16 gives 2, 25 gives 3.
    EXPECT_FALSE(ForensicVerifier::ocrHomoglyphContains("l1st of 1tem$ xx", "list of items xx"));
    EXPECT_TRUE(ForensicVerifier::ocrHomoglyphContains("l1st of 1tem$ abcdefghijk", "list of items abcdefghijk"));
    // One changed letter is within the budget by count, but x and t are not look-alikes, so it
    // fails at any length.
    EXPECT_FALSE(ForensicVerifier::ocrHomoglyphContains("lisx of items xx", "list of items xx"));
    // An empty quote is contained in any text here. The minimum of three characters is a rule of
    // isQuotePresent, not of this function.
    EXPECT_TRUE(ForensicVerifier::ocrHomoglyphContains("anything", ""));
    EXPECT_FALSE(ForensicVerifier::ocrHomoglyphContains("ab", "abc"));
    // Digits glued to letters, as in "fina1" and "1oo", are no numbers, while inner points and
    // commas stay part of one. This is why the quote "paid 100 days" fails against "1OO": the text
    // has no token 100 to match.
    EXPECT_EQ(ForensicVerifier::extractNumbers("fina1 1oo 12.5 and 3,000 7"), QStringList({"12.5", "3,000", "7"}));
    // A tab, a CRLF pair and a no-break space followed by a space each shrink to one plain space.
    EXPECT_EQ(ForensicVerifier::normalize("A\tB\r\nC\u00A0 D"), QStringLiteral("a b c d"));
}

TEST(ForensicVerifier, PagesAndFilesLimitTheSearch) {
    const QList<DocumentSegment> segments = {verifierSegment("alpha clause", 1), verifierSegment("beta clause", 2),
                                             verifierSegment("gamma clause", std::nullopt)};
    // The "." in the path must not matter: the segments say /docs/a.pdf, and the two have to
    // compare as the same file.
    const QUrl file = QUrl::fromLocalFile("/docs/./a.pdf");
    EXPECT_TRUE(ForensicVerifier::isQuotePresent("beta clause", segments, file, 2));
    EXPECT_FALSE(ForensicVerifier::isQuotePresent("beta clause", segments, file, 1));
    // Text without a page cannot confirm a quote that names one. The next line drops the page, and
    // the same segment becomes eligible.
    EXPECT_FALSE(ForensicVerifier::isQuotePresent("gamma clause", segments, file, 3));
    EXPECT_TRUE(ForensicVerifier::isQuotePresent("gamma clause", segments, file, std::nullopt));
    EXPECT_FALSE(ForensicVerifier::isQuotePresent("alpha clause", segments, QUrl::fromLocalFile("/docs/b.pdf"), std::nullopt));

    QList<ForensicCitation> citations = {ForensicCitation::make("beta clause", file, 2, std::nullopt),
                                         ForensicCitation::make("beta clause", file, 1, std::nullopt)};
    // Both citations carry the same quote and differ only in page, so the page alone decides the
    // flag. Order and ids are kept, which lets a caller match results to what it passed in.
    const QList<ForensicCitation> verified = ForensicVerifier::verify(citations, segments);
    ASSERT_EQ(verified.size(), 2);
    EXPECT_TRUE(verified[0].isVerified);
    EXPECT_FALSE(verified[1].isVerified);
    EXPECT_EQ(verified[0].id, citations[0].id);
}

TEST(ForensicVerifier, Verdicts) {
    using S = ForensicStatus;
    // Without citations the verdict is not found, even though the scan was complete at 1 of 1.
    EXPECT_EQ(ForensicVerifier::evaluateStatus({}, "anything", 1, 1), S::notFoundInDocument());
    // The count is that of the failed citations, two of these five; the verified ones do not
    // soften the verdict.
    EXPECT_EQ(ForensicVerifier::evaluateStatus({citation(false), citation(true), citation(false), citation(true), citation(true)},
                                               "x", 1, 1),
              S::unverifiedQuotesFound(2));
    EXPECT_EQ(ForensicVerifier::evaluateStatus({citation(true)}, "Is there any penalty clause?", 4, 10),
              S::partialScanWarning("Scanned 4 of 10 pages. Complete document scan recommended for absolute certainty."));
    // The same question is verified once all 10 pages are scanned. With only 1 of 10, the wording
    // decides: "penalty amount" passes without a warning, "whenever it applies" does not. The last
    // check compares the kind alone and leaves the message open.
    EXPECT_EQ(ForensicVerifier::evaluateStatus({citation(true)}, "Is there any penalty clause?", 10, 10), S::verified());
    EXPECT_EQ(ForensicVerifier::evaluateStatus({citation(true)}, "penalty amount", 1, 10), S::verified());
    EXPECT_EQ(ForensicVerifier::evaluateStatus({citation(true)}, "whenever it applies", 1, 10).kind, S::Case::partialScanWarning);

    // Only a count of exactly one takes the singular; zero is plural like three.
    EXPECT_EQ(S::unverifiedQuotesFound(3).badgeLabel(), QStringLiteral("3 Unverified Quotes"));
    EXPECT_EQ(S::unverifiedQuotesFound(1).badgeLabel(), QStringLiteral("1 Unverified Quote"));
    EXPECT_EQ(S::unverifiedQuotesFound(0).badgeLabel(), QStringLiteral("0 Unverified Quotes"));
    // The label is fixed for this case; the message "x" does not appear in it.
    EXPECT_EQ(S::partialScanWarning("x").badgeLabel(), QStringLiteral("Candidate Scan Warning"));
    EXPECT_EQ(S::verified().badgeLabel(), QStringLiteral("Ground-Truth Verified"));
    EXPECT_EQ(S::notFoundInDocument().badgeLabel(), QStringLiteral("Not Found in Document"));
}
