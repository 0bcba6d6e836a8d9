// The workflows section: six rows that browse with history and are marked
// only for their exact section.
#include "studio/sidebar/SidebarWorkflowsSection.h"

#include "studio/sidebar/SidebarItemRow.h"
#include "studiowindow/StudioWindowRig.h"

#include <gtest/gtest.h>

namespace {

using NavSection = StudioNavSection;

// The cases stand in the order of the rows on screen, so moving, adding or removing a workflow
// means changing the table too.
TEST(SidebarWorkflowsSection, RowsBrowseToTheirExactSection)
{
    StudioWindowRig rig;
    SidebarWorkflowsSection section(*rig.context);
    struct Case {
        const char* title;
        const char* icon;
        NavSection target;
    };
    const Case cases[] = {
        {"Smart Organizer", "folder.badge.gearshape", NavSection::smartOrganizer()},
        {"Duplicate Cleaner", "square.2.layers.3d.top.filled", NavSection::findDuplicates()},
        {"Private Collection", "lock.shield", NavSection::secretVault()},
        {"Moment Studio", "film.stack", NavSection::momentStudio()},
        {"Old Screenshots", "camera.viewfinder", NavSection::staleAssets(StaleCleanerTab::screenshots)},
        {"Forgotten Downloads", "arrow.down.circle", NavSection::staleAssets(StaleCleanerTab::downloads)},
    };
    // An assertion that stops the test, because the loop indexes the rows by the table's
    // positions.
    ASSERT_EQ(section.rows().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        SidebarItemRow* row = section.rows()[i];
        EXPECT_EQ(row->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(row->iconName(), QString::fromUtf8(c.icon));
        EXPECT_EQ(row->count(), std::nullopt);
        // Each click must push the page it leaves: on the second pass that is Smart Organizer,
        // opened by the first.
        const NavSection before = rig.search->navSection();
        row->click();
        EXPECT_EQ(rig.search->navSection(), c.target);
        EXPECT_EQ(rig.search->backStack().last(), before);
        // Exactly one row may be marked. Old Screenshots and Forgotten Downloads open the same
        // kind of section and differ only in the tab, so a match that ignored the tab would mark
        // both.
        for (SidebarItemRow* other : section.rows()) EXPECT_EQ(other->isSelected(), other == row) << other->title().toStdString();
    }
    // None of these pages belongs to a workflow row, so the last mark has to go.
    for (const NavSection& elsewhere : {NavSection::library(), NavSection::folder(QStringLiteral("/tmp")), NavSection::tag(QStringLiteral("Red"))}) {
        rig.search->browse(elsewhere);
        for (SidebarItemRow* row : section.rows()) EXPECT_FALSE(row->isSelected());
    }
}

} // namespace
