// The stand-in sidebar: a click browses with history; the shown section's row
// is highlighted.
#include "StudioWindowRig.h"
#include "studiowindow/StudioSidebarStandIn.h"

#include <QListWidget>
#include <gtest/gtest.h>

TEST(StudioSidebarStandIn, ClickingARowBrowsesAndTheShownSectionIsMarked)
{
    // Clicks and model changes are tried in both directions: a click must move the model's
    // section, and browsing through the model must move the highlight.
    StudioWindowRig rig;
    StudioSidebarStandIn sidebar(*rig.context);
    const auto rows = StudioSidebarStandIn::rows();
    // Gives -1 when no row has the section, the same value the list reports for no current row.
    // The row found is therefore asserted below before it is used.
    auto rowOf = [&](const StudioNavSection& section) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].section == section) return int(i);
        return -1;
    };
    EXPECT_EQ(sidebar.list()->currentRow(), rowOf(StudioNavSection::library()));

    const int downloads = rowOf(StudioNavSection::staleAssets(StaleCleanerTab::downloads));
    ASSERT_GE(downloads, 0);
    // Emits the list's own signal, so the test needs no shown window or mouse position.
    Q_EMIT sidebar.list()->itemClicked(sidebar.list()->item(downloads));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::staleAssets(StaleCleanerTab::downloads));
    EXPECT_EQ(rig.search->backStack(), QList<StudioNavSection>{StudioNavSection::library()});
    EXPECT_EQ(sidebar.list()->currentRow(), downloads) << "only the downloads tab's row";

    rig.search->browse(StudioNavSection::folder(QStringLiteral("/tmp")));
    EXPECT_EQ(sidebar.list()->currentRow(), -1) << "no row for a folder";
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    // The privacy tab has no row of its own; the settings row, listed under the general tab,
    // stands for it.
    EXPECT_EQ(sidebar.list()->currentRow(), rowOf(StudioNavSection::settings(SettingsTab::general)));
}
