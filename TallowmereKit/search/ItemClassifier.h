// Puts one file into its group or groups for each grouping mode: by the
// first letter of its name, its size, its kind, its owning application, its
// Finder tags or a date section. Pure; called by the result-row model for
// every row while it groups.
#pragma once

#include "index/Model.h"
#include "search/ItemGrouping.h"

#include <QStringList>

namespace ItemClassifier {

GroupBucket nameBucket(const QString& name);
GroupBucket sizeBucket(qint64 bytes);
GroupBucket kindBucket(std::optional<FileKind> kind, bool isFolder, const std::optional<QString>& fileName);
GroupBucket applicationBucket(const QString& applicationName);
// Never empty: an untagged file is in "Untagged".
std::vector<GroupBucket> tagBuckets(const QStringList& tags);
GroupBucket dateBucket(double date, double referenceDate, const Calendar& calendar);

} // namespace ItemClassifier
