/*
 * Judges screenshots by status, tags, attributes and, last of all, recognised text, and moves the
 * expired ones to the Trash. A sweep lists a folder, takes each file's status, asks `evaluate`,
 * and lets the file go only when `canStillSafelyTrash` still finds the same date and size. Both
 * read the disk anew, because recognition can take long enough for the user to edit, tag or open
 * the file meanwhile. Permanent marks live on the file itself; the set of active sessions is the
 * only state shared between calls.
 */
#include "cleanup/ScreenshotRetentionManager.h"

#include "cleanup/StaleAssetsScanner.h"
#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "index/Rules.h"
#include "Platform/FileAttributes.h"
#include "Platform/PathText.h"
#include "Platform/Trash.h"
#include "tags/FinderTag.h"
#include "Platform/FileTime.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <mutex>

namespace ScreenshotRetentionManager {
namespace {

// Written this long ago or less, a screenshot may still be in the making.
constexpr double inUseSeconds = 15;
// A screenshot changed more than this after it was taken was edited.
constexpr double editedSeconds = 30;
// In seconds, for one picture. A sweep may spend this on each file past its horizon, which is why
// it looks at `cancelled` again after judging.
constexpr double recognitionTimeout = 120;

// What one look at a file found. When the look fails the defaults stand, so `exists` is false and
// the size -1 whatever the reason. The dates are optional because a file system need not report
// them.
struct Status {
    bool exists = false;
    bool isFolder = false;
    bool isFile = false;
    std::int64_t size = -1;
    std::optional<double> modified;
    std::optional<double> created;
};

// Joins whole seconds and nanoseconds: 100 s and 250,000,000 ns give 100.25.
double seconds(const struct statx_timestamp& stamp)
{
    return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9;
}

// Fresh from the file system every time (symbolic links followed, as the
// desktop's file managers do).
Status statusOf(const QString& path)
{
    Status status;
    struct statx values {};
    // With flags 0 statx follows links, so a link whose target is gone is reported as not
    // existing.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &values) != 0)
        return status;
    status.exists = true;
    status.isFolder = S_ISDIR(values.stx_mode);
    status.isFile = S_ISREG(values.stx_mode);
    status.size = std::int64_t(values.stx_size);
    // A time counts only when its bit is set in the returned mask; otherwise a zero field could
    // pass for a real date in 1970.
    if (values.stx_mask & STATX_MTIME)
        status.modified = seconds(values.stx_mtime);
    if (values.stx_mask & STATX_BTIME)
        status.created = seconds(values.stx_btime);
    return status;
}

// Drops the cached tags first, so that a tag set a moment ago by another program still protects
// the file.
QStringList freshTags(const QString& path)
{
    FinderTag::invalidateTagCache(path);
    return FinderTag::tags(path);
}

using PathText::standardized;

// Not recursive: code holding it must not call another of the session functions.
std::mutex sessionLock;
QSet<QString>& activeSessionPaths()
{
    static QSet<QString> paths;  // guarded by sessionLock
    return paths;
}

// Used by `evaluate` when the caller gives no recogniser. Each failure ends in no text, which
// makes the decision unverified, so the file is kept. Asking for an OCR problem first saves
// decoding a picture that could not be read anyway.
std::optional<QString> recognize(const QString& path)
{
    if (OCR::problem())
        return std::nullopt;
    const QImage picture = ImageExtractor::decode(path);
    if (picture.isNull())
        return std::nullopt;
    return OCR::recognizedText(picture, recognitionTimeout);
}

bool isPermanentTag(const QString& tag)
{
    return tag.compare(permanentTagName, Qt::CaseInsensitive) == 0 ||
           tag.compare(pinnedTagName, Qt::CaseInsensitive) == 0;
}

// Writes the file's whole tag list, so a name left out is a tag removed. A tag already there under
// exactly the same name is taken over as it is, not rebuilt from the name, so that whatever else
// it carries is not lost.
void writeTagNames(const QString& path, const QStringList& names)
{
    QList<FileTag> tags;
    const auto current = FinderTag::readTags(path);
    for (const auto& name : names) {
        FileTag tag = FinderTag::parseTagString(name);
        for (const auto& existing : current)
            if (existing.name == name)
                tag = existing;
        tags << tag;
    }
    FinderTag::writeTags(tags, path);
}

} // namespace

// The first test that applies decides, so their order matters. The permanent mark comes before the
// age, so a marked screenshot is not reported as expired however old it is. Recognition comes
// last, so only files past their horizon pay for it.
RetentionDecision evaluate(const QString& path, ScreenshotRetentionHorizon horizon, bool protectReceipts,
                           bool protectModified, double referenceDate, const TextRecognizer& recognizer)
{
    using Kind = RetentionDecision::Kind;
    const auto status = statusOf(path);
    if (!status.exists || status.isFolder || !status.isFile)
        return RetentionDecision::of(Kind::notScreenshot);
    if (!Rules::isScreenshot(path))
        return RetentionDecision::of(Kind::notScreenshot);
    if (isPermanent(path))
        return RetentionDecision::of(Kind::keepPermanent);
    if (isFileInActiveSession(path))
        return RetentionDecision::of(Kind::inUse);
    if (!status.modified)
        return RetentionDecision::of(Kind::notScreenshot);
    const double modified = *status.modified;
    // Without a birth time the modification date stands in; the edit test below then compares
    // equal times and finds no edit.
    const double born = status.created.value_or(modified);
    // Also catches a date ahead of the reference: for a file written 5 s after it the difference
    // is -5, below 15, so it counts as in use.
    if (referenceDate - modified < inUseSeconds)
        return RetentionDecision::of(Kind::inUse);
    if (protectModified) {
        if (!Rules::hasScreenshotPrefix(path.section(QLatin1Char('/'), -1)))
            return RetentionDecision::of(Kind::exemptModified);
        if (!freshTags(path).isEmpty())
            return RetentionDecision::of(Kind::exemptModified);
        // Counts in both directions, since a copy can carry a modification date older than its own
        // birth: 100 s before birth is exempt, 20 s after is not.
        if (std::abs(modified - born) > editedSeconds)
            return RetentionDecision::of(Kind::exemptModified);
    }
    const double age = referenceDate - born;
    const double horizonSeconds = timeInterval(horizon);
    // With a horizon of 86,400 s, an age of 86,000 s is active with 400 s left; at exactly 86,400
    // s the file goes on to the receipt test.
    if (horizonSeconds > age)
        return RetentionDecision::active(horizonSeconds - age);
    if (protectReceipts) {
        const auto text = recognizer ? recognizer(path) : recognize(path);
        if (!text)
            return RetentionDecision::of(Kind::unverified);
        const auto [financial, keywords] = StaleAssetsScanner::containsFinancialOrSensitiveKeywords(*text);
        if (financial)
            return RetentionDecision::exemptFinancial(keywords);
    }
    return RetentionDecision::expired(age);
}

// Either the attribute or a tag is enough. A missing file gives false, so callers have to test
// existence themselves.
bool isPermanent(const QString& path)
{
    if (!statusOf(path).exists)
        return false;
    if (FileAttributes::read(path, permanentXattrName).has_value())  // present with at least one byte
        return true;
    const auto tags = freshTags(path);
    return std::any_of(tags.begin(), tags.end(), isPermanentTag);
}

// True means that both marks are in place. The tag is attempted even when the attribute could not
// be written, since one mark is enough for `isPermanent`.
bool markPermanent(const QString& path)
{
    if (!statusOf(path).exists)
        return false;
    const bool marked = FileAttributes::write(path, permanentXattrName, QByteArrayLiteral("1")) == 0;
    QStringList tags = freshTags(path);
    for (const auto& tag : tags)
        if (tag.compare(permanentTagName, Qt::CaseInsensitive) == 0)
            return marked;
    tags << permanentTagName;
    try {
        writeTagNames(path, tags);
    } catch (const TallowmereError&) {
        return false;
    }
    return marked;
}

// Clears the attribute and both tag names, as any one left would keep the file permanent. An
// attribute that was not there (ENODATA) counts as removed, so unmarking twice succeeds.
bool unmarkPermanent(const QString& path)
{
    if (!statusOf(path).exists)
        return false;
    const int removed = FileAttributes::remove(path, permanentXattrName);
    const bool unmarked = removed == 0 || removed == ENODATA;
    const QStringList tags = freshTags(path);
    if (tags.isEmpty())
        return unmarked;
    QStringList kept;
    for (const auto& tag : tags)
        if (!isPermanentTag(tag))
            kept << tag;
    try {
        writeTagNames(path, kept);
    } catch (const TallowmereError&) {
        return false;
    }
    return unmarked;
}

QString trashItemSafely(const QString& path, const QString& homeTrash)
{
    const auto status = statusOf(path);
    // Only plain files go: a folder, or anything else that is no file.
    if (!status.exists || status.isFolder || !status.isFile)
        throw ScreenshotTrashError(-2, QStringLiteral("Refusing to trash directory or package: ") + path);
    const auto trashed = Trash::moveToTrash(path, homeTrash);
    if (trashed.trashedPath.isEmpty())
        throw ScreenshotTrashError(-1, QStringLiteral("Failed to retrieve trashed item URL."));
    return trashed.trashedPath;
}

// Repeats the tests whose answer can change between judging and moving. Age and text are not
// examined again: an unchanged date and size stand for unchanged content. An expectation left out
// is not tested.
bool canStillSafelyTrash(const QString& path, std::optional<double> expectedModificationDate,
                         std::optional<std::int64_t> expectedFileSize, bool protectModified)
{
    if (!statusOf(path).exists || isPermanent(path) || isFileInActiveSession(path))
        return false;
    const auto status = statusOf(path);
    if (!status.exists || status.isFolder || !status.isFile)
        return false;
    if (expectedModificationDate && !FileTime::same(expectedModificationDate, status.modified))
        return false;
    if (expectedFileSize && *expectedFileSize != status.size)
        return false;
    if (!protectModified)
        return true;
    if (!freshTags(path).isEmpty())
        return false;
    if (!Rules::hasScreenshotPrefix(path.section(QLatin1Char('/'), -1)))
        return false;
    // With either date missing no edit can be shown, so the file passes.
    if (!status.modified || !status.created)
        return true;
    return std::abs(*status.modified - *status.created) <= editedSeconds;
}

// Paths are standardised before they are added, removed or looked up, so that all three agree on
// the key. This is a set, not a count: one unregister releases a path however often it was
// registered.
void registerActiveSession(const QString& path)
{
    const std::lock_guard guard(sessionLock);
    activeSessionPaths().insert(standardized(path));
}

void unregisterActiveSession(const QString& path)
{
    const std::lock_guard guard(sessionLock);
    activeSessionPaths().remove(standardized(path));
}

bool isFileInActiveSession(const QString& path)
{
    const QString key = standardized(path);
    const std::lock_guard guard(sessionLock);
    return activeSessionPaths().contains(key);
}

std::vector<QString> sweepExpiredScreenshots(const QString& folder, ScreenshotRetentionHorizon horizon,
                                             bool protectReceipts, bool protectModified, double referenceDate,
                                             const std::atomic<bool>* cancelled, const TextRecognizer& recognizer,
                                             const QString& homeTrash)
{
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(); };
    // A cancelled sweep still returns what is in here, since those files have already moved.
    std::vector<QString> trashed;
    if (!statusOf(folder).isFolder)
        return trashed;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return trashed;
    // All names are gathered before anything moves, so trashing does not change the directory
    // while it is being read. Names with a leading dot are left out, which also spares the hidden
    // snapshot clones.
    QStringList names;
    while (const dirent* entry = ::readdir(directory))
        if (entry->d_name[0] != '.')
            names << QFile::decodeName(entry->d_name);
    ::closedir(directory);

    for (const auto& name : names) {
        if (isCancelled())
            break;
        const QString path = QDir(folder).filePath(name);
        // What the decision is made on; the file must still be exactly this
        // when it is moved.
        const auto judged = statusOf(path);
        // `statusOf` follows links, so it takes lstat to see that the entry itself is one.
        struct stat own {};
        // Only files of this folder go, never what a link here points at.
        if (!judged.isFile || ::lstat(QFile::encodeName(path).constData(), &own) != 0 || S_ISLNK(own.st_mode))
            continue;
        const auto decision = evaluate(path, horizon, protectReceipts, protectModified, referenceDate, recognizer);
        if (!decision.isExpired() || isCancelled())
            continue;
        // Compares with the status taken before `evaluate`: a file judged at 400,000 bytes that
        // has 410,000 now stays.
        if (!canStillSafelyTrash(path, judged.modified, judged.size, protectModified))
            continue;
        try {
            trashed.push_back(trashItemSafely(path, homeTrash));
        } catch (const TallowmereError&) {
            // A file the Trash refuses stays where it is; the sweep goes on.
        }
    }
    return trashed;
}

} // namespace ScreenshotRetentionManager
