/*
 * Decides from a path's text whether it stays out of the grouping, checking every component from
 * the top and then the ending of the last one. The first match settles it. The name sets are built
 * once on first use and only read afterwards, which lets several threads ask at the same time.
 */
#include "origins/OriginsPathRule.h"

#include <QSet>
#include <QStringList>

namespace {

// Entries here and among the package endings must be lower case, because the lookup lowers the
// path's ending first.
const QSet<QString>& transientExtensions()
{
    static const QSet<QString> set{
        QStringLiteral("download"),     QStringLiteral("crdownload"),   QStringLiteral("part"),
        QStringLiteral("partial"),      QStringLiteral("opdownload"),   QStringLiteral("tmp"),
        QStringLiteral("temp"),         QStringLiteral("filepart"),     QStringLiteral("utpart"),
        QStringLiteral("db-shm"),       QStringLiteral("db-wal"),       QStringLiteral("db-journal"),
        QStringLiteral("sqlite-shm"),   QStringLiteral("sqlite-wal"),   QStringLiteral("sqlite-journal")};
    return set;
}

const QSet<QString>& ignoredDirectoryNames()
{
    // Compared with case: "Pods" is ignored, "pods" is not.
    static const QSet<QString> set{QStringLiteral("node_modules"), QStringLiteral("Pods"),
                                   QStringLiteral("DerivedData"),  QStringLiteral("__pycache__"),
                                   QStringLiteral("Carthage"),     QStringLiteral("bower_components")};
    return set;
}

const QSet<QString>& ignoredPackageExtensions()
{
    static const QSet<QString> set{QStringLiteral("tvlibrary"),    QStringLiteral("photoslibrary"),
                                   QStringLiteral("photolibrary"), QStringLiteral("musiclibrary"),
                                   QStringLiteral("aplibrary"),    QStringLiteral("fcpbundle"),
                                   QStringLiteral("app")};
    return set;
}

} // namespace

namespace OriginsPathRule {

bool isTransientOrIgnoredPath(const QString& path)
{
    if (path.isEmpty()) return true;
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components[i];
        // "." and ".." step through folders; any other leading dot hides.
        if (component.startsWith(u'.') && component != QLatin1String(".") && component != QLatin1String(".."))
            return true;
        if (ignoredDirectoryNames().contains(component)) return true;
        const bool isLast = i + 1 == components.size();
        // A bundle itself passes and only what lies inside is refused: "/x/Foo.app" is let
        // through, "/x/Foo.app/Contents" is not. The check also keeps `components[i + 1]` within
        // the list.
        if (!isLast) {
            const qsizetype dot = component.lastIndexOf(u'.');
            if (dot >= 0 && ignoredPackageExtensions().contains(component.mid(dot + 1).toLower())) return true;
            if (component == QLatin1String("CapCut") && components[i + 1] == QLatin1String("User Data")) return true;
        }
    }
    // "/" splits into no components, and `last()` needs at least one.
    if (components.isEmpty()) return false;
    const QString& last = components.last();
    // Only the text after the last dot counts: "film.mp4.part" gives "part" and is refused,
    // "part.mp4" passes.
    const qsizetype dot = last.lastIndexOf(u'.');
    // A name that is all extension (".tmp") was already taken as hidden.
    if (dot > 0 && transientExtensions().contains(last.mid(dot + 1).toLower())) return true;
    return false;
}

} // namespace OriginsPathRule
