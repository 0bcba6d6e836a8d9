// FolderSelection: see FolderSelection.h. All comparisons are exact,
// case-sensitive text comparisons.
#include "index/FolderSelection.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cstdlib>

namespace {

QStringList deduplicated(const QStringList& list) {
    QStringList result;
    for (const QString& item : list)
        if (!result.contains(item)) result.append(item);
    return result;
}

// Unlike isInside(), this also accepts the folder itself.
bool isUnder(const QString& path, const QString& folder) {
    return path == folder || FolderSelection::isInside(path, folder);
}

} // namespace

QString toText(FolderSelection::Mark mark) {
    switch (mark) {
    case FolderSelection::Mark::on: return QStringLiteral("on");
    case FolderSelection::Mark::mixed: return QStringLiteral("mixed");
    case FolderSelection::Mark::off: return QStringLiteral("off");
    }
    return QString();
}

FolderSelection::FolderSelection(const QStringList& chosenFolders, const QStringList& skippedFolders,
                                 const QStringList& keptFolders)
    : chosen(deduplicated(chosenFolders)), skipped(deduplicated(skippedFolders)), m_kept(deduplicated(keptFolders)) {}

// The constructor removes repeats within each list only, so a folder that is both kept and chosen
// appears here twice.
QStringList FolderSelection::roots() const { return m_kept + chosen; }

bool FolderSelection::isInside(const QString& path, const QString& folder) {
    if (path == folder) return false;
    // "/" already ends in the separator. The test below would look for a second slash at index 1
    // and reject "/a".
    if (folder.endsWith(QLatin1Char('/'))) return path.startsWith(folder);
    // The separator check keeps "/database" from counting as inside "/data".
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

// One root that reaches the path is enough. A skip counts only against roots strictly above it, so
// a root chosen below a skipped folder is searched again: with roots /A and /A/B/C and the skip
// /A/B, /A/B/x is left out but /A/B/C/x is found through the second root.
bool FolderSelection::isSearched(const QString& path, const QStringList& folders, const QStringList& skippedFolders) {
    for (const QString& root : folders) {
        if (!isUnder(path, root)) continue;
        bool excluded = false;
        for (const QString& skip : skippedFolders) {
            if (isInside(skip, root) && isUnder(path, skip)) {
                excluded = true;
                break;
            }
        }
        if (!excluded) return true;
    }
    return false;
}

bool FolderSelection::isSearched(const QString& path) const { return isSearched(path, roots(), skipped); }

// Each root is tested alone, so one whose way to the path is cut by a skip can't win. Among the
// others the longest is taken: with roots /A and /A/B, /A/B/x gives /A/B. The result is empty when
// the path isn't searched.
std::optional<QString> FolderSelection::searchedAs(const QString& path) const {
    std::optional<QString> best;
    for (const QString& root : roots()) {
        if (!isUnder(path, root) || !isSearched(path, {root}, skipped)) continue;
        if (!best || root.size() > best->size()) best = root;
    }
    return best;
}

QStringList FolderSelection::folders() const {
    // Repeats must go first: isInside() is false for equal paths, so neither copy would cover the
    // other and both would stay.
    const QStringList all = deduplicated(roots());
    QStringList result;
    for (const QString& a : all) {
        bool covered = false;
        for (const QString& b : all) {
            // A root below another is dropped only if that other one really searches it. With the
            // skip /A/B, the root /A/B/C stays beside /A.
            if (isInside(a, b) && isSearched(a, {b}, skipped)) {
                covered = true;
                break;
            }
        }
        if (!covered) result.append(a);
    }
    return result;
}

QStringList FolderSelection::effectiveSkips() const {
    const QStringList minimal = folders();
    QStringList result;
    for (const QString& skip : skipped) {
        for (const QString& folder : minimal) {
            if (isInside(skip, folder)) {
                result.append(skip);
                break;
            }
        }
    }
    return result;
}

// Only direct children are looked at. With root /A and the skip /A/B/C, /A/B is mixed while /A is
// on.
FolderSelection::Mark FolderSelection::mark(const QString& folder) const {
    const QStringList allRoots = roots();
    if (isSearched(folder, allRoots, skipped)) {
        for (const QString& skip : skipped)
            if (parent(skip) == folder && !isSearched(skip, allRoots, skipped)) return Mark::mixed;
        return Mark::on;
    }
    for (const QString& root : allRoots)
        if (parent(root) == folder) return Mark::mixed;
    return Mark::off;
}

// The opposite entry is removed first, and a new one is added only if that didn't suffice. Under
// root /A, switching /A/B off adds a skip; switching it on again removes the skip and leaves
// `chosen` as it was.
void FolderSelection::setSubfolder(const QString& folder, bool on) {
    if (on) {
        skipped.removeAll(folder);
        if (!isSearched(folder)) chosen.append(folder);
    } else {
        chosen.removeAll(folder);
        if (isSearched(folder)) skipped.append(folder);
    }
}

void FolderSelection::setFolder(const QString& folder, bool on) {
    // Entries for direct children go, so that they follow the folder's new state; entries deeper
    // down stay.
    skipped.removeIf([&](const QString& item) { return parent(item) == folder; });
    chosen.removeIf([&](const QString& item) { return parent(item) == folder; });
    setSubfolder(folder, on);
}

// Unlike setSubfolder(), this never adds a root, so the folder may remain unsearched.
void FolderSelection::unskip(const QString& folder) { skipped.removeAll(folder); }

QString FolderSelection::parent(const QString& path) {
    // Trailing slashes go first, "/A" gives "/", a bare name has no parent.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    // "/" is its own parent, so a loop that climbs with this function must stop there.
    if (slash == 0) return QStringLiteral("/");
    QString result = trimmed.left(slash);
    while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result;
}

QString FolderSelection::realPath(const QString& path) {
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr) return path;
    return QFile::decodeName(resolved);
}

// For a link /link to /data this gives both paths; a folder that is already resolved gives one.
QStringList FolderSelection::spellings(const QStringList& folders) {
    QStringList forms;
    for (const QString& folder : folders)
        for (const QString& form : {folder, realPath(folder)})
            if (!forms.contains(form)) forms << form;
    return forms;
}

QString FolderSelection::canonicalURL(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isBlank(text.at(start))) ++start;
    while (end > start && isBlank(text.at(end - 1))) --end;
    QString path = text.mid(start, end - start);
    // Only "~" alone or before a slash is expanded; "~name" is treated as a relative path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) path = AppPaths::home() + path.mid(1);
    // Blank input becomes the current directory.
    if (!path.startsWith(QLatin1Char('/'))) path = QDir::currentPath() + QLatin1Char('/') + path;
    // This works on the text alone, so ".." after a symbolic link removes the link's name before
    // realpath() could follow it.
    path = QDir::cleanPath(path);
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) != nullptr) return QFile::decodeName(resolved);
    return path;
}
