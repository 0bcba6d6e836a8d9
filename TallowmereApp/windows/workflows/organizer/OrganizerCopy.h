// Every counted phrase of the smart organizer screen ("3 files will go into
// 2 folders", the confirmation, the left-alone sections), with counts in the
// locale's digit grouping. Pure functions; any thread.
#pragma once

#include "organize/OrganizerSkippedItem.h"

#include <QString>

namespace OrganizerCopy {

QString files(int count);
QString folders(int count);
QString filesToSort(int count);
QString reviewHeadline(int moving, int folderCount);
QString reviewDetail(int staying, int renamed, const QString& root);
QString actionSummary(int moving, int staying);
QString confirmTitle(int moving, int folderCount, const QString& root);
QString confirmMessage(int renamed);
QString skipTitle(OrganizerSkippedItem::Reason reason, int count);
QString skipExplanation(OrganizerSkippedItem::Reason reason);

} // namespace OrganizerCopy
