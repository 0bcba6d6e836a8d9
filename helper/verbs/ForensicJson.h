// JSON forms of the document analysis library's results, shared by the
// analyze and verify-quote verbs.
#pragma once

#include "documents/ForensicResult.h"

#include <nlohmann/json.hpp>

// Builds JSON through two overloads: the one for a whole result calls the one for a citation on
// each entry, keeping their order. Optional values are left out rather than written as null, so a
// reader must test for the key.
inline nlohmann::json forensicJson(const ForensicCitation& c) {
    nlohmann::json out{{"quote", c.quote.toStdString()},
                       {"file", c.fileURL.toLocalFile().toStdString()},
                       {"citation", c.displayCitation().toStdString()},
                       {"verified", c.isVerified}};
    if (c.pageNumber) out["page"] = *c.pageNumber;
    if (c.timecode) out["timecode"] = *c.timecode;
    return out;
}

inline nlohmann::json forensicJson(const ForensicResult& r) {
    // Made as an array up front, so a result without citations gives [] and not null.
    nlohmann::json citations = nlohmann::json::array();
    for (const ForensicCitation& c : r.citations) citations.push_back(forensicJson(c));
    nlohmann::json status{{"case", r.status.caseName().toStdString()}, {"badge", r.status.badgeLabel().toStdString()}};
    // Only this case carries details; for the others the key is absent.
    if (r.status.kind == ForensicStatus::Case::partialScanWarning) status["details"] = r.status.details.toStdString();
    return {{"query", r.query.toStdString()},
            {"synthesis", r.synthesis.toStdString()},
            {"citations", citations},
            {"status", status},
            {"executionDurationMs", r.executionDurationMs}};
}
