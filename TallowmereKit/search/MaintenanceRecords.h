// The records the maintenance queries of the searcher hand to the file-care
// scanners: duplicate candidates and old screenshots found in the index.
// Minimal forms holding exactly what those queries fill; the file-care
// subsystem owns their grouping and cleanup rules.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct StaleScreenshotItem {
    std::int64_t id = 0;
    QString path;
    std::int64_t size = 0;
    double modified = 0;
    std::optional<int> width;
    std::optional<int> height;
    bool hasFinancialText = false;
    bool safetyVerified = false;
    bool isProtected = false;
    QStringList detectedKeywords;

    bool operator==(const StaleScreenshotItem&) const = default;
};

namespace StaleAssetsScanner {
// The lower-case words that make a screenshot look like a receipt, invoice
// or statement, in their fixed order.
const QStringList& financialKeywords();
} // namespace StaleAssetsScanner
