// The timeline's range drop-down: the six windows in order with one check
// mark on the window the owner passed, the choice reported to the owner,
// and a label and check that move only when the owner passes a new window.
#include "studio/results/StudioTimeRangeMenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QStringList titles(const StudioTimeRangeMenu& menu)
{
    QStringList shown;
    for (QAction* action : menu.windowsMenu()->actions()) shown.append(action->text());
    return shown;
}

QStringList checked(const StudioTimeRangeMenu& menu)
{
    QStringList shown;
    for (QAction* action : menu.windowsMenu()->actions())
        if (action->isChecked()) shown.append(action->text());
    return shown;
}

QAction* item(const StudioTimeRangeMenu& menu, const QString& title)
{
    for (QAction* action : menu.windowsMenu()->actions())
        if (action->text() == title) return action;
    return nullptr;
}

} // namespace

TEST(StudioTimeRangeMenu, ShowsTheOwnersWindowAmongTheSixAndCheckedAlone)
{
    struct Case {
        StudioTimelineFilter selection;
        QString label;
    };
    const Case cases[] = {
        {StudioTimelineFilter::past24Hours, u"Past 24 Hours"_qs}, {StudioTimelineFilter::past48Hours, u"Past 48 Hours"_qs},
        {StudioTimelineFilter::past7Days, u"Past 7 Days"_qs},     {StudioTimelineFilter::past30Days, u"Past 30 Days"_qs},
        {StudioTimelineFilter::past90Days, u"Past 90 Days"_qs},   {StudioTimelineFilter::all, u"All Time"_qs},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label.toStdString());
        StudioTimeRangeMenu menu(test.selection, {});
        EXPECT_EQ(titles(menu), (QStringList{u"Past 24 Hours"_qs, u"Past 48 Hours"_qs, u"Past 7 Days"_qs,
                                             u"Past 30 Days"_qs, u"Past 90 Days"_qs, u"All Time"_qs}));
        EXPECT_EQ(menu.text(), test.label);
        EXPECT_EQ(checked(menu), QStringList{test.label});
        EXPECT_EQ(menu.toolTip(), u"Time range for recent files"_qs);
    }
    // "All Time" is the last item and carries the check.
    StudioTimeRangeMenu all(StudioTimelineFilter::all, {});
    EXPECT_TRUE(all.windowsMenu()->actions().last()->isChecked());
}

TEST(StudioTimeRangeMenu, ReportsTheChoiceAndFollowsOnlyTheOwner)
{
    std::vector<StudioTimelineFilter> chosen;
    // An owner that ignores the choice: nothing moves.
    StudioTimeRangeMenu ignoring(StudioTimelineFilter::past7Days,
                                 [&](StudioTimelineFilter window) { chosen.push_back(window); });
    item(ignoring, u"Past 30 Days"_qs)->trigger();
    ASSERT_EQ(chosen, std::vector{StudioTimelineFilter::past30Days});
    EXPECT_EQ(ignoring.text(), u"Past 7 Days"_qs);
    EXPECT_EQ(checked(ignoring), QStringList{u"Past 7 Days"_qs});
    EXPECT_EQ(ignoring.selection(), StudioTimelineFilter::past7Days);

    // An owner that stores the window and passes it back.
    StudioTimeRangeMenu* self = nullptr;
    StudioTimeRangeMenu following(StudioTimelineFilter::past7Days, [&](StudioTimelineFilter window) {
        chosen.push_back(window);
        self->setSelection(window);
    });
    self = &following;
    item(following, u"All Time"_qs)->trigger();
    EXPECT_EQ(chosen.back(), StudioTimelineFilter::all);
    EXPECT_EQ(following.text(), u"All Time"_qs);
    EXPECT_EQ(checked(following), QStringList{u"All Time"_qs});
    // Choosing the current window again still reports it.
    item(following, u"All Time"_qs)->trigger();
    EXPECT_EQ(chosen.size(), 3u);
    EXPECT_EQ(checked(following), QStringList{u"All Time"_qs});
}
