// The outcome of comparing two documents by lines: counts, a Jaccard
// similarity of their distinct lines, a one-line summary and the first 30
// changed lines. Plain values.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

struct DiffSection {
    enum class ChangeType { added, removed, unchanged, modified };
    static QString rawValue(ChangeType type);
    static std::optional<ChangeType> fromRawValue(const QString& text);

    QString id;  // fresh UUID text
    ChangeType type = ChangeType::added;
    std::optional<QString> textA;  // the line in the first file (removed)
    std::optional<QString> textB;  // the line in the second file (added)
    std::int64_t lineIndex = 0;    // 1-based among its file's non-empty lines
};

struct DocumentDiffResult {
    DocumentDiffResult(const QUrl& urlA, const QUrl& urlB, std::int64_t addedCount, std::int64_t removedCount,
                       std::int64_t identicalCount, QString summary, QList<DiffSection> sections,
                       double similarityScore);

    QString id;  // "<path A><-><path B>"
    QUrl urlA, urlB;
    QString nameA, nameB;
    std::int64_t addedCount = 0;
    std::int64_t removedCount = 0;
    std::int64_t identicalCount = 0;
    QString summary;
    QList<DiffSection> sections;
    double similarityScore = 0;
};
