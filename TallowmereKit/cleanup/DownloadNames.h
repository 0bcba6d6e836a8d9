// What the Downloads scan reads from a file's name alone: its kind of
// download, the name it copies ("Report (2).pdf" copies "Report.pdf"), the
// name an archive unpacks to and the folder it was unpacked into, and whether
// an archive looks like an application's distribution. Pure; any thread.
#pragma once

#include "cleanup/StaleDownloadItem.h"

#include <QHash>
#include <QString>
#include <optional>

namespace DownloadNames {

// The kind of download an extension (any case) marks.
DownloadStaleCategory categorizeDownload(const QString& extension);
// The stem without a copy mark: " (2)", " copy" or " copy 2" (numbers 1 to 99).
std::optional<QString> stripCopySuffix(const QString& stem);
// The archive's name without its archive extensions and copy mark.
QString archiveBaseStem(const QString& fileName);
// The name this one copies, extension kept; none when it is no copy.
std::optional<QString> duplicateBaseFilename(const QString& fileName);
// One folder's entries: lower-cased name to the name as listed.
using SiblingFolders = QHash<QString, QString>;
// The folder beside an archive that holds what it unpacked, by the archive's
// name or the application's.
std::optional<QString> detectExtractedSibling(const QString& fileName, const QString& canonicalAppName,
                                              const SiblingFolders& siblingDirectories);
bool looksLikeAppDistributionArchive(const QString& fileName);

} // namespace DownloadNames
