#include "studio/sidebar/SidebarLocationsRules.h"

#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"
#include "searchstate/StudioNavSection.h"
#include "searchstate/StudioNavigationRules.h"

namespace SidebarLocationsRules {

QStringList listedFolders(const QStringList& roots, const SidebarShieldView& shield,
                          const std::function<bool(const QString&)>& isCloaked)
{
    if (!shield.isActive || !shield.hideGhostFolders) return roots;
    QStringList listed;
    for (const QString& root : roots)
        if (!isCloaked(root)) listed << root;
    return listed;
}

SidebarFolderStatus status(bool unavailable, std::optional<FolderAccessIssue> issue)
{
    if (!unavailable) return SidebarFolderStatus::ordinary;
    if (!issue) return SidebarFolderStatus::needsAccess;
    switch (*issue) {
    case FolderAccessIssue::permissionDenied: return SidebarFolderStatus::needsAccess;
    case FolderAccessIssue::volumeUnmounted: return SidebarFolderStatus::driveNotConnected;
    case FolderAccessIssue::pathMissing: return SidebarFolderStatus::folderNotFound;
    }
    return SidebarFolderStatus::needsAccess;
}

bool isProblem(SidebarFolderStatus status) { return status != SidebarFolderStatus::ordinary; }

QString statusText(SidebarFolderStatus status)
{
    switch (status) {
    case SidebarFolderStatus::ordinary: return {};
    case SidebarFolderStatus::needsAccess: return StringTable::localized(QStringLiteral("Needs access"));
    case SidebarFolderStatus::driveNotConnected: return StringTable::localized(QStringLiteral("Drive not connected"));
    case SidebarFolderStatus::folderNotFound: return StringTable::localized(QStringLiteral("Folder not found"));
    }
    return {};
}

QString folderName(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    if (trimmed == QLatin1String("/")) return trimmed;
    const QString name = trimmed.section(QLatin1Char('/'), -1);
    return name.isEmpty() ? trimmed : name;
}

QString folderSymbol(const QString& path, const QString& home, const QStringList& mountRoots)
{
    const QString name = folderName(path).toLower();
    QString lowerPath = path.toLower();
    while (lowerPath.size() > 1 && lowerPath.endsWith(QLatin1Char('/'))) lowerPath.chop(1);
    QString lowerHome = home.toLower();
    while (lowerHome.size() > 1 && lowerHome.endsWith(QLatin1Char('/'))) lowerHome.chop(1);
    const auto inHome = [&](const char* child) { return lowerPath == lowerHome + QLatin1String(child); };
    const auto named = [&](std::initializer_list<const char*> names) {
        for (const char* candidate : names)
            if (name == QLatin1String(candidate)) return true;
        return false;
    };

    if (named({"applications"}) || lowerPath == QLatin1String("/applications") || inHome("/applications"))
        return QStringLiteral("app.dashed");
    if (named({"desktop"}) || inHome("/desktop")) return QStringLiteral("laptopcomputer");
    if (named({"downloads"}) || inHome("/downloads")) return QStringLiteral("arrow.down.circle");
    if (named({"documents"}) || inHome("/documents")) return QStringLiteral("doc.text");
    if (named({"pictures", "photos"}) || inHome("/pictures")) return QStringLiteral("photo.on.rectangle.angled");
    if (named({"movies", "videos"}) || inHome("/movies")) return QStringLiteral("film");
    if (named({"music"}) || inHome("/music")) return QStringLiteral("music.note");
    if (named({"developer", "projects", "code", "src"})) return QStringLiteral("hammer");
    // A folder on a removable drive: anything below a drive's own folder
    // under one of the mount roots (the system disk is never mounted there).
    if (!FolderDiagnostic::volumeFolder(path, mountRoots).isEmpty()) return QStringLiteral("externaldrive");
    if (!lowerHome.isEmpty() && lowerPath == lowerHome) return QStringLiteral("house");
    return QStringLiteral("folder");
}

SidebarFolderLook look(const QString& path, SidebarFolderStatus status, bool cloaked, bool shieldActive,
                       const QString& home, const QStringList& mountRoots)
{
    switch (status) {
    case SidebarFolderStatus::needsAccess: return {QStringLiteral("lock.triangle.fill"), SidebarFolderTint::orange};
    case SidebarFolderStatus::driveNotConnected:
        return {QStringLiteral("externaldrive.badge.xmark"), SidebarFolderTint::secondary};
    case SidebarFolderStatus::folderNotFound:
        return {QStringLiteral("folder.badge.questionmark"), SidebarFolderTint::secondary};
    case SidebarFolderStatus::ordinary: break;
    }
    if (cloaked && !shieldActive) return {QStringLiteral("eye.slash"), SidebarFolderTint::secondary};
    return {folderSymbol(path, home, mountRoots), SidebarFolderTint::iconMono};
}

QString tooltip(const QString& path, SidebarFolderStatus status, bool cloaked, bool shieldActive, bool maskPaths)
{
    const QString name = folderName(path);
    if (isProblem(status)) return name + QStringLiteral(": ") + statusText(status);
    if (cloaked && !shieldActive)
        return StringTable::formatted(QStringLiteral("%@: hidden by Privacy Shield"), {name});
    return shieldActive && maskPaths ? PrivacyMasker::mask(path) : path;
}

bool isSelected(const QString& path, const StudioNavSection& section)
{
    if (section.kind() == StudioNavSection::Kind::folder) return section.folderPath() == path;
    return section.kind() == StudioNavSection::Kind::applications && path == StudioNavigationRules::applicationsFolder;
}

} // namespace SidebarLocationsRules
