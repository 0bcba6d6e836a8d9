// What a search for files like one result asks the engine for: the result's
// indexed segment and file, the kinds to keep, and the search's limits. Built
// by PanelFileActions::similarRequest and carried by PanelEngine::findSimilar.
#pragma once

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
};
