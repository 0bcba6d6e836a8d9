// The shallow folder listing of the browsing window.
#include "searchstate/FolderEnumerator.h"

#include "Platform/DesktopEntry.h"
#include "Platform/FolderEntries.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "index/Rules.h"
#include "search/ApplicationCatalog.h"
#include "searchstate/StudioNavigationRules.h"
#include "tags/FinderTag.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

// Lists one folder, or the application folders, without descending into subfolders. list() reads
// the names under each root, drops hidden, repeated and filtered entries, and sorts the rest into
// three groups: folders, applications and files. The groups are ordered separately and joined only
// after the last root, so hits from several roots mix within a group. The helpers before it hold
// no state, and the sets that detect repeats live for a single call.
const QString trueText = QStringLiteral("true");

// The slash test keeps a root of "/" from giving "//etc" instead of "/etc"; list() compares these
// paths as text to find repeats.
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The whole name must match after lower-casing both sides by the default locale: "work" finds the
// tag "Work" but not "Workshop". The wanted tag is lowered once, outside the loop.
bool carriesTag(const QString& path, const QString& tag)
{
    const QLocale locale;
    const QString wanted = locale.toLower(tag);
    const QStringList names = FinderTag::tags(path);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return locale.toLower(name) == wanted; });
}

// Fills what the three groups have in common; list() still has to set kind, score and any info
// entries.
SearchHit baseHit(const QString& path, double modified, qint64 size)
{
    SearchHit hit;
    hit.path = path;
    hit.segment = SegmentKind::name;
    hit.segmentID = 0;
    hit.modified = modified;
    hit.size = size;
    return hit;
}

} // namespace

QStringList FolderEnumerator::applicationRoots()
{
    QStringList roots;
    // The order of the folders is kept because list() lets the earlier one win when two hold an
    // application of the same name.
    for (const QString& folder : DesktopEntry::applicationFolders())
        if (QFileInfo(folder).isDir() && !roots.contains(folder)) roots.append(folder);
    return roots;
}

FileKind FolderEnumerator::kindByExtension(const QString& path)
{
    static const QSet<QString> images{"png", "jpg", "jpeg", "heic", "webp", "tiff", "gif", "bmp"};
    static const QSet<QString> videos{"mp4", "mov", "m4v", "mkv", "avi", "webm"};
    static const QSet<QString> audio{"mp3", "m4a", "wav", "aac", "flac", "ogg"};
    static const QSet<QString> code{"swift", "py", "js",   "ts",   "jsx", "tsx",  "c",    "cpp",
                                    "h",     "rs", "go",   "java", "rb",  "json", "html", "css"};
    // Taken from the last path component, so a dot in a folder name plays no part. "Clip.MOV" is
    // looked up as "mov" and becomes a video.
    const QString extension = PathText::extensionOf(PathText::lastComponent(path)).toLower();
    // Only paths with an image extension are tested for being a screenshot; the other kinds go by
    // extension alone.
    if (images.contains(extension)) return Rules::isScreenshot(path) ? FileKind::screenshot : FileKind::image;
    if (extension == QLatin1String("pdf")) return FileKind::pdf;
    if (videos.contains(extension)) return FileKind::video;
    if (audio.contains(extension)) return FileKind::audio;
    if (code.contains(extension)) return FileKind::code;
    // The fallback for unknown extensions and for names without one.
    return FileKind::doc;
}

void FolderEnumerator::sortByPath(std::vector<SearchHit>& hits)
{
    // With numeric mode off, digits compare one by one, so "file10" comes before "file2".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const SearchHit& a, const SearchHit& b) { return collator.compare(a.path, b.path) < 0; });
}

void FolderEnumerator::sortNewestFirst(std::vector<SearchHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.modified > b.modified; });
}

FolderEnumerator::Listing FolderEnumerator::list(const QString& folder, const FolderListingFilters& filters,
                                                 std::stop_token stop,
                                                 const std::optional<QStringList>& applicationRootsOverride)
{
    const bool applicationListing = folder == StudioNavigationRules::applicationsFolder;
    const QStringList roots =
        applicationListing ? applicationRootsOverride.value_or(applicationRoots()) : QStringList{folder};

    Listing listing;
    std::vector<SearchHit> folders, applications, files;
    QSet<QString> taken;
    QSet<QString> applicationNames;
    for (const QString& root : roots) {
        QStringList names;
        bool cutShort = false;
        try {
            names = FolderEntries::names(root, maximumEntries, stop, &cutShort);
        } catch (const SystemError& error) {
            // One unreadable application folder must not hide the applications of the others. For
            // an ordinary folder there is nothing else to show, so the failure goes to the caller.
            if (applicationListing) continue;
            throw FolderListingError(error.message());
        }
        // A read cut short by a stop request says nothing about the folder's size, so it does not
        // count as reaching the limit.
        if (cutShort && !stop.stop_requested()) listing.wasLimited = true;
        for (const QString& name : names) {
            if (stop.stop_requested()) return listing;
            if (name.startsWith(QLatin1Char('.'))) continue;  // hidden entries are not listed
            const QString path = joined(root, name);
            // The same path can come up twice when the caller's list of roots repeats a folder.
            if (taken.contains(path)) continue;
            taken.insert(path);

            const QFileInfo info(path);
            if (!info.exists()) continue;  // vanished, or a link to nothing
            // Tags are read from each file, so this is done only when a tag is asked for.
            if (filters.tag && !carriesTag(path, *filters.tag)) continue;

            const bool isDirectory = info.isDir();
            // Tested before the directory case below: a directory named "Foo.app" is listed as an
            // application, not as a folder to open.
            const bool isApplication = ApplicationCatalog::isApplication(path) ||
                                       (isDirectory && name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive));
            const QDateTime modifiedTime = info.lastModified();
            // Milliseconds become fractional seconds, the unit of filters.since: 1500 gives 1.5.
            // An entry without a valid time gets 0, which any positive since leaves out.
            const double modified = modifiedTime.isValid() ? modifiedTime.toMSecsSinceEpoch() / 1000.0 : 0;
            const qint64 size = isDirectory && !isApplication ? 0 : std::max<qint64>(0, info.size());

            if (filters.since && modified < *filters.since) continue;
            if (!isApplication && !isDirectory) {
                // Both bounds are inclusive: with minSize 100, a file of 100 bytes stays.
                if (filters.minSize && size < *filters.minSize) continue;
                if (filters.maxSize && size > *filters.maxSize) continue;
            }

            if (isApplication) {
                // The name without its last suffix, lower-cased: "org.example.Viewer.desktop" and
                // "Org.Example.viewer.desktop" are the same application. Names are remembered
                // across roots, unlike the list of names read for each.
                const QString appName = info.completeBaseName().toLower();
                if (applicationNames.contains(appName)) continue;  // the earlier folder wins
                applicationNames.insert(appName);
                SearchHit hit = baseHit(path, modified, size);
                hit.kind = FileKind::doc;
                hit.score = 1.0;
                hit.info.insert(QStringLiteral("isApp"), trueText);
                applications.push_back(std::move(hit));
            } else if (isDirectory) {
                SearchHit hit = baseHit(path, modified, 0);
                hit.kind = FileKind::doc;
                hit.score = 1.0;
                hit.info.insert(QStringLiteral("isFolder"), trueText);
                // Counting reads the subfolder, so it comes after the tag and date filters have
                // dropped what they can. Without a count, "0" is stored.
                const std::optional<qint64> items = FolderEntries::count(path, maximumCounted);
                hit.info.insert(QStringLiteral("items"), QString::number(items.value_or(0)));
                folders.push_back(std::move(hit));
            } else {
                const FileKind kind = kindByExtension(path);
                // Checked only here, so a kinds filter leaves folders and applications in the
                // listing although their hits carry the kind doc.
                if (filters.kinds && !filters.kinds->contains(kind)) continue;
                SearchHit hit = baseHit(path, modified, size);
                hit.kind = kind;
                hit.score = 0.5;
                files.push_back(std::move(hit));
            }
        }
    }

    sortByPath(folders);
    sortByPath(applications);
    sortNewestFirst(files);
    listing.hits.reserve(folders.size() + applications.size() + files.size());
    // Pointers let the loop move the hits out of the three vectors; listing the vectors themselves
    // would copy them. The order here is the order of the sections.
    for (auto* group : {&folders, &applications, &files})
        std::move(group->begin(), group->end(), std::back_inserter(listing.hits));
    return listing;
}
