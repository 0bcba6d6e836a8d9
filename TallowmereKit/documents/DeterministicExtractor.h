// Answers a typed question about a document, or runs one of the four fixed
// recipes over it, by rules alone (patterns, a keyword list, sentence
// splitting, layout cues); every line of an answer carries a citation that
// the quote verifier has checked against the document's segments. Pure; any
// thread; synchronous.
#pragma once

#include "documents/DocumentSegment.h"
#include "documents/ForensicRecipe.h"
#include "documents/ForensicResult.h"

#include <QList>
#include <QString>

namespace DeterministicExtractor {

ForensicResult extract(ForensicRecipe recipe, const QList<DocumentSegment>& segments);
ForensicResult query(const QString& question, const QList<DocumentSegment>& segments);

}  // namespace DeterministicExtractor
