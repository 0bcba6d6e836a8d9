// Raw values of the change types and the result's derived names.
#include "documents/DocumentDiffResult.h"

#include <QFileInfo>

QString DiffSection::rawValue(ChangeType type) {
    switch (type) {
    case ChangeType::added: return QStringLiteral("added");
    case ChangeType::removed: return QStringLiteral("removed");
    case ChangeType::unchanged: return QStringLiteral("unchanged");
    case ChangeType::modified: return QStringLiteral("modified");
    }
    return {};
}

// Searches by calling rawValue on each type, so both directions share one spelling. A new type
// must also join this list, or its text is not recognised. Case matters: "Added" gives nullopt.
std::optional<DiffSection::ChangeType> DiffSection::fromRawValue(const QString& text) {
    for (ChangeType type : {ChangeType::added, ChangeType::removed, ChangeType::unchanged, ChangeType::modified})
        if (rawValue(type) == text) return type;
    return std::nullopt;
}

// The id depends on the order of the two paths: swapping the files gives another id, while
// comparing the same pair again gives the same one. The counts, summary and similarity are stored
// as passed, with no check that they agree.
DocumentDiffResult::DocumentDiffResult(const QUrl& urlA, const QUrl& urlB, std::int64_t addedCount,
                                       std::int64_t removedCount, std::int64_t identicalCount, QString summary,
                                       QList<DiffSection> sections, double similarityScore)
    : id(urlA.path() + QStringLiteral("<->") + urlB.path()),
      urlA(urlA),
      urlB(urlB),
      nameA(QFileInfo(urlA.path()).fileName()),
      nameB(QFileInfo(urlB.path()).fileName()),
      addedCount(addedCount),
      removedCount(removedCount),
      identicalCount(identicalCount),
      summary(std::move(summary)),
      sections(std::move(sections)),
      similarityScore(similarityScore) {}
