// The recipes' rules: for one loose file, the folder of the root folder it
// belongs in and the label shown with the planned move. Category and creator
// rules look at the name and extension only; the timeline rules at the date
// the file's contents carry (else the earlier of its birth and modification
// dates, else now) in the user's calendar; the source rule, which needs the counts of a whole folder, lives
// in the scan and names its folders with `sanitizeFolderName`. Pure
// functions; any thread.
#pragma once

#include "Platform/Calendar.h"
#include "organize/OrganizerResourceValues.h"

#include <QString>
#include <optional>

namespace OrganizerFolderRules {

// The folder that files of sources too small for their own folder, or of
// unknown origin, go to; also the fallback of an unusable source title.
inline const QString otherSourcesFolder = QStringLiteral("Other Sources");
// How many files a source needs for a folder of its own.
inline constexpr int sourceFolderThreshold = 5;

// Whether the name starts like a screen capture's (case-sensitive).
bool isScreenshotName(const QString& fileName);
// "Screenshots", the first category whose extensions hold the file's, or
// "Other Files". Takes a path or a bare name.
QString categoryFolderName(const QString& path);
// "2026/10 - October": year, "/", month number and the calendar's month name.
QString timelineMonthFolderName(const std::optional<OrganizerResourceValues>& values, const Calendar& calendar,
                                double now);
// "2026".
QString timelineYearFolderName(const std::optional<OrganizerResourceValues>& values, const Calendar& calendar,
                               double now);
// The creator recipe's folders: renders and raw footage, dialogue and other
// sound, stills, project assets, "Miscellaneous".
QString creatorWorkflowFolderName(const QString& path);
// A folder name made from outside data (a source's title): "/", ":" and
// backslashes become "-", white space is trimmed. What would still not be a
// plain visible folder of the root folder (empty, "." or "..", a hidden name,
// more than 255 bytes, a NUL character) gives "Other Sources".
QString sanitizeFolderName(const QString& title);

// The upper-cased extension, the timeline recipes' label (empty without one).
QString extensionLabel(const QString& path);

} // namespace OrganizerFolderRules
