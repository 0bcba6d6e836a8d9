// The header's controls: the filter button's help and label, the preview
// pane button's three cases, the privacy shield switch and its toasts.
#include "StudioHeaderTestSupport.h"

#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "components/ToastManager.h"
#include "prefs/GeneralPreferences.h"
#include "studio/window/StudioHeaderRules.h"

#include <QDir>

namespace {

// Every message the shared toast presenter is given while it lives.
struct ToastLog {
    ToastLog()
    {
        connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                      [this](const QString& message) { messages << message; });
    }
    ~ToastLog() { QObject::disconnect(connection); }
    QStringList messages;
    QMetaObject::Connection connection;
};

} // namespace

TEST(StudioHeaderControls, FilterButtonHelpAndLabel)
{
    struct Case {
        const char* what;
        std::function<void(SearchModel&)> arrange;
        QString help;
        QString label;
    };
    const std::vector<Case> cases{
        {"one filter", [](SearchModel& s) { s.setActiveDate(SearchDateFilter::past7Days); },
         words("1 active filter (Click to modify or reset)"), QStringLiteral("Search Filters (1 active)")},
        {"three filters",
         [](SearchModel& s) {
             s.setActiveDate(SearchDateFilter::past7Days);
             s.setActiveSize(SearchSizeFilter::large);
             s.setActiveSource(QStringLiteral("github"));
         },
         QStringLiteral("3 active filters (Click to modify or reset)"), QStringLiteral("Search Filters (3 active)")},
        {"library of audio", [](SearchModel& s) { s.browse(StudioNavSection::library(ResultGroupKind::audio)); },
         QStringLiteral("Filter Audio (Folder, Date, Size)"), words("Search Filters")},
        {"library of video", [](SearchModel& s) { s.browse(StudioNavSection::library(ResultGroupKind::video)); },
         QStringLiteral("Filter Videos (Folder, Date, Size)"), words("Search Filters")},
        {"library of pictures", [](SearchModel& s) { s.browse(StudioNavSection::library(ResultGroupKind::images)); },
         words("Filter pictures (Folder, Date, Size, Color)"), words("Search Filters")},
        {"whole library", [](SearchModel&) {}, words("Search filters (Folder, File Type, Date, Size)"),
         words("Search Filters")},
        {"folder section", [](SearchModel& s) { s.browse(StudioNavSection::folder(QDir::tempPath())); },
         words("Search filters (Folder, File Type, Date, Size)"), words("Search Filters")},
        {"tag section", [](SearchModel& s) { s.browse(StudioNavSection::tag(QStringLiteral("Work"))); },
         words("Search filters (Folder, File Type, Date, Size)"), words("Search Filters")},
    };
    for (const Case& c : cases) {
        HeaderRig rig;
        c.arrange(*rig.search);
        EXPECT_EQ(rig.header->filterButton()->toolTip(), c.help) << c.what;
        EXPECT_EQ(rig.header->filterButton()->accessibleName(), c.label) << c.what;
    }
}

TEST(StudioHeaderControls, FilterButtonTogglesThePopoverAndLightsWithFilters)
{
    HeaderRig rig;
    auto shot = [&] { return rig.header->filterButton()->grab().toImage(); };
    const QImage plain = shot();
    clickWidget(rig.header->filterButton());
    EXPECT_TRUE(rig.state->showingFilterPopover());
    ASSERT_NE(rig.header->filterPopover(), nullptr);
    EXPECT_TRUE(rig.header->filterPopover()->isVisible());
    EXPECT_NE(shot(), plain) << "primary while the popover shows";
    rig.state->setShowingFilterPopover(false);
    EXPECT_TRUE(rig.header->filterPopover() == nullptr || !rig.header->filterPopover()->isVisible());
    rig.search->setActiveSize(SearchSizeFilter::huge);
    const QImage lit = shot();
    EXPECT_NE(lit, plain) << "accent and the dot with a filter";
    // The dot sits in the top-right corner.
    const QColor corner = lit.pixelColor(lit.width() - 3, 2);
    EXPECT_GT(corner.alpha(), 100);
}

TEST(StudioHeaderControls, PreviewButtonCyclesTheDrawer)
{
    HeaderRig rig;
    TactileButton* button = rig.header->previewButton();
    // Grid view with the drawer on Bins: Preview replaces Bins.
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    EXPECT_EQ(button->toolTip(), words("Preview Pane (⇧⌘P)"));
    clickWidget(button);
    EXPECT_EQ(rig.state->openRightDrawerTab(), StudioRightDrawerTab::preview);
    EXPECT_TRUE(rig.search->showsPreview());
    EXPECT_FALSE(rig.state->userDismissedPreview());
    // Again: the drawer closes and the preview counts as dismissed.
    clickWidget(button);
    EXPECT_EQ(rig.state->openRightDrawerTab(), std::nullopt);
    EXPECT_FALSE(rig.search->showsPreview());
    EXPECT_TRUE(rig.state->userDismissedPreview());

    // Columns: only the preview column and the dismissed flag change.
    rig.search->setViewMode(StudioViewMode::columns);
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
    EXPECT_EQ(button->toolTip(), words("Show Preview Column (⇧⌘P)"));
    clickWidget(button);
    EXPECT_TRUE(rig.search->showsPreview());
    EXPECT_FALSE(rig.state->userDismissedPreview());
    EXPECT_EQ(rig.state->openRightDrawerTab(), StudioRightDrawerTab::info);
    EXPECT_EQ(button->toolTip(), words("Hide Preview Column (⇧⌘P)"));
    clickWidget(button);
    EXPECT_FALSE(rig.search->showsPreview());
    EXPECT_TRUE(rig.state->userDismissedPreview());
    EXPECT_EQ(rig.state->openRightDrawerTab(), StudioRightDrawerTab::info);
}

TEST(StudioHeaderControls, PrivacyShieldSwitchFlipsTheStoreAppliesEffectsAndToasts)
{
    HeaderRig rig;
    ToastLog toasts;
    TactileButton* button = rig.header->privacyShieldButton();
    ASSERT_TRUE(button->isVisibleTo(rig.header.get())) << "pinned by default";
    EXPECT_EQ(button->accessibleName(), words("Privacy Shield disabled"));
    EXPECT_EQ(button->toolTip(), words("Enable Privacy Shield for Screen Sharing (⌥⌘H)"));

    clickWidget(button);
    EXPECT_TRUE(PrivacyShieldStore::shared().isActive());
    EXPECT_EQ(rig.search->lastAppliedPrivacyShieldState, std::optional<bool>(true));
    ASSERT_FALSE(toasts.messages.isEmpty());
    EXPECT_EQ(toasts.messages.back(), QStringLiteral("Privacy Shield Active · Paths & Vault Masked"));
    EXPECT_EQ(button->accessibleName(), words("Privacy Shield active"));
    EXPECT_EQ(button->toolTip(), words("Privacy Shield Active (⌥⌘H) · Click to Disable"));

    clickWidget(button);
    EXPECT_FALSE(PrivacyShieldStore::shared().isActive());
    EXPECT_EQ(rig.search->lastAppliedPrivacyShieldState, std::optional<bool>(false));
    EXPECT_EQ(toasts.messages.back(), QStringLiteral("Privacy Shield Off"));

    // Unpinning the switch takes it out of the toolbar.
    rig.defaults->setBool(GeneralPreferences::pinPrivacyShieldToToolbarKey, false);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !button->isVisibleTo(rig.header.get()); }));
}
