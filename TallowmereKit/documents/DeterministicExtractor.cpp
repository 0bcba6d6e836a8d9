// The recipes' rules and the question answerer.
#include "documents/DeterministicExtractor.h"

#include "documents/ForensicText.h"
#include "documents/ForensicVerifier.h"
#include "documents/SegmentSlicer.h"
#include "search/QueryRegex.h"

#include <QStringList>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The segment pointer is borrowed, so the list it points into must stay alive and unchanged as
// long as the finding is used. In extract that is the caller's list, in query the local
// candidates.
struct Finding {
    QString text;
    const DocumentSegment* segment;
};

// How one recipe keeps, formats and joins its findings.
struct Presentation {
    qsizetype kept;  // -1: all
    QString prefix;
    QString separator;
    QString nothingFound;
};

Presentation presentationOf(ForensicRecipe recipe) {
    switch (recipe) {
    case ForensicRecipe::actionItems:
        return {8, QStringLiteral("- [ ] "), QStringLiteral("\n"),
                QStringLiteral("No explicit checkboxes, deliverables, or action items found in document.")};
    case ForensicRecipe::keyTerms:
        return {6, QStringLiteral("\u2022 "), QStringLiteral("\n\n"),
                QStringLiteral("No standard critical contractual terms (liability, indemnity, termination) found.")};
    case ForensicRecipe::figuresAndDates:
        return {6, QStringLiteral("\u2022 "), QStringLiteral("\n\n"),
                QStringLiteral("No monetary amounts, percentages, or explicit milestone dates found.")};
    case ForensicRecipe::tableExtraction:
        // The -1 turns off the cut in extract, so every table is kept. The rule between them is
        // needed because each table spans several lines.
        return {-1, QString(), QStringLiteral("\n\n---\n\n"), QStringLiteral("No tabular structures detected in document text.")};
    }
    return {};
}

// Steady time cannot run backwards, so the result is never negative. Division truncates: 1,999,999
// ns gives 1 ms.
std::int64_t millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000000;
}

// Exact, case-sensitive comparison with everything found so far, whatever its segment. The first
// occurrence stays, so a repeated text is cited from the place where it first appeared.
bool isDuplicate(const QList<Finding>& findings, const QString& text) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.text == text; });
}

QList<Finding> actionItems(const QList<DocumentSegment>& segments) {
    static const QueryRegex patterns[] = {
        QueryRegex(QStringLiteral("(?i)\\b(todo|action item|deliverable|deadline|assigned to|must submit|shall deliver|due by)\\b[^\\n.!?]+[.!?]?")),
        QueryRegex(QStringLiteral("\\[[ xX]\\]\\s*[^\\n.!?]+[.!?]?")),
    };
    QList<Finding> out;
    for (const DocumentSegment& segment : segments)
        for (const QueryRegex& pattern : patterns)
            for (const QueryRegex::Match& match : pattern.findAll(segment.text)) {
                const QString text = ForensicText::trimmed(match.text(segment.text));
                if (!text.isEmpty() && !isDuplicate(out, text)) out << Finding{text, &segment};
            }
    return out;
}

QList<Finding> keyTerms(const QList<DocumentSegment>& segments) {
    // Stems catch several forms: "indemnif" finds both "indemnify" and "indemnification". Entries
    // must be lower case, because they are looked up in the lowered sentence.
    static const char* const keywords[] = {"indemnif", "liabilit", "terminat", "confidential", "notice period",
                                           "non-compete", "governing law", "warrant", "breach", "force majeure",
                                           "jurisdiction", "payment terms", "renewal"};
    QList<Finding> out;
    for (const DocumentSegment& segment : segments)
        for (const QString& sentence : ForensicText::sentences(segment.text)) {
            const QString lower = ForensicText::lowered(sentence);
            const bool found = std::any_of(std::begin(keywords), std::end(keywords),
                                           [&](const char* k) { return ForensicText::contains(lower, QLatin1String(k)); });
            if (!found) continue;
            // The first keyword found decides; a short sentence is dropped all the same.
            const QString text = ForensicText::trimmed(sentence);
            // The length is taken after trimming, so surrounding blanks do not help. "Warranty
            // void." has 14 characters and is dropped although it holds a keyword.
            if (ForensicText::characterCount(text) >= 20 && !isDuplicate(out, text)) out << Finding{text, &segment};
        }
    return out;
}

QList<Finding> figuresAndDates(const QList<DocumentSegment>& segments) {
    // Matches a currency sign or code before a number ("$1.5 million"), a percentage, a month name
    // with a day, or a date with slashes. The currency must come first, so "50 USD" alone does not
    // match. After the percent sign a lookahead is used because a word boundary there would fail
    // before a space, as in "12% of".
    static const QueryRegex figures(QStringLiteral(
        "(?i)(\\$|\u20AC|\u00A3|USD|EUR)\\s*\\d+([.,]\\d+)?(\\s*(million|billion|thousand|k|m)\\b)?|\\b\\d+([.,]\\d+)?\\s*(?:%(?!\\w)|percent\\b)|\\b(january|february|march|april|may|june|july|august|september|october|november|december)\\s+\\d{1,2}(,\\s*\\d{4})?\\b|\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b"));
    QList<Finding> out;
    for (const DocumentSegment& segment : segments)
        for (const QString& sentence : ForensicText::sentences(segment.text)) {
            // The pattern only decides; the whole sentence becomes the finding, so a figure keeps
            // its context.
            if (!figures.find(sentence)) continue;
            const QString text = ForensicText::trimmed(sentence);
            // "It cost $5." has 11 characters and is dropped despite its amount.
            if (ForensicText::characterCount(text) >= 15 && !isDuplicate(out, text)) out << Finding{text, &segment};
        }
    return out;
}

QList<Finding> tables(const QList<DocumentSegment>& segments) {
    QList<Finding> out;
    for (const DocumentSegment& segment : segments) {
        // Collected anew for each segment, so a table running over two pages' segments becomes two
        // findings. Within a segment the marked lines need not be adjacent; they all end up in one
        // finding.
        QStringList tableLines;
        for (const QString& line : ForensicText::lines(segment.text))
            if (line.contains(QLatin1Char('\t')) || line.contains(QLatin1Char('|'))) tableLines << line;
        // One line with a tab or bar is not taken for a table; two are enough.
        if (tableLines.size() >= 2) out << Finding{tableLines.join(QLatin1Char('\n')), &segment};
    }
    return out;
}

ForensicCitation citationOf(const QString& quote, const DocumentSegment& segment) {
    return ForensicCitation::make(quote, segment.fileURL, segment.pageNumber, segment.timecode);
}

}  // namespace

namespace DeterministicExtractor {

ForensicResult extract(ForensicRecipe recipe, const QList<DocumentSegment>& segments) {
    const Clock::time_point start = Clock::now();
    QList<Finding> findings;
    switch (recipe) {
    case ForensicRecipe::actionItems: findings = actionItems(segments); break;
    case ForensicRecipe::keyTerms: findings = keyTerms(segments); break;
    case ForensicRecipe::figuresAndDates: findings = figuresAndDates(segments); break;
    case ForensicRecipe::tableExtraction: findings = tables(segments); break;
    }
    ForensicResult result;
    // Read here so that the duration covers the search alone, without formatting and verification.
    result.executionDurationMs = millisecondsSince(start);
    result.query = ForensicRecipes::id(recipe);
    const Presentation presentation = presentationOf(recipe);
    if (findings.isEmpty()) {
        result.synthesis = presentation.nothingFound;
        result.status = ForensicStatus::notFoundInDocument();
        return result;
    }
    // Cuts after duplicates are gone and keeps the earliest findings: of 11 action items the first
    // 8 are shown.
    if (presentation.kept >= 0) findings = findings.mid(0, presentation.kept);
    QStringList lines;
    QList<ForensicCitation> citations;
    for (const Finding& finding : findings) {
        lines << presentation.prefix + finding.text;
        // A table is cited by its first line alone. Its joined text may not occur as one run in
        // the segment, since unmarked lines between the rows were left out.
        const QString quote = recipe == ForensicRecipe::tableExtraction ? finding.text.section(QLatin1Char('\n'), 0, 0)
                                                                         : finding.text;
        citations << citationOf(quote, *finding.segment);
    }
    result.synthesis = lines.join(presentation.separator);
    result.citations = ForensicVerifier::verify(citations, segments);
    // Both counts are the full number of segments, because a recipe scans them all; query passes
    // its candidate count first.
    result.status = ForensicVerifier::evaluateStatus(result.citations, result.query, segments.size(), segments.size());
    return result;
}

// Narrows the document to candidate segments, then keeps each sentence that contains at least one
// keyword of the question. Matches stay in candidate order and are not ranked by how many keywords
// they hold.
ForensicResult query(const QString& question, const QList<DocumentSegment>& segments) {
    const Clock::time_point start = Clock::now();
    const QList<DocumentSegment> candidates = SegmentSlicer::slice(segments, question, 4);
    const QStringList keywords = ForensicText::words(question, 3);
    QList<Finding> matches;
    for (const DocumentSegment& segment : candidates)
        for (const QString& sentence : ForensicText::sentences(segment.text)) {
            const QString lower = ForensicText::lowered(sentence);
            // With no keywords this is false for every sentence, so such a question ends as not
            // found.
            if (std::any_of(keywords.begin(), keywords.end(), [&](const QString& k) { return ForensicText::contains(lower, k); }))
                matches << Finding{sentence, &segment};
        }
    ForensicResult result;
    result.executionDurationMs = millisecondsSince(start);
    result.query = question;
    if (matches.isEmpty()) {
        result.synthesis = QStringLiteral("No specific clauses matching \"") + question +
                           QStringLiteral("\" found in scanned candidate sections.");
        result.status = ForensicStatus::notFoundInDocument();
        return result;
    }
    QStringList lines;
    QList<ForensicCitation> citations;
    // The shortened list still points into candidates, which lives until the function returns.
    // Equal sentences are not merged here, so a repeated one takes two of the five places.
    for (const Finding& match : matches.mid(0, 5)) {
        QString line = QStringLiteral("\u2022 ") + match.text;
        if (match.segment->pageNumber) line += QStringLiteral(" (p. %1)").arg(*match.segment->pageNumber);
        lines << line;
        // The quote is the bare sentence; the bullet and page note belong to the answer line and
        // are not part of the document's text.
        citations << citationOf(match.text, *match.segment);
    }
    result.synthesis = lines.join(QLatin1Char('\n'));
    // Checked against all segments, not just the candidates the sentences came from.
    result.citations = ForensicVerifier::verify(citations, segments);
    result.status = ForensicVerifier::evaluateStatus(result.citations, question, candidates.size(), segments.size());
    return result;
}

}  // namespace DeterministicExtractor
