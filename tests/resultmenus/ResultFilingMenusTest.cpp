// A tag from the result menu: the window follows the tag store's change
// notice, as for the inspector's writes, so the chosen row stays selected.
#include "studio/menus/ResultFilingMenus.h"

#include "studiowindow/StudioWindowRig.h"
#include "panel/PanelFakes.h"
#include "support/TestSupport.h"
#include "tags/FinderTag.h"

#include <gtest/gtest.h>

namespace {

// Answers every open search with the two rows and lets the hold pass.
void answerAll(StudioWindowRig& rig, const QStringList& paths)
{
    for (int index : rig.engine.openSearches()) rig.engine.answerSearch(index, hitsAt(paths));
    rig.clock.advance(0.2);
}

TEST(ResultFilingMenus, ATagWriteKeepsTheChosenRowSelected)
{
    TempFolder temp;
    const QStringList paths{temp.write(QStringLiteral("first.txt"), "a"), temp.write(QStringLiteral("second.txt"), "b")};
    StudioWindowRig rig;
    SearchModel& search = *rig.search;
    search.setQuery(QStringLiteral("notes"));
    answerAll(rig, paths);
    ASSERT_EQ(search.results().ranked.size(), 2u);
    search.select(search.results().ranked[1]);
    const std::optional<QString> chosen = search.selection();
    ASSERT_EQ(chosen, search.results().ranked[1].id);

    bool done = false;
    ResultFilingMenus::toggleTag(QStringLiteral("Red"), 6, {paths[1]}, paths[1],
                                 [&](const ResultFilingMenus::TagOutcome& outcome) {
                                     EXPECT_EQ(outcome.changed, 1);
                                     done = true;
                                 });
    // The window refreshes (the tag store's notice runs the query again).
    ASSERT_TRUE(rig.spinUntil([&] { return done && !rig.engine.openSearches().empty(); }));
    answerAll(rig, paths);
    EXPECT_TRUE(FinderTag::hasTag(QStringLiteral("Red"), paths[1]));
    ASSERT_EQ(search.results().ranked.size(), 2u);
    EXPECT_EQ(search.selection(), chosen) << "the selection jumped after the tag write";
}

} // namespace
