// Short, readable names of the folders that hold duplicate copies: one
// folder's friendly location ("Home", "Documents / Taxes", "Photos / ... /
// 2023 / Trip") and, for several copies, labels that show just the folder
// components in which their folders differ. Used by the duplicate screens
// and the visual compare's metadata bar. Pure functions of the paths; no I/O.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <QHash>
#include <QList>
#include <QString>

namespace DuplicateTriageHelper {

// The folder that holds `filePath`, named below the home folder ("Home" for
// the home folder itself), else below "/Volumes", "/media/<user>" or "/run/media/<user>", else
// from the root; more than three components become the first, " / ... / "
// and the last two.
QString friendlyFolderLocation(const QString& filePath, const QString& homeDirectory);

// One label per item id. Items in fewer than two distinct folders get their
// friendly locations; otherwise each folder is named by the components after
// the part all folders share (its last component when nothing is left).
QHash<std::int64_t, QString> distinguishingFolderLocations(const QList<DuplicateItem>& items,
                                                           const QString& homeDirectory);

} // namespace DuplicateTriageHelper
