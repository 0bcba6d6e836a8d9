// The timeline page's decisions: the content state, the count subtitle and
// the empty state's symbol and buttons for each scope and window.
#include "studio/canvas/TimelineCanvasRules.h"

#include <gtest/gtest.h>

namespace {

using TimelineContent = TimelineCanvasRules::Content;
using EmptyAction = TimelineCanvasRules::EmptyButton::Action;
using Filter = StudioTimelineFilter;
using Scope = TimelineRecentScope;

TEST(TimelineCanvasRules, ContentStateWaitsOnlyForAddedFilesWithNothingToList)
{
    struct Case {
        Scope scope;
        bool loading;
        bool fetching;
        qsizetype rows;
        TimelineContent expected;
    };
    const Case cases[] = {
        {Scope::added, true, true, 0, TimelineContent::loading},
        {Scope::added, false, true, 0, TimelineContent::fetching},
        {Scope::added, true, false, 3, TimelineContent::rows},
        {Scope::added, false, false, 0, TimelineContent::empty},
        // The opened files are never waited for.
        {Scope::opened, true, true, 0, TimelineContent::empty},
        {Scope::opened, true, false, 2, TimelineContent::rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scope) << c.loading << c.fetching << c.rows);
        EXPECT_EQ(TimelineCanvasRules::content(c.scope, c.loading, c.fetching, c.rows), c.expected);
    }
}

TEST(TimelineCanvasRules, SubtitleCountsFilesForTheScopeAndWindow)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        Scope scope;
        Filter filter;
        qint64 count;
        QString expected;
    };
    const Case cases[] = {
        {Scope::added, Filter::past7Days, 12, u"12 files modified within past 7 days"_qs},
        {Scope::added, Filter::past24Hours, 1, u"1 file modified within past 24 hours"_qs},
        {Scope::added, Filter::past90Days, 0, u"0 files modified within past 90 days"_qs},
        {Scope::added, Filter::all, 1204, u"1,204 files recently modified across indexed folders"_qs},
        // The window does not matter for the opened files.
        {Scope::opened, Filter::past48Hours, 1, u"1 file opened recently in Tallow"_qs},
        {Scope::opened, Filter::all, 0, u"0 files opened recently in Tallow"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineCanvasRules::subtitle(c.scope, c.filter, c.count, english), c.expected);
    EXPECT_EQ(TimelineCanvasRules::title(Scope::added), u"Recently Added"_qs);
    EXPECT_EQ(TimelineCanvasRules::title(Scope::opened), u"Recently Opened"_qs);
}

TEST(TimelineCanvasRules, EmptyStateOffersBroaderWindowsAndHome)
{
    struct Case {
        Filter filter;
        QString symbol;
        QString title;
        std::vector<EmptyAction> buttons;
    };
    const Case cases[] = {
        {Filter::past24Hours, u"clock"_qs, u"No files in past 24 hours"_qs,
         {EmptyAction::showPast90Days, EmptyAction::showAllTime, EmptyAction::returnHome}},
        {Filter::past48Hours, u"clock.arrow.circlepath"_qs, u"No files in past 48 hours"_qs,
         {EmptyAction::showPast90Days, EmptyAction::showAllTime, EmptyAction::returnHome}},
        {Filter::past7Days, u"calendar.badge.clock"_qs, u"No files in past 7 days"_qs,
         {EmptyAction::showPast90Days, EmptyAction::showAllTime, EmptyAction::returnHome}},
        {Filter::past30Days, u"calendar"_qs, u"No files in past 30 days"_qs,
         {EmptyAction::showPast90Days, EmptyAction::showAllTime, EmptyAction::returnHome}},
        {Filter::past90Days, u"calendar.day.timeline.leading"_qs, u"No files in past 90 days"_qs,
         {EmptyAction::showAllTime, EmptyAction::returnHome}},
        {Filter::all, u"clock.arrow.circlepath"_qs, u"No recently modified files"_qs, {EmptyAction::returnHome}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const auto empty = TimelineCanvasRules::emptyContent(Scope::added, c.filter);
        EXPECT_EQ(empty.symbol, c.symbol);
        EXPECT_EQ(empty.title, c.title);
        EXPECT_TRUE(empty.message.startsWith(u"No indexed files were added or modified within this window."_qs));
        std::vector<EmptyAction> actions;
        for (const auto& button : empty.buttons) actions.push_back(button.action);
        EXPECT_EQ(actions, c.buttons);
        // Only "Show Past 90 Days" is prominent.
        for (const auto& button : empty.buttons)
            EXPECT_EQ(button.isProminent, button.action == EmptyAction::showPast90Days) << button.title.toStdString();
    }

    const auto opened = TimelineCanvasRules::emptyContent(Scope::opened, Filter::past24Hours);
    EXPECT_EQ(opened.symbol, u"clock"_qs);
    EXPECT_EQ(opened.title, u"No recently opened files"_qs);
    EXPECT_EQ(opened.message, u"Files you open in Tallow will appear here for fast re-access."_qs);
    ASSERT_EQ(opened.buttons.size(), 1u);
    EXPECT_EQ(opened.buttons[0].title, u"View Recently Added Files"_qs);
    EXPECT_TRUE(opened.buttons[0].isProminent);
}

TEST(TimelineCanvasRules, TheRecentSectionUsesTheModelsWindow)
{
    EXPECT_EQ(TimelineCanvasRules::filterFor(StudioNavSection::timeline(Filter::past7Days), Filter::all),
              Filter::past7Days);
    EXPECT_EQ(TimelineCanvasRules::filterFor(StudioNavSection::recent(), Filter::past48Hours), Filter::past48Hours);
}

} // namespace
