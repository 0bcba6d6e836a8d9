/*
 * Decides from fixed tables of names and extensions, plus one stat for folders, which items stay
 * where they are. Extensions are lower-cased before the lookup, so the entries of the extension
 * tables must be in lower case, while the protected names match only in their exact case. The
 * tables are built on first use and shared by reference afterwards.
 */
#include "organize/OrganizerProtectedItems.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

const QSet<QString>& OrganizerProtectedItems::sidecarExtensions() {
    static const QSet<QString> set{"xmp", "srt", "vtt", "edl", "xml", "lrc", "cue", "sup"};
    return set;
}

const QSet<QString>& OrganizerProtectedItems::protectedExtensions() {
    static const QSet<QString> set{"photolibrary", "photoslibrary", "aplibrary", "imovielibrary", "finalcutlibrary",
                                   "fcpbundle", "band", "logicx", "migratedphotolibrary", "migratedaplibrary",
                                   "tvlibrary", "musiclibrary", "app", "framework", "bundle", "plugin", "kext",
                                   "appex", "prefpane", "qlgenerator", "mdimporter", "saver", "xcodeproj",
                                   "xcworkspace", "playground", "cclibrary"};
    return set;
}

const QSet<QString>& OrganizerProtectedItems::protectedFileNames() {
    static const QSet<QString> set{".git", ".gitignore", ".gitattributes", ".DS_Store", ".localized",
                                   ".Trash", "node_modules", "DerivedData", "Podfile", "Package.swift",
                                   "package.json", "desktop.ini", "Thumbs.db"};
    return set;
}

bool OrganizerProtectedItems::isProtectedName(const QString& name) {
    // Only the text after the last dot counts as the extension, so "Foo.APP" is protected through
    // "app" and "app.txt" is not.
    return protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.'))
        || protectedExtensions().contains(QFileInfo(name).suffix().toLower());
}

bool OrganizerProtectedItems::isProtectedOrPackage(const QString& path) {
    if (isProtectedName(QFileInfo(path).fileName()))
        return true;
    // Folders (and with them every bundle) stay; stat follows links.
    struct stat info {};
    // An item that stat cannot read is not reported as protected by this test; callers that need
    // it to exist must check that themselves.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Meant for items already found to be protected: the disk is not read, and whatever is neither
// hidden, a protected name nor a bundle is reported as a folder, even a plain "notes.txt".
std::optional<OrganizerSkippedItem::Reason> OrganizerProtectedItems::visibleSkipReason(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // Tested before the folder reason, because a bundle is a folder too and would otherwise lose
    // its more exact reason.
    if (protectedExtensions().contains(QFileInfo(name).suffix().toLower()))
        return OrganizerSkippedItem::Reason::appOrLibrary;
    return OrganizerSkippedItem::Reason::folder;
}

bool OrganizerProtectedItems::isSidecarName(const QString& name) {
    return sidecarExtensions().contains(QFileInfo(name).suffix().toLower());
}
