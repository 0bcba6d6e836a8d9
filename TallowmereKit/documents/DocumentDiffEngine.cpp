// Line comparison: reading both files, set membership and the summary.
#include "documents/DocumentDiffEngine.h"

#include "documents/DocumentText.h"
#include "documents/ForensicText.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"

#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace {

// Limits each list while it is collected and then the joined list. The counts go on past it, so
// they can exceed the number of sections.
constexpr qsizetype mostSections = 30;

// Pictures are sorted out here because wholeText has no branch for them.
QString readText(const QUrl& url) {
    const QString path = url.toLocalFile();
    if (DocumentText::isPicture(path)) return DocumentText::capped(OCR::textOfImageAt(path));
    return DocumentText::wholeText(path);
}

QString freshId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

namespace DocumentDiffEngine {

std::int64_t wholePercent(std::int64_t shared, std::int64_t either) {
    // Multiplying first keeps the fraction: 1 of 3 gives 100 / 3 = 33, where dividing first would
    // give 0. A total of zero or less gives 0 and avoids the division.
    return either <= 0 ? 0 : shared * 100 / either;
}

QStringList nonEmptyLines(const QString& text) {
    QStringList out;
    for (const QString& line : ForensicText::lines(text)) {
        const QString trimmed = TextUnits::trimmed(line, true);
        if (!trimmed.isEmpty()) out << trimmed;
    }
    return out;
}

// Counts include repeated lines, while the similarity uses distinct ones. With x, x, y against x,
// z: 2 identical, 1 removed, 1 added; 1 shared of 2 + 2 - 1 = 3 distinct lines, so the similarity
// is 0.333 and the summary says 33%.
DocumentDiffResult compareTexts(const QUrl& urlA, const QString& textA, const QUrl& urlB, const QString& textB) {
    const QStringList a = nonEmptyLines(textA), b = nonEmptyLines(textB);
    const QSet<QString> setA(a.begin(), a.end()), setB(b.begin(), b.end());
    std::int64_t added = 0, removed = 0, identical = 0;
    QList<DiffSection> removedSections, addedSections;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Membership alone decides, so a line that only moved, or is repeated more often, still
        // counts as identical.
        if (setB.contains(a[i])) {
            ++identical;
        } else {
            ++removed;
            if (removedSections.size() < mostSections)
                removedSections << DiffSection{freshId(), DiffSection::ChangeType::removed, a[i], std::nullopt, i + 1};
        }
    }
    for (qsizetype j = 0; j < b.size(); ++j) {
        // Shared lines are skipped without counting, since identical is counted from the first
        // file's side.
        if (setA.contains(b[j])) continue;
        ++added;
        if (addedSections.size() < mostSections)
            addedSections << DiffSection{freshId(), DiffSection::ChangeType::added, std::nullopt, b[j], j + 1};
    }
    std::int64_t shared = 0;
    for (const QString& line : setA) shared += setB.contains(line);
    // Jaccard: shared distinct lines over all distinct lines of either file.
    const std::int64_t either = std::max<std::int64_t>(std::int64_t(setA.size()) + std::int64_t(setB.size()) - shared, 1);
    const double similarity = double(shared) / double(either);

    const QString nameA = QFileInfo(urlA.path()).fileName(), nameB = QFileInfo(urlB.path()).fileName();
    // Both names go into one arg call, which fills them in a single pass; with chained calls a
    // "%2" inside the first name would be replaced too.
    QString summary = QStringLiteral("Compared '%1' and '%2': ").arg(nameA, nameB);
    if (added != 0 || removed != 0)
        summary += QStringLiteral("%1 additions, %2 removals. Similarity: %3%.")
                       .arg(added)
                       .arg(removed)
                       .arg(wholePercent(shared, either));
    else
        summary += QStringLiteral("Files are textually identical.");

    QList<DiffSection> sections = removedSections + addedSections;
    // Removals come first and can crowd out additions: 25 removals and 10 additions leave 25
    // removals and the first 5 additions.
    sections = sections.mid(0, mostSections);
    return DocumentDiffResult(urlA, urlB, added, removed, identical, summary, sections, similarity);
}

DocumentDiffResult compare(const QUrl& urlA, const QUrl& urlB, const std::optional<QString>&) {
    const QString textA = readText(urlA);
    const QString textB = readText(urlB);
    return compareTexts(urlA, textA, urlB, textB);
}

}  // namespace DocumentDiffEngine
