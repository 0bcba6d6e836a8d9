// Writes zip archives with the system's zip tool ("zip -q -r -y": folders
// with everything in them, links stored as links and never followed). Items
// that all lie in one folder are archived from that folder under their own
// names; items from several folders are first gathered in a staging folder
// ("compress_staging_<UUID>" in the temporary folder, hard links where the
// file system allows, copies otherwise) under unique names. The tool writes
// under a hidden temporary name beside the archive, which is moved to its
// place only when complete and never over an existing item: a failure or a
// cancellation leaves no partial archive and no staging folder. Called by
// FileOperationManager on a worker thread; blocks while the tool runs.
#pragma once

#include "Platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>

namespace ZipArchiveWriter {

// One item: its path on disk and its name in the archive.
using Item = std::pair<QString, QString>;

// The tool ran and failed: `status` is its exit status, the description
// "Compression failed: " and its error output (or "Process returned code
// <status>" when that output is not UTF-8 text).
class ToolFailure : public TallowmereError {
public:
    ToolFailure(int status, const QString& description) : TallowmereError(description), m_status(status) {}
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

// The names items get in one archive: their own names, with " (k)" before
// the extension for k = 1, 2, ... when a name is taken.
QList<Item> namedItems(const QStringList& paths);

// The tool's failure text for an exit status and its error output.
QString failureDescription(int status, const QByteArray& errors);

// Writes the items to `archive` (which must not exist) with the tool at
// `zipTool`. Throws ToolFailure, SystemError (EEXIST when `archive` was taken
// meanwhile, ECANCELED when `cancelled` was set) or TallowmereError.
void write(const QStringList& paths, const QString& archive, const QString& zipTool,
           const std::atomic<bool>* cancelled = nullptr);

} // namespace ZipArchiveWriter
