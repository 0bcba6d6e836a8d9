// See ScreenshotFolder.h.
#include "capture/ScreenshotFolder.h"

#include "shelf/RecentFilesScanners.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace ScreenshotFolder {

namespace {

// Builds an ordered list of candidate folders and returns the first that exists and passes the
// safety check. The standard places come from the environment and Qt, with fallbacks under the
// home folder; KDE's setting is read and reduced to a clean absolute path, or to nothing. Nothing
// is cached between calls, so changed settings take effect at the next one.
QString standardFolder(QStandardPaths::StandardLocation location, const QString& home, const QString& fallback) {
    const QString found = QStandardPaths::writableLocation(location);
    // Qt answers the home folder itself when the user's folder is not set up.
    if (found.isEmpty() || QDir::cleanPath(found) == QDir::cleanPath(home)) return home + QLatin1Char('/') + fallback;
    return found;
}

QString expandTilde(const QString& text, const QString& home) {
    if (text == QLatin1String("~")) return home;
    // Dropping just the tilde keeps the slash: "~/Shots" becomes the home path plus "/Shots". A
    // form such as "~name/Shots" stays as it is and is later refused as not absolute.
    if (text.startsWith(QLatin1String("~/"))) return home + text.mid(1);
    return text;
}

bool existsAndSafe(const QString& folder, const QString& home) {
    return !folder.isEmpty() && QFileInfo::exists(folder) && isSafe(folder, home);
}

} // namespace

Places Places::standard() {
    Places places;
    places.home = AppPaths::home();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or relative value is ignored in favour of the default.
    places.configHome = config.startsWith(QLatin1Char('/')) ? config : places.home + QStringLiteral("/.config");
    places.pictures = standardFolder(QStandardPaths::PicturesLocation, places.home, QStringLiteral("Pictures"));
    places.desktop = standardFolder(QStandardPaths::DesktopLocation, places.home, QStringLiteral("Desktop"));
    return places;
}

QString kdeSaveLocation(const QString& configHome, const QString& home) {
    const QString file = configHome + QStringLiteral("/spectaclerc");
    if (!QFile::exists(file)) return {};
    QSettings settings(file, QSettings::IniFormat);
    // Newer releases keep it under [ImageSave], older ones under [General].
    QString value = settings.value(QStringLiteral("ImageSave/imageSaveLocation")).toString().trimmed();
    // QSettings reads an INI file's [General] group as its top level.
    if (value.isEmpty()) value = settings.value(QStringLiteral("default-save-location")).toString().trimmed();
    if (value.isEmpty()) return {};
    if (value.startsWith(QLatin1String("file:"))) {
        const QUrl url(value);
        // A file address naming another host is no local folder and counts as no setting.
        if (!url.isLocalFile()) return {};
        value = url.toLocalFile();
    }
    value = expandTilde(value, home);
    // A relative path would depend on the process's working directory.
    if (!value.startsWith(QLatin1Char('/'))) return {};
    return QDir::cleanPath(value);
}

bool isSafe(const QString& folder, const QString& home) {
    const QString path = QDir::cleanPath(folder);
    if (!RecentScreenshotsScanner::isSafeFolder(path, home)) return false;
    const QFileInfo info(path);
    if (!info.isDir() || info.isBundle()) return false;
    // Judged again where a link really leads, so a link into /etc is refused.
    const QString canonical = info.canonicalFilePath();
    // The home may itself be reached through a link, so it is resolved too; comparing a resolved
    // folder with an unresolved home could miss a match.
    const QString canonicalHome = QFileInfo(home).canonicalFilePath();
    if (canonical.isEmpty()
        || !RecentScreenshotsScanner::isSafeFolder(canonical, canonicalHome.isEmpty() ? home : canonicalHome))
        return false;
    static const QStringList libraryExtensions{
        QStringLiteral("photolibrary"),   QStringLiteral("photoslibrary"),   QStringLiteral("aplibrary"),
        QStringLiteral("imovielibrary"),  QStringLiteral("finalcutlibrary"), QStringLiteral("fcpbundle"),
        QStringLiteral("app")};
    // Looks at the last extension in lower case, so "Trip.PhotosLibrary" is refused even where the
    // system sees a plain folder.
    return !libraryExtensions.contains(info.suffix().toLower());
}

QString resolve(const Places& places) {
    // Empty when KDE has no usable setting; the check in the loop skips an empty candidate.
    const QString kde = kdeSaveLocation(places.configHome, places.home);
    for (const QString& candidate :
         {kde, places.pictures + QStringLiteral("/Screenshots"), places.pictures, places.desktop})
        if (existsAndSafe(candidate, places.home)) return QDir::cleanPath(candidate);
    return places.home + QStringLiteral("/Desktop");
}

} // namespace ScreenshotFolder
