// What the window refreshes after tags change from the result menu.
#include "studio/menus/ResultFilingMenus.h"

#include "studiowindow/StudioWindowRig.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultFilingMenus, AfterTaggingTheTagPageReloadsItsFeedElseAQueryRunsAgain)
{
    struct Case {
        const char* name;
        StudioNavSection section;
        QString query;
        bool runs;  // else the feed reloads
    } cases[] = {
        {"a tag page with a query typed", StudioNavSection::tag(u"Work"_qs), u"beach"_qs, false},
        {"a query elsewhere", StudioNavSection::library(), u"beach"_qs, true},
        {"no query", StudioNavSection::library(), QString(), false},
    };
    for (const Case& test : cases) {
        StudioWindowRig rig;
        SearchModel& search = *rig.search;
        search.browse(test.section, false);
        search.setQuery(test.query);
        search.homeRelatedAnchorKey = u"anchor"_qs;
        const std::int64_t runs = search.generation, feeds = search.recentGeneration;
        ResultFilingMenus::refreshAfterTagging(search);
        EXPECT_EQ(search.generation > runs, test.runs) << test.name;
        EXPECT_EQ(search.recentGeneration > feeds, !test.runs) << test.name;
        EXPECT_FALSE(search.homeRelatedAnchorKey) << test.name;
        EXPECT_EQ(search.feedCache().size(), 0u) << test.name;
    }
}

} // namespace
