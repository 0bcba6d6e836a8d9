// Reads a file's provenance from its extended attributes (the where-from
// addresses browsers record). Never fails: anything missing or unreadable
// gives empty lists and false.
#pragma once

#include "tags/ProvenanceData.h"

namespace ProvenanceInspector {
ProvenanceData inspect(const QString& path);
} // namespace ProvenanceInspector
