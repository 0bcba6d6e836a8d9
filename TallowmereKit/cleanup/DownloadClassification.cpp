/*
 * Turns the three enumerations into titles, short labels, icon names and ranks, and turns titles
 * back into cases. The way back has no table of its own: fromText runs toText over the header's
 * array of cases until one matches, so a changed title changes both directions at once. In each
 * switch the last case breaks out to the return at the end, which therefore also answers for a
 * value outside the enumeration.
 */
#include "cleanup/DownloadClassification.h"

namespace DownloadClassification {
namespace {

// The comparison is exact, including case: "archives & compressed" gives none. A case left out of
// the array can still be written by toText but not read back, so a new case must go into the array
// as well.
template <typename Enum, std::size_t N>
std::optional<Enum> fromText(const std::array<Enum, N>& cases, const QString& text)
{
    for (const auto value : cases)
        if (toText(value) == text)
            return value;
    return std::nullopt;
}

} // namespace

// These texts are what categoryFromText accepts. Rewording one makes text stored earlier
// unreadable, so they are more than display titles.
QString toText(DownloadStaleCategory category)
{
    switch (category) {
    case DownloadStaleCategory::installer: return QStringLiteral("Installers & Disk Images");
    case DownloadStaleCategory::archive: return QStringLiteral("Archives & Compressed");
    case DownloadStaleCategory::document: return QStringLiteral("Documents & PDFs");
    case DownloadStaleCategory::media: return QStringLiteral("Media & Captures");
    case DownloadStaleCategory::other: break;
    }
    return QStringLiteral("Other Files");
}

// For display only: none of these short forms is accepted by categoryFromText.
QString shortTitle(DownloadStaleCategory category)
{
    switch (category) {
    case DownloadStaleCategory::installer: return QStringLiteral("Installers");
    case DownloadStaleCategory::archive: return QStringLiteral("Archives");
    case DownloadStaleCategory::document: return QStringLiteral("Documents");
    case DownloadStaleCategory::media: return QStringLiteral("Media");
    case DownloadStaleCategory::other: break;
    }
    return QStringLiteral("Other");
}

// Gives only the name of an icon; whoever draws it must know the name.
QString systemIcon(DownloadStaleCategory category)
{
    switch (category) {
    case DownloadStaleCategory::installer: return QStringLiteral("shippingbox.fill");
    case DownloadStaleCategory::archive: return QStringLiteral("doc.zipper");
    case DownloadStaleCategory::document: return QStringLiteral("doc.text.fill");
    case DownloadStaleCategory::media: return QStringLiteral("film.stack");
    case DownloadStaleCategory::other: break;
    }
    return QStringLiteral("doc.fill");
}

// Takes the long titles of toText: "Other Files" gives other, while "Other" gives none.
std::optional<DownloadStaleCategory> categoryFromText(const QString& text)
{
    return fromText(allCategories, text);
}

// The texts reasonFromText reads back, so they must stay distinct: with two alike, the earlier
// case in allReasons would win.
QString toText(DownloadFlagReason reason)
{
    switch (reason) {
    case DownloadFlagReason::installedInstaller: return QStringLiteral("Already Installed");
    case DownloadFlagReason::extractedArchive: return QStringLiteral("Already Extracted");
    case DownloadFlagReason::duplicateDownload: return QStringLiteral("Duplicate / Superseded");
    case DownloadFlagReason::neverOpened: return QStringLiteral("Never Opened");
    case DownloadFlagReason::largeUnused: return QStringLiteral("Large & Unused");
    case DownloadFlagReason::dormantOld: break;
    }
    return QStringLiteral("Dormant");
}

// Not a stored form. "Never opened" differs from the toText form only in one capital, yet
// reasonFromText refuses it; only dormantOld has the same text in both.
QString shortLabel(DownloadFlagReason reason)
{
    switch (reason) {
    case DownloadFlagReason::installedInstaller: return QStringLiteral("Installed");
    case DownloadFlagReason::extractedArchive: return QStringLiteral("Extracted");
    case DownloadFlagReason::duplicateDownload: return QStringLiteral("Duplicate");
    case DownloadFlagReason::neverOpened: return QStringLiteral("Never opened");
    case DownloadFlagReason::largeUnused: return QStringLiteral("Large unused");
    case DownloadFlagReason::dormantOld: break;
    }
    return QStringLiteral("Dormant");
}

QString systemIcon(DownloadFlagReason reason)
{
    switch (reason) {
    case DownloadFlagReason::installedInstaller: return QStringLiteral("checkmark.app.fill");
    case DownloadFlagReason::extractedArchive: return QStringLiteral("folder.badge.minus");
    case DownloadFlagReason::duplicateDownload: return QStringLiteral("doc.on.doc");
    case DownloadFlagReason::neverOpened: return QStringLiteral("eye.slash");
    case DownloadFlagReason::largeUnused: return QStringLiteral("externaldrive.badge.minus");
    case DownloadFlagReason::dormantOld: break;
    }
    return QStringLiteral("clock.arrow.circlepath");
}

// No two reasons share a rank, so sorting by it leaves no ties between different reasons. The
// ranks are written out because they differ from the order of the enumeration, where neverOpened
// stands before largeUnused.
int sortRank(DownloadFlagReason reason)
{
    switch (reason) {
    case DownloadFlagReason::installedInstaller: return 0;
    case DownloadFlagReason::extractedArchive: return 1;
    case DownloadFlagReason::duplicateDownload: return 2;
    case DownloadFlagReason::neverOpened: return 4;
    case DownloadFlagReason::largeUnused: return 3;
    case DownloadFlagReason::dormantOld: break;
    }
    return 5;
}

std::optional<DownloadFlagReason> reasonFromText(const QString& text)
{
    return fromText(allReasons, text);
}

// The stored form of a tier, read back by tierFromText.
QString toText(DownloadSuggestionTier tier)
{
    switch (tier) {
    case DownloadSuggestionTier::strong: return QStringLiteral("Strong Cleanup Candidates");
    case DownloadSuggestionTier::moderate: return QStringLiteral("Worth Reviewing");
    case DownloadSuggestionTier::review: break;
    }
    return QStringLiteral("Review Carefully");
}

// For display only; tierFromText does not accept these.
QString shortLabel(DownloadSuggestionTier tier)
{
    switch (tier) {
    case DownloadSuggestionTier::strong: return QStringLiteral("Strong");
    case DownloadSuggestionTier::moderate: return QStringLiteral("Moderate");
    case DownloadSuggestionTier::review: break;
    }
    return QStringLiteral("Check First");
}

// The rank is the position in the enumeration: strong 0, moderate 1, review 2. Reordering the
// enumerators would change the ranking.
int sortRank(DownloadSuggestionTier tier)
{
    return int(tier);
}

std::optional<DownloadSuggestionTier> tierFromText(const QString& text)
{
    return fromText(allTiers, text);
}

} // namespace DownloadClassification
