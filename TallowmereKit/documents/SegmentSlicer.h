// Narrows a document's segments to the few that matter for a question: by the
// question's words and the whole question, most relevant first, one segment
// per page when filling up. Pure; any thread.
#pragma once

#include "documents/DocumentSegment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SegmentSlicer {

QList<DocumentSegment> slice(const QList<DocumentSegment>& segments, const QString& query, qsizetype maxSegments);
// The question's search words: lower-cased runs of letters, marks and
// numbers of at least 2 characters, duplicates included.
QStringList tokenize(const QString& query);

}  // namespace SegmentSlicer
