/*
 * Adds up points for evidence, disuse, size and age, and derives the flags and the suggestion tier
 * on the way. Both evaluate and the smart rule start from agesOf, so they share one notion of
 * never opened and of idle time. selection is separate from the score: it compares dates with a
 * fixed cutoff or asks qualifiesForSmartForgotten, and a file can be selected whatever its score.
 */
#include "cleanup/DownloadCleanupScore.h"

#include "cleanup/AppInstallationChecker.h"

#include <algorithm>

namespace DownloadCleanupScore {
namespace {

constexpr double hour = 3600;
constexpr double day = 86400;
constexpr std::int64_t mebibyte = 1024 * 1024;

struct Ages {
    double age;
    double modificationAge;
    bool neverOpened;
    double lastUseAge;  // opened files only
    double idle;
};

// Dates later than referenceDate give an age of 0, not a negative one.
Ages agesOf(const DownloadFacts& facts, double referenceDate)
{
    Ages ages{};
    ages.age = std::max(0.0, referenceDate - facts.dateAdded);
    ages.modificationAge = std::max(0.0, referenceDate - facts.modDateEffective);
    // An opening up to openedGraceSeconds after arrival does not count as use, so such a file is
    // still never opened.
    ages.neverOpened =
        !facts.lastOpened || *facts.lastOpened <= facts.dateAdded + StaleDownloadItem::openedGraceSeconds;
    ages.lastUseAge = ages.neverOpened ? 0 : std::max(0.0, referenceDate - *facts.lastOpened);
    // A file that was never opened has been idle since it arrived.
    ages.idle = ages.neverOpened ? ages.age : ages.lastUseAge;
    return ages;
}

bool hasEvidence(const DownloadFacts& facts)
{
    return facts.installed || facts.extracted || facts.duplicate;
}

} // namespace

// Example: a 120 MiB installer of version 1.2 with 1.3 installed, 40 days old and never opened,
// gets 48 + 24 + 13 + 13 + 5 = 103. That is strong, and cleanupScore shows 100.
DownloadScore evaluate(const DownloadFacts& facts, double referenceDate)
{
    const auto ages = agesOf(facts, referenceDate);
    const bool evidence = hasEvidence(facts);
    DownloadScore result;
    int score = 0;
    auto& flags = result.flagReasons;
    // Keeps the reasons in the order in which the rules below run, each at most once.
    const auto add = [&](DownloadFlagReason reason) {
        if (std::find(flags.begin(), flags.end(), reason) == flags.end())
            flags.push_back(reason);
    };

    if (facts.installed) {
        score = 42;
        // An installer no newer than the installed application scores higher; with either version
        // unknown it stays at 42.
        if (facts.installerVersion && facts.installedAppVersion &&
            AppInstallationChecker::compareVersions(*facts.installerVersion, *facts.installedAppVersion) <= 0)
            score = 48;
        add(DownloadFlagReason::installedInstaller);
    }
    if (facts.extracted) {
        score += 38;
        add(DownloadFlagReason::extractedArchive);
    }
    if (facts.duplicate) {
        score += 38;
        add(DownloadFlagReason::duplicateDownload);
    }
    if (ages.neverOpened) {
        // The limits are inclusive: exactly 7 days gives 18. A younger file still gets 10 points,
        // but the flag only if there is other evidence.
        score += ages.age >= 30 * day ? 24 : ages.age >= 7 * day ? 18 : 10;
        if (evidence || ages.age >= 7 * day)
            add(DownloadFlagReason::neverOpened);
    } else if (ages.lastUseAge >= 60 * day) {
        score += 20;
        add(DownloadFlagReason::dormantOld);
    } else if (ages.lastUseAge >= 30 * day) {
        score += 14;
        add(DownloadFlagReason::dormantOld);
    }
    if (facts.size >= 100 * mebibyte) {
        score += facts.size < 500 * mebibyte ? 13 : 18;
        if (ages.neverOpened || ages.lastUseAge >= 14 * day)
            add(DownloadFlagReason::largeUnused);
    } else if (facts.size >= 25 * mebibyte) {
        score += 6;
    }
    score += ages.age >= 180 * day  ? 22
             : ages.age >= 90 * day ? 18
             : ages.age >= 30 * day ? 13
             : ages.age >= 14 * day ? 8
             : ages.age >= 7 * day  ? 4
                                    : 0;
    if (ages.neverOpened && ages.age >= 30 * day)
        add(DownloadFlagReason::dormantOld);
    if (facts.category == DownloadStaleCategory::installer || facts.category == DownloadStaleCategory::archive)
        score += 5;
    // Recent use outweighs most other points: a small document 10 days old and opened yesterday
    // gets 4 - 45 = -41, which is shown as 1.
    if (!ages.neverOpened && ages.lastUseAge < 14 * day)
        score -= ages.lastUseAge < 2 * day ? 45 : 32;
    // More than cancels the 5 points above, since such an installer may still be needed. Being
    // extracted does not exempt it.
    if (facts.category == DownloadStaleCategory::installer && !facts.installed && !facts.duplicate)
        score -= 10;
    if (!evidence && ages.age < 3 * day)
        score -= 15;

    // With any evidence 52 is enough for strong; without it the score must reach 68. Below that,
    // 40 and up is moderate. The tier uses the unclamped score.
    const bool strong = (facts.installed || facts.extracted) ? score >= 52 : (score > 67 || (facts.duplicate && score > 51));
    result.suggestionTier = strong ? DownloadSuggestionTier::strong
                            : score < 40 ? DownloadSuggestionTier::review
                                         : DownloadSuggestionTier::moderate;
    result.rawScore = score;
    result.cleanupScore = std::clamp(score, 1, 100);
    return result;
}

bool qualifiesForSmartForgotten(const DownloadFacts& facts, double referenceDate)
{
    const auto ages = agesOf(facts, referenceDate);
    // Comes before the evidence rule on purpose: a file modified within the last 15 minutes is
    // passed over even if installed or extracted; only a duplicate gets through.
    if (ages.modificationAge < 900 && !facts.duplicate)
        return false;
    // Arrival here is the later of birth and status change, and a status
    // change (a copy that kept its dates, a move from another disk, a new
    // attribute or permission) makes a long-settled file look just arrived. Evidence of
    // redundancy needs only one of the two dates to be an hour old, so what
    // the score calls redundant is listed rather than passed over.
    if (hasEvidence(facts) && (ages.age >= hour || ages.modificationAge >= hour))
        return true;
    if (facts.category == DownloadStaleCategory::installer && ages.age >= day)
        return true;
    if (ages.modificationAge >= 2 * day && ages.neverOpened && ages.age >= 2 * day)
        return true;
    if (facts.size >= 50 * mebibyte && ages.age >= 3 * day && (ages.neverOpened || ages.idle >= 3 * day))
        return true;
    if (ages.age >= 7 * day && ages.idle >= 7 * day)
        return true;
    // From 14 days on age alone is enough, even for a file opened today.
    return ages.age >= 14 * day;
}

std::optional<double> selection(const DownloadFacts& facts, const DownloadScanMode& mode, double referenceDate)
{
    if (mode.kind == DownloadScanMode::Kind::cutoff) {
        // Without a cutoff every file is selected, whatever its dates; otherwise both dates must
        // lie strictly before it.
        if (mode.date == distantFuture || (facts.dateAdded < mode.date && facts.modDateEffective < mode.date))
            return mode.date;
        return std::nullopt;
    }
    if (qualifiesForSmartForgotten(facts, referenceDate))
        return referenceDate - 60;
    return std::nullopt;
}

} // namespace DownloadCleanupScore
