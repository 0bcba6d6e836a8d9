// An answer of the document analysis library: the question (or recipe id),
// the answer text, its verified citations, the verdict and how long the
// extraction took. Plain value.
#pragma once

#include "documents/ForensicCitation.h"
#include "documents/ForensicStatus.h"

#include <QList>
#include <QString>
#include <cstdint>

struct ForensicResult {
    QString query;
    QString synthesis;
    QList<ForensicCitation> citations;
    ForensicStatus status;
    std::int64_t executionDurationMs = 0;

    bool operator==(const ForensicResult&) const = default;
};
