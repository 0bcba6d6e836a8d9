// What a search for files like one result asks, and what its note says.
#include "enginelink/SimilarSearchRequest.h"

#include "components/StringTable.h"

SimilarSearchRequest SimilarSearchRequest::forRow(const ResultRow& row, const std::optional<QSet<FileKind>>& kinds) {
    SimilarSearchRequest request;
    request.segmentID = row.segmentID;
    request.path = row.url;
    request.isCode = row.kind == FileKind::code;
    if (kinds) request.kinds = kinds;
    else if (request.isCode) request.kinds = QSet<FileKind>{FileKind::code};
    request.matchText = StringTable::formatted(QStringLiteral("Similar to %@"), {row.name});
    return request;
}

QString SimilarSearchRequest::note(qsizetype hits) {
    return hits > 0 ? StringTable::formatted(QStringLiteral("Found %lld similar items"), {qint64(hits)}) : StringTable::localized(QStringLiteral("No similar items found"));
}
