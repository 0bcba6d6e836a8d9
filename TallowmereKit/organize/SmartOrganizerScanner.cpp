// Protected items of the organizer.
#include "organize/SmartOrganizerScanner.h"

#include <QFileInfo>

namespace {

QString lastComponent(const QString& path) { return path.section(QLatin1Char('/'), -1); }

QString lowerExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace

const QSet<QString>& SmartOrganizerScanner::sidecarExtensions() {
    static const QSet<QString> set{"xmp", "srt", "vtt", "edl", "xml", "lrc", "cue", "sup"};
    return set;
}

const QSet<QString>& SmartOrganizerScanner::protectedExtensions() {
    static const QSet<QString> set{"photolibrary", "photoslibrary", "aplibrary", "imovielibrary", "finalcutlibrary",
                                   "fcpbundle", "band", "logicx", "migratedphotolibrary", "migratedaplibrary",
                                   "tvlibrary", "musiclibrary", "app", "framework", "bundle", "plugin", "kext",
                                   "appex", "prefpane", "qlgenerator", "mdimporter", "saver", "xcodeproj",
                                   "xcworkspace", "playground", "cclibrary"};
    return set;
}

const QSet<QString>& SmartOrganizerScanner::protectedFileNames() {
    static const QSet<QString> set{".git", ".gitignore", ".gitattributes", ".DS_Store", ".localized",
                                   ".Trash", "node_modules", "DerivedData", "Podfile", "Package.swift",
                                   "package.json", "desktop.ini", "Thumbs.db"};
    return set;
}

bool SmartOrganizerScanner::isProtectedOrPackage(const QString& path) {
    const QString name = lastComponent(path);
    if (protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.')))
        return true;
    if (protectedExtensions().contains(lowerExtension(name)))
        return true;
    // Folders (and with them every bundle) stay; QFileInfo follows links.
    return QFileInfo(path).isDir();
}

std::optional<OrganizerSkippedItem::Reason> SmartOrganizerScanner::visibleSkipReason(const QString& path) {
    const QString name = lastComponent(path);
    if (protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (protectedExtensions().contains(lowerExtension(name)))
        return OrganizerSkippedItem::Reason::appOrLibrary;
    return OrganizerSkippedItem::Reason::folder;
}
