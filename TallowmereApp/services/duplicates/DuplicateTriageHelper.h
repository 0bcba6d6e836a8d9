// What the duplicate cleaner says about one group: the order its copies are
// listed in, short folder labels, picture sizes, the tag on the copy
// suggested for keeping, the verdict headline and subtitle, and which group
// to focus after one leaves the queue. Pure path arithmetic and text, no
// file access; any thread. The compare tools use the folder labels too.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace DuplicateTriageHelper {

using Dimensions = std::map<std::int64_t, std::pair<int, int>>;

std::vector<DuplicateItem> orderedFilesForDisplay(const DuplicateGroup& group);
// "Home", "Pictures / 2024", "Documents / ... / 2024 / Scans", "Backup / Photos".
QString friendlyFolderLocation(const QString& filePath, const QString& homeDirectory);
// Labels that tell the copies' folders apart ("A / ... / C / D" beside
// "A / ... / E / D"); copies in one folder share its friendly label.
std::map<std::int64_t, QString> distinguishingFolderLocations(const std::vector<DuplicateItem>& items,
                                                             const QString& homeDirectory);
std::int64_t pixelCount(const DuplicateItem& item, const Dimensions& dimensions);
bool candidateHasHigherResolution(const DuplicateItem& candidate, const DuplicateItem& reference,
                                  const Dimensions& dimensions);
// "4032×3024"; none when no size is known.
std::optional<QString> dimensionsText(const DuplicateItem& item, const Dimensions& dimensions);
std::optional<QString> recommendationTag(const DuplicateItem& item, const DuplicateGroup& group,
                                         const Dimensions& dimensions);
std::optional<DuplicateItem> higherResolutionTrashWarningItem(const DuplicateGroup& group,
                                                              const std::set<std::int64_t>& keepIDs,
                                                              const Dimensions& dimensions);
QString groupVerdictHeadline(const DuplicateGroup& group);
QString groupVerdictSubtitle(const DuplicateGroup& group, const std::set<std::int64_t>& keepIDs,
                             std::int64_t reclaimableBytes, const Dimensions& dimensions);
// The group after `removedID` in `groups` (as they stood before it left),
// or the new last one; none when nothing is left.
std::optional<QString> nextFocusedGroupID(const QString& removedID, const std::vector<DuplicateGroup>& groups);

} // namespace DuplicateTriageHelper
