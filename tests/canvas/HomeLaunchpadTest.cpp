// The home launchpad over the window's own pieces (window model, application
// model, recording application link) with an origins store, pinned store
// and clock of the test's own: the centred column of at most 880 points,
// the hero band's greeting, status line and access pill with its walk, and
// the origins band's entries, controls, states and scans. With
// TALLOWMERE_SHOTS naming a folder, the picture test writes
// home-<state>-<light|dark>.png there.
#include "studio/canvas/HomeLaunchpadView.h"

#include "studio/canvas/HomeCardGrid.h"
#include "studio/canvas/HomeHealthBannerPill.h"
#include "studio/canvas/HomeHeroBand.h"
#include "studio/canvas/HomeLinkButton.h"
#include "studio/canvas/HomeOriginFolderCard.h"
#include "studio/canvas/HomeOriginsBand.h"
#include "studio/canvas/HomePinnedRows.h"
#include "studio/canvas/HomeSectionHeader.h"
#include "studio/canvas/HomeShowcaseBand.h"
#include "studio/canvas/HomeStatePanel.h"
#include "studio/canvas/HomeTexts.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "studiowindow/StudioWindowRig.h"

#include "Platform/Calendar.h"

#include "support/LayoutSettling.h"
#include "support/TestSupport.h"
#include "appcore/FolderHealth.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>
#include "HomeTestSupport.h"
#include <gtest/gtest.h>

namespace {

SourceFileItem homeItem(const QString& path, qint64 size, double modified = 1)
{
    SourceFileItem file;
    file.path = path;
    file.name = path.section(u'/', -1);
    file.url = QStringLiteral("file://") + path;
    file.size = size;
    file.modified = modified;
    return file;
}

DiscoveredSourceCluster origin(const QString& id, const QString& title, QList<SourceFileItem> items)
{
    DiscoveredSource source;
    source.id = id;
    source.title = title;
    source.subtitle = id;
    source.icon = QStringLiteral("globe");
    return {source, std::move(items)};
}

// 2026-03-02 09:30 in the process's own calendar.
double morning() { return *Calendar::current().date(2026, 3, 2, 9, 30); }

class HomeLaunchpadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setCloakedFolderPaths({});
    }
    void TearDown() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setCloakedFolderPaths({});
    }

    // Chosen folders: `present` made on disk, `missing` not.
    AppSettings settingsWith(int present, int missing)
    {
        AppSettings settings;
        for (int i = 0; i < present; ++i) {
            const QString path = folders.file(QStringLiteral("here%1").arg(i));
            QDir().mkpath(path);
            settings.roots << path;
        }
        for (int i = 0; i < missing; ++i) settings.roots << folders.file(QStringLiteral("gone%1").arg(i));
        return settings;
    }

    HomeLaunchpadView::Stores stores()
    {
        HomeLaunchpadView::Stores s;
        s.origins = &origins;
        s.pinned = &pinned;
        s.now = [] { return morning(); };
        return s;
    }

    TempFolder folders;
    TempFolder storeDir;
    OriginsStore origins;
    PinnedFilesStore pinned{storeDir.path()};
};

} // namespace

TEST_F(HomeLaunchpadTest, TheColumnIsCentredAndAtMost880Wide)
{
    StudioWindowRig rig({}, settingsWith(1, 0));
    HomeLaunchpadView home(*rig.context, stores());
    for (int width : {1400, 700}) {
        home.resize(width, 900);
        home.show();
        QCoreApplication::processEvents();
        const int viewport = home.width();
        const QRect column = home.column()->geometry();
        SCOPED_TRACE(width);
        EXPECT_EQ(column.width(), std::min(viewport, HomeLaunchpadView::maximumColumnWidth));
        EXPECT_NEAR(column.left(), viewport - column.right() - 1, 1);  // equal margins
    }
    // Bands stack 32 apart inside 32 / 28 of padding.
    EXPECT_EQ(home.heroBand()->geometry().topLeft(), QPoint(32, 28));
}

TEST_F(HomeLaunchpadTest, HeroGreetsAndCountsOrGivesTheSearchHint)
{
    StudioWindowRig rig({}, settingsWith(3, 0));
    IndexStatus status;
    status.files = 1234;
    status.searchable = 1178;
    rig.appModel->setStatus(status);
    HomeLaunchpadView home(*rig.context, stores());
    EXPECT_EQ(home.heroBand()->greeting(), QStringLiteral("Good morning"));
    EXPECT_EQ(home.heroBand()->statusText(), HomeStatusLine::text(1234, 1178, 3));
    EXPECT_EQ(home.heroBand()->pill(), nullptr);
    PrivacyShieldStore::shared().setIsActive(true);
    EXPECT_EQ(home.heroBand()->statusText(),
              QStringLiteral("Search by description or filename, or drop a file to find similar ones."));
}

// A damaged index counts nothing: the line says so rather than "0 files in
// 2 folders", and goes back to the counts once the index is read.
TEST_F(HomeLaunchpadTest, HeroSaysTheIndexFailedInsteadOfCountingNothing)
{
    StudioWindowRig rig({}, settingsWith(2, 0));
    IndexStatus status;
    status.activity = IndexActivity::failed(QStringLiteral("Can't open the index"));
    rig.appModel->setStatus(status);
    HomeLaunchpadView home(*rig.context, stores());
    EXPECT_EQ(home.heroBand()->statusText(), QStringLiteral("Can't open the index"));
    status.activity = IndexActivity::idle();
    status.files = status.searchable = 12;
    rig.appModel->setStatus(status);
    EXPECT_EQ(home.heroBand()->statusText(), HomeStatusLine::text(12, 12, 2));
}

// Three files that could not be read are done with: the line counts them as
// such and never says they are still indexing, however long it runs.
TEST_F(HomeLaunchpadTest, HeroCountsFailedFilesAsFailed)
{
    StudioWindowRig rig({}, settingsWith(2, 0));
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.files = 12;
    status.searchable = 9;
    status.failed = 3;
    rig.appModel->setStatus(status);
    HomeLaunchpadView home(*rig.context, stores());
    EXPECT_EQ(home.heroBand()->statusText(), QStringLiteral("12 files in 2 folders · 3 couldn't be read"));
}

// An index that cannot be opened because its file is damaged offers the
// rebuild on the home; one that fails for another reason (a newer version's
// file, a folder that can't be read) offers nothing that would replace it.
TEST_F(HomeLaunchpadTest, ADamagedIndexOffersTheRebuildOnTheHome)
{
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "not damaged");
        StudioWindowRig rig({}, settingsWith(2, 0));
        IndexStatus status;
        status.activity = IndexActivity::failed(QStringLiteral("Can't open the index"));
        status.indexDamaged = damaged;
        rig.appModel->setStatus(status);
        HomeLaunchpadView home(*rig.context, stores());
        EXPECT_EQ(home.heroBand()->statusText(), QStringLiteral("Can't open the index"));
        HomeHealthBannerPill* pill = home.heroBand()->pill();
        if (!damaged) {
            EXPECT_EQ(pill, nullptr);
            continue;
        }
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->message(), QStringLiteral("The index file is damaged"));
        EXPECT_EQ(pill->actionButton()->text(), QStringLiteral("Rebuild Index"));
        pill->actionButton()->click();
        EXPECT_EQ(rig.app.rebuildRequests, 1);
        // Once the new index reads, the pill goes.
        status.activity = IndexActivity::idle();
        status.indexDamaged = false;
        rig.appModel->setStatus(status);
        EXPECT_EQ(home.heroBand()->pill(), nullptr);
    }
}

TEST_F(HomeLaunchpadTest, AccessPillCountsFoldersAndGrantingNothingOpensFolderSettings)
{
    struct Case {
        int locked;
        const char* message;
        int granted;
        QStringList settingsTabs;
    };
    for (const Case& c : {Case{1, "1 folder needs access permission", 0, {QStringLiteral("folders")}},
                          Case{3, "3 folders need access permission", 0, {QStringLiteral("folders")}},
                          Case{3, "3 folders need access permission", 2, {}}}) {
        SCOPED_TRACE(c.message);
        const AppSettings settings = settingsWith(1 + c.locked, 0);
        StudioWindowRig rig({}, settings);
        // The engine reports the folders after the first as unreadable.
        IndexStatus status;
        status.unreadableRoots = settings.roots.mid(1);
        rig.appModel->setStatus(status);
        rig.app.grantedFolders = c.granted;
        HomeLaunchpadView home(*rig.context, stores());
        HomeHealthBannerPill* pill = home.heroBand()->pill();
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(pill->actionButton()->text(), QStringLiteral("Grant Access"));
        pill->actionButton()->click();
        EXPECT_EQ(rig.app.unlockWalks, 1);
        EXPECT_EQ(rig.app.settingsTabs, c.settingsTabs);
    }
    EXPECT_EQ(HomeHeroBand::accessMessage(1234), QStringLiteral("1,234 folders need access permission"));
}

// Folders that are gone are not asked for permission: the pill says what
// happened and offers the repair that fits (locating the one that moved,
// else the folders settings).
TEST_F(HomeLaunchpadTest, AccessPillNamesFoldersThatAreGone)
{
    struct Case {
        int gone;
        bool alsoLocked;
        const char* message;
        const char* action;
        QStringList located;
        QStringList settingsTabs;
    };
    for (const Case& c : {Case{1, false, "1 folder can't be found", "Locate\u2026", {QStringLiteral("gone0")}, {}},
                          Case{2, false, "2 folders can't be found", "Folder Settings\u2026", {}, {QStringLiteral("folders")}},
                          Case{1, true, "2 folders can't be reached", "Folder Settings\u2026", {}, {QStringLiteral("folders")}}}) {
        SCOPED_TRACE(c.message);
        AppSettings settings = settingsWith(c.alsoLocked ? 2 : 1, c.gone);
        // The folder checks have found the gone ones.
        for (const QString& root : settings.roots) FolderHealth::shared().checkNow(root);
        StudioWindowRig rig({}, settings);
        IndexStatus status;
        if (c.alsoLocked) status.unreadableRoots = {settings.roots.at(1)};
        rig.appModel->setStatus(status);
        HomeLaunchpadView home(*rig.context, stores());
        HomeHealthBannerPill* pill = home.heroBand()->pill();
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(pill->actionButton()->text(), QString::fromUtf8(c.action));
        pill->actionButton()->click();
        QStringList located;
        for (const QString& path : rig.app.locatedFolders) located << QFileInfo(path).fileName();
        EXPECT_EQ(located, c.located);
        EXPECT_EQ(rig.app.settingsTabs, c.settingsTabs);
        EXPECT_EQ(rig.app.unlockWalks, 0);
    }
    EXPECT_EQ(HomeHeroBand::accessNotice({}, {QStringLiteral("/mnt/Backup/Photos")}).message,
              QStringLiteral("1 folder is on a disconnected drive"));
}

TEST_F(HomeLaunchpadTest, OriginsBandListsVisibleOriginsAndLeadsToThem)
{
    StudioWindowRig rig({}, settingsWith(1, 0));
    const QString cloaked = folders.file(QStringLiteral("private"));
    origins.setClusters({origin(QStringLiteral("example.com"), QStringLiteral("Example"),
                                {homeItem(QStringLiteral("/d/a.jpg"), 100, 3), homeItem(QStringLiteral("/d/b.pdf"), 50, 2),
                                 homeItem(cloaked + QStringLiteral("/c.png"), 7, 9)}),
                         origin(QStringLiteral("hidden.org"), QStringLiteral("Hidden"), {homeItem(cloaked + QStringLiteral("/d.png"), 5)})});
    HomeLaunchpadView home(*rig.context, stores());
    HomeOriginsBand* band = home.originsBand();
    ASSERT_EQ(band->cards().size(), 2u);
    EXPECT_EQ(band->header()->shownSubtitle(), QStringLiteral("2"));
    EXPECT_EQ(band->cards()[0]->previewURLs(),
              (QStringList{QStringLiteral("file://") + cloaked + QStringLiteral("/c.png"), QStringLiteral("file:///d/a.jpg"),
                           QStringLiteral("file:///d/b.pdf")}));
    EXPECT_EQ(band->cards()[0]->toolTip(), QStringLiteral("Example — example.com (3 files, 157 bytes)"));

    // Under the shield files in cloaked folders go, with the origins left
    // empty, the thumbnails and the refresh button.
    PrivacyShieldStore::shared().setCloaked(cloaked, true);
    PrivacyShieldStore::shared().setIsActive(true);
    const auto shown = HomeOriginsBand::entries(origins.clusters(), PrivacyShieldStore::shared());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].count, 2);
    EXPECT_EQ(shown[0].bytes, 150);
    EXPECT_TRUE(shown[0].previews.isEmpty());
    ASSERT_EQ(band->cards().size(), 1u);
    EXPECT_EQ(band->cards()[0]->toolTip(), QStringLiteral("Example — example.com (2 files, 150 bytes)"));
    EXPECT_EQ(band->header()->shownSubtitle(), QStringLiteral("1"));
    EXPECT_EQ(band->refreshButton(), nullptr);
    PrivacyShieldStore::shared().setIsActive(false);

    // Show All opens the origins screen, a card its origin, both in history.
    auto* showAll = qobject_cast<HomeLinkButton*>(band->showAllButton());
    ASSERT_NE(showAll, nullptr);
    EXPECT_EQ(showAll->toolTip(), QStringLiteral("Open Origins"));
    showAll->click();
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::sources(std::nullopt));
    band->cards()[1]->click();
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::sources(QStringLiteral("hidden.org")));
    EXPECT_EQ(int(rig.search->backStack().size()), 2);

    // While a scan runs the grid stays and a spinner replaces the refresh button.
    origins.setScanning(true);
    EXPECT_EQ(band->cards().size(), 2u);
    EXPECT_EQ(band->refreshButton(), nullptr);
    ASSERT_NE(band->spinner(), nullptr);
    EXPECT_EQ(band->spinner()->toolTip(), QStringLiteral("Finding where your downloads came from…"));
    origins.setScanning(false);
    ASSERT_NE(band->refreshButton(), nullptr);
    EXPECT_EQ(band->refreshButton()->toolTip(), QStringLiteral("Refresh Origins"));
    // A scan the user asked for (no automatic attempt), over the chosen folders.
    band->refreshButton()->click();
    EXPECT_TRUE(origins.isScanning());
    EXPECT_FALSE(origins.lastAutoRefreshAttempt());
    ASSERT_TRUE(HomeTest::spinUntil([&] { return !origins.isScanning(); }, 60'000));
    EXPECT_EQ(origins.scannedRootPaths(), OriginsScanner::normalizedRootPaths(rig.appModel->settings().roots));
}

TEST_F(HomeLaunchpadTest, EmptyOriginsOfferFindOriginsOnlyWithoutTheShield)
{
    StudioWindowRig rig({}, settingsWith(1, 0));
    HomeLaunchpadView home(*rig.context, stores());
    HomeOriginsBand* band = home.originsBand();
    ASSERT_NE(band->statePanel(), nullptr);
    EXPECT_EQ(band->statePanel()->state().title, QStringLiteral("No Origins Yet"));
    EXPECT_EQ(band->statePanel()->state().message,
              QStringLiteral("Tallow groups downloads by the app or site they came from."));
    EXPECT_EQ(band->statePanel()->state().symbol, QStringLiteral("globe"));
    EXPECT_EQ(band->header()->shownSubtitle(), QString());
    EXPECT_EQ(band->showAllButton(), nullptr);
    ASSERT_TRUE(band->statePanel()->state().showsActions());
    EXPECT_EQ(band->statePanel()->state().actionTitle, QStringLiteral("Find Origins"));
    band->statePanel()->view()->actionButton()->click();
    EXPECT_TRUE(origins.isScanning());
    EXPECT_FALSE(origins.lastAutoRefreshAttempt());
    ASSERT_TRUE(HomeTest::spinUntil([&] { return !origins.isScanning(); }, 60'000));

    PrivacyShieldStore::shared().setIsActive(true);
    ASSERT_NE(band->statePanel(), nullptr);
    EXPECT_FALSE(band->statePanel()->state().showsActions());
    EXPECT_EQ(band->refreshButton(), nullptr);
    PrivacyShieldStore::shared().setIsActive(false);

    origins.setScanning(true);
    ASSERT_NE(band->statePanel(), nullptr);
    EXPECT_TRUE(band->statePanel()->state().isLoading);
    EXPECT_EQ(band->statePanel()->state().title, QStringLiteral("Finding where your downloads came from…"));
}

// The origin cards wrap into as many columns as the width holds: the band
// gives its height for a width, so the home's bands below it already stand
// clear of its last row when a resize returns, not a layout pass later.
TEST_F(HomeLaunchpadTest, OriginCardsThatWrapAtAResizeMoveNothingAfterIt)
{
    StudioWindowRig rig({}, settingsWith(1, 0));
    QList<DiscoveredSourceCluster> clusters;
    for (int i = 0; i < 7; ++i)
        clusters << origin(QStringLiteral("site%1.example").arg(i), QStringLiteral("Site %1").arg(i),
                           {homeItem(QStringLiteral("/d/%1.jpg").arg(i), 100 + i)});
    origins.setClusters(clusters);
    QWidget window;
    window.resize(1000, 1000);
    auto* home = new HomeLaunchpadView(*rig.context, stores(), &window);
    home->resize(900, 1000);
    window.show();
    ASSERT_EQ(home->originsBand()->cards().size(), 7u);
    const QStringList moved = LayoutSettling::movedAfterResizes(home, {900, 620, 430, 330, 900, 520}, 1000);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
    // Every card sits inside the band, none over another.
    const auto& cards = home->originsBand()->cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_TRUE(home->originsBand()->rect().contains(cards[i]->geometry().translated(cards[i]->parentWidget()->pos())))
            << i;
        for (size_t j = i + 1; j < cards.size(); ++j) EXPECT_FALSE(cards[i]->geometry().intersects(cards[j]->geometry())) << i << " " << j;
    }
}
