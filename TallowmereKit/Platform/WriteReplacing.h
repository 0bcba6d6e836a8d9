// Writes a whole file atomically: the bytes go to a fresh temporary file in
// the target's folder, are flushed to disk, and the temporary file then
// replaces the target in one rename, so readers see the old or the new file
// whole, never a part. Used by every store that keeps a small file (the
// suppression ledger, JSON stores). Any thread.
#pragma once

#include <QByteArray>
#include <QString>

// Throws SystemError when the temporary file cannot be made, written, flushed
// or renamed; the temporary file is removed on every failure. With
// `hiddenTemporary` the temporary name starts with "." (for folders whose
// visible entries mean something, where a leftover after a crash must not
// look like one of them). Without `durable` nothing is flushed: readers
// still see the old or the new file whole, but a crash may lose the write,
// which suits files that only matter for seconds (the suppression ledger,
// rewritten before every move of a batch).
void writeReplacing(const QByteArray& bytes, const QString& path, int mode = 0644, bool hiddenTemporary = false,
                    bool durable = true);
