// Rows for the panel view tests.
#pragma once

#include "components/ResultRow.h"

#include <QFileInfo>

// Builds result rows from a path string alone, with no file needing to exist: id and url are the
// path itself, name and folder its two parts, and panelRows numbers its paths from 0.
inline ResultRow panelRow(const QString& path, FileKind kind, qint64 size = 0) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    row.size = size;
    return row;
}

inline std::vector<ResultRow> panelRows(int count, const QString& prefix = QStringLiteral("/tmp/panel/file")) {
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(panelRow(prefix + QString::number(i) + QStringLiteral(".pdf"), FileKind::pdf, 1000 + i));
    return rows;
}
