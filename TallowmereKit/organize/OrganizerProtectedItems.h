// Which items of a folder the organizer never moves: hidden and protected
// names, app and library bundles (known by extension, since no Linux file
// system marks packages) and folders; and which of them a plan mentions, with
// its reason. Also the sidecar extensions, files that travel with a main
// file instead of being sorted themselves. Static tables and checks that
// look at names (and, for folders, one stat); any thread.
#pragma once

#include "organize/OrganizerSkippedItem.h"

#include <QSet>
#include <QString>
#include <optional>

class OrganizerProtectedItems {
public:
    static const QSet<QString>& sidecarExtensions();
    static const QSet<QString>& protectedExtensions();
    static const QSet<QString>& protectedFileNames();

    // Whether `name` alone marks the item protected: a protected name, a
    // hidden name or a bundle's extension.
    static bool isProtectedName(const QString& name);
    // Whether the item at `path` must never be moved.
    static bool isProtectedOrPackage(const QString& path);
    // For a protected item: the reason shown, or none when the item is not
    // to be mentioned at all (hidden and protected names).
    static std::optional<OrganizerSkippedItem::Reason> visibleSkipReason(const QString& path);
    // Whether `name` has a sidecar's extension.
    static bool isSidecarName(const QString& name);
};
