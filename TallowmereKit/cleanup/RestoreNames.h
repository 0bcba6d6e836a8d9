// Where a trashed file goes back to: its original path, or when that is
// taken the first free "<name> (Restored n).<extension>" in the same folder
// (the last extension only: "archive.tar (Restored 1).gz"). Checks the disk.
#pragma once

#include <QString>

namespace RestoreNames {

QString freeDestination(const QString& originalPath);

} // namespace RestoreNames
