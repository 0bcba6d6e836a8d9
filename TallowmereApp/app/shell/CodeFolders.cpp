// CodeFolders: two levels of ".git" checks, at most 500 entries a folder.
#include "shell/CodeFolders.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "appcore/AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

using FileSystem::exists;

// Names in the order the file system gives them.
QStringList entries(const QString& folder) {
    QStringList names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    // A folder that can't be opened gives the same empty list as an empty one, so callers treat
    // both as having nothing to offer.
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // Other hidden names stay in the list; each caller skips them itself.
        if (name == u"." || name == u"..") continue;
        names << name;
    }
    closedir(dir);
    return names;
}

// The order file browsers use: case-insensitive, runs of digits compared by
// their value ("Project 9" before "Project 10").
int naturalCompare(const QString& a, const QString& b) {
    // The two positions move separately because equal numbers can differ in length: after the
    // digits of "a007b" and "a7b", i is 4 and j is 2.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0') x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0') y = y.mid(1);
            // With leading zeros gone, the longer run is the larger number, so nothing is
            // converted and long runs can't overflow. "9" against "10" is 1 against 2 characters,
            // giving -1.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c;
            i = ei;
            j = ej;
            continue;
        }
        // A digit facing a non-digit is also compared here, as a plain character.
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one name is used up, and the one with characters left sorts later: "dev" against
    // "dev2" gives 0 - 1 = -1. "Code" and "code" give 0.
    return int(a.size() - i) - int(b.size() - j);
}

} // namespace

namespace CodeFolders {

bool holdsCode(const QString& folder) {
    if (exists(folder + QStringLiteral("/.git"))) return true;
    const QStringList names = entries(folder);
    // The limit counts hidden names too, and follows the file system's order rather than the
    // alphabet.
    for (qsizetype i = 0; i < names.size() && i < 500; ++i) {
        if (names[i].startsWith(QLatin1Char('.'))) continue;
        // No folder test is needed: a path that leads through a plain file doesn't exist.
        if (exists(folder + QLatin1Char('/') + names[i] + QStringLiteral("/.git"))) return true;
    }
    return false;
}

QStringList candidates(const QStringList& searched, const QString& home) {
    // A value that is set, even an empty one, decides the result alone: the pieces keep their
    // order and aren't checked for repositories.
    if (const auto locations = UserDefaults::standard().text(QStringLiteral("codeLocations"))) {
        QStringList result;
        for (const QString& piece : locations->split(QLatin1Char(':'), Qt::SkipEmptyParts))
            result << FolderSelection::canonicalURL(piece);
        return result;
    }
    if (const auto suite = UserDefaults::standard().text(QStringLiteral("defaultsSuite")); suite && !suite->isEmpty()) {
        AppLog::shared().write(QStringLiteral("code: no -codeLocations in a dev run, so no code folders are offered"));
        return {};
    }
    // Documents and Desktop are left out here because the second loop looks inside them under its
    // own condition.
    static const QStringList standard{"Desktop", "Documents", "Downloads", "Library", "Pictures",
                                      "Movies", "Music", "Public", "Applications", "Sites"};
    QStringList found;
    for (const QString& name : entries(home)) {
        if (name.startsWith(QLatin1Char('.')) || standard.contains(name)) continue;
        const QString path = FolderSelection::canonicalURL(home + QLatin1Char('/') + name);
        if (QFileInfo(path).isDir() && holdsCode(path)) found << path;
    }
    for (const QString& base : {home + QStringLiteral("/Documents"), home + QStringLiteral("/Desktop")}) {
        // The added slash keeps "/home/u/Doc" from covering "/home/u/Documents", while "/home/u"
        // does cover it. A searched "/" keeps its single slash.
        const bool isSearched = std::any_of(searched.begin(), searched.end(), [&](const QString& s) {
            const QString prefix = s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/');
            return s == base || base.startsWith(prefix);
        });
        if (!isSearched) continue;
        for (const char* sub : {"GitHub", "Code", "Projects", "Developer", "dev", "src", "repos", "Repositories"}) {
            const QString path = FolderSelection::canonicalURL(base + QLatin1Char('/') + QLatin1String(sub));
            if (QFileInfo(path).isDir() && holdsCode(path)) found << path;
        }
    }
    // Only the last path component is compared, so the sources mix. Being stable, the sort leaves
    // a "Code" from the home folder ahead of one from Documents.
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return naturalCompare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return found;
}

QStringList candidates(const QStringList& searched) {
    return candidates(searched, AppPaths::home());
}

} // namespace CodeFolders
