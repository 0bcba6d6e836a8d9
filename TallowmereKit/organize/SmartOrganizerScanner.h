// The organizer's test for items that must never be moved (hidden and
// protected names, libraries, bundles and folders) and the reason a plan
// shows for such an item. The engine repeats the test before every move.
// The folder scan that builds plans is not part of this class yet.
#pragma once

#include "organize/OrganizerSkippedItem.h"

#include <QSet>
#include <QString>
#include <optional>

class SmartOrganizerScanner {
public:
    static const QSet<QString>& sidecarExtensions();
    static const QSet<QString>& protectedExtensions();
    static const QSet<QString>& protectedFileNames();

    // Whether the item at `path` must never be moved.
    static bool isProtectedOrPackage(const QString& path);
    // For a protected item: the reason shown, or none when the item is not
    // to be mentioned at all (hidden and protected names).
    static std::optional<OrganizerSkippedItem::Reason> visibleSkipReason(const QString& path);
};
