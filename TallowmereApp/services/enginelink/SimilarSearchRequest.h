// What a search for files like one result asks the engine for: the result's
// indexed segment and file, the kinds to keep, and the search's limits. Built
// by `forRow` and carried by PanelEngine::findSimilar.
#pragma once

#include "components/ResultRow.h"
#include "index/Model.h"

#include <QSet>
#include <QString>
#include <optional>

struct SimilarSearchRequest {
    qint64 segmentID = 0;
    QString path;
    std::optional<QSet<FileKind>> kinds;  // none: every kind
    bool isCode = false;
    int limit = 40;
    double zGate = 1.5;
    bool allowOnDemandEmbed = true;
    QString matchText;  // "Similar to {name}"
    bool operator==(const SimilarSearchRequest&) const = default;

    // The engine call of "find similar" for the row; the panel runs it under
    // its own generation and shows the hits.
    static SimilarSearchRequest forRow(const ResultRow& row, const std::optional<QSet<FileKind>>& kinds);
    // "Found {n} similar items" / "No similar items found".
    static QString note(qsizetype hits);
};
