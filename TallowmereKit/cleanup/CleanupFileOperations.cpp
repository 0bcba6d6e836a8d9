/*
 * Trashes candidates one at a time and puts trashed files back. Each file gets two looks: trashOne
 * holds the first against the facts the candidate carries, applies either the screenshot rule or
 * the cutoff rule, and then demands that a fresh second look agree with the first before it moves
 * anything. A refusal comes back as no record, which trash counts as a failure before it goes on
 * to the next file. The records of successful moves are the input that restore needs. No state is
 * kept between calls.
 */
#include "cleanup/CleanupFileOperations.h"

#include "cleanup/RestoreNames.h"
#include "Platform/Trash.h"
#include "Platform/FileTime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>

namespace CleanupFileOperations {
namespace {

// What one look at the file sees (links described, not followed).
struct Look {
    bool isLink = false;
    // Times are seconds since 1970. A fact the file system did not report stays empty, so that it
    // cannot pass for a real time or size of 0.
    std::optional<double> modified;
    std::optional<std::int64_t> size;
    std::optional<double> created;
    std::optional<double> statusChanged;
};

// 100 s and 500,000,000 ns become 100.5. At present-day times a double resolves about a quarter of
// a microsecond, so closer stamps can come out equal.
double seconds(const struct statx_timestamp& stamp)
{
    return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9;
}

// None when statx fails, for example because the file is gone.
std::optional<Look> look(const QString& path)
{
    struct statx values {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &values) != 0)
        return std::nullopt;
    Look result;
    result.isLink = S_ISLNK(values.stx_mode);
    // statx may succeed without filling every requested field; the mask tells which values are
    // real, and birth time in particular is missing on some file systems.
    if (values.stx_mask & STATX_MTIME)
        result.modified = seconds(values.stx_mtime);
    if (values.stx_mask & STATX_SIZE)
        result.size = std::int64_t(values.stx_size);
    if (values.stx_mask & STATX_BTIME)
        result.created = seconds(values.stx_btime);
    if (values.stx_mask & STATX_CTIME)
        result.statusChanged = seconds(values.stx_ctime);
    return result;
}

// When the file arrived in its folder: a move or copy into it changes the
// status time, a file made there has its birth time.
std::optional<double> dateAdded(const Look& values)
{
    // A file born at 100 and moved in at 500 counts as added at 500. With only one of the two
    // times known, that one decides.
    if (values.created && values.statusChanged)
        return std::max(*values.created, *values.statusChanged);
    return values.created ? values.created : values.statusChanged;
}

// Without a flag the work cannot be cancelled.
bool isCancelled(const Environment& environment)
{
    return environment.cancelled && environment.cancelled->load();
}

std::optional<CleanupRecord> trashOne(const CleanupCandidate& candidate, const Environment& environment)
{
    const QString& path = candidate.url;
    if (isCancelled(environment))
        return std::nullopt;
    const auto first = look(path);
    if (!first || first->isLink)
        return std::nullopt;
    // The identity to hold the file to: the noted one, else the one found now, so that even a
    // candidate without noted facts is protected against being swapped between the looks.
    std::optional<FileIdentity> baseline;
    const auto identity = FileIdentity::of(path);
    if (candidate.fileIdentity) {
        if (!identity || *identity != *candidate.fileIdentity)
            return std::nullopt;
        baseline = candidate.fileIdentity;
    } else {
        baseline = identity;
    }
    // A noted time or size must match; a fact that was not noted is not tested.
    if (candidate.modificationDate && !FileTime::same(candidate.modificationDate, first->modified))
        return std::nullopt;
    if (candidate.size && (!first->size || *first->size != *candidate.size))
        return std::nullopt;
    if (candidate.isScreenshot) {
        // Full clock precision: file times come from the same clock, and a
        // moment cut to milliseconds can lie before a file made just now.
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        const auto decision = ScreenshotRetentionManager::evaluate(path, ScreenshotRetentionHorizon::clipboardOnly, true,
                                                                   false, now, environment.recognizer);
        if (!decision.isExpired() || ScreenshotRetentionManager::isPermanent(path))
            return std::nullopt;
    } else if (candidate.cutoffDate && *candidate.cutoffDate != distantFuture) {
        // Both dates must lie strictly before the cutoff. With a cutoff of 1000, a file modified
        // at 400 but added at 1200 is kept, as is one dated exactly 1000.
        const double lastModified = first->modified.value_or(first->created.value_or(distantPast));
        const double added = dateAdded(*first).value_or(lastModified);
        if (!(lastModified < *candidate.cutoffDate && added < *candidate.cutoffDate))
            return std::nullopt;
    }

    if (environment.betweenLooks)
        environment.betweenLooks(path);
    // Second look, fresh, right before the move.
    const auto second = look(path);
    if (!second || isCancelled(environment))
        return std::nullopt;
    // Exact comparison is right here, since both looks convert their stamps the same way; two
    // unknown values also count as equal.
    if (first->modified != second->modified || first->size != second->size || second->isLink)
        return std::nullopt;
    const auto secondIdentity = FileIdentity::of(path);
    // A file whose identity could not be read is refused, not moved on trust.
    if (!secondIdentity || !baseline || *secondIdentity != *baseline)
        return std::nullopt;
    // Asked again because the file may have been made permanent since the first test.
    if (candidate.isScreenshot && ScreenshotRetentionManager::isPermanent(path))
        return std::nullopt;

    QString trashed;
    try {
        trashed = ScreenshotRetentionManager::trashItemSafely(path, environment.homeTrash);
    } catch (const TallowmereError&) {
        return std::nullopt;
    }
    return CleanupRecord{QUuid::createUuid(), path, trashed, path.section(QLatin1Char('/'), -1),
                         second->size.value_or(0)};
}

} // namespace

// Every candidate ends up either in records or in failed. Once the cancel flag is set and stays
// set, the remaining candidates are counted as failed too.
TrashResult trash(const std::vector<CleanupCandidate>& candidates, const Environment& environment)
{
    TrashResult result;
    for (const auto& candidate : candidates) {
        if (auto record = trashOne(candidate, environment))
            result.records.push_back(std::move(*record));
        else
            ++result.failed;
    }
    return result;
}

// Bare paths carry no noted facts and no cutoff, so for files that are not screenshots age plays
// no part.
TrashResult trash(const QStringList& paths, bool screenshots, const Environment& environment)
{
    std::vector<CleanupCandidate> candidates;
    for (const auto& path : paths)
        candidates.push_back({path, std::nullopt, std::nullopt, std::nullopt, std::nullopt, screenshots});
    return trash(candidates, environment);
}

RestoreResult restore(const std::vector<CleanupRecord>& records)
{
    RestoreResult result;
    for (const auto& record : records) {
        try {
            // The original folder may have been removed since; mkpath also succeeds when it is
            // already there.
            if (!QDir().mkpath(QFileInfo(record.originalURL).absolutePath()))
                throw TallowmereError(QStringLiteral("cannot make the folder"));
            Trash::restore(record.trashedURL, RestoreNames::freeDestination(record.originalURL));
            ++result.restored;
        } catch (const TallowmereError&) {
            // The whole record is kept, so that the caller can pass it to restore again.
            result.failed.push_back(record);
        }
    }
    return result;
}

} // namespace CleanupFileOperations
