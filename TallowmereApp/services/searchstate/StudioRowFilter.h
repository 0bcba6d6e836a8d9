// The filters the browsing window applies to lists it does not get from a
// search: the recently opened files and the items of a collection are kept
// by the chosen result kind and by the typed text. Pure; any thread.
#pragma once

#include "components/ResultRow.h"
#include "components/ResultSet.h"

#include <QString>

#include <optional>
#include <vector>

class StudioRowFilter {
public:
    // The rows whose kind belongs to `kind` (images include screenshots),
    // in order; every row when `kind` is none.
    static std::vector<ResultRow> keepingKind(std::vector<ResultRow> rows, std::optional<ResultGroupKind> kind);

    // `query` with blanks (spaces and tabs, not line ends) cut from both ends.
    static QString trimmedBlanks(const QString& query);

    // The rows whose name, excerpt or (with `matchFolder`) folder contains
    // the trimmed `query`, letter case ignored; every row when it is empty.
    static std::vector<ResultRow> matchingQuery(std::vector<ResultRow> rows, const QString& query, bool matchFolder);
};
