// DownloadNames: see DownloadNames.h.
#include "cleanup/DownloadNames.h"

#include "Platform/PathText.h"

#include <QStringList>
#include <algorithm>

namespace DownloadNames {
namespace {

// Accepts one or two ASCII digits worth 1 to 99: "7" and "07" pass; "", "0", "00" and "100" do
// not. The limit keeps a year such as "(2024)" as part of the name.
bool isDecimalFrom1To99(const QString& text)
{
    if (text.isEmpty() || text.size() > 2)
        return false;
    // The characters are checked one by one because toInt alone would also take a sign, as in
    // "+5".
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = text.toInt();
    return value >= 1 && value <= 99;
}

} // namespace

DownloadStaleCategory categorizeDownload(const QString& extension)
{
    // Built on the first call, once even if several threads arrive together, and only read
    // afterwards. The keys are lower case, which is why the lookup lowers its argument.
    static const QHash<QString, DownloadStaleCategory> categories = [] {
        QHash<QString, DownloadStaleCategory> map;
        const auto add = [&](DownloadStaleCategory category, std::initializer_list<const char*> extensions) {
            for (const char* extension : extensions)
                map.insert(QString::fromLatin1(extension), category);
        };
        // A distribution's packages, AppImages, Flatpak bundles and Snaps are
        // what a Linux desktop downloads to install.
        add(DownloadStaleCategory::installer,
            {"dmg", "pkg", "mpkg", "iso", "deb", "rpm", "appimage", "flatpak", "flatpakref", "snap"});
        add(DownloadStaleCategory::archive, {"zip", "tar", "gz", "tgz", "bz2", "7z", "rar", "xz", "xip"});
        add(DownloadStaleCategory::document, {"pdf", "csv", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "rtf",
                                              "md", "pages", "numbers", "key", "epub"});
        add(DownloadStaleCategory::media, {"mov", "mp4", "m4v", "avi", "mkv", "mp3", "m4a", "wav", "aac", "flac", "png",
                                           "jpg", "jpeg", "webp", "gif", "heic", "tiff"});
        return map;
    }();
    return categories.value(extension.toLower(), DownloadStaleCategory::other);
}

// Tries the three marks in turn and removes at most one per call: "a (2) (3)" becomes "a (2)".
// None means no mark was found; a returned stem is never empty.
std::optional<QString> stripCopySuffix(const QString& stemText)
{
    const QString stem = stemText.trimmed();
    if (stem.endsWith(QLatin1Char(')')) && stem.contains(QLatin1Char('('))) {
        // The last "(" is the one that counts, so "Report (final) (2)" yields "2" and leaves
        // "Report (final)". In "Report (2)" the size is 10 and the bracket is at 7, so one
        // character is taken from position 8. No space is needed before the bracket.
        const auto open = stem.lastIndexOf(QLatin1Char('('));
        const QString number = stem.mid(open + 1, stem.size() - open - 2);
        if (isDecimalFrom1To99(number) && open > 0) {
            const QString before = stem.left(open).trimmed();
            if (!before.isEmpty())
                return before;
        }
    }
    const QString lower = stem.toLower();
    // The lower-cased text is only searched; the result is cut from the stem itself, so "Report
    // Copy" gives "Report" with its case kept. Five is the length of " copy".
    if (lower.endsWith(QLatin1String(" copy")) && stem.size() > 5) {
        const QString before = stem.left(stem.size() - 5).trimmed();
        if (before.isEmpty())
            return std::nullopt;
        return before;
    }
    const auto copy = lower.lastIndexOf(QLatin1String(" copy "));
    // Six is the length of " copy ". What follows must be a number: "Report copy 2" is a copy,
    // "Report copy draft" is not.
    if (copy >= 0 && isDecimalFrom1To99(lower.mid(copy + 6))) {
        const QString before = stem.left(copy).trimmed();
        if (!before.isEmpty())
            return before;
    }
    return std::nullopt;
}

// Works on the name alone and does not check that the other file exists. The result is not
// lower-cased here, while DownloadsFolderWalk::holdsFile looks up lower-cased names.
std::optional<QString> duplicateBaseFilename(const QString& fileName)
{
    const QString extension = PathText::extensionOf(fileName);
    const auto base = stripCopySuffix(PathText::stemOf(fileName));
    if (!base || base->isEmpty())
        return std::nullopt;
    return extension.isEmpty() ? *base : *base + QLatin1Char('.') + extension;
}

QString archiveBaseStem(const QString& fileName)
{
    // The two-part endings must stay ahead of the one-part ones, because the first match ends the
    // loop: with ".gz" first, "tool.tar.gz" would become "tool.tar".
    static const QStringList suffixes{".tar.gz", ".tar.bz2", ".tar.xz", ".zip", ".tar", ".gz",
                                      ".tgz",    ".bz2",     ".7z",     ".rar", ".xz",  ".xip"};
    QString stem = fileName;
    const QString lower = fileName.toLower();
    for (const auto& suffix : suffixes) {
        if (lower.endsWith(suffix)) {
            stem.chop(suffix.size());
            break;
        }
    }
    // The copy mark stands before the extension, so it can only be found once the extension is
    // gone: "Tool (1).tar.gz" becomes "Tool (1)", then "Tool".
    if (const auto stripped = stripCopySuffix(stem))
        stem = *stripped;
    return stem.trimmed();
}

// Expects lower-cased keys in the map, as DownloadsFolderWalk::foldersIn supplies them, and
// returns the folder's name as listed, not the key. The archive's own name is tried before the
// application's.
std::optional<QString> detectExtractedSibling(const QString& fileName, const QString& canonicalAppName,
                                              const SiblingFolders& siblingDirectories)
{
    if (siblingDirectories.isEmpty())
        return std::nullopt;
    const auto lookUp = [&](const QString& key) -> std::optional<QString> {
        const auto found = siblingDirectories.constFind(key);
        if (found == siblingDirectories.constEnd())
            return std::nullopt;
        return *found;
    };
    const QString stem = archiveBaseStem(fileName).toLower();
    if (!stem.isEmpty()) {
        if (auto hit = lookUp(stem))
            return hit;
        if (auto hit = lookUp(stem + QStringLiteral(".app")))
            return hit;
    }
    // Application names of one or two characters are not tried, since so short a name says little
    // about a folder. Here the bundle comes before the plain folder, the reverse of the order
    // above.
    if (canonicalAppName.size() > 2) {
        const QString lower = canonicalAppName.toLower();
        if (auto hit = lookUp(lower + QStringLiteral(".app")))
            return hit;
        if (auto hit = lookUp(lower))
            return hit;
    }
    return std::nullopt;
}

bool looksLikeAppDistributionArchive(const QString& fileName)
{
    static const QStringList words{"-mac",      "_mac",   "arm64",   "x86_64",   "universal",
                                   "darwin",    "silicon", "installer", "app"};
    const QString lower = fileName.toLower();
    // A word may stand anywhere in the name, extension included: "Tool-macOS.zip" matches through
    // "-mac", while "macro.zip" has no "-" or "_" before its "mac" and does not match.
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return lower.contains(word); });
}

} // namespace DownloadNames
