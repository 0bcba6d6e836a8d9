// Decides whether each quoted passage of an answer occurs in the document it
// cites, tolerating the usual confusions of recognised text (0/o, 1/l, 1/i,
// $/s) within a small budget but never a changed number, and turns the
// verified citations into the answer's verdict. Pure; any thread.
#pragma once

#include "documents/DocumentSegment.h"
#include "documents/ForensicCitation.h"
#include "documents/ForensicStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace ForensicVerifier {

QList<ForensicCitation> verify(const QList<ForensicCitation>& citations, const QList<DocumentSegment>& segments);
bool isQuotePresent(const QString& quote, const QList<DocumentSegment>& segments,
                    const std::optional<QUrl>& matchingFileURL = std::nullopt,
                    std::optional<std::int64_t> page = std::nullopt);
ForensicStatus evaluateStatus(const QList<ForensicCitation>& citations, const QString& query,
                              std::int64_t candidateCount, std::int64_t totalSegments);

// Comparison form: line breaks and tabs as spaces, runs of blanks as one,
// lower-cased.
QString normalize(const QString& text);
// The number tokens ("\b\d+([.,]\d+)?\b") of the text, in order.
QStringList extractNumbers(const QString& text);
// Whether `needle` occurs in `haystack` with at most a budget of homoglyph
// substitutions (1 below 8 characters, else one per 8) and the same numbers.
bool ocrHomoglyphContains(const QString& haystack, const QString& needle);

}  // namespace ForensicVerifier
