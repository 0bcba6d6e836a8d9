/*
 * Checks the plain records behind the download cleanup: the texts of the enumerations, the wording
 * an item derives from its dates and evidence, and the score with its tier and selection. No files
 * are made; items and facts are filled in by hand, with dates counted back in seconds from one
 * fixed moment, which is also passed in as the present. The scoring test sends one table of facts
 * through evaluate(), qualifiesForSmartForgotten() and selection(), so a changed weight or limit
 * tends to show in several rows at once.
 */
#include "cleanup/DownloadCleanupScore.h"
#include "cleanup/StaleDownloadItem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr double reference = 1'800'000'000;
constexpr std::int64_t mib = 1024 * 1024;

// Leaves every other field at its default, so a test sets just the evidence it is about. No
// openedDaysAgo leaves lastAccessDate unset; a negative one puts the opening after the reference,
// so -1 means one day later.
StaleDownloadItem recordItem(double addedDaysAgo, std::optional<double> openedDaysAgo)
{
    StaleDownloadItem recordItem;
    recordItem.dateAdded = reference - addedDaysAgo * daySeconds;
    if (openedDaysAgo)
        recordItem.lastAccessDate = reference - *openedDaysAgo * daySeconds;
    return recordItem;
}

} // namespace

TEST(DownloadRecords, EnumerationTextsRoundTripOnlyThroughTheirRawValues)
{
    using namespace DownloadClassification;
    EXPECT_EQ(categoryFromText("Other Files"), DownloadStaleCategory::other);
    // Text that matches no raw value gives nullopt instead of falling back to a default such as
    // DownloadStaleCategory::other.
    EXPECT_EQ(categoryFromText("Other"), std::nullopt);
    EXPECT_EQ(reasonFromText("Never opened"), std::nullopt);
    EXPECT_EQ(reasonFromText("Large & Unused"), DownloadFlagReason::largeUnused);
    EXPECT_EQ(tierFromText("Check First"), std::nullopt);
    EXPECT_EQ(tierFromText("Review Carefully"), DownloadSuggestionTier::review);
    for (const auto category : allCategories)
        EXPECT_EQ(categoryFromText(toText(category)), category);
    for (const auto reason : allReasons)
        EXPECT_EQ(reasonFromText(toText(reason)), reason);
    EXPECT_LT(sortRank(DownloadFlagReason::largeUnused), sortRank(DownloadFlagReason::neverOpened));
    EXPECT_EQ(shortTitle(DownloadStaleCategory::installer), "Installers");
    EXPECT_EQ(systemIcon(DownloadFlagReason::dormantOld), "clock.arrow.circlepath");
}

TEST(DownloadRecords, OpeningAndCaution)
{
    // Opened 30 seconds after it arrived: never opened.
    auto soon = recordItem(10, std::nullopt);
    soon.lastAccessDate = soon.dateAdded + 30;
    EXPECT_TRUE(soon.isNeverOpened());
    EXPECT_EQ(soon.formattedLastOpened(), "Never");
    // The stored access date is still there, but once the item counts as never opened it must not
    // yield a number of days either.
    EXPECT_EQ(soon.daysSinceLastOpened(reference), std::nullopt);
    EXPECT_EQ(soon.ageDays(reference), 10);

    // Opened after the reference date: 0 days and "Opened today".
    const auto future = recordItem(10, -1);
    EXPECT_EQ(future.daysSinceLastOpened(reference), 0);
    EXPECT_EQ(future.cautionMessage(reference), "Opened today");
    EXPECT_EQ(recordItem(10, 1).cautionMessage(reference), "Opened yesterday");
    // Day 14 is the last one that still warns; the same file opened 15 days ago gives no message.
    EXPECT_EQ(recordItem(30, 14).cautionMessage(reference), "Opened 14d ago");
    EXPECT_EQ(recordItem(30, 15).cautionMessage(reference), std::nullopt);
    // Same dates as the silent item above, so the caution that follows comes from the category
    // alone, with no installed app recorded.
    auto installer = recordItem(30, 15);
    installer.category = DownloadStaleCategory::installer;
    EXPECT_EQ(installer.cautionMessage(reference), "App not installed");
    EXPECT_TRUE(installer.needsCautionBeforeTrash(reference));
    // A named duplicate lifts the installer caution, but not the one for a recent opening, as the
    // item opened 3 days ago shows.
    installer.duplicateOfName = "App-2.0.dmg";
    EXPECT_EQ(installer.cautionMessage(reference), std::nullopt);
    auto openedInstaller = recordItem(30, 3);
    openedInstaller.category = DownloadStaleCategory::installer;
    openedInstaller.duplicateOfName = "App-2.0.dmg";
    EXPECT_EQ(openedInstaller.cautionMessage(reference), "Opened 3d ago");
}

TEST(DownloadRecords, PrimaryReasonSummary)
{
    auto file = recordItem(40, std::nullopt);
    EXPECT_EQ(file.primaryReason(), std::nullopt);
    EXPECT_EQ(file.primaryReasonSummary(), "Never opened");
    file.flagReasons = {DownloadFlagReason::neverOpened, DownloadFlagReason::largeUnused};
    // The first entry of flagReasons decides, not sortRank(): largeUnused ranks lower than
    // neverOpened, yet neverOpened is returned because it stands first. Whoever fills the list
    // must therefore order it.
    EXPECT_EQ(file.primaryReason(), DownloadFlagReason::neverOpened);
    // The summary looks at the whole list, not just the primary reason, and joins the two flags
    // into one text.
    EXPECT_EQ(file.primaryReasonSummary(), "Large · Never opened");
    // Concrete evidence replaces the wording of the flags, although flagReasons is unchanged. The
    // same holds below for an extracted sibling.
    file.installedAppName = "Sketchpad";
    file.installedAppVersion = "";
    EXPECT_EQ(file.primaryReasonSummary(), "Sketchpad is installed");
    file.installedAppVersion = "128.0";
    EXPECT_EQ(file.primaryReasonSummary(), "Sketchpad 128.0 installed");

    auto opened = recordItem(60, 40);
    opened.flagReasons = {DownloadFlagReason::largeUnused};
    EXPECT_EQ(opened.primaryReasonSummary(), "Large · Unused");
    opened.flagReasons = {DownloadFlagReason::dormantOld};
    EXPECT_EQ(opened.primaryReasonSummary(), "Not used recently");
    opened.extractedSiblingName = "Tool";
    EXPECT_EQ(opened.primaryReasonSummary(), "Extracted to Tool");
    // No flags are set here: the name of the other file is enough for the summary.
    auto copy = recordItem(40, 40);
    copy.duplicateOfName = "Report.pdf";
    EXPECT_EQ(copy.primaryReasonSummary(), "Copy of Report.pdf");
    // primaryReasonSummary() takes no reference date, so only the start of its text is compared.
    EXPECT_TRUE(recordItem(1, 0).primaryReasonSummary().startsWith("Opened "));

    const auto candidate = copy.asCleanupCandidate();
    EXPECT_EQ(candidate.url, copy.url);
    EXPECT_FALSE(candidate.isScreenshot);
}

TEST(DownloadCleanupScore, ScoresFlagsTiersAndSelection)
{
    using R = DownloadFlagReason;
    using T = DownloadSuggestionTier;
    // One row of the table. The flags are compared as a vector, so their order counts as well as
    // their presence; smart is the answer expected from both the qualifying check and the
    // selection.
    struct Case {
        const char* name;
        DownloadFacts facts;
        int score;
        std::vector<R> flags;
        T tier;
        bool smart;
    };
    // A negative modifiedDaysAgo means "modified when added", whereas 0 means modified at the
    // reference itself; savedJustNow depends on that difference.
    const auto facts = [](std::int64_t size, DownloadStaleCategory category, double addedDaysAgo,
                          std::optional<double> openedDaysAgo, bool installed = false, double modifiedDaysAgo = -1) {
        DownloadFacts f;
        f.size = size;
        f.category = category;
        f.dateAdded = reference - addedDaysAgo * daySeconds;
        f.modDateEffective = modifiedDaysAgo < 0 ? f.dateAdded : reference - modifiedDaysAgo * daySeconds;
        if (openedDaysAgo)
            f.lastOpened = reference - *openedDaysAgo * daySeconds;
        f.installed = installed;
        return f;
    };
    const auto I = DownloadStaleCategory::installer, D = DownloadStaleCategory::document;
    auto newerInstaller = facts(300 * mib, I, 40, std::nullopt, true);
    newerInstaller.installerVersion = "2.0";
    newerInstaller.installedAppVersion = "1.5";
    auto olderInstaller = newerInstaller;
    // Installer and app are now both 1.5. Equal counts as not newer and scores 100, while 2.0
    // against 1.5 stays at 97, the score of the row that has no versions.
    olderInstaller.installerVersion = "1.5";
    // Five minutes written as a fraction of a day. That lies before the 60-second cutoff checked
    // in the loop, yet the file is not selected, so the smart mode asks for more than the cutoff.
    auto modifiedRecently = facts(10 * mib, D, 100, std::nullopt, false, 5.0 / 60 / 24);
    // Being a duplicate outweighs the recent change: the score goes from 42 to 80 and the file
    // becomes selectable.
    auto duplicateModifiedRecently = modifiedRecently;
    duplicateModifiedRecently.duplicate = true;
    // Unpacked beside itself a moment ago: its status just changed, its
    // contents are 40 days old; the same archive saved a moment ago.
    auto unpackedJustNow = facts(3 * mib, DownloadStaleCategory::archive, 0, std::nullopt, false, 40);
    unpackedJustNow.extracted = true;
    // Differs from unpackedJustNow in the modification date alone. Both score 53, but only the one
    // with contents 40 days old is selected.
    auto savedJustNow = facts(3 * mib, DownloadStaleCategory::archive, 0, std::nullopt, false, 0);
    savedJustNow.extracted = true;
    // Selection does not follow the score: the two-day-old installer and the fresh PDF both score
    // 1 without flags, and only the installer is selected. The neverOpened flag includes day 7
    // itself.
    const Case cases[] = {
        {"installed image, 40 days, never opened", facts(300 * mib, I, 40, std::nullopt, true), 97,
         {R::installedInstaller, R::neverOpened, R::largeUnused, R::dormantOld}, T::strong, true},
        {"the same opened yesterday", facts(300 * mib, I, 40, 1, true), 28, {R::installedInstaller}, T::review, true},
        {"fresh PDF", facts(2'000'000, D, 1.0 / 24, std::nullopt), 1, {}, T::review, false},
        {"8-day-old document", facts(10'000'000, D, 8, std::nullopt), 22, {R::neverOpened}, T::review, true},
        {"uninstalled installer, 2 days", facts(1'000'000, I, 2, std::nullopt), 1, {}, T::review, true},
        {"exactly 7 days", facts(1000, D, 7, std::nullopt), 22, {R::neverOpened}, T::review, true},
        {"newer than installed", newerInstaller, 97, {R::installedInstaller, R::neverOpened, R::largeUnused, R::dormantOld},
         T::strong, true},
        {"not newer than installed", olderInstaller, 100,
         {R::installedInstaller, R::neverOpened, R::largeUnused, R::dormantOld}, T::strong, true},
        {"modified 5 minutes ago", modifiedRecently, 42, {R::neverOpened, R::dormantOld}, T::moderate, false},
        {"a duplicate modified 5 minutes ago", duplicateModifiedRecently, 80,
         {R::duplicateDownload, R::neverOpened, R::dormantOld}, T::strong, true},
        {"unpacked just now, unchanged for 40 days", unpackedJustNow, 53, {R::extractedArchive, R::neverOpened},
         T::strong, true},
        {"saved and unpacked just now", savedJustNow, 53, {R::extractedArchive, R::neverOpened}, T::strong, false},
    };
    for (const auto& c : cases) {
        const auto result = DownloadCleanupScore::evaluate(c.facts, reference);
        EXPECT_EQ(result.cleanupScore, c.score) << c.name;
        EXPECT_EQ(result.flagReasons, c.flags) << c.name;
        EXPECT_EQ(result.suggestionTier, c.tier) << c.name;
        EXPECT_EQ(DownloadCleanupScore::qualifiesForSmartForgotten(c.facts, reference), c.smart) << c.name;
        // The smart mode must agree with the qualifying check, and the cutoff it returns is the
        // same for every selected file, one minute before the reference.
        const auto cutoff = DownloadCleanupScore::selection(c.facts, DownloadScanMode::smartForgotten(), reference);
        EXPECT_EQ(cutoff.has_value(), c.smart) << c.name;
        // EXPECT_EQ does not stop the test, so the empty optional has to be kept from being
        // dereferenced here.
        if (cutoff)
            EXPECT_EQ(*cutoff, reference - 60);
    }
    EXPECT_EQ(DownloadCleanupScore::evaluate(facts(300 * mib, I, 40, 1, true), reference).rawScore, 28);
    // The raw score may be negative: -5 and -10 both appear as 1 in the table, while 28 passes
    // through unchanged.
    EXPECT_EQ(DownloadCleanupScore::evaluate(facts(2'000'000, D, 1.0 / 24, std::nullopt), reference).rawScore, -5);
    EXPECT_EQ(DownloadCleanupScore::evaluate(facts(1'000'000, I, 2, std::nullopt), reference).rawScore, -10);

    // Tier thresholds fall on the higher side: 42 + 10 = 52 with installed, 18 + 13 + 4 + 5 = 40.
    const auto fiftyTwo = DownloadCleanupScore::evaluate(facts(1000, D, 5, std::nullopt, true), reference);
    // Both sums sit exactly on a limit. The rows above lie beside them, with 28 as review, 42 as
    // moderate and 53 as strong, so they would not notice an off-by-one comparison.
    EXPECT_EQ(fiftyTwo.cleanupScore, 52);
    EXPECT_EQ(fiftyTwo.suggestionTier, T::strong);
    const auto forty =
        DownloadCleanupScore::evaluate(facts(200 * mib, DownloadStaleCategory::archive, 10, std::nullopt), reference);
    EXPECT_EQ(forty.cleanupScore, 40);
    EXPECT_EQ(forty.suggestionTier, T::moderate);

    // Cutoff mode: both dates before the cutoff, or the distant future.
    const auto old = facts(1000, D, 40, std::nullopt, false, 35);
    // Added 40 and modified 35 days ago: a cutoff 30 days back is later than both dates and is
    // returned itself. At 38 days the arrival still passes but the modification does not, so
    // nothing is selected.
    EXPECT_EQ(DownloadCleanupScore::selection(old, DownloadScanMode::cutoff(reference - 30 * daySeconds), reference),
              reference - 30 * daySeconds);
    EXPECT_EQ(DownloadCleanupScore::selection(old, DownloadScanMode::cutoff(reference - 38 * daySeconds), reference),
              std::nullopt);
    EXPECT_EQ(DownloadCleanupScore::selection(facts(1000, D, 0, std::nullopt), DownloadScanMode::cutoff(distantFuture),
                                              reference),
              distantFuture);
}
