// The one summary line of a selection or a folder on the cleanup screens:
// a count with its noun and, when there are bytes, " · " and their total in
// the file style of the byte formatter ("3 files · 2.5 MB"). Pure; any thread.
#pragma once

#include <QString>

namespace WorkflowSelectionSummary {

// `singular` and `plural` are looked up in the string table; the pair
// ("item", "items") uses the counted text "%lld items".
QString text(qint64 count, qint64 bytes, const QString& singular, const QString& plural);

} // namespace WorkflowSelectionSummary
