// What the column browser remembers between updates: the folder its root
// column lists, the folders opened as columns after it, the rows each column
// last showed and the row chosen in each. Column 0 is the root column;
// column k (1...n) shows columnPath[k-1]. The per-column maps are keyed by
// these numbers. Plain value, GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct MillerColumnState {
    std::optional<QString> baseRootFolder;  // none: the root column shows the window's rows
    int directoryRevision = 0;
    QStringList columnPath;
    std::map<int, std::vector<ResultRow>> columnRows;
    std::map<int, ResultRow> columnSelections;

    // Keeps only the entries of columns 0 ... columnPath.size().
    void trim();
    // Follows a rename or move of `from` to `to` (absolute paths): every
    // stored path at or below `from` moves along, no column closes, and the
    // folder columns read their folders again.
    void applyRenamedPath(const QString& from, const QString& to);
};
