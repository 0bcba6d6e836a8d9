// The rename of the rename-from-contents sheet: clash numbering ("name (n).ext")
// and a rename that checks the new name, keeps the extension and the folder,
// never replaces another file, suppresses the new path for the watchers and
// announces the change with didMoveOrRenameFile. Synchronous; any thread.
// (Suggesting names from recognised text is not part of this class yet.)
#pragma once

#include <QString>

class NotificationCenter;
class SafeSpecManager;

class SmartRenameHelper {
public:
    // `destination` when nothing is at its path, else the first free
    // "stem (n).ext" in the same folder (n = 1, 2, ...).
    static QString disambiguate(const QString& destination);

    // Renames `source` to `newName` inside its folder; returns the path the
    // file has afterwards. Throws OrganizerError ("SmartRename" 4 or 400)
    // before anything changes, or the move's SystemError.
    static QString performRename(const QString& source, const QString& newName);
    static QString performRename(const QString& source, const QString& newName, SafeSpecManager& safeSpec,
                                 NotificationCenter& center);
};
