// Privacy shield effects on the browsing window model: applied once per
// state, cloaked folders (and, with ghost folders hidden, everything below
// them) leave the history and the screen, feeds are filtered, and the
// selection follows what is still shown.
#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "prefs/PrivacyShieldStore.h"
#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
SearchHit hit(const QString& path)
{
    SearchHit hit;
    hit.path = path;
    return hit;
}

class SearchModelPrivacy : public ::testing::Test {
protected:
    SearchModelPrivacy() : defaults(QStringLiteral("studio"), dir.path()), model(engine, clock, defaults)
    {
        shield().setCloakedFolderPaths({"/vault"});
        shield().setHideGhostFolders(true);
    }
    ~SearchModelPrivacy() override
    {
        shield().setCloakedFolderPaths({});
        shield().setHideGhostFolders(true);
    }
    static PrivacyShieldStore& shield() { return PrivacyShieldStore::shared(); }

    TempFolder dir;
    UserDefaults defaults;
    FakeEngine engine;
    FakeClock clock;
    SearchModel model;
};

const StudioNavSection vault = StudioNavSection::folder("/vault");
const StudioNavSection vaultSub = StudioNavSection::folder("/vault/sub");
const StudioNavSection open = StudioNavSection::folder("/open");
} // namespace

TEST_F(SearchModelPrivacy, CloakedFoldersLeaveHistoryAndFeedOnce)
{
    struct Case {
        bool hideGhostFolders;
        QList<StudioNavSection> back;
    };
    const std::vector<Case> cases = {
        // With ghost folders hidden a cloaked folder's subfolders leave too.
        {true, {open, StudioNavSection::recent()}},
        {false, {vaultSub, open, StudioNavSection::recent()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideGhostFolders);
        shield().setHideGhostFolders(c.hideGhostFolders);
        SearchModel fresh(engine, clock, defaults);
        fresh.setBackStack({vault, vaultSub, StudioNavSection::secretVault(), open, StudioNavSection::recent()});
        fresh.setForwardStack({vaultSub, StudioNavSection::secretVault()});
        fresh.setRecentHits({hit("/vault/a.txt"), hit("/open/b.txt"), hit("/vault/sub/c.txt")});
        fresh.applyPrivacyShieldEffects(true);
        EXPECT_EQ(fresh.backStack(), c.back);
        EXPECT_EQ(fresh.lastAppliedPrivacyShieldState, true);
        if (c.hideGhostFolders) {
            ASSERT_EQ(fresh.recentHits().size(), 1u);
            EXPECT_EQ(fresh.recentHits()[0].path, "/open/b.txt");
            EXPECT_TRUE(fresh.forwardStack().isEmpty());
        } else {
            EXPECT_EQ(fresh.forwardStack(), QList<StudioNavSection>{vaultSub});
        }

        // The same state again (the setter and the store's notification
        // both call) changes nothing.
        fresh.setBackStack({vault});
        fresh.setHomeRelatedRows({ResultRow::fromFile("/open/b.txt", FileKind::doc)});
        fresh.applyPrivacyShieldEffects(true);
        EXPECT_EQ(fresh.backStack(), QList<StudioNavSection>{vault});
        EXPECT_EQ(fresh.homeRelatedRows().size(), 1u);
    }
}

TEST_F(SearchModelPrivacy, FirstCallAppliesEvenWithTheShieldOffAndLeavesHistory)
{
    model.setBackStack({vault});
    model.setSelection(QString("/vault/a.txt"));
    model.applyPrivacyShieldEffects(false);
    EXPECT_EQ(model.lastAppliedPrivacyShieldState, false);
    EXPECT_EQ(model.backStack(), QList<StudioNavSection>{vault});
    EXPECT_EQ(model.selection(), QString("/vault/a.txt"));
}

TEST_F(SearchModelPrivacy, ShieldOnClearsHomeBandsAndASelectionNoLongerShown)
{
    model.setHomeRelatedRows({ResultRow::fromFile("/open/b.txt", FileKind::doc)});
    model.setHomeRelatedAnchor(ResultRow::fromFile("/open/b.txt", FileKind::doc));
    model.setSelection(QString("/vault/a.txt"));
    model.setSelectedIDs({"/vault/a.txt", "/open/b.txt"});
    model.applyPrivacyShieldEffects(true);
    EXPECT_TRUE(model.homeRelatedRows().empty());
    EXPECT_FALSE(model.homeRelatedAnchor());
    // No current row holds the selection: it goes to the first one, here none.
    EXPECT_FALSE(model.selection());
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}
