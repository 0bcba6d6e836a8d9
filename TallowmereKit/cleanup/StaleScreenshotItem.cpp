/*
 * Derives a screenshot's name, size text and cleanup candidate from its stored values, taking the
 * file's identity afresh on each call.
 */
#include "cleanup/StaleScreenshotItem.h"

#include "extract/FileMetadataSnapshot.h"

QString StaleScreenshotItem::name() const
{
    return path.section(QLatin1Char('/'), -1);
}

QString StaleScreenshotItem::formattedSize() const
{
    return MetadataTexts::formattedSize(size);
}

CleanupCandidate StaleScreenshotItem::asCleanupCandidate() const
{
    return {path, FileIdentity::of(path), modified, size, std::nullopt, true};
}
