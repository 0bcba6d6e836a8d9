// RenameSheetRules: see RenameSheetRules.h.
#include "studio/rename/RenameSheetRules.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "components/StringTable.h"

#include <QDir>
#include <QFileInfo>

using StringTable::localized;

// Carries a rename from the item's path to a verdict: the path is split, the typed base name is
// joined with the extension again, and the resulting name gives a target path to check. The
// functions keep no state, so the caller passes the same path and folder flag to each step. A disk
// answer records the target it was asked about, which lets validationError ignore a clash found
// for an earlier spelling.
RenameNameSplit RenameSheetRules::split(const QString& itemPath, bool isFolder)
{
    const QString name = PathText::lastComponent(itemPath);
    if (isFolder) return {name, QString()};
    return {PathText::stemOf(name), PathText::extensionOf(name)};
}

QString RenameSheetRules::finalName(const QString& baseName, const QString& fileExtension, bool isFolder,
                                    bool preserveExtension)
{
    const QString trimmed = baseName.trimmed();
    if (trimmed.isEmpty()) return QString();
    if (isFolder || fileExtension.isEmpty() || !preserveExtension) return trimmed;
    // With extension "pdf", "Report.PDF" stays as typed, while "Report" and "Reportpdf" both gain
    // ".pdf", because the dot is part of the comparison.
    if (trimmed.toLower().endsWith(u'.' + fileExtension.toLower())) return trimmed;
    return trimmed + u'.' + fileExtension;
}

bool RenameSheetRules::hasChanges(const QString& finalName, const QString& itemPath)
{
    return !finalName.isEmpty() && finalName != PathText::lastComponent(itemPath);
}

QString RenameSheetRules::targetPath(const QString& itemPath, const QString& finalName)
{
    // Cleaning drops a trailing slash first; otherwise "/a/b/" would give "/a/b" as its own parent
    // instead of "/a".
    const QString folder = QFileInfo(QDir::cleanPath(itemPath)).absolutePath();
    return folder == QLatin1String("/") ? u'/' + finalName : folder + u'/' + finalName;
}

std::optional<QString> RenameSheetRules::validationError(const QString& itemPath, bool isFolder,
                                                         const QString& baseName, const QString& finalName,
                                                         const std::optional<RenameProbe>& probe)
{
    // No target comparison here: whether the item exists does not depend on the proposed name, so
    // even an answer for older text counts.
    if (probe && !probe->itemExists)
        return StringTable::formatted(QStringLiteral("“%@” no longer exists in this folder"),
                                      {PathText::lastComponent(itemPath)});
    const QString trimmed = baseName.trimmed();
    if (trimmed.isEmpty()) return localized(QStringLiteral("Name cannot be empty"));
    if (trimmed.contains(u'/') || trimmed.contains(u':') || trimmed.contains(QChar(0)))
        return localized(QStringLiteral("Name cannot contain slashes or colons"));
    // Tested on the final name because a kept extension changes the outcome: "." with "txt"
    // becomes "..txt" and passes.
    if (finalName == QLatin1String(".") || finalName == QLatin1String(".."))
        return localized(QStringLiteral("Name cannot be “.” or “..”"));
    if (probe && probe->targetTaken && probe->target == targetPath(itemPath, finalName))
        return isFolder ? localized(QStringLiteral("A folder with this name already exists here"))
                        : localized(QStringLiteral("A file with this name already exists in this folder"));
    return std::nullopt;
}

RenameProbe RenameSheetRules::probe(const QString& itemPath, const QString& finalName)
{
    RenameProbe answer;
    answer.target = targetPath(itemPath, finalName);
    const std::optional<FileInfo> item = FileSystem::info(QDir::cleanPath(itemPath));
    answer.itemExists = item.has_value();
    // An empty name would make the target the containing folder itself, which exists and would be
    // reported as a clash.
    if (finalName.isEmpty() || finalName == PathText::lastComponent(itemPath)) return answer;
    if (const std::optional<FileInfo> there = FileSystem::info(answer.target)) {
        // Device and inode alone would also match a hard link under another name; the path
        // comparison keeps that counted as taken, while "Photo.txt" to "photo.txt" passes when
        // both spellings reach the same item.
        const bool sameItem = item && there->device == item->device && there->inode == item->inode &&
                              answer.target.compare(QDir::cleanPath(itemPath), Qt::CaseInsensitive) == 0;
        answer.targetTaken = !sameItem;
    }
    return answer;
}
