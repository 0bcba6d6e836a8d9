// Draws the home launchpad offscreen in light and dark for three states: the
// launchpad with recent files, an access pill and origins; the same under
// the privacy shield; and the pinned band expanded. Checks each picture
// holds drawn content and, when TALLOWMERE_SHOTS names a folder, writes
// home-<state>-<light|dark>.png there for a look by eye.
#include "studio/canvas/HomeLaunchpadView.h"

#include "studio/canvas/HomeLinkButton.h"
#include "studio/canvas/HomePinnedRows.h"
#include "studio/canvas/HomeShowcaseBand.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "studiowindow/StudioWindowRig.h"

#include "Platform/Calendar.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A small picture with a gradient and a band, in a colour of its own.
QString makePicture(const QString& path, int hue)
{
    // A new QImage starts with undefined pixels; the gradient covers the full rectangle, so none
    // of them reach the file.
    QImage picture(320, 220, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 240));
    // QColor takes hues from 0 to 359, hence the remainder. For the tenth picture the hue is 333:
    // 333 + 40 wraps to 13 here, and 333 + 180 wraps to 153 for the band.
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 160, 160));
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(QRect(0, 150, 320, 70), QColor::fromHsv((hue + 180) % 360, 140, 110));
    painter.end();
    picture.save(path, "PNG");
    return path;
}

SearchHit pictureHit(const QString& path, double modified)
{
    SearchHit hit;
    hit.path = path;
    hit.kind = FileKind::image;
    hit.modified = modified;
    hit.size = 184'000;
    return hit;
}

// The name is the part after the last slash, and the URL is the bare path behind a prefix, so the
// path has to be absolute.
SourceFileItem originFile(const QString& path, double modified)
{
    SourceFileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.url = QStringLiteral("file://") + path;
    item.size = 2'400'000;
    item.modified = modified;
    return item;
}

DiscoveredSourceCluster shotOrigin(const QString& id, const QString& title, const QString& icon, QList<SourceFileItem> items)
{
    DiscoveredSource source;
    source.id = id;
    source.title = title;
    source.subtitle = id;
    source.icon = icon;
    return {source, std::move(items)};
}

} // namespace

// A single home is reused for all six pictures. Each pass must therefore leave the shield off and
// the pinned band collapsed for the next.
TEST(HomeLaunchpadShots, EveryStateDrawsInBothAppearances)
{
    TempFolder files;
    std::vector<SearchHit> recent;
    QStringList pictures;
    // Fourteen pictures are more than the ten rows awaited under the shield, and the expanded band
    // must show them all. Steps of 37 degrees give each its own hue, and the times fall by an hour
    // each, newest first.
    for (int i = 0; i < 14; ++i) {
        const QString path = makePicture(files.file(QStringLiteral("IMG_%1.png").arg(2040 + i)), (i * 37) % 360);
        pictures << path;
        recent.push_back(pictureHit(path, 1'780'000'000 - i * 3600));
    }
    const QString missing = files.file(QStringLiteral("Archive"));  // never made: needs access

    AppSettings settings;
    settings.roots = {files.path(), missing};
    StudioWindowRig rig({}, settings);
    IndexStatus status;
    // 449 files fewer are searchable than known, so the status line has two differing counts to
    // work with.
    status.files = 12480;
    status.searchable = 12031;
    rig.appModel->setStatus(status);
    // The feed as the model holds it (the shield filters these hits).
    rig.search->setRecentHits(recent);

    TempFolder storeDir;
    PinnedFilesStore pinned(storeDir.path());
    pinned.pin(pictures);
    OriginsStore origins;
    // The file times fall from 9 to 2 across the four origins, and the last one has a long title
    // to show how a card copes with it.
    origins.setClusters(
        {shotOrigin(QStringLiteral("unsplash.com"), QStringLiteral("Unsplash"), QStringLiteral("globe"),
                {originFile(pictures[0], 9), originFile(pictures[1], 8), originFile(pictures[2], 7)}),
         shotOrigin(QStringLiteral("github.com"), QStringLiteral("GitHub"), QStringLiteral("globe"),
                {originFile(pictures[3], 6), originFile(pictures[4], 5)}),
         shotOrigin(QStringLiteral("screenshots"), QStringLiteral("Screenshots"), QStringLiteral("globe"),
                {originFile(pictures[5], 4)}),
         shotOrigin(QStringLiteral("mail"), QStringLiteral("Mail Attachments From Colleagues"), QStringLiteral("globe"),
                {originFile(pictures[6], 3), originFile(pictures[7], 2)})});

    HomeLaunchpadView::Stores stores;
    // The home is handed plain pointers, so both stores are declared before it and outlive it.
    stores.origins = &origins;
    stores.pinned = &pinned;
    // A fixed morning keeps the greeting the same whenever the pictures are drawn.
    stores.now = [] { return *Calendar::current().date(2026, 3, 2, 9, 30); };
    HomeLaunchpadView home(*rig.context, stores);
    // Without this the widget would not paint its own Window colour, which the loop below sets for
    // each appearance.
    home.setAutoFillBackground(true);
    home.resize(1100, 1000);
    home.show();
    HomeShowcaseBand* band = home.showcaseBand();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !band->pinnedRows().isLoading(); }));

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    // The wait's condition is never true, so each of the six shots spends the full time letting
    // thumbnails arrive.
    auto shoot = [&](const char* state, const char* look) {
        // Thumbnails load off the GUI thread and repaint as they land.
        StudioWindowRig::spinUntil([] { return false; }, 1500);
        const QImage shot = home.grab().toImage();
        // A grab is measured in device pixels: at a ratio of 2 it is 2200 by 2000, which divides
        // back to 1100 by 1000.
        EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(1100, 1000));
        EXPECT_GE(distinctColours(shot, 40), 40) << state << " " << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/home-%1-%2.png").arg(state, look));
        }
    };
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        // The shared flag, the application and the home's own palette each have to change,
        // followed by a refresh, or a picture could mix light and dark parts.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = home.palette();
        palette.setColor(QPalette::Window, Tokens::finderCanvas().resolve(appearance));
        home.setPalette(palette);
        home.refresh();

        // Set on each pass, because the one before ended in the pinned mode.
        rig.search->setHomeShowcaseMode(HomeShowcaseMode::recentlyAdded, status.searchable);
        shoot("launchpad", look);

        PrivacyShieldStore::shared().setIsActive(true);
        // Turning the shield on or off can start the pinned rows loading again, so the test waits
        // after both switches; a shot taken earlier could show a half-filled band.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !band->pinnedRows().isLoading(); }));
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return band->displayedRows().size() == 10; }));
        shoot("shield", look);
        PrivacyShieldStore::shared().setIsActive(false);
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !band->pinnedRows().isLoading(); }));

        rig.search->setHomeShowcaseMode(HomeShowcaseMode::pinned, status.searchable);
        // Clicking toggles the band, so it is clicked only when collapsed; the click after the
        // shot folds it again.
        if (!band->isPinnedShowcaseExpanded()) {
            ASSERT_NE(band->expandButton(), nullptr);
            band->expandButton()->click();
        }
        ASSERT_EQ(band->displayedRows().size(), 14u);
        shoot("pinned-expanded", look);
        band->expandButton()->click();
    }
    // The flags, the appearance and the shield are shared by the whole process, so they are put
    // back for the tests that follow.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    PrivacyShieldStore::shared().setIsActive(false);
    // Thumbnail jobs may still be reading the pictures; up to ten seconds are given for them to
    // end before the temporary folders are destroyed.
    QThreadPool::globalInstance()->waitForDone(10'000);
}
