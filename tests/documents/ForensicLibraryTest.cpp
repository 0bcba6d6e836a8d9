// The document analysis library end to end: citations and recipes, segment
// loading from real files, slicing, the rule-based recipes and questions.
#include "documents/DeterministicExtractor.h"
#include "documents/ForensicInspector.h"
#include "documents/SegmentSlicer.h"
#include "extract/Fixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One made-up location shared by the hand-built segments below. The slicing, recipe and question
// tests pass text directly, so no such file has to exist.
const QUrl fileF = QUrl::fromLocalFile("/docs/f.pdf");

// The third field, the timecode, stays empty. Page 1 is the default; passing std::nullopt makes a
// segment without a page, which the last question test needs.
DocumentSegment segment(const QString& text, std::optional<std::int64_t> page = 1) { return {fileF, page, std::nullopt, text}; }

// Pages follow the list position counted from 1, so the text at index 0 is on page 1. The "(p. 1)"
// suffix expected for Section 0 rests on this.
QList<DocumentSegment> segments(const QStringList& texts) {
    QList<DocumentSegment> out;
    for (qsizetype i = 0; i < texts.size(); ++i) out << segment(texts[i], i + 1);
    return out;
}

}  // namespace

TEST(ForensicLibrary, CitationsAndRecipes) {
    // With neither page nor timecode, the display text falls back to the file name without its
    // folder.
    ForensicCitation c = ForensicCitation::make("q", QUrl::fromLocalFile("/docs/contract.pdf"), std::nullopt, std::nullopt);
    EXPECT_EQ(c.displayCitation(), QStringLiteral("contract.pdf"));
    // The id must hold no lower-case letters, and 36 characters is the length of a hyphenated UUID
    // without braces.
    EXPECT_EQ(c.id, c.id.toUpper());
    EXPECT_EQ(c.id.size(), 36);
    c.pageNumber = 3;
    // The fraction is dropped, not rounded: 65.9 becomes 65 seconds, which is 1 minute and 5
    // seconds. Rounding would give 01:06.
    c.timecode = 65.9;
    EXPECT_EQ(c.displayCitation(), QStringLiteral("p. 3, 01:05"));
    c.pageNumber.reset();
    // Minutes are not carried into hours, so 3600 seconds reads 60:00. With the page reset, the
    // time stands alone without a comma.
    c.timecode = 3600;
    EXPECT_EQ(c.displayCitation(), QStringLiteral("60:00"));
    // A time no integer holds is left out rather than converted.
    c.pageNumber = 2;
    // Converting such a double to an integer is undefined in C++. 1e300 is finite, so a test for
    // infinity and NaN alone would let it through. The page part must survive in each case.
    for (double wild : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        c.timecode = wild;
        EXPECT_EQ(c.displayCitation(), QStringLiteral("p. 2"));
    }

    // Raw values match exactly, case included; an unknown one gives an empty optional instead of a
    // default recipe.
    EXPECT_EQ(ForensicRecipes::fromRawValue("Key Terms & Risks"), ForensicRecipe::keyTerms);
    EXPECT_EQ(ForensicRecipes::fromRawValue("key terms & risks"), std::nullopt);
    EXPECT_EQ(ForensicRecipes::icon(ForensicRecipe::figuresAndDates), QStringLiteral("dollarsign.circle"));
    EXPECT_EQ(ForensicRecipes::all().size(), 4);
}

TEST(ForensicLibrary, LoadsSegmentsFromEachSource) {
    TempFolder folder;
    // A PDF whose middle page has no text keeps its page numbers.
    const QString pdf = folder.file("three.pdf");
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{"First page text"}, {}}, {{}, Fixtures::textPicture({" "}, 200)}, {{"Third page text"}, {}}}));
    const QList<DocumentSegment> pages = ForensicInspector::loadSegments(QUrl::fromLocalFile(pdf));
    // ASSERT stops the test here if the count is off, so the index reads below stay in range.
    // Index 1 holds page 3: a list position is not a page number.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].pageNumber, 1);
    EXPECT_EQ(pages[1].pageNumber, 3);
    EXPECT_TRUE(pages[1].text.contains("Third page"));

    // An unknown extension with an excerpt: the excerpt alone, marks removed.
    const QString other = folder.write("notes.xyz", "plain words here");
    // The file does hold readable text, but the excerpt takes precedence over it. The timecode is
    // passed through, and the segment gets page 1 although the format has no pages.
    const QList<DocumentSegment> fromExcerpt =
        ForensicInspector::loadSegments(QUrl::fromLocalFile(other), 12.5, QStringLiteral("\u00ABnet\u00BB 30 days"));
    ASSERT_EQ(fromExcerpt.size(), 1);
    EXPECT_EQ(fromExcerpt[0].text, QStringLiteral("net 30 days"));
    EXPECT_EQ(fromExcerpt[0].timecode, 12.5);
    EXPECT_EQ(fromExcerpt[0].pageNumber, 1);
    // An excerpt made of marks alone still counts as given. The result is one segment with empty
    // text, not a fall back to the file's own words.
    const QList<DocumentSegment> marksOnly =
        ForensicInspector::loadSegments(QUrl::fromLocalFile(other), std::nullopt, QStringLiteral("\u00AB\u00BB"));
    ASSERT_EQ(marksOnly.size(), 1);
    EXPECT_TRUE(marksOnly[0].text.isEmpty());
    // Without one, the file as plain text.
    const QList<DocumentSegment> plain = ForensicInspector::loadSegments(QUrl::fromLocalFile(other));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].text, QStringLiteral("plain words here"));

    // A broken "docx" falls through to the excerpt.
    const QString docx = folder.write("broken.docx", "not a zip");
    const QList<DocumentSegment> fallback = ForensicInspector::loadSegments(QUrl::fromLocalFile(docx), std::nullopt, QStringLiteral("hit"));
    ASSERT_EQ(fallback.size(), 1);
    EXPECT_EQ(fallback[0].text, QStringLiteral("hit"));

    // A missing file without an excerpt gives an empty list, not an exception or an empty segment.
    EXPECT_TRUE(ForensicInspector::loadSegments(QUrl::fromLocalFile(folder.file("missing.txt"))).isEmpty());
    // A PDF that cannot be opened is never read as raw bytes; an excerpt still serves.
    const QString broken = folder.write("broken.pdf", "%PDF-1.4 garbage stream");
    EXPECT_TRUE(ForensicInspector::loadSegments(QUrl::fromLocalFile(broken)).isEmpty());
    EXPECT_EQ(ForensicInspector::loadSegments(QUrl::fromLocalFile(broken), std::nullopt, QStringLiteral("hit")).size(), 1);
}

TEST(ForensicLibrary, Slicing) {
    const QList<DocumentSegment> three = segments({"a", "b", "c"});
    // When the segments already fit the limit, they all come back in their order, whatever the
    // query says.
    EXPECT_EQ(SegmentSlicer::slice(three, "anything", 4), three);
    const QList<DocumentSegment> five = segments({"one", "two", "three", "four", "five"});
    EXPECT_EQ(SegmentSlicer::slice(five, "a b c", 2), five.mid(0, 2));  // no token of 2 characters
    EXPECT_EQ(SegmentSlicer::slice(five, "notice period", 2), five.mid(0, 2));  // nothing scores

    // The words of the query decide the rank: the third text has both notice and period, the
    // second only period, the first neither. The result is ordered by score, not by place in the
    // document, and the capitals in the query make no difference.
    const QList<DocumentSegment> scored = segments({"nothing here", "only the period", "the notice period applies"});
    const QList<DocumentSegment> top = SegmentSlicer::slice(scored, "Notice Period", 2);
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0].text, QStringLiteral("the notice period applies"));
    EXPECT_EQ(top[1].text, QStringLiteral("only the period"));

    // A (page 1, scores), B (page 1), C (page 2) with room for 2: A alone.
    const QList<DocumentSegment> pagesShared = {segment("alpha beta gamma", 1), segment("other", 1), segment("more", 2)};
    // The result may be shorter than the limit. Neither the unscored segment on the same page nor
    // the one on page 2 fills the second place.
    const QList<DocumentSegment> alone = SegmentSlicer::slice(pagesShared, "alpha beta gamma", 2);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].text, QStringLiteral("alpha beta gamma"));
    // Hyphen, comma and space all separate tokens, letters are lower-cased, and the single "a"
    // falls under the minimum of two characters while "30" just meets it.
    EXPECT_EQ(SegmentSlicer::tokenize("Notice-Period, a 30"), QStringList({"notice", "period", "30"}));
}

TEST(ForensicLibrary, ActionItems) {
    // Only the matching sentence is taken, up to its full stop; "Then rest." stays out. The
    // recipe's own name becomes the query of the result.
    const ForensicResult deliverable = DeterministicExtractor::extract(
        ForensicRecipe::actionItems, {segment("Deliverable: send the signed copy to legal by Friday. Then rest.")});
    EXPECT_EQ(deliverable.synthesis, QStringLiteral("- [ ] Deliverable: send the signed copy to legal by Friday."));
    EXPECT_EQ(deliverable.query, QStringLiteral("Action Items"));
    ASSERT_EQ(deliverable.citations.size(), 1);
    EXPECT_TRUE(deliverable.citations[0].isVerified);
    EXPECT_EQ(deliverable.status, ForensicStatus::verified());

    // The same item on two pages is listed once, and the citation keeps the first page. The
    // source's own "[x]" stays in the text behind the added empty box.
    const ForensicResult checkbox =
        DeterministicExtractor::extract(ForensicRecipe::actionItems, {segment("[x] Sign the NDA", 1), segment("[x] Sign the NDA", 2)});
    EXPECT_EQ(checkbox.synthesis, QStringLiteral("- [ ] [x] Sign the NDA"));
    ASSERT_EQ(checkbox.citations.size(), 1);
    EXPECT_EQ(checkbox.citations[0].pageNumber, 1);

    // One line that holds both a box and a deadline gives two citations, so the number of
    // citations is not the number of source lines.
    const ForensicResult both =
        DeterministicExtractor::extract(ForensicRecipe::actionItems, {segment("[ ] deadline: submit the report")});
    EXPECT_EQ(both.citations.size(), 2);

    QStringList ten;
    // Ten items go in and eight come out. Eight lines joined by newlines hold seven of them, which
    // also shows that no newline trails the last item.
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("TODO task number %1.").arg(i);
    const ForensicResult many = DeterministicExtractor::extract(ForensicRecipe::actionItems, {segment(ten.join("\n"))});
    EXPECT_EQ(many.citations.size(), 8);
    EXPECT_EQ(many.synthesis.count('\n'), 7);

    // No segments at all is valid input: it gives a fixed sentence and the not-found status.
    const ForensicResult none = DeterministicExtractor::extract(ForensicRecipe::actionItems, {});
    EXPECT_EQ(none.synthesis, QStringLiteral("No explicit checkboxes, deliverables, or action items found in document."));
    EXPECT_EQ(none.status, ForensicStatus::notFoundInDocument());
}

TEST(ForensicLibrary, TermsFiguresAndTables) {
    // "Breach noted." is not picked, so the word breach by itself does not make a key term. A
    // blank line separates these bullets, where action items use a single newline.
    const ForensicResult terms = DeterministicExtractor::extract(
        ForensicRecipe::keyTerms,
        {segment("The Supplier shall indemnify the Customer. Breach noted. Termination follows any breach of duty.")});
    EXPECT_EQ(terms.synthesis, QStringLiteral("\u2022 The Supplier shall indemnify the Customer.\n\n"
                                              "\u2022 Termination follows any breach of duty."));
    EXPECT_EQ(terms.citations.size(), 2);

    // A sentence with two hits, here 5% and a written date, gives one bullet only.
    const ForensicResult figures = DeterministicExtractor::extract(
        ForensicRecipe::figuresAndDates, {segment("Fees rise by 5% from March 1, 2025. Due 12/31/24. Nothing else.")});
    EXPECT_EQ(figures.synthesis, QStringLiteral("\u2022 Fees rise by 5% from March 1, 2025."));

    // A single delimited line is not yet a table; here a plain line follows it, so nothing is
    // reported.
    const ForensicResult oneLine = DeterministicExtractor::extract(ForensicRecipe::tableExtraction, {segment("a | b\nplain")});
    EXPECT_EQ(oneLine.synthesis, QStringLiteral("No tabular structures detected in document text."));
    // Both pipes and tabs mark columns. The "intro" line before the rows is left out, tables are
    // joined by a ruled gap, and each citation quotes only the first row of its table.
    const ForensicResult two = DeterministicExtractor::extract(
        ForensicRecipe::tableExtraction, {segment("intro\nName | Qty\nApple | 3", 1), segment("x\ty\n1\t2", 2)});
    EXPECT_EQ(two.synthesis, QStringLiteral("Name | Qty\nApple | 3\n\n---\n\nx\ty\n1\t2"));
    ASSERT_EQ(two.citations.size(), 2);
    EXPECT_EQ(two.citations[0].quote, QStringLiteral("Name | Qty"));
    EXPECT_EQ(two.status, ForensicStatus::verified());
}

TEST(ForensicLibrary, Questions) {
    // The sentence consists of the very words asked for, yet nothing matches, because all of them
    // have two letters. The three-letter "fee" below does match, in sentences just as short. The
    // trailing underscore is needed since short is a C++ keyword.
    const ForensicResult short_ = DeterministicExtractor::query("is it ok", segments({"it is ok"}));
    EXPECT_EQ(short_.synthesis, QStringLiteral("No specific clauses matching \"is it ok\" found in scanned candidate sections."));
    EXPECT_EQ(short_.status, ForensicStatus::notFoundInDocument());

    QStringList texts;
    for (int i = 0; i < 10; ++i) texts << QStringLiteral("Section %1 has no penalty.").arg(i);
    // Of ten matching sections four are cited, and the status warns that the scan was partial. The
    // same question over four sections in all is verified, so the warning depends on what was left
    // unscanned.
    const ForensicResult partial = DeterministicExtractor::query("Is there any penalty clause?", segments(texts));
    EXPECT_EQ(partial.status.kind, ForensicStatus::Case::partialScanWarning);
    EXPECT_EQ(partial.citations.size(), 4);
    EXPECT_TRUE(partial.synthesis.startsWith(QStringLiteral("\u2022 Section 0 has no penalty. (p. 1)")));
    const ForensicResult full = DeterministicExtractor::query("Is there any penalty clause?", segments(texts.mid(0, 4)));
    EXPECT_EQ(full.status, ForensicStatus::verified());

    // Seven matching sentences give five lines; no page, no page suffix.
    DocumentSegment unpaged = segment("Fee one. Fee two. Fee three. Fee four.", std::nullopt);
    // The unpaged segment gives four lines and the second segment one, which reaches the limit of
    // five.
    const ForensicResult five = DeterministicExtractor::query("fee", {unpaged, segment("Fee five. Fee six. Fee seven.", 2)});
    EXPECT_EQ(five.citations.size(), 5);
    EXPECT_EQ(five.synthesis.split('\n').first(), QStringLiteral("\u2022 Fee one."));
}
