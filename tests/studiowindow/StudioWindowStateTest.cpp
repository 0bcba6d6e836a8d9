// The window's view state: drawer tab raw values and change notices.
#include "StudioWindowRig.h"
#include "studio/window/SearchWindowView.h"

#include <gtest/gtest.h>

TEST(StudioWindowState, DrawerTabsReadOnlyTheirExactRawValues)
{
    // The match is exact: a lower-case initial, a trailing space and an empty string each give no
    // tab.
    const std::vector<std::pair<QString, std::optional<StudioRightDrawerTab>>> cases = {
        {"Preview", StudioRightDrawerTab::preview}, {"Bins", StudioRightDrawerTab::bins},
        {"Info", StudioRightDrawerTab::info},       {"info", std::nullopt},
        {"Info ", std::nullopt},                    {"", std::nullopt},
    };
    for (const auto& [raw, tab] : cases) {
        EXPECT_EQ(StudioRightDrawerTabs::fromRawValue(raw), tab) << raw.toStdString();
        // Only a recognised tab can be turned back into its raw value; dereferencing an empty
        // optional would be undefined.
        if (tab) {
            EXPECT_EQ(StudioRightDrawerTabs::rawValue(*tab), raw);
        }
    }
}

TEST(StudioWindowState, AnEqualValueNotifiesNobody)
{
    StudioWindowRig rig;
    int notices = 0;
    QObject::connect(rig.state.get(), &StudioWindowState::openRightDrawerTabChanged, [&] { ++notices; });
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    rig.state->setOpenRightDrawerTab(std::nullopt);
    // The first `bins` and the closing `nullopt` each notify, the repeated `bins` does not: three
    // calls, 2 notices.
    EXPECT_EQ(notices, 2);
    // Declared after the rig, so it is destroyed before the context it was built with.
    SearchWindowView view(*rig.context);  // the root view builds over the rig
}
