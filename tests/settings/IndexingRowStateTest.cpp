// The indexing row's decisions: symbol and colour (first matching rule),
// the one action button, Rescan, the waiting sentences, the counts line and
// the blocked folders.
#include "settings/IndexingRowState.h"

#include <gtest/gtest.h>

namespace {

using Tone = IndexingRowState::Tone;
using Action = IndexingRowState::Action;

AppSettings withRoots(QStringList roots)
{
    AppSettings settings;
    settings.roots = std::move(roots);
    return settings;
}

// Both flags are set to get the green row. The default breakdown used by the other cases does not
// count as healthy.
IndexBreakdown healthyBreakdown()
{
    IndexBreakdown b;
    b.isSearchableHealthy = true;
    b.isFoldersHealthy = true;
    return b;
}

} // namespace

// The cases overlap on purpose to fix the order of the rules: unavailable folders win over pending
// work, and healthy wins over paused. The healthy paused case still offers Resume with Rescan
// disabled, so the button does not follow from the symbol.
TEST(IndexingRowStateTest, SymbolColourAndButtonFollowTheFirstMatchingRule)
{
    struct Case {
        const char* name;
        AppSettings settings;
        std::function<void(IndexStatus&)> status;
        IndexBreakdown breakdown;
        // How many of the chosen folders cannot be reached. With one root, 1 means all of them.
        qsizetype unavailable;
        // Empty when no pass reports progress. Pause needs a value here: 0.4 gives it, while
        // pending work held for the indexing hours gives no button.
        std::optional<double> progress;
        QString symbol;
        Tone tone;
        Action action;
        bool rescan;
    };
    const AppSettings one = withRoots({QStringLiteral("/data/a")});
    // A waiting reason counts only while work is left, which may be pending, unfinished or pending
    // in the code index. "on battery" is the one reason here that offers Index Now; the others
    // show their symbol without a button. A set heldUntil makes the reason be ignored.
    const Case cases[] = {
        {"all unavailable", one, [](IndexStatus& s) { s.pending = 4; }, {}, 1, std::nullopt,
         QStringLiteral("exclamationmark.triangle.fill"), Tone::orange, Action::none, true},
        {"healthy, even while paused", one, [](IndexStatus& s) { s.paused = true; }, healthyBreakdown(), 0, std::nullopt,
         QStringLiteral("checkmark.circle.fill"), Tone::green, Action::resume, false},
        {"paused", one, [](IndexStatus& s) { s.paused = true; s.pending = 3; }, {}, 0, std::nullopt,
         QStringLiteral("pause.circle.fill"), Tone::secondary, Action::resume, false},
        {"waiting on battery", one, [](IndexStatus& s) { s.pending = 3; s.waitingFor = QStringLiteral("on battery"); }, {}, 0,
         std::nullopt, QStringLiteral("bolt.slash.fill"), Tone::orange, Action::indexNow, true},
        {"indexing", one, [](IndexStatus& s) { s.pending = 3; }, {}, 0, 0.4,
         QStringLiteral("arrow.triangle.2.circlepath"), Tone::accent, Action::pause, true},
        {"low power", one, [](IndexStatus& s) { s.unfinished = 1; s.waitingFor = QStringLiteral("Low Power Mode"); }, {}, 0,
         std::nullopt, QStringLiteral("bolt.slash.fill"), Tone::orange, Action::none, true},
        {"warm", one, [](IndexStatus& s) { s.code.pending = 2; s.waitingFor = QStringLiteral("Mac is warm"); }, {}, 0,
         std::nullopt, QStringLiteral("thermometer.medium"), Tone::orange, Action::none, true},
        {"another reason", one, [](IndexStatus& s) { s.pending = 1; s.waitingFor = QStringLiteral("on a call"); }, {}, 0,
         std::nullopt, QStringLiteral("arrow.triangle.2.circlepath"), Tone::orange, Action::none, true},
        {"held for the indexing hours: no reason, no pause without progress", one,
         [](IndexStatus& s) { s.pending = 5; s.heldUntil = 1.7e9; s.waitingFor = QStringLiteral("on battery"); }, {}, 0,
         std::nullopt, QStringLiteral("arrow.triangle.2.circlepath"), Tone::accent, Action::none, true},
        {"a reason with no work left is no wait", one, [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery"); },
         {}, 0, std::nullopt, QStringLiteral("arrow.triangle.2.circlepath"), Tone::accent, Action::none, true},
        {"no folder chosen", AppSettings{}, [](IndexStatus&) {}, {}, 0, std::nullopt,
         QStringLiteral("arrow.triangle.2.circlepath"), Tone::accent, Action::none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexStatus status;
        c.status(status);
        const IndexingRowState row = IndexingRowState::make(c.settings, status, c.breakdown, c.unavailable, c.progress);
        EXPECT_EQ(row.symbol, c.symbol);
        EXPECT_EQ(row.tone, c.tone);
        EXPECT_EQ(row.action, c.action);
        EXPECT_EQ(row.rescanEnabled, c.rescan);
        // The tooltip depends on paused alone. With no folder chosen Rescan is disabled as well,
        // but keeps its usual text.
        EXPECT_EQ(row.rescanTooltip, status.paused ? QStringLiteral("Resume indexing to rescan folders")
                                                   : QStringLiteral("Rescan all indexed folders"));
    }
}

TEST(IndexingRowStateTest, WaitingSentences)
{
    // Three reasons have their own sentence. Any other one is quoted in brackets, as "on a call"
    // shows.
    const std::pair<const char*, const char*> cases[] = {
        {"on battery", "Waiting for power. Index Now runs this pass on battery, or allow it in AI Engine."},
        {"Low Power Mode", "Paused while power saving is on."},
        {"Mac is warm", "Paused until your computer cools down."},
        {"on a call", "Waiting (on a call)."},
    };
    for (const auto& [reason, sentence] : cases)
        EXPECT_EQ(IndexingRowState::waitingReason(QString::fromUtf8(reason)), QString::fromUtf8(sentence)) << reason;
}

TEST(IndexingRowStateTest, MetricsLeaveOutZeroSkippedAndAttention)
{
    // A fixed locale, so that the grouping commas do not depend on the machine the test runs on.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    IndexBreakdown b;
    b.searchableFiles = 12345;
    b.discoveredFiles = 12400;
    // Skipped files and attention folders are still zero, so the line has two parts and no "0
    // skipped".
    EXPECT_EQ(IndexingRowState::metrics(b, english), QStringLiteral("12,345 searchable \u00B7 12,400 found"));
    b.skippedFiles = 1055;
    b.attentionFolders = 1;
    EXPECT_EQ(IndexingRowState::metrics(b, english),
              QStringLiteral("12,345 searchable \u00B7 12,400 found \u00B7 1,055 skipped \u00B7 1 folder needs attention"));
    // From two on, both the noun and the verb change: "1 folder needs", "2 folders need".
    b.attentionFolders = 2;
    EXPECT_TRUE(IndexingRowState::metrics(b, english).endsWith(QStringLiteral("2 folders need attention")));
}

// /srv/Shared is in both lists and must come out once. The input is out of order, so the sorting
// is tested as well.
TEST(IndexingRowStateTest, BlockedFoldersAreListedOnceAndSorted)
{
    IndexStatus status;
    status.unreadableRoots = {QStringLiteral("/srv/zeta"), QStringLiteral("/srv/Shared")};
    status.code.unreadableRoots = {QStringLiteral("/srv/Shared"), QStringLiteral("/code/alpha")};
    const QStringList blocked = IndexingRowState::blocked(status);
    // Sorted by full path, which puts /code/alpha from the second list ahead of both /srv folders.
    EXPECT_EQ(blocked, (QStringList{QStringLiteral("/code/alpha"), QStringLiteral("/srv/Shared"), QStringLiteral("/srv/zeta")}));
    // The names are the last path components, in the order of the list passed in.
    EXPECT_EQ(IndexingRowState::blockedNames(blocked), QStringLiteral("alpha, Shared, zeta"));
}
