// Draws the sidebar the way the window shows it, in light and dark: the
// standard order with counts and a marked row, and a reordered sidebar with
// folded sections and a hovered header; checks that each picture holds drawn
// content and, when TALLOWMERE_SHOTS names a folder, writes
// sidebar-<state>-<light|dark>.png there for a look by eye.
#include "studio/sidebar/StudioSidebar.h"

#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarLibrarySection.h"
#include "studiowindow/StudioWindowRig.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Answers the summary requests the rig has collected so far, so call it after the sidebar is
// built; requests made later stay open. The counts add up to 1264, the number of files the default
// picture puts in its index status.
void answerCounts(StudioWindowRig& rig)
{
    Engine::RootSummary summary;
    summary.counts.indexedKinds = {{FileKind::image, 812}, {FileKind::screenshot, 96}, {FileKind::pdf, 120},
                                   {FileKind::doc, 33},   {FileKind::video, 41},       {FileKind::audio, 12},
                                   {FileKind::code, 150}};
    for (auto& request : rig.app.summaryRequests)
        if (request.reply) std::exchange(request.reply, nullptr)({summary});
}

// Expects a host that is already shown at 272 by 760, and leaves the shared appearance light with
// no chosen one when done.
void shoot(QWidget& host, const char* state)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::finderSidebar().resolve(appearance));
        host.setPalette(palette);
        // The condition is never true, so this always waits the full time.
        StudioWindowRig::spinUntil([] { return false; }, 250);  // fades settle
        const QImage shot = host.grab().toImage();
        // A grab is in device pixels: at a ratio of 2 the image is 544 by 1520 and divides back to
        // 272 by 760.
        EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(272, 760));
        EXPECT_GE(distinctColours(shot, 20), 20);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/sidebar-%1-%2.png").arg(state, look));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

TEST(StudioSidebarShots, DefaultAndReorderedCollapsed)
{
    AppSettings settings;
    settings.showSidebarItemCounts = true;
    settings.codeRoots = {QStringLiteral("/src")};
    // The collections section is left out while the shared store is empty, so one collection is
    // made before either sidebar is built. It is deleted at the end, after both sidebars are gone,
    // to leave the store as other tests expect it.
    const ProjectCollection trip = CollectionsStore::shared().createCollection(QStringLiteral("Trip"));
    {
        // Each picture has a rig and host of its own in a block, so no fold, order or page carries
        // over from the first to the second.
        StudioWindowRig rig({}, settings);
        rig.appModel->editStatus([](IndexStatus& s) {
            s.files = 1264;
            s.searchable = 1264;
        });
        rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
        QWidget host;
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StudioSidebar(*rig.context, &host));
        host.resize(272, 760);
        host.show();
        answerCounts(rig);
        shoot(host, "default");
    }
    {
        // The rig gets the order and folds as stored settings before the sidebar is built, so the
        // sidebar starts with them rather than being changed on screen.
        StudioWindowRig rig(
            [](UserDefaults& d) {
                d.setText(SidebarSectionOrder::orderKey, QStringLiteral("tags,locations,library,collections,workflows"));
                d.setBool(QStringLiteral("sidebarLibraryExpanded"), false);
                d.setBool(QStringLiteral("sidebarCollectionsExpanded"), false);
            },
            settings);
        // The marked row lies in the workflows, which come last in this order and are not folded,
        // so the mark can still be seen.
        rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads));
        QWidget host;
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* sidebar = new StudioSidebar(*rig.context, &host);
        layout->addWidget(sidebar);
        host.resize(272, 760);
        host.show();
        answerCounts(rig);
        // The pointer rests on the library's header: its chevron shows.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent straight to the header with no leave event after it, so the hover lasts through
        // both the light and the dark picture.
        QApplication::sendEvent(sidebar->header(SidebarSection::library), &enter);
        shoot(host, "reordered-collapsed");
    }
    CollectionsStore::shared().deleteCollection(trip.id);
}

} // namespace
