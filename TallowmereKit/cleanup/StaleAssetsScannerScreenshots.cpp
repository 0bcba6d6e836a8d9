// The stale screenshot scan: the index's old screenshots first, then the
// screenshot files lying directly in the screenshot folders, merged by
// standardized path; and the financial-word test both sources share.
#include "cleanup/StaleAssetsScanner.h"

#include "cleanup/FolderCandidates.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "index/Rules.h"
#include "Platform/AppPaths.h"
#include "Platform/PathText.h"
#include "Platform/UserDefaults.h"
#include "search/Searcher.h"
#include "tags/FinderTag.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

namespace StaleAssetsScanner {
namespace {

using PathText::standardized;

// Follows links, so a linked folder counts as a folder; a path that cannot be read answers false,
// like a missing one.
bool isFolder(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Expands only "~" alone and a leading "~/"; another user's "~name/x" comes back unchanged.
// Dropping just the tilde keeps the slash, so with home /home/u "~/Shots" becomes "/home/u/Shots".
QString expandTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return AppPaths::home();
    if (path.startsWith(QLatin1String("~/")))
        return AppPaths::home() + path.mid(1);
    return path;
}

// A stable non-negative number for a path within one run.
std::int64_t pathID(const QString& path)
{
    // The mask clears the top bit, so the cast cannot turn negative. Two paths may share a number
    // without harm to the merge, which goes by path.
    return std::int64_t(qHash(path, 0x5EED) & 0x7FFFFFFFFFFFFFFFull);
}

// Lower case and without the dot; the scan lowers a file's extension before looking it up, so
// "Shot.PNG" is found as "png".
const QSet<QString>& screenshotExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                          QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("webp")};
    return extensions;
}

} // namespace

// Entries must stay lower case, because they are searched for in lowered text.
const QStringList& financialKeywords()
{
    static const QStringList words{"receipt",        "invoice",     "order confirmation", "total:",
                                   "subtotal",       "tax",         "tax invoice",        "payment received",
                                   "billing",        "card ending", "wire transfer",      "transaction id",
                                   "payment method", "statement"};
    return words;
}

// Collects each keyword that occurs anywhere in the text, in list order: "Tax Invoice 12.png"
// gives invoice, tax and tax invoice. Absent or empty text gives no keywords and a false flag.
KeywordTest containsFinancialOrSensitiveKeywords(const std::optional<QString>& text)
{
    KeywordTest result;
    if (!text || text->isEmpty())
        return result;
    const QString lower = text->toLower();
    for (const auto& keyword : financialKeywords())
        if (lower.contains(keyword))
            result.keywords << keyword;
    result.hasFinancialText = !result.keywords.isEmpty();
    return result;
}

// Returns the existing folders among the usual places, the configured capture location first. Each
// is listed once, in candidate order, so the scan does not read a folder twice under two
// spellings.
QStringList defaultScreenshotFolders()
{
    const QString home = AppPaths::home();
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = home + QStringLiteral("/Desktop");
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = home + QStringLiteral("/Pictures");
    QStringList candidates;
    // The setting may be absent or empty, and may be written with a tilde; the fixed candidates
    // are tried in either case.
    if (const auto location = UserDefaults(QStringLiteral("com.apple.screencapture")).text(QStringLiteral("location"));
        location && !location->isEmpty())
        candidates << expandTilde(*location);
    candidates << desktop << desktop + QStringLiteral("/Screenshots") << pictures + QStringLiteral("/Screenshots")
               << pictures + QStringLiteral("/CleanShot") << pictures + QStringLiteral("/Shottr")
               << home + QStringLiteral("/Screenshots");
    QStringList folders;
    QSet<QString> taken;
    for (const auto& candidate : candidates) {
        const QString path = standardized(candidate);
        // A capture location set to the desktop yields the same path twice; the second is dropped
        // here, as is a folder that does not exist.
        if (taken.contains(path) || !isFolder(path))
            continue;
        taken.insert(path);
        folders << path;
    }
    return folders;
}

// Works without a searcher, from the folders alone. Given custom locations replace the default
// folders entirely, so an empty list leaves only the index's items. The result keeps the order in
// which paths were first stored, index before folders.
std::vector<StaleScreenshotItem> scanScreenshotsChecked(double cutoffDate, Searcher* searcher,
                                                        const std::optional<QStringList>& customLocations)
{
    std::unordered_map<QString, StaleScreenshotItem> byPath;
    std::vector<QString> order;
    // Notes a key in `order` only before its first insertion; a later item with the same key
    // replaces the earlier one but keeps its place. The closing loop relies on this, as it moves
    // each item out once.
    const auto store = [&](const QString& key, StaleScreenshotItem item) {
        if (!byPath.contains(key))
            order.push_back(key);
        byPath.insert_or_assign(key, std::move(item));
    };
    if (searcher) {
        try {
            for (auto& item : searcher->staleScreenshotItems(cutoffDate)) {
                // The key must be taken before the item is moved into the map.
                const QString key = standardized(item.path);
                store(key, std::move(item));
            }
        } catch (const std::exception&) {
            // Without the index the folders still answer.
        }
    }

    QStringList folders;
    if (customLocations) {
        QSet<QString> taken;
        for (const auto& location : *customLocations) {
            const QString path = standardized(location);
            if (taken.contains(path) || !isFolder(path))
                continue;
            taken.insert(path);
            folders << path;
        }
    } else {
        folders = defaultScreenshotFolders();
    }

    const QString privateCollection = AppPaths::privateCollection();
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    for (const auto& folder : folders) {
        // Checked before the folder is opened, so nothing inside the private collection is listed,
        // even when it was named as a custom location.
        if (FolderCandidates::isInPrivateCollection(folder, privateCollection))
            continue;
        DIR* directory = ::opendir(QFile::encodeName(folder).constData());
        if (!directory)
            continue;
        QStringList names;
        // Skipping leading dots leaves out hidden files as well as "." and "..".
        while (const dirent* entry = ::readdir(directory))
            if (entry->d_name[0] != '.')
                names << QFile::decodeName(entry->d_name);
        ::closedir(directory);
        for (const auto& name : names) {
            if (!screenshotExtensions().contains(PathText::extensionOf(name).toLower()))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            struct statx values {};
            // Links are described, not followed: a link into another folder
            // (the private collection above all) is no screenshot of this one.
            if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                        STATX_BASIC_STATS | STATX_BTIME, &values) != 0)
                continue;
            // Folders, links and empty files drop out here, before the dates are worked out.
            if (!S_ISREG(values.stx_mode) || values.stx_size < 1 || !Rules::isScreenshot(path))
                continue;
            const auto stamp = [](const struct statx_timestamp& t) { return double(t.tv_sec) + double(t.tv_nsec) / 1e9; };
            const std::optional<double> modifiedDate =
                (values.stx_mask & STATX_MTIME) ? std::optional(stamp(values.stx_mtime)) : std::nullopt;
            // Not every file system records a creation time; the mask tells whether the field was
            // really filled in.
            const std::optional<double> createdDate =
                (values.stx_mask & STATX_BTIME) ? std::optional(stamp(values.stx_btime)) : std::nullopt;
            // Each missing date borrows the other, and the present moment stands in when both are
            // missing, so such a file is not old for a cutoff in the past.
            const double created = createdDate.value_or(modifiedDate.value_or(now));
            const double modified = modifiedDate.value_or(created);
            const double oldest = std::min(created, modified);
            // A recent change keeps an old file out: created on day 10, modified on day 50, with
            // the cutoff at day 30, `oldest` passes but `modified` does not. The distant future
            // switches the date test off.
            if (cutoffDate != distantFuture && !(oldest < cutoffDate && modified < cutoffDate))
                continue;
            const QString key = standardized(path);
            if (byPath.contains(key))
                continue;  // the index's record knows more
            StaleScreenshotItem item;
            item.id = pathID(key);
            item.path = key;
            item.size = std::int64_t(values.stx_size);
            item.modified = oldest;
            // For a file from a folder only its name is tested, not the text in the picture.
            const auto test = containsFinancialOrSensitiveKeywords(name);
            item.hasFinancialText = test.hasFinancialText;
            item.detectedKeywords = test.keywords;
            // Either a permanent mark or a single Finder tag is enough to protect the file.
            item.isProtected = ScreenshotRetentionManager::isPermanent(key) || !FinderTag::tags(key).isEmpty();
            store(key, std::move(item));
        }
    }
    std::vector<StaleScreenshotItem> result;
    result.reserve(order.size());
    for (const auto& key : order)
        result.push_back(std::move(byPath.at(key)));
    return result;
}

} // namespace StaleAssetsScanner
