// The matched passage of a result row as the copy actions use it: the row's
// excerpt, else the indexed text of its segment; cleaned of highlight marks
// and stray blank lines (indentation kept for code), masked when the privacy
// shield masks text, and shaped as a quote with its citation. Shared by the
// search panel's and the browsing window's "copy quote" and "copy text".
// GUI thread (the shield and the reader are read there).
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <functional>
#include <optional>

class PrivacyShieldStore;

namespace ResultPassage {

// Reads an indexed segment's text and answers on the GUI thread.
using SegmentReader =
    std::function<void(qint64 segmentID, bool code, std::function<void(std::optional<QString>)> answer)>;

// Calls `use` with the row's passage, or none when there is none to find (a
// row matched by its name, no excerpt, no segment, no reader, or an empty
// answer).
void find(const ResultRow& row, const SegmentReader& reader, std::function<void(std::optional<QString>)> use);

struct Prepared {
    QString text;
    bool masked = false;  // the masking really ran
};
// Cleaned, then masked when the shield is on and masks sensitive text.
Prepared prepare(const QString& passage, const ResultRow& row, const PrivacyShieldStore& shield);

// The quote with its attribution, for a prepared text.
QString citation(const QString& prepared, const ResultRow& row);

} // namespace ResultPassage
