// Folder rules of the five recipes.
#include "organize/OrganizerFolderRules.h"

#include "Platform/PathText.h"

#include <QSet>
#include <algorithm>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

using PathText::extensionOf;
using PathText::lastComponent;

using Table = std::vector<std::pair<QString, QSet<QString>>>;

// Rows are searched from the top and the first match wins. No extension stands in two rows now, so
// the order would matter only once one did. Entries must be lower case, because the lookup lowers
// the file's extension first.
const Table& categoryTable() {
    static const Table table{
        // The desktop's own packages (a distribution's, AppImage, Flatpak,
        // Snap) are installers here as much as the disk images are.
        {"Installers", {"dmg", "pkg", "iso", "appinstaller", "deb", "rpm", "appimage", "flatpak", "flatpakref", "snap"}},
        {"Archives", {"zip", "tar", "gz", "tgz", "bz2", "7z", "rar", "xz"}},
        {"Documents", {"pdf", "doc", "docx", "rtf", "odt", "pages", "txt", "md", "markdown"}},
        {"Spreadsheets", {"xls", "xlsx", "csv", "tsv", "numbers"}},
        {"Presentations", {"ppt", "pptx", "key", "keynote"}},
        {"Footage & Video", {"mp4", "mov", "m4v", "mkv", "avi", "webm", "mxf", "mts"}},
        {"Audio & Music", {"mp3", "wav", "m4a", "flac", "aif", "aiff", "aac", "ogg"}},
        {"Images", {"jpg", "jpeg", "png", "heic", "webp", "tiff", "gif", "svg", "psd", "ai"}},
        {"Code & Scripts", {"swift", "py", "js", "ts", "json", "html", "css", "c", "cpp", "h", "rs", "go", "sh"}},
    };
    return table;
}

// These sets are separate from the category table and differ from it: "clip.avi" is "Footage &
// Video" there but "Miscellaneous" in the creator recipe, while "braw" and "r3d" are known only
// here.
const QSet<QString>& creatorFootage() {
    static const QSet<QString> set{"mp4", "mov", "m4v", "mkv", "mxf", "braw", "r3d"};
    return set;
}
const QSet<QString>& creatorSound() {
    static const QSet<QString> set{"wav", "aif", "aiff", "mp3", "flac"};
    return set;
}
const QSet<QString>& creatorStills() {
    static const QSet<QString> set{"jpg", "jpeg", "png", "heic", "dng", "cr2", "cr3", "nef", "arw"};
    return set;
}
const QSet<QString>& creatorAssets() {
    static const QSet<QString> set{"psd", "ai", "svg", "fig", "sketch", "blend"};
    return set;
}

// The match is case-sensitive and finds a word anywhere in the text, so callers pass a lowered
// name and lower-case words.
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// The date the contents carry, else the earlier of birth and modification
// (a copy is born now but may keep its modification date), else now.
double fileDate(const std::optional<OrganizerResourceValues>& values, double now) {
    if (!values)
        return now;
    // A carried date wins outright, even when it is later than both file system dates.
    if (values->carriedDate)
        return *values->carriedDate;
    // A file last changed in March 2024 and copied in May 2026 is filed under March 2024.
    if (values->creationDate && values->contentModificationDate)
        return std::min(*values->creationDate, *values->contentModificationDate);
    if (values->creationDate)
        return *values->creationDate;
    if (values->contentModificationDate)
        return *values->contentModificationDate;
    return now;
}

} // namespace

namespace OrganizerFolderRules {

bool isScreenshotName(const QString& fileName) {
    static const QStringList prefixes{QStringLiteral("Screenshot"), QStringLiteral("Screen Shot"),
                                      QStringLiteral("CleanShot"), QStringLiteral("SCR-"),
                                      QStringLiteral("Capture d\u2019\u00e9cran")};
    // Only the start of the name counts: "Screenshot 3.png" matches, "my Screenshot.png" does not.
    for (const QString& prefix : prefixes)
        if (fileName.startsWith(prefix))
            return true;
    return false;
}

QString categoryFolderName(const QString& path) {
    const QString name = lastComponent(path);
    // Tested before the extension, or "Screenshot 3.png" would land in "Images". The name alone
    // decides, so "Screenshot notes.txt" goes to "Screenshots" too.
    if (isScreenshotName(name))
        return QStringLiteral("Screenshots");
    const QString extension = extensionOf(name).toLower();
    for (const auto& [folder, extensions] : categoryTable())
        if (extensions.contains(extension))
            return folder;
    return QStringLiteral("Other Files");
}

QString timelineMonthFolderName(const std::optional<OrganizerResourceValues>& values, const Calendar& calendar,
                                double now) {
    // Year and month come from one call, so they can't fall on different sides of a month's end.
    const Calendar::Components date = calendar.components(fileDate(values, now));
    const QStringList names = calendar.monthSymbols();
    // Months count from 1 and the list from 0: October, 10, reads index 9. The clamp keeps an odd
    // month number inside the list; the number printed in the folder name is not clamped.
    const int index = std::clamp(date.month - 1, 0, 11);
    // A calendar with too few names leaves the name empty, giving "2026/10 - " instead of reading
    // past the list.
    const QString monthName = index < names.size() ? names.at(index) : QString();
    // The slash makes a month folder inside a year folder, and zero padding keeps "02" sorted
    // before "10". The month name is joined on afterwards because asprintf can't take a QString.
    return QString::asprintf("%04d/%02d - ", date.year, date.month) + monthName;
}

QString timelineYearFolderName(const std::optional<OrganizerResourceValues>& values, const Calendar& calendar,
                               double now) {
    // Uses the same date choice as the month folders, so both timeline recipes agree on a file's
    // year.
    return QString::asprintf("%04d", calendar.components(fileDate(values, now)).year);
}

QString creatorWorkflowFolderName(const QString& path) {
    // The whole name is lowered once, which serves both the extension sets and the word tests
    // below.
    const QString name = lastComponent(path).toLower();
    const QString extension = extensionOf(name);
    // The extension picks the group first and words only split it: "Interview_FINAL.mov" is a
    // finished render, "A001.braw" raw footage, and "final.txt" is neither. Since words match
    // inside longer ones, "v12" counts as "v1".
    if (creatorFootage().contains(extension))
        return containsAny(name, {"render", "export", "final", "v1", "v2"}) ? QStringLiteral("Finished Renders")
                                                                            : QStringLiteral("Raw Footage");
    // "Voice_take.wav" goes to "Dialogue & Vocals"; a sound file with none of the three words goes
    // to "Audio & Sound FX".
    if (creatorSound().contains(extension))
        return containsAny(name, {"voice", "dialogue", "mic"}) ? QStringLiteral("Dialogue & Vocals")
                                                               : QStringLiteral("Audio & Sound FX");
    if (creatorStills().contains(extension))
        return QStringLiteral("Photos & Stills");
    if (creatorAssets().contains(extension))
        return QStringLiteral("Project Assets");
    return QStringLiteral("Miscellaneous");
}

QString sanitizeFolderName(const QString& title) {
    QString name = title;
    // Separators are replaced before anything else so that a title stays one folder: "News/World:
    // Today" becomes "News-World- Today" and not a folder inside another.
    name.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(':'), QLatin1Char('-'))
        .replace(QLatin1Char('\\'), QLatin1Char('-'));
    // Trimming must come before the checks: a blank title becomes empty and " .cache" shows its
    // leading dot. The length is then measured in UTF-8 bytes, so 128 letters "é", 256 bytes,
    // already give the default folder.
    name = name.trimmed();
    // A title comes from outside (a web page, a download record): it gets the
    // same checks as a name the user types, and falls back to the default
    // folder instead of naming a hidden folder, the root's parent, or one the
    // file system cannot hold.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QChar(0))
        || name.toUtf8().size() > 255)
        return otherSourcesFolder;
    return name;
}

QString extensionLabel(const QString& path) { return extensionOf(lastComponent(path)).toUpper(); }

} // namespace OrganizerFolderRules
