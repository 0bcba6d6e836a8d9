// UrlRoute: the route table.
#include "shell/UrlRoute.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

namespace {

// The first item of that name, or none; an item without a value gives "".
std::optional<QString> item(const QList<std::pair<QString, QString>>& items, const QString& name) {
    // The order of the URL decides between duplicates: with "q=a&q=b" the answer is "a".
    for (const auto& [key, value] : items)
        if (key == name) return value;
    return std::nullopt;
}

// Folds an item without a value into an absent one, for callers to whom "q=" and no q at all mean
// the same.
std::optional<QString> withValue(const std::optional<QString>& value) {
    if (!value || value->isEmpty()) return std::nullopt;
    return value;
}

// Reads a number that may go by a long or a short name. The first match settles it even when it is
// unusable: "t=abc&time=5" gives none, and the 5 is not looked at.
std::optional<double> numberOf(const QList<std::pair<QString, QString>>& items, const QString& longName,
                               const QString& shortName) {
    // The first item named either way counts.
    for (const auto& [key, value] : items) {
        if (key != longName && key != shortName) continue;
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        if (ok && std::isfinite(number)) return number;
        return std::nullopt;
    }
    return std::nullopt;
}

// The file of a `path` item: absolute, cleaned, and something must exist there.
std::optional<QString> existingPath(const QList<std::pair<QString, QString>>& items) {
    const auto value = withValue(item(items, QStringLiteral("path")));
    // The absolute check comes before any look at the disk, so a relative path is never resolved
    // against this process's own directory.
    if (!value || !QDir::isAbsolutePath(*value)) return std::nullopt;
    const QString path = QDir::cleanPath(*value);
    // exists() follows links and is false for a link whose target is gone; the second test still
    // lets such a link through. Folders pass as well.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return std::nullopt;
    return path;
}

} // namespace

// Maps the words a URL may use, in any letter case, to the result kinds. The kinds are not
// uniformly plural ("video" but "images"), so they must be kept as spelled. An empty or unknown
// word gives none, which leaves the library unfiltered by kind.
std::optional<QString> UrlRoute::kindForFilter(const QString& word) {
    const QString w = word.toLower();
    if (w == u"video" || w == u"videos") return QStringLiteral("video");
    if (w == u"image" || w == u"images" || w == u"photo" || w == u"photos") return QStringLiteral("images");
    if (w == u"screenshot" || w == u"screenshots") return QStringLiteral("screenshots");
    if (w == u"doc" || w == u"docs" || w == u"document" || w == u"documents" || w == u"pdf")
        return QStringLiteral("documents");
    if (w == u"audio" || w == u"sound" || w == u"music") return QStringLiteral("audio");
    if (w == u"code") return QStringLiteral("code");
    return std::nullopt;
}

// Goes by the last suffix alone, without opening the file. The lists are shorter than those of
// openKind(): a gif or mkv is "doc" here but "image" or "video" there, so the two can't be
// swapped.
QString UrlRoute::inspectKind(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"pdf") return QStringLiteral("pdf");
    if (QStringList{"png", "jpg", "jpeg", "heic", "webp"}.contains(ext)) return QStringLiteral("image");
    if (ext == u"mp4" || ext == u"mov") return QStringLiteral("video");
    return QStringLiteral("doc");
}

QString UrlRoute::openKind(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    // Suffixes are compared in lower case, so "A.PNG" is an image too. What no list names,
    // including a file without a suffix, ends as "doc".
    if (QStringList{"png", "jpg", "jpeg", "heic", "webp", "gif"}.contains(ext)) return QStringLiteral("image");
    if (QStringList{"mp4", "mov", "m4v", "mkv", "avi", "webm"}.contains(ext)) return QStringLiteral("video");
    if (QStringList{"mp3", "m4a", "wav", "aac"}.contains(ext)) return QStringLiteral("audio");
    if (ext == u"pdf") return QStringLiteral("pdf");
    if (QStringList{"swift", "ts", "js", "py", "rs", "go", "cpp", "c", "h"}.contains(ext)) return QStringLiteral("code");
    return QStringLiteral("doc");
}

bool UrlRoute::launchesSomething(const QString& path) {
    const QFileInfo info(path);
    // A desktop entry is recognised by its name, before the permission test, because it can start
    // a program without having the execute bit itself.
    if (info.suffix().toLower() == u"desktop") return true;
    // Folders usually carry the execute bit too, so isFile() is needed to keep them from counting
    // as programs.
    return info.isFile() && info.isExecutable();
}

std::optional<UrlRoute> UrlRoute::parse(const QUrl& url) {
    if (url.scheme().toLower() != u"tallowmere" || !url.isValid()) return std::nullopt;
    const QString host = url.host().toLower();
    // Values arrive with percent codes resolved, so "q=a%20b" is read as "a b". QUrlQuery leaves a
    // plus sign as it is.
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    UrlRoute route;
    if (host == u"onboarding") {
        route.action = Action::onboarding;
    } else if (host == u"panel" || host == u"search") {
        route.action = Action::panel;
        // An empty q becomes none here, unlike in the library route, which always carries a
        // string.
        route.query = withValue(item(items, QStringLiteral("q")));
    } else if (host == u"window") {
        route.action = Action::window;
    } else if (host == u"screenshot") {
        route.action = Action::screenshot;
        route.bringToFront = false;
        // Set for every mode, since any web page or program can send such a URL.
        route.needsConfirmation = true;
        const QString mode = item(items, QStringLiteral("mode")).value_or(QString()).toLower();
        if (mode == u"screen" || mode == u"fullscreen") {
            route.screenshotPrefix = QStringLiteral("Screen");
            route.screenshotFlags = {QStringLiteral("-m"), QStringLiteral("-x")};
        } else if (mode == u"window") {
            route.screenshotPrefix = QStringLiteral("Window");
            route.screenshotFlags = {QStringLiteral("-w"), QStringLiteral("-x")};
        } else {
            // A missing or unknown mode falls back to the area capture.
            route.screenshotPrefix = QStringLiteral("Area");
            route.screenshotFlags = {QStringLiteral("-i"), QStringLiteral("-x")};
        }
    } else if (host == u"vault" || host == u"duplicates" || host == u"organizer") {
        route.action = Action::browse;
        route.section = host == u"vault" ? QStringLiteral("secretVault")
                        : host == u"duplicates" ? QStringLiteral("findDuplicates")
                                                : QStringLiteral("smartOrganizer");
    } else if (host == u"cleanup") {
        // The stale cleaner on its tab: tab=screenshots, else the downloads.
        route.action = Action::browse;
        const QString tab = item(items, QStringLiteral("tab")).value_or(QString()).toLower();
        route.section = tab == u"screenshots" ? QStringLiteral("staleAssets:screenshots")
                                              : QStringLiteral("staleAssets:downloads");
    } else if (host == u"origins") {
        // The origins screen, opened on one source when "source" names it.
        route.action = Action::browse;
        const QString source = item(items, QStringLiteral("source")).value_or(QString()).trimmed();
        // The source id follows the colon in its own letter case, only trimmed: " abc " gives
        // "sources:abc", and a blank one gives plain "sources".
        route.section = source.isEmpty() ? QStringLiteral("sources") : QStringLiteral("sources:") + source;
    } else if (host == u"settings") {
        route.action = Action::settings;
        const QString tab = item(items, QStringLiteral("tab")).value_or(QString()).toLower();
        // "roots" is a second word for the folders tab; a missing or unknown tab opens the general
        // one.
        route.tab = tab == u"folders" || tab == u"roots" ? QStringLiteral("folders")
                    : tab == u"code"                     ? QStringLiteral("code")
                    : tab == u"storage"                  ? QStringLiteral("storage")
                                                         : QStringLiteral("general");
    } else if (host == u"stage" || host == u"inspect" || host == u"find-similar" || host == u"find-related"
               || host == u"open") {
        // These routes are meaningless without a file, so the whole URL is refused rather than
        // falling through to the library below.
        const auto path = existingPath(items);
        if (!path) return std::nullopt;
        route.path = *path;
        if (host == u"stage") {
            route.action = Action::stage;
            route.bringToFront = false;
        } else if (host == u"inspect") {
            route.action = Action::inspect;
            route.kind = inspectKind(*path);
        } else if (host == u"open") {
            route.action = Action::open;
            route.bringToFront = false;
            route.kind = openKind(*path);
            // One field holds a time, a page or a line, tried in that order. A later name is read
            // only when the earlier gave no usable number: "time=abc&page=3" gives 3, while
            // "time=8&page=3" gives 8.
            route.location = numberOf(items, QStringLiteral("time"), QStringLiteral("t"));
            if (!route.location) route.location = numberOf(items, QStringLiteral("page"), QStringLiteral("p"));
            if (!route.location) route.location = numberOf(items, QStringLiteral("line"), QStringLiteral("l"));
            for (const auto& [key, value] : items)
                if (key == u"words" || key == u"q") {
                    // The first of the two names wins, and its value is kept even when empty.
                    route.excerpt = value;
                    break;
                }
            // Judged on the cleaned path that the route carries, not on the text of the URL.
            route.needsConfirmation = launchesSomething(*path);
        } else {
            route.action = Action::findRelated;
        }
    } else {
        // Any other host, including an empty one, opens the library, so an unknown word in a URL
        // of this scheme is not an error.
        route.action = Action::library;
        route.query = item(items, QStringLiteral("q")).value_or(QString());
        route.kind = kindForFilter(item(items, QStringLiteral("filter")).value_or(QString()));
    }
    return route;
}
