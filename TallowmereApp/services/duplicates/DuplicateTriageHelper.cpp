// The duplicate triage texts and orders.
#include "duplicates/DuplicateTriageHelper.h"

#include "components/Formatters.h"
#include "components/StringTable.h"
#include "duplicates/DuplicateMediaKind.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

using StringTable::formatted;
using StringTable::localized;

namespace DuplicateTriageHelper {

namespace {

// Turns duplicate groups into the folder labels, file order, tags, warnings and headlines shown to
// the user; it moves and deletes nothing. Folder labels start from folderComponents and are
// shortened either alone or against the other folders in the set. Resolution comparisons go
// through pixelCount, which prefers probed dimensions to recorded ones, while the display order
// uses the recorded ones alone. The subtitle builds on the trash warning and dimensionsText, so
// the numbers it prints follow the same preference.
const QStringList& photoExtensions() {
    return DuplicateMediaKinds::imageExtensions();
}

// A missing width or height makes the product 0, which places the item after those with known
// dimensions.
std::int64_t recordedPixels(const DuplicateItem& item) {
    return item.width.value_or(0) * item.height.value_or(0);
}

// Splits the folder of a file into the parts worth showing, with the home or mount prefix removed.
// With home "/home/u", "/home/u/Pictures/Trip/a.jpg" gives Pictures and Trip. A file directly
// under "/" gives an empty list, which callers handle separately.
QStringList folderComponents(const QString& filePath, const QString& homeDirectory) {
    const QString folder = QDir::cleanPath(QFileInfo(filePath).path());
    const QString home = QDir::cleanPath(homeDirectory);
    if (folder == home) return {QStringLiteral("Home")};
    // The added slash keeps "/home/user2" from passing as a folder inside "/home/user".
    if (folder.startsWith(home + QLatin1Char('/')))
        return folder.mid(home.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // 9 is the length of "/Volumes/", so the volume's name becomes the first part.
    if (folder.startsWith(QLatin1String("/Volumes/")))
        return folder.mid(9).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Removable volumes are mounted in a folder per user: name them from the
    // volume down, as the other platform's volume folder is.
    for (const QLatin1String mounts : {QLatin1String("/media/"), QLatin1String("/run/media/")})
        if (folder.startsWith(mounts)) {
            // "/media/u/USB/Photos" splits into u, USB and Photos, and dropping the user leaves
            // USB and Photos. With only one part there is no volume to name, and the full path is
            // split instead.
            const QStringList parts = folder.mid(mounts.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (parts.size() > 1) return parts.mid(1);
        }
    return folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// One folder's components shortened against its siblings' (its own among
// them): the shared start is elided, the first difference kept.
QString formatParts(const QStringList& parts, const std::vector<QStringList>& siblings) {
    const int n = int(parts.size());
    if (n == 0) return {};
    // Short paths are shown whole, so two folders can still get equal labels here; the caller
    // sorts that out.
    if (n <= 3) return parts.join(QStringLiteral(" / "));
    // The shortest sibling bounds the index below, so sibling[i] stays in range for each of them.
    int shortest = siblings.empty() ? 0 : int(siblings.front().size());
    for (const QStringList& sibling : siblings) shortest = std::min(shortest, int(sibling.size()));
    int shared = shortest;
    // Finds how many leading parts all siblings share. The outer loop ends as soon as a difference
    // lowers the count.
    for (int i = 0; i < shortest && shared == shortest; ++i)
        for (const QStringList& sibling : siblings)
            if (sibling[i] != siblings.front()[i]) {
                shared = i;
                break;
            }
    if (siblings.empty()) shared = 0;
    // m is the part to show as the difference. The cap at the last index matters when this folder
    // is the parent of a sibling, since then all its parts are shared.
    const int m = std::min(shared, n - 1);
    if (siblings.empty() || shortest == 0 || m == 0)
        return QStringList{parts.first(), QStringLiteral("..."), parts.last()}.join(QStringLiteral(" / "));
    QStringList pieces{parts.first()};
    // For Photos/2023/Trip/Raw/Sel beside Photos/2023/Home/Raw/Sel, shared and m are both 2, and
    // the label becomes "Photos / ... / Trip / ... / Sel".
    if (m > 1) pieces << QStringLiteral("...");
    pieces << parts[m];
    // No dots are needed when the difference sits right before the last part, and the last part is
    // not repeated when it is itself the difference.
    if (shared < n - 2) pieces << QStringLiteral("...");
    if (shared < n - 1) pieces << parts.last();
    return pieces.join(QStringLiteral(" / "));
}

} // namespace

// Labels are worked out per folder and then handed to items by id, so files in one folder share a
// label. A first pass shortens each folder against all the others; a second treats only the
// folders whose labels came out equal.
std::map<std::int64_t, QString> distinguishingFolderLocations(const std::vector<DuplicateItem>& items,
                                                             const QString& homeDirectory) {
    std::map<std::int64_t, QString> labels;
    if (items.empty()) return labels;
    std::map<std::int64_t, QString> folderOf;
    std::map<QString, QStringList> componentsOf;
    for (const DuplicateItem& item : items) {
        const QString folder = QDir::cleanPath(QFileInfo(item.path).path());
        folderOf[item.id] = folder;
        componentsOf[folder] = folderComponents(item.path, homeDirectory);
    }
    // With a single folder there is nothing to tell apart, so the plain location is used.
    if (componentsOf.size() < 2) {
        for (const DuplicateItem& item : items) labels[item.id] = friendlyFolderLocation(item.path, homeDirectory);
        return labels;
    }
    std::vector<QStringList> all;
    for (const auto& entry : componentsOf) all.push_back(entry.second);
    // A folder without parts falls back to friendlyFolderLocation. That function expects a file
    // path, hence the made-up file name "/x" added to the folder.
    std::map<QString, QString> folderLabel;
    for (const auto& [folder, parts] : componentsOf)
        folderLabel[folder] = parts.isEmpty() ? friendlyFolderLocation(folder + QStringLiteral("/x"), homeDirectory)
                                              : formatParts(parts, all);
    // Photos/2022/Trip/Raw and Photos/2023/Trip/Raw listed beside Downloads share no first part
    // with it, so both read "Photos / ... / Raw". Compared with each other alone they become
    // "Photos / 2022 / ... / Raw" and "Photos / 2023 / ... / Raw".
    std::map<QString, std::vector<QString>> byLabel;
    for (const auto& [folder, label] : folderLabel) byLabel[label].push_back(folder);
    for (const auto& [label, folders] : byLabel) {
        if (folders.size() < 2) continue;
        std::vector<QStringList> collection;
        for (const QString& folder : folders) collection.push_back(componentsOf[folder]);
        for (const QString& folder : folders) {
            const QStringList& parts = componentsOf[folder];
            if (parts.isEmpty()) continue;
            const QString again = formatParts(parts, collection);
            // The count includes the folder itself, so 2 means that another folder still gets the
            // same text. Such folders are written out in full.
            int producing = 0;
            for (const QStringList& other : collection)
                if (!other.isEmpty() && formatParts(other, collection) == again) ++producing;
            folderLabel[folder] = producing >= 2 ? parts.join(QStringLiteral(" / ")) : again;
        }
    }
    for (const DuplicateItem& item : items) {
        const auto found = folderLabel.find(folderOf[item.id]);
        labels[item.id] = found != folderLabel.end() ? found->second : friendlyFolderLocation(item.path, homeDirectory);
    }
    return labels;
}

// Sorts a copy and leaves the group as it is. Perceptual groups put the most pixels first, then
// the larger file; after that, and from the start for other groups, the oldest comes first, then
// the name, then the id.
std::vector<DuplicateItem> orderedFilesForDisplay(const DuplicateGroup& group) {
    std::vector<DuplicateItem> files = group.files;
    QCollator collator;
    // Digits compare as numbers, so "IMG_2" comes before "IMG_10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool alike = group.kind == DuplicateGroup::MatchKind::perceptual;
    std::stable_sort(files.begin(), files.end(), [&](const DuplicateItem& a, const DuplicateItem& b) {
        if (alike) {
            if (recordedPixels(a) != recordedPixels(b)) return recordedPixels(a) > recordedPixels(b);
            if (a.size != b.size) return a.size > b.size;
        }
        if (a.modified != b.modified) return a.modified < b.modified;
        if (const int order = collator.compare(a.name(), b.name()); order != 0) return order < 0;
        // The id settles full ties, so the order does not depend on how the group was filled.
        return a.id < b.id;
    });
    return files;
}

QString friendlyFolderLocation(const QString& filePath, const QString& homeDirectory) {
    const QStringList parts = folderComponents(filePath, homeDirectory);
    if (parts.isEmpty()) {
        // Reached for the root folder, whose last component is empty; the result is then "/"
        // itself.
        const QString folder = QDir::cleanPath(QFileInfo(filePath).path());
        const QString last = QFileInfo(folder).fileName();
        return last.isEmpty() ? folder : last;
    }
    if (parts.size() <= 3) return parts.join(QStringLiteral(" / "));
    // Keeps the first and the last two parts: Pictures/2023/Trip/Raw becomes "Pictures / ... /
    // Trip / Raw".
    return parts.first() + QStringLiteral(" / ... / ") + parts[parts.size() - 2] + QStringLiteral(" / ") + parts.last();
}

// Probed dimensions win when both sides are positive, then the recorded ones under the same
// condition. 0 means unknown, and callers test for it before claiming that one file is sharper.
std::int64_t pixelCount(const DuplicateItem& item, const Dimensions& dimensions) {
    if (const auto probed = dimensions.find(item.id);
        probed != dimensions.end() && probed->second.first > 0 && probed->second.second > 0)
        return std::int64_t(probed->second.first) * probed->second.second;
    if (item.width.value_or(0) > 0 && item.height.value_or(0) > 0) return *item.width * *item.height;
    return 0;
}

bool candidateHasHigherResolution(const DuplicateItem& candidate, const DuplicateItem& reference,
                                  const Dimensions& dimensions) {
    // An unknown reference never loses, and an unknown candidate counts as 0 and never wins. Equal
    // counts give false.
    const std::int64_t referencePixels = pixelCount(reference, dimensions);
    return referencePixels > 0 && referencePixels < pixelCount(candidate, dimensions);
}

// Follows the same choice as pixelCount, so the text shown belongs to the number compared, as in
// "4032×3024". Without usable dimensions it returns nothing.
std::optional<QString> dimensionsText(const DuplicateItem& item, const Dimensions& dimensions) {
    if (const auto probed = dimensions.find(item.id);
        probed != dimensions.end() && probed->second.first > 0 && probed->second.second > 0)
        return QString::number(probed->second.first) + QChar(0x00D7) + QString::number(probed->second.second);
    if (item.width.value_or(0) > 0 && item.height.value_or(0) > 0)
        return QString::number(*item.width) + QChar(0x00D7) + QString::number(*item.height);
    return std::nullopt;
}

std::optional<QString> recommendationTag(const DuplicateItem& item, const DuplicateGroup& group,
                                         const Dimensions& dimensions) {
    if (group.files.size() < 2) return std::nullopt;
    std::vector<DuplicateItem> others;
    for (const DuplicateItem& file : group.files)
        if (file.id != item.id) others.push_back(file);
    // min_element returns the first of equal dates, so one file at most counts as the oldest.
    const auto oldest = std::min_element(group.files.begin(), group.files.end(),
                                         [](const DuplicateItem& a, const DuplicateItem& b) { return a.modified < b.modified; });
    // Another file must be newer by more than 1 in the unit of modified: dates 100 and 101 count
    // as the same age, 100 and 102 do not.
    const bool oldestWithNewer =
        oldest->id == item.id &&
        std::any_of(others.begin(), others.end(), [&](const DuplicateItem& other) { return other.modified - item.modified > 1; });
    if (group.kind == DuplicateGroup::MatchKind::perceptual) {
        std::int64_t bestOther = 0;
        std::int64_t largestOther = 0;
        for (const DuplicateItem& other : others) {
            bestOther = std::max(bestOther, pixelCount(other, dimensions));
            largestOther = std::max(largestOther, other.size);
        }
        // Needs at least one other file with known pixels, and strictly more than the best of
        // them. On a tie or without dimensions the file size decides next, then the age.
        if (bestOther > 0 && bestOther < pixelCount(item, dimensions)) return localized(QStringLiteral("Highest quality"));
        if (item.size > largestOther) return localized(QStringLiteral("Larger file"));
        if (oldestWithNewer) return localized(QStringLiteral("Oldest copy"));
        return std::nullopt;
    }
    // Outside perceptual groups the result is never empty: an item that is not clearly the oldest
    // is tagged as recommended.
    return localized(oldestWithNewer ? QStringLiteral("Oldest copy") : QStringLiteral("Recommended"));
}

std::optional<DuplicateItem> higherResolutionTrashWarningItem(const DuplicateGroup& group,
                                                              const std::set<std::int64_t>& keepIDs,
                                                              const Dimensions& dimensions) {
    // Byte-identical files have the same resolution, so no copy can be sharper than another.
    if (group.kind == DuplicateGroup::MatchKind::exact) return std::nullopt;
    std::vector<DuplicateItem> kept;
    std::vector<DuplicateItem> trashed;
    for (const DuplicateItem& file : group.files) (keepIDs.count(file.id) ? kept : trashed).push_back(file);
    if (kept.empty() || trashed.empty()) return std::nullopt;
    std::int64_t bestKept = 0;
    for (const DuplicateItem& file : kept) bestKept = std::max(bestKept, pixelCount(file, dimensions));
    // Without known dimensions for any kept file there is nothing to measure the others against.
    if (bestKept <= 0) return std::nullopt;
    std::optional<DuplicateItem> warning;
    // Starting from the best kept count lets only sharper files through, and later ones must beat
    // the previous find. With 1920×1080 kept (2073600 pixels), a 3840×2160 file (8294400) marked
    // for the trash is returned.
    std::int64_t most = bestKept;
    for (const DuplicateItem& file : trashed)
        if (const std::int64_t pixels = pixelCount(file, dimensions); pixels > most) {
            most = pixels;
            warning = file;
        }
    return warning;
}

QString groupVerdictHeadline(const DuplicateGroup& group) {
    const qint64 count = qint64(group.files.size());
    if (group.kind == DuplicateGroup::MatchKind::exact)
        return count == 2 ? localized(QStringLiteral("2 identical files"))
                          : formatted(QStringLiteral("%lld identical files"), {count});
    // A single file without a picture extension turns the wording from photos to files.
    const bool photos = std::all_of(group.files.begin(), group.files.end(), [](const DuplicateItem& file) {
        return photoExtensions().contains(QFileInfo(file.path).suffix().toLower());
    });
    if (photos)
        return count == 2 ? localized(QStringLiteral("2 look-alike photos"))
                          : formatted(QStringLiteral("%lld look-alike photos"), {count});
    return count == 2 ? localized(QStringLiteral("2 similar files"))
                      : formatted(QStringLiteral("%lld similar files"), {count});
}

QString groupVerdictSubtitle(const DuplicateGroup& group, const std::set<std::int64_t>& keepIDs,
                             std::int64_t reclaimableBytes, const Dimensions& dimensions) {
    qint64 kept = 0;
    // Counts group members rather than the size of keepIDs, which may hold ids from elsewhere.
    for (const DuplicateItem& file : group.files)
        if (keepIDs.count(file.id)) ++kept;
    // With nothing chosen yet the text still assumes that one file stays: 3 files with none kept
    // read as moving 2.
    const qint64 keptAtLeastOne = std::max<qint64>(kept, 1);
    const qint64 moving = qint64(group.files.size()) - keptAtLeastOne;
    const qint64 movingCount = std::max<qint64>(moving, 0);
    const QString saves = Formatters::byteCount(reclaimableBytes);
    if (group.kind == DuplicateGroup::MatchKind::exact) {
        if (kept < 2)
            return moving == 1 ? formatted(QStringLiteral("Every file matches byte for byte · Moving 1 copy to Trash saves %@"), {saves})
                               : formatted(QStringLiteral("Every file matches byte for byte · Moving %lld copies to Trash saves %@"),
                                           {movingCount, saves});
        return moving == 1
                   ? formatted(QStringLiteral("Every file matches byte for byte · Keeping %lld, moving 1 copy to Trash saves %@"),
                               {keptAtLeastOne, saves})
                   : formatted(QStringLiteral("Every file matches byte for byte · Keeping %lld, moving %lld copies to Trash saves %@"),
                               {keptAtLeastOne, movingCount, saves});
    }
    // The clamp keeps a look-alike group from reading as 100% or 0%: a similarity of 0.998 rounds
    // to 100 and is shown as 99.
    const qint64 percent = std::clamp<qint64>(qint64(std::round(group.similarity * 100)), 1, 99);
    if (kept >= qint64(group.files.size()))
        return formatted(QStringLiteral("%lld% visually similar · Nothing goes to Trash until you choose"), {percent});
    // Comes before the texts about savings, so losing the sharper file is what the user reads
    // first.
    if (const auto warning = higherResolutionTrashWarningItem(group, keepIDs, dimensions))
        if (const auto text = dimensionsText(*warning, dimensions))
            return formatted(QStringLiteral("%lld% visually similar · Caution: '%@' marked for Trash is sharper (%@)"),
                             {percent, warning->name(), *text});
    // The all-kept case has already returned, so a pair has one file kept or none here. With none,
    // keptFile stays empty and the general text about moving 1 copy is used.
    if (group.files.size() <= 2) {
        std::optional<DuplicateItem> keptFile;
        for (std::size_t i = 0; i < std::min<std::size_t>(2, group.files.size()); ++i)
            if (keepIDs.count(group.files[i].id)) {
                keptFile = group.files[i];
                break;
            }
        std::optional<DuplicateItem> trashedFile;
        for (const DuplicateItem& file : group.files)
            if (!keepIDs.count(file.id)) {
                trashedFile = file;
                break;
            }
        if (keptFile && trashedFile) {
            const auto keptText = dimensionsText(*keptFile, dimensions);
            const auto trashedText = dimensionsText(*trashedFile, dimensions);
            // Both texts must exist, since an unknown trashed file also counts as fewer pixels but
            // has no dimensions to print. File size is the next reason tried.
            if (pixelCount(*trashedFile, dimensions) < pixelCount(*keptFile, dimensions) && keptText && trashedText)
                return formatted(QStringLiteral("%lld% visually similar · Kept copy has higher detail (%@ vs %@)"),
                                 {percent, *keptText, *trashedText});
            if (keptFile->size > trashedFile->size)
                return formatted(QStringLiteral("%lld% visually similar · Kept copy is larger (%@ vs %@)"),
                                 {percent, keptFile->formattedSize(), trashedFile->formattedSize()});
        }
        return formatted(QStringLiteral("%lld% visually similar · Moving 1 copy to Trash saves %@"), {percent, saves});
    }
    return moving == 1 ? formatted(QStringLiteral("%lld% visually similar · Keeping %lld, moving 1 copy to Trash saves %@"),
                                   {percent, keptAtLeastOne, saves})
                       : formatted(QStringLiteral("%lld% visually similar · Keeping %lld, moving %lld copies to Trash saves %@"),
                                   {percent, keptAtLeastOne, movingCount, saves});
}

// Expects the list as it was before the removal. From A, B, C, removing B (position 1) leaves A, C
// and picks C; removing C (position 2) is capped to 1 and picks B.
std::optional<QString> nextFocusedGroupID(const QString& removedID, const std::vector<DuplicateGroup>& groups) {
    if (groups.empty()) return std::nullopt;
    const auto first = std::find_if(groups.begin(), groups.end(), [&](const DuplicateGroup& g) { return g.id == removedID; });
    // An id that is not in the list moves the focus to the first group.
    if (first == groups.end()) return groups.front().id;
    const std::size_t position = std::size_t(first - groups.begin());
    std::vector<QString> left;
    for (const DuplicateGroup& group : groups)
        if (group.id != removedID) left.push_back(group.id);
    if (left.empty()) return std::nullopt;
    return left[std::min(position, left.size() - 1)];
}

} // namespace DuplicateTriageHelper
