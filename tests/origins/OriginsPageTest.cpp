// The origins page over a seeded store and a real browsing window model:
// the sections and their headings, the untrimmed no-match line, the three
// empty states and the loading page, a card opening its source and Escape
// stepping back, the section's source name opening a source by id or title.
// With TALLOWMERE_SHOTS set it photographs each state in light and dark.
#include "studio/origins/OriginsPage.h"
#include "studio/origins/OriginsScreenState.h"

#include "studio/canvas/HomeOriginFolderCard.h"
#include "components/StatusStateView.h"
#include "components/ApplicationAppearance.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/StudioModelRig.h"
#include "studiowindow/StudioWindowRig.h"
#include "studio/origins/OriginsDrillDownView.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "Platform/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The subtitle repeats the id and the icon is the same for all, so a test states only what it
// depends on.
DiscoveredSource source(const char* id, const char* title, SourceCategory category, bool isOther = false)
{
    DiscoveredSource made;
    made.id = QString::fromUtf8(id);
    made.title = QString::fromUtf8(title);
    made.subtitle = made.id;
    made.icon = QStringLiteral("globe");
    made.category = category;
    made.isOther = isOther;
    return made;
}

// Makes a cluster whose files exist on disk but are empty; the sizes in the items are invented,
// 1000 for the first, 2000 for the second and so on. The folder must exist already, since opening
// a file for writing does not create its directory. For "slack" and 5 files the names run from
// slack-0.pdf to slack-4.pdf.
DiscoveredSourceCluster pageCluster(const DiscoveredSource& from, int files, const QString& folder)
{
    DiscoveredSourceCluster made{from, {}};
    for (int i = 0; i < files; ++i) {
        SourceFileItem item;
        // A new id for each item keeps rows apart even when two calls make files of the same name
        // in different folders, as the drill-down test does.
        item.id = QUuid::createUuid();
        item.path = QStringLiteral("%1/%2-%3.pdf").arg(folder, from.id).arg(i);
        item.name = item.path.section(u'/', -1);
        item.url = QStringLiteral("file://") + item.path;
        // Each file is one later than the one before, so no two files of a cluster tie when
        // ordered by time.
        item.modified = 1e9 + i;
        item.size = 1000 * (i + 1);
        item.source = from;
        QFile(item.path).open(QIODevice::WriteOnly);
        made.items << item;
    }
    return made;
}

// Builds the page on a store, a privacy shield and a window model of its own, so a test can change
// any of them without touching another test's. The constructor goes in order of need: the page
// comes last because it takes the other three by reference.
struct PageRig {
    PageRig()
    {
        OriginsStore::Environment env;
        env.lowPowerMode = [] { return true; };  // no automatic scan over the seeded store
        store = std::make_unique<OriginsStore>(std::nullopt, env);
        shieldDefaults = std::make_unique<UserDefaults>(QStringLiteral("shield"), dir.path());
        shield = std::make_unique<PrivacyShieldStore>(*shieldDefaults, center);
        page = std::make_unique<OriginsPage>(*rig.context, *store, *shield, [] { return QStringList(); });
        // A fixed size makes the layout and the photographs the same from run to run.
        page->resize(900, 620);
    }
    // Puts one cluster into each of the four sections without a scan. The counts are relied on by
    // the tests: 6 + 5 + 7 + 3 gives the "21 files" of the overview, and the 5 of Slack is checked
    // again after drilling down.
    void seed()
    {
        store->setClusters({pageCluster(source("example.org", "Example", SourceCategory::web), 6, dir.path()),
                            pageCluster(source("slack", "Slack", SourceCategory::messaging), 5, dir.path()),
                            pageCluster(source("screenshots", "Screenshots", SourceCategory::local), 7, dir.path()),
                            pageCluster(DiscoveredSource::other(), 3, dir.path())});
        // The inspector reads the files' own times.
        dir.settleTimes();
    }
    void shoot(const QString& name, const char* look)
    {
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        // Without the variable the page is not even shown, so the photograph test then only walks
        // through the states.
        if (outDir.isEmpty()) return;
        page->show();
        // Events are run for 300 milliseconds so that layout, animations and pictures loaded in
        // the background can get on before the page is grabbed.
        QDeadlineTimer settle(300);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QDir().mkpath(outDir);
        // The name joins state and look, for example origins-overview-dark.png, so the two passes
        // do not overwrite each other.
        page->grab().save(outDir + QStringLiteral("/origins-%1-%2.png").arg(name, QLatin1String(look)));
    }

    // Members are destroyed in reverse order: the page goes first, then the shield, its defaults
    // and the store it refers to, and this folder last. Moving the page up would leave it with
    // dangling references during teardown.
    TempFolder dir;
    StudioWindowRig rig;
    NotificationCenter center;
    std::unique_ptr<OriginsStore> store;
    std::unique_ptr<UserDefaults> shieldDefaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<OriginsPage> page;
};

// A user-started scan of `roots`, waited for to its end.
bool scanRootsNow(OriginsStore& store, const QStringList& roots)
{
    bool ended = false;
    // Connected before the scan starts, so that a scan which ends very quickly is not missed.
    auto connection = QObject::connect(&store, &OriginsStore::scanFinished, [&] { ended = true; });
    store.startScan(roots, false, true);
    // Both conditions are needed because the signal and the store's own flag need not change at
    // the same moment; the caller gets a store that has reported its end and is idle.
    const bool ok = StudioModelRig::spinUntil([&] { return ended && !store.isScanning(); }, 60'000);
    // The lambda writes to the local `ended` by reference and the store outlives this call, so a
    // connection left in place would write to a dead variable on the next scan.
    QObject::disconnect(connection);
    return ok;
}

// The empty page's title, message and button, as shown.
QStringList emptyTexts(OriginsPage& page)
{
    const StatusStateView* view = page.findChild<StatusStateView*>();
    // With no such view the list is empty, so a comparison with three texts fails plainly instead
    // of crashing. A view without a button gives an empty third text.
    if (!view) return {};
    return {view->state().title, view->state().message, view->state().actionTitle.value_or(QString())};
}

} // namespace

TEST(OriginsPageTest, OverviewSectionsEmptyStatesAndDrillDown)
{
    PageRig r;
    EXPECT_EQ(r.page->pageName(), QStringLiteral("empty"));  // never scanned
    // This only sets the flag; no scan runs. The page name is read straight afterwards without
    // running events, so the page has to follow the store at once.
    r.store->setScanning(true);
    EXPECT_EQ(r.page->pageName(), QStringLiteral("loading"));
    r.store->setScanning(false);
    r.seed();
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));
    // The headings come in this fixed order, one for each seeded cluster, and the cards follow it.
    // That is what makes cards()[1] below the Slack card.
    EXPECT_EQ(r.page->sectionTitles(),
              (QStringList{"From the Web", "Transfers & Messaging", "From Applications", "Everything Else"}));
    EXPECT_EQ(r.page->cards().size(), 4);
    EXPECT_EQ(r.page->subtitleText(), QStringLiteral("21 files"));
    EXPECT_EQ(OriginsPage::sourcesText(1), QStringLiteral("1 source"));

    // Blanks around a word do not stop it from filtering; only text made of nothing but blanks, as
    // two lines on, counts as no filter.
    r.page->filterField()->setText(QStringLiteral("  nothing "));
    EXPECT_EQ(r.page->pageName(), QStringLiteral("nomatch"));
    r.page->filterField()->setText(QStringLiteral(" \t"));
    EXPECT_EQ(r.page->cards().size(), 4);  // blanks filter nothing
    r.page->filterField()->setText(QStringLiteral("example.org"));  // by id
    EXPECT_EQ(r.page->cards().size(), 1);
    r.page->filterField()->clear();

    r.page->cards()[1]->click();
    // The click is waited for rather than checked at once, as the drill-down need not open within
    // the click itself.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return r.page->pageName() == QLatin1String("drill"); }));
    // The navigation section carries the source's id, not its title.
    EXPECT_EQ(r.rig.search->navSection(), StudioNavSection::sources(QStringLiteral("slack")));
    EXPECT_EQ(r.page->state().activeVisibleRows().size(), 5u);
    EXPECT_EQ(r.page->drillDown()->contentName(), QStringLiteral("grid"));
    EXPECT_EQ(r.page->subtitleText(), QStringLiteral("5 files"));
    // Ctrl+C copies the selected file's path and says so, transient under the shield.
    QStringList toasts;
    r.page->toast = [&](const QString& message, const QString& icon) {
        EXPECT_EQ(icon, QStringLiteral("link"));
        toasts << message;
    };
    // No row has been clicked in this test, yet the key is handled: opening the source is enough
    // to give it a file to copy.
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier));
    r.shield->setIsActive(true);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier));
    r.shield->setIsActive(false);
    EXPECT_EQ(toasts, (QStringList{"Copied path", "Copied path (transient)"}));
    // The modifiers must match exactly. An added Shift makes it another shortcut, and the false
    // result says the page did not take the key.
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(r.page.get(), &escape);
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));

    // The section's name opens a source by id, ignoring case, else by title.
    r.page->setSection(StudioNavSection::sources(QStringLiteral("SCREENSHOTS")));
    ASSERT_TRUE(r.page->state().selectedSource);
    EXPECT_EQ(r.page->state().selectedSource->id, QStringLiteral("screenshots"));
    // Part of a title is enough: no source has the id "xamp", but it occurs inside "Example".
    r.page->setSection(StudioNavSection::sources(QStringLiteral("xamp")));
    EXPECT_EQ(r.page->state().selectedSource->id, QStringLiteral("example.org"));
    // A sources section without a name closes the open source.
    r.page->setSection(StudioNavSection::sources());
    EXPECT_FALSE(r.page->state().selectedSource);
}

TEST(OriginsPageTest, Photographs)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        // The appearance is set both in the flags and in the application, and before the rig is
        // built, so the page is created in the look it is photographed in.
        ApplicationAppearance::apply(appearance);
        {
            // A new rig for each look, because the never-scanned state cannot be reached again
            // once a store has been scanned.
            PageRig r;
            r.shoot(QStringLiteral("empty-never"), look);
            // A scan of a folder that is not there: the failed state.
            ASSERT_TRUE(scanRootsNow(*r.store, {r.dir.path() + QStringLiteral("/Unplugged")}));
            ASSERT_TRUE(r.store->scanFailed());
            r.shoot(QStringLiteral("failed"), look);
            // The loading page is taken while the store has no files. The same flag is set again
            // after seeding for the overview-scanning picture, where the cards are there already.
            r.store->setScanning(true);
            r.shoot(QStringLiteral("loading"), look);
            r.store->setScanning(false);
            r.seed();
            r.shoot(QStringLiteral("overview"), look);
            r.shield->setIsActive(true);
            r.shoot(QStringLiteral("shield"), look);
            r.shield->setIsActive(false);
            r.store->setScanning(true);
            r.shoot(QStringLiteral("overview-scanning"), look);
            r.store->setScanning(false);
            // Here the filter is typed on the overview; near the end it is typed with a source
            // open, which is photographed as a different state.
            r.page->filterField()->setText(QStringLiteral("zebra "));
            r.shoot(QStringLiteral("nomatch"), look);
            r.page->filterField()->clear();
            SearchModel& search = *r.rig.search;
            // Set before the source is opened, so the drill-down comes up in the list straight
            // away.
            search.setViewMode(StudioViewMode::list);
            r.page->setSection(StudioNavSection::sources(QStringLiteral("example.org")));
            r.shoot(QStringLiteral("list"), look);
            search.setViewMode(StudioViewMode::grid);
            search.setGridCardSize(160);
            r.shoot(QStringLiteral("grid"), look);
            // The preview stays on through the columns and the gallery and is turned off again
            // before the filtered picture.
            search.setShowsPreview(true);
            r.shoot(QStringLiteral("grid-inspector"), look);
            search.setViewMode(StudioViewMode::columns);
            r.shoot(QStringLiteral("columns"), look);
            search.setViewMode(StudioViewMode::gallery);
            r.shoot(QStringLiteral("gallery"), look);
            search.setShowsPreview(false);
            r.page->filterField()->setText(QStringLiteral("zebra"));
            r.shoot(QStringLiteral("filtered"), look);
        }
    }
    // Both settings reach beyond this test, so both go back to light for whatever runs next.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

TEST(OriginsPageTest, EmptyStatesFollowRealScansAndAFailureShowsOnlyWithoutFiles)
{
    PageRig r;
    const QString empty = r.dir.path() + QStringLiteral("/Empty");
    // This folder is named but not created, unlike the one above; a scan of it must fail, while a
    // scan of the other succeeds and finds nothing.
    const QString gone = r.dir.path() + QStringLiteral("/Unplugged");
    QDir().mkpath(empty);
    // The Linux wording of the string table.
    const QString again = QStringLiteral("Files from web browsers, messaging apps (Slack, Thunderbird, Telegram), and "
                                         "local applications will appear here automatically, dynamically clustered by "
                                         "origin.");
    const QString failed = QStringLiteral("One or more folders could not be scanned due to missing permissions or "
                                          "unavailable paths.");
    // Never scanned; a scan that found nothing; then a scan of a folder that
    // is not there, which fails although the store was scanned before.
    EXPECT_EQ(emptyTexts(*r.page), (QStringList{"Origins", again, "Scan Origins"}));
    // The top bar's trailing button: refresh, or cancel (a spinner) while scanning.
    r.page->show();
    // isVisible() is true only when the parents are on screen too, hence the show() above. Both
    // buttons are checked in one condition, so neither showing, or both at once, does not pass.
    EXPECT_TRUE(StudioModelRig::spinUntil(
        [&] { return r.page->refreshButton()->isVisible() && !r.page->cancelScanButton()->isVisible(); }, 60'000));
    EXPECT_EQ(r.page->refreshButton()->toolTip(), QStringLiteral("Refresh Origins (Ctrl+R)"));
    r.store->setScanning(true);
    // The top bar is built afresh and shows once the window lays it out.
    EXPECT_TRUE(StudioModelRig::spinUntil(
        [&] { return r.page->cancelScanButton()->isVisible() && !r.page->refreshButton()->isVisible(); }, 60'000));
    EXPECT_EQ(r.page->cancelScanButton()->toolTip(), QStringLiteral("Cancel scanning origins"));
    r.store->setScanning(false);
    EXPECT_TRUE(StudioModelRig::spinUntil(
        [&] { return r.page->refreshButton()->isVisible() && !r.page->cancelScanButton()->isVisible(); }, 60'000));
    // An existing but empty folder counts as a successful scan: it leaves a date and no failure.
    // That date is what turns "Scan Origins" into "Scan Again", while the message stays the same.
    ASSERT_TRUE(scanRootsNow(*r.store, {empty}));
    EXPECT_FALSE(r.store->scanFailed());
    ASSERT_TRUE(r.store->lastScanDate());
    EXPECT_EQ(r.page->pageName(), QStringLiteral("empty"));
    EXPECT_EQ(emptyTexts(*r.page), (QStringList{"No Origins Discovered", again, "Scan Again"}));
    // One good folder does not make up for a missing one. Of two roots one fails, which gives a
    // single error and marks the whole scan as failed.
    ASSERT_TRUE(scanRootsNow(*r.store, {empty, gone}));
    EXPECT_TRUE(r.store->scanFailed());
    EXPECT_EQ(r.store->scanErrors().size(), 1);
    // The failure is a variant of the empty page and has no page name of its own, so only the
    // texts and the symbol tell it apart.
    EXPECT_EQ(r.page->pageName(), QStringLiteral("empty"));
    EXPECT_EQ(emptyTexts(*r.page), (QStringList{"Origins Scan Incomplete", failed, "Try Scanning Again"}));
    const StatusStateView* view = r.page->findChild<StatusStateView*>();
    // Checks the view before asking it for its button; the next line relies on both being there.
    ASSERT_TRUE(view && view->actionButton());
    EXPECT_EQ(view->state().symbol, QStringLiteral("exclamationmark.triangle"));
    // With files in the store the failure goes unmentioned.
    r.seed();
    // Setting clusters does not clear the failure. The overview appears because there are files to
    // show, not because the error has gone.
    EXPECT_TRUE(r.store->scanFailed());
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));
    EXPECT_EQ(r.page->cards().size(), 4);
}

TEST(OriginsPageTest, GridArithmetic)
{
    struct Columns { double width, size; int expected; };
    // The width is not simply divided by the size: 400 with cards of 100 gives 3, not 4, and 1000
    // with 120 gives 7, not 8. Cards of 50 get the same 3 columns as cards of 100, and a width too
    // small or even negative still gives 1, so no caller has to deal with zero columns.
    for (const Columns& c : {Columns{400, 100, 3}, Columns{100, 240, 1}, Columns{100, 64, 1}, Columns{400, 50, 3},
                             Columns{1000, 240, 3}, Columns{1000, 120, 7}, Columns{-50, 100, 1}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(OriginsDrillDownView::gridColumns(c.width, c.size), c.expected);
    }
    // The height is 0.72 of the size: 50 gives 36 and 240 gives 172.8.
    EXPECT_DOUBLE_EQ(OriginsDrillDownView::cardHeight(50), 36);
    EXPECT_DOUBLE_EQ(OriginsDrillDownView::cardHeight(240), 172.8);
    // Card sizes stay between 64 and 400. A step from 390 stops at 400 and one down from 70 at 64;
    // pinching 240 by 2.0 would give 480 and by 0.1 would give 24, and both are held at the
    // bounds.
    EXPECT_EQ(OriginsDrillDownView::zoomedIn(390), 400);
    EXPECT_EQ(OriginsDrillDownView::zoomedOut(70), 64);
    EXPECT_EQ(OriginsDrillDownView::pinched(240, 2.0), 400);
    EXPECT_EQ(OriginsDrillDownView::pinched(240, 0.1), 64);
    EXPECT_EQ(OriginsDrillDownView::pinched(240, 1.0), 240);
}

TEST(OriginsPageTest, DrillDownModesInspectorFooterAndKeys)
{
    PageRig r;
    // Both folders have to be there before pageCluster() creates files in them.
    QDir(r.dir.path()).mkpath(QStringLiteral("x"));
    QDir(r.dir.path()).mkpath(QStringLiteral("B"));
    const DiscoveredSource web = source("example.org", "Example", SourceCategory::web);
    DiscoveredSourceCluster inX = pageCluster(web, 4, r.dir.path() + QStringLiteral("/x"));
    const DiscoveredSourceCluster inB = pageCluster(web, 1, r.dir.path() + QStringLiteral("/B"));
    // One source now has 4 files in x and 1 in B, which gives the columns below two folders to
    // count. The name example.org-0.pdf occurs in both.
    inX.items << inB.items;
    r.store->setClusters({inX, pageCluster(source("slack", "Slack", SourceCategory::messaging), 5, r.dir.path())});
    SearchModel& search = *r.rig.search;
    search.setViewMode(StudioViewMode::list);
    r.page->setSection(StudioNavSection::sources(QStringLiteral("example.org")));
    // Stops the test here if no source opened, since the next line dereferences the drill-down and
    // the rest of the test works on it.
    ASSERT_EQ(r.page->pageName(), QStringLiteral("drill"));
    OriginsDrillDownView& drill = *r.page->drillDown();
    EXPECT_EQ(drill.contentName(), QStringLiteral("list"));
    EXPECT_FALSE(drill.footerShowsSettingsBar());
    EXPECT_TRUE(drill.footerShowsPathBar());  // the first row stands in for the selection
    qint64 bytes = 0;
    // The expected size is summed from the rows and passed through the same formatter, so the
    // check does not depend on how a byte count is worded.
    for (const ResultRow& row : r.page->state().activeVisibleRows()) bytes += row.size;
    EXPECT_EQ(drill.summaryText(), QStringLiteral("5 of 5 discovered · ") + Formatters::byteCount(bytes));
    EXPECT_EQ(OriginsDrillDownView::summaryHelp(),
              QStringLiteral("Tallow surveys known origin directories and recent indexed files. Discovery is bounded "
                             "for thermal safety and instant speed."));

    // Keys: Down by one in the list, Left and Right only in the grid, where
    // Up and Down move by a row of cards.
    const std::vector<ResultRow> rows = r.page->state().activeVisibleRows();
    search.select(rows[0], Qt::NoModifier);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(search.selection(), rows[1].id);
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_Right, Qt::NoModifier));
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_Down, Qt::ShiftModifier));
    search.setViewMode(StudioViewMode::grid);
    // The change of mode reaches the drill-down later, so each switch in this test is waited for
    // before anything is asked of the new content.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.contentName() == QLatin1String("grid"); }));
    EXPECT_TRUE(drill.footerShowsSettingsBar());
    // With three columns the keys go from row 0 down to 3, left to 2, and then up. Up would land
    // on 2 - 3 = -1, which is held at row 0.
    search.setColumns(3);
    search.select(rows[0], Qt::NoModifier);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(search.selection(), rows[3].id);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(search.selection(), rows[2].id);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_Up, Qt::NoModifier));
    EXPECT_EQ(search.selection(), rows[0].id);

    // The preview column: with its hero picture, without it in the gallery.
    EXPECT_FALSE(drill.showsInspector());
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.showsInspector(); }));
    EXPECT_TRUE(drill.inspector()->property("hero").toBool());
    // The inspector follows the selection, which the last Up key left on the first row.
    EXPECT_EQ(drill.inspector()->row().id, rows[0].id);
    search.setViewMode(StudioViewMode::gallery);
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.contentName() == QLatin1String("gallery"); }));
    EXPECT_FALSE(drill.inspector()->property("hero").toBool());
    // Turning the preview off: the column narrows away by the trailing edge,
    // then hides; turned on again it comes back to its width.
    r.page->show();  // a page not on screen hides the column at once
    QWidget* inspectorHost = drill.findChild<QWidget*>(QStringLiteral("originsInspector"));
    ASSERT_NE(inspectorHost, nullptr);
    // Waits until the column has its full width, so that the narrowing below starts from there.
    ASSERT_TRUE(StudioModelRig::spinUntil(
        [&] { return inspectorHost->maximumWidth() == OriginsDrillDownView::inspectorWidth + 1; }));
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
    bool narrowed = false;
    ASSERT_TRUE(StudioModelRig::spinUntil([&] {
        // Readings count only once the preview is reported as off; before that the column is still
        // open.
        if (drill.showsInspector()) return false;
        // Catches the column part-way: still shown but below its full width. A column that
        // vanished at once would never meet this, and `narrowed` would stay false.
        if (!inspectorHost->isHidden() && inspectorHost->maximumWidth() < OriginsDrillDownView::inspectorWidth) narrowed = true;
        return inspectorHost->isHidden();
    }));
    EXPECT_TRUE(narrowed);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_TRUE(StudioModelRig::spinUntil([&] {
        return drill.showsInspector() && !inspectorHost->isHidden() &&
               inspectorHost->maximumWidth() == OriginsDrillDownView::inspectorWidth + 1;
    }));

    // The columns: folders by plain text order ("B" before "x"), counts, a
    // second press on a folder returns to all of them.
    search.setViewMode(StudioViewMode::columns);
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.contentName() == QLatin1String("columns"); }));
    OriginsColumnsBrowser& columns = *drill.columns();
    const QString home = QDir::homePath();
    // tildeFolder() takes the path of a file and gives its folder, so a made-up file name is added
    // to the folder's path.
    const auto tilde = [&](const QString& path) { return ResultRow::tildeFolder(path + QStringLiteral("/f")); };
    EXPECT_EQ(columns.folderList(), (QStringList{tilde(r.dir.path() + "/B"), tilde(r.dir.path() + "/x")}));
    EXPECT_EQ(columns.folderCountText(), QStringLiteral("2"));
    // Entry 0 stands for all folders and is not part of the count of 2. value() gives an empty
    // text for a missing index, so a short list fails the check instead of crashing.
    EXPECT_EQ(columns.folderEntries().value(0), QStringLiteral("All Folders (5)"));
    EXPECT_TRUE(columns.folderEntries().value(1).endsWith(QStringLiteral("/B (1)")));
    EXPECT_EQ(columns.filesTitle(), QStringLiteral("All Files"));
    // The index counts the "All Folders" entry as 0, so 1 is B with its single file.
    columns.pressFolder(1);
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return columns.filesCountText() == QLatin1String("1"); }));
    EXPECT_EQ(columns.filesTitle(), QStringLiteral("B"));
    // The first 17 characters are exactly "1 of 5 discovered"; the size that follows is left out.
    EXPECT_EQ(drill.summaryText().left(17), QStringLiteral("1 of 5 discovered"));
    columns.pressFolder(1);
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return columns.filesCountText() == QLatin1String("5"); }));
    EXPECT_EQ(columns.filesTitle(), QStringLiteral("All Files"));
    // The shortened form keeps the first and the last part and puts an ellipsis for what lies
    // between.
    EXPECT_EQ(OriginsColumnsBrowser::shownFolderName(QStringLiteral("~/Downloads/Chat"), true), QStringLiteral("~/…/Chat"));
    EXPECT_EQ(OriginsColumnsBrowser::shownFolderName(QStringLiteral("~/Downloads/Chat"), false),
              QStringLiteral("~/Downloads/Chat"));
    // Capitals sort before small letters, so "~/Zeta" comes before "~/beta", where an order that
    // ignores case would swap them. "/" comes before "~", which puts the path outside the home
    // folder first.
    std::vector<ResultRow> sorted(3);
    sorted[0].folder = QStringLiteral("~/beta");
    sorted[1].folder = QStringLiteral("~/Zeta");
    sorted[2].folder = QStringLiteral("/Volumes/x");
    EXPECT_EQ(OriginsColumnsBrowser::folders(sorted), (QStringList{"/Volumes/x", "~/Zeta", "~/beta"}));

    // A filter that leaves nothing: the empty state, and "Clear Filters".
    r.page->filterField()->setText(QStringLiteral("zzz-nothing"));
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.contentName() == QLatin1String("filtered"); }));
    // The preview is still turned on from the last key press, but with no row left there is
    // nothing to inspect.
    EXPECT_FALSE(drill.showsInspector());
    EXPECT_EQ(drill.footerLeadingText(), QStringLiteral("Example · 0 files"));
    drill.clearFilters();
    // Clearing brings the columns back because the view mode itself was never changed by the
    // filter.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return drill.contentName() == QLatin1String("columns"); }));
    EXPECT_TRUE(r.page->filterField()->text().isEmpty());
    EXPECT_EQ(r.page->state().activeVisibleRows().size(), 5u);

    // Back on the overview the preview key still answers; the row keys do not.
    r.page->setSection(StudioNavSection::sources());
    // The key toggles, so the result is compared with the state found here and not with a fixed
    // value.
    const bool before = search.showsPreview();
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_NE(search.showsPreview(), before);
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_Down, Qt::NoModifier));
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_Space, Qt::NoModifier));
}

TEST(OriginsPageTest, BackStepsAndASourceThatArrivesLater)
{
    PageRig r;
    SearchModel& search = *r.rig.search;
    // The section names a source the store does not hold yet: the overview
    // shows, and the source opens once a change of the store brings it.
    search.setNavSection(StudioNavSection::sources(QStringLiteral("slack")));
    r.page->setSection(StudioNavSection::sources(QStringLiteral("slack")));
    EXPECT_FALSE(r.page->state().selectedSource);
    r.seed();
    // Read right after seeding without running events: the page has kept the name it could not
    // resolve and tries it again as soon as the store changes.
    ASSERT_TRUE(r.page->state().selectedSource);
    EXPECT_EQ(r.page->state().selectedSource->id, QStringLiteral("slack"));
    EXPECT_EQ(r.page->pageName(), QStringLiteral("drill"));

    // The window's back button: the filter first, then the overview, then
    // the page has no step of its own.
    r.page->filterField()->setText(QStringLiteral("slack-1"));
    EXPECT_EQ(r.page->state().activeVisibleRows().size(), 1u);
    // The callback is set only while the page has a step of its own to take back; at the end of
    // the test it must be empty again, or the window would still see a step on the overview.
    ASSERT_TRUE(bool(search.workflowInnerBack));
    search.workflowBack();
    EXPECT_TRUE(r.page->filterField()->text().isEmpty());
    EXPECT_EQ(r.page->state().activeVisibleRows().size(), 5u);
    // One press undoes one step: the filter is gone, but the source stays open until the next
    // press.
    EXPECT_EQ(r.page->pageName(), QStringLiteral("drill"));
    search.workflowBack();
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));
    EXPECT_FALSE(bool(search.workflowInnerBack));
}
