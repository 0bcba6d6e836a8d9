// The pure rules of the sidebar's locations section: which chosen folders
// are listed under the privacy shield, the status of a folder the
// application model reports as unavailable, the symbol and colour of a
// folder row, its tooltip and when it counts as selected. Plain values, no
// file-system access; called on every rebuild of the section. Any thread.
#pragma once

#include "appcore/FolderDiagnostic.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StudioNavSection;

enum class SidebarFolderStatus { ordinary, needsAccess, driveNotConnected, folderNotFound };

// Which colour a folder row's symbol takes; resolved to the current
// appearance by the section.
enum class SidebarFolderTint { iconMono, orange, secondary };

struct SidebarFolderLook {
    QString symbol;
    SidebarFolderTint tint = SidebarFolderTint::iconMono;
    bool operator==(const SidebarFolderLook&) const = default;
};

// What the shield decides for the rows: its switch, whether it hides
// cloaked folders, and the folder's own membership in the cloaked set.
struct SidebarShieldView {
    bool isActive = false;
    bool hideGhostFolders = false;
};

namespace SidebarLocationsRules {

// The chosen folders in stored order without those the shield hides: a
// folder is left out only while the shield is on, hides ghost folders and
// the folder's own path is cloaked (a cloaked parent does not count).
QStringList listedFolders(const QStringList& roots, const SidebarShieldView& shield,
                          const std::function<bool(const QString&)>& isCloaked);

// An available folder is ordinary. An unavailable one takes the status of
// its diagnosis; no diagnosis (none found, or none known yet because the
// check has not come back) reads as needing access.
SidebarFolderStatus status(bool unavailable, std::optional<FolderAccessIssue> issue);
bool isProblem(SidebarFolderStatus status);
// "Needs access", "Drive not connected", "Folder not found"; empty for ordinary.
QString statusText(SidebarFolderStatus status);

// The folder icon table: the first matching rule on the lower-cased name,
// path and home folder. `mountRoots` are where removable drives appear.
QString folderSymbol(const QString& path, const QString& home, const QStringList& mountRoots);
SidebarFolderLook look(const QString& path, SidebarFolderStatus status, bool cloaked, bool shieldActive,
                       const QString& home, const QStringList& mountRoots);

// The folder's last path component ("/" for the root).
QString folderName(const QString& path);
// A problem row: "name: status" (not translated); a cloaked ordinary row
// with the shield off: "name: hidden by Privacy Shield"; else the full path,
// through the privacy masker while the shield is on and masks paths.
QString tooltip(const QString& path, SidebarFolderStatus status, bool cloaked, bool shieldActive,
                bool maskPaths = false);

// The row of `path` is selected on its own folder page, and the
// applications folder's row also on the applications page.
bool isSelected(const QString& path, const StudioNavSection& section);

} // namespace SidebarLocationsRules
