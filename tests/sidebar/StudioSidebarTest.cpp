#include "sidebar/StudioSidebar.h"
#include "studiowindow/StudioWindowRig.h"

#include <gtest/gtest.h>

TEST(StudioSidebar, BuildsEverySection)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    EXPECT_NE(sidebar.librarySection(), nullptr);
    EXPECT_NE(sidebar.tagsSection(), nullptr);
}
