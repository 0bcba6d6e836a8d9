// The last step of every export and PDF cut: a finished staged file is moved
// onto its final name, and never onto anything that is already there. The
// clip exporter and the PDF page tools call it; synchronous, any thread.
#pragma once

#include <QString>

namespace ExportPublication {

// Moves `completedFile` to `destination`. Throws SystemError: EEXIST when
// anything is at the destination (a link too, even one that leads nowhere) or
// the destination is the completed file itself; the move's own error
// otherwise (a missing folder is not created). Nothing is moved on failure.
void publish(const QString& completedFile, const QString& destination);

// For a destination the user chose to replace: the completed file takes the
// place of a regular file there (or of nothing) in one rename, so readers see
// the old file or the new one whole. Across file systems the file is first
// copied beside the destination. Throws SystemError: EEXIST when the
// destination is the completed file itself, EISDIR when it is a folder,
// ELOOP when it is a symbolic link (never followed); the move's own error
// otherwise. The old file stays when anything fails.
void publishReplacing(const QString& completedFile, const QString& destination);

} // namespace ExportPublication
