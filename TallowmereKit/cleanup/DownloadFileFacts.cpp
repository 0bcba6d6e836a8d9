// DownloadFileFacts: see DownloadFileFacts.h.
#include "cleanup/DownloadFileFacts.h"

#include "cleanup/AppInstallationChecker.h"
#include "cleanup/DownloadNames.h"
#include "cleanup/DownloadsFolderWalk.h"
#include "Platform/FileAttributes.h"
#include "Platform/PathText.h"
#include "Platform/RecentlyUsedList.h"
#include "Platform/ReadableFile.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

// Endings of downloads still in progress. They are in lower case because the caller lowers the
// extension before looking it up.
const QSet<QString>& activeDownloadExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("download"), QStringLiteral("crdownload"),
                                          QStringLiteral("part"), QStringLiteral("tmp"), QStringLiteral("partial")};
    return extensions;
}

} // namespace

// None means the file is not to be considered at all. The name is tested first, so an unfinished
// download is dropped without reading its file values.
std::optional<DownloadFileFacts> DownloadFileFacts::read(const QString& path, const Context& context)
{
    const QString name = PathText::lastComponent(path);
    const QString ext = PathText::extensionOf(name).toLower();
    if (activeDownloadExtensions().contains(ext))
        return std::nullopt;
    const auto values = DownloadEntryValues::of(path);
    // Folders, links and special files are never suggested.
    if (!values || !values->isFile || values->size < 1)
        return std::nullopt;
    DownloadFileFacts entry;
    entry.url = path;
    entry.name = name;
    entry.ext = ext;
    entry.parentPath = path.section(QLatin1Char('/'), 0, -2);
    entry.size = values->size;
    // A given extractor overrides the file's own times. Otherwise the later of birth and status
    // change counts; -1e300 stands for a missing one and can never win, since at least one is
    // present here.
    if (context.dateExtractor) {
        entry.dateAdded = context.dateExtractor(path);
    } else if (values->birth || values->statusChange) {
        // Moving or copying a file into the folder changes its status
        // time; a file made there has its birth time.
        entry.dateAdded = std::max(values->birth.value_or(-1e300), values->statusChange.value_or(-1e300));
    } else {
        entry.dateAdded = values->modified.value_or(context.referenceDate);
    }
    entry.modificationDate = values->modified;
    // Needs dateAdded to be set already. modificationDate above stays empty when unknown, while
    // this one always holds a usable date.
    entry.modDateEffective = values->modified.value_or(entry.dateAdded);
    entry.lastOpened = lastOpenedDate(path, context.recentlyUsed);
    entry.fileIdentity = FileIdentity::of(path);
    // A match by path or by identity is enough. The entry is still returned, only marked, so the
    // caller decides what to do with it.
    entry.isIgnored = context.ignored.paths.contains(PathText::standardized(path)) ||
                      (entry.fileIdentity && context.ignored.identities.contains(*entry.fileIdentity));
    entry.category = DownloadNames::categorizeDownload(ext);
    const auto guess = AppInstallationChecker::candidateAppName(name);
    entry.canonicalAppName = guess.name;
    entry.parsedVersion = guess.version;
    return entry;
}

// The later of two sources, the recently used list and a file attribute; none when neither knows
// the file.
std::optional<double> DownloadFileFacts::lastOpenedDate(const QString& path, const QHash<QString, double>& recentlyUsed)
{
    std::optional<double> latest;
    if (const auto listed = recentlyUsed.constFind(path); listed != recentlyUsed.constEnd())
        latest = *listed;
    if (const auto attribute = FileAttributes::read(path, "user.com.apple.lastuseddate#PS", 16);
        attribute && attribute->size() >= 8) {
        std::int64_t value = 0;
        // Puts the number together from its first 8 bytes, lowest byte first: 01 02 followed by
        // zeros gives 2 * 256 + 1 = 513. The size test above keeps the reads inside the attribute.
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | std::uint8_t(attribute->at(i));
        // A value outside these bounds is ignored, which leaves the date from the list, if there
        // is one.
        if (value >= 978307201 && value <= 4102444799)
            latest = std::max(latest.value_or(double(value)), double(value));
    }
    return latest;
}

// An empty name means the desktop's default list. A list that cannot be read gives an empty table,
// not an error, so opening dates then rest on the attribute alone.
QHash<QString, double> DownloadFileFacts::recentlyUsed(const QString& file)
{
    ReadableFile list(file.isEmpty() ? RecentlyUsedList::defaultFile() : file);
    // The list is a small XML file; a huge one is not the desktop's.
    const std::optional<QByteArray> bytes = list.readAll(64 * 1024 * 1024);
    return bytes ? RecentlyUsedList::parse(*bytes) : QHash<QString, double>();
}
