// Draws the batch bar over a selection of two pictures (with Compare) and of
// three mixed files, its two menus, the palette bar with a hovered dot and
// the filter popover's colour row with a chosen swatch, light and dark;
// checks each picture holds drawn content and, when TALLOWMERE_SHOTS names
// a folder, writes them there for a look by eye.
#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/ColorPaletteBar.h"
#include "studio/results/FloatingBatchActionBar.h"
#include "shelf/StagingShelfStore.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioHeaderTestSupport.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Without the variable the pictures are checked but not written. With it, the file name joins the
// shot and the look, as in "batch-bar-capsule-light.png"; the folder is made when it does not
// exist yet.
void save(const QImage& shot, const QString& name, const char* look)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(outDir));
    shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QLatin1String(look)));
}

// Writes a gradient picture of 360 by 240 and returns its row. `hue` goes into the first stop
// unchanged, so it has to lie within 0 to 359. The other two stops wrap round: hue 250 gives 290
// and, from 450, 90. Different hues keep the thumbnails apart.
ResultRow picture(const QString& folder, const QString& name, int hue, FileKind kind = FileKind::image)
{
    const QString path = folder + u'/' + name;
    QImage image(360, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 360, 240);
    fill.setColorAt(0, QColor::fromHsv(hue, 170, 235));
    fill.setColorAt(0.6, QColor::fromHsv((hue + 40) % 360, 200, 160));
    fill.setColorAt(1, QColor::fromHsv((hue + 200) % 360, 120, 90));
    painter.fillRect(image.rect(), fill);
    // Painting has to end before the image is saved, since the painter would otherwise stay active
    // on it until the function returns.
    painter.end();
    image.save(path);
    return ResultRow::fromFile(path, kind);
}

// Runs `shoot` once in light and once in dark, with the look's name for the file names. The shared
// flag and the application's appearance are both switched before the call, so the callback can ask
// PlatformFlags which look is on.
template <typename Shoot>
void inBothLooks(Shoot shoot)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        shoot(look);
    }
    // Both settings reach beyond this test, so the chosen appearance is cleared and light applied
    // for the tests that follow.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace

TEST(BatchBarShots, BarOverTheGridAndItsMenus)
{
    StagingShelfStore::shared().clear();
    CollectionsStore::shared().setCollections({});
    // Gives the collection menu an entry above its closing item when it is drawn.
    CollectionsStore::shared().createCollection(QStringLiteral("Harbour Project"));
    TempFolder files;
    AppSettings settings;
    // The rig takes the settings in its constructor, so the root has to be set before it is built.
    settings.roots = {files.path()};
    StudioWindowRig rig({}, settings);
    SearchModel& search = *rig.search;
    std::vector<ResultRow> rows;
    // The hues run from 0 to 250 in steps of 50. The pictures take indexes 0 to 5 and the video
    // that follows takes 6, which the selections below rely on.
    for (int i = 0; i < 6; ++i) rows.push_back(picture(files.path(), QStringLiteral("Harbour %1.png").arg(i + 1), i * 50));
    rows.push_back(picture(files.path(), QStringLiteral("Dock walk.mp4"), 200, FileKind::video));
    search.setQuery(QStringLiteral("harbour"));
    ResultSet set;
    set.ranked = rows;
    search.setResults(set);
    search.setHasResults(true);
    search.setIsSearchLoading(false);

    StudioCentreView view(*rig.context);
    view.resize(900, 560);
    view.show();
    // A plain selection followed by one with Ctrl builds up the pair the way a user would, where
    // the later passes set the ids directly.
    search.select(rows[1]);
    search.select(rows[2], Qt::ControlModifier);
    view.refresh();
    ASSERT_TRUE(view.isBatchBarShown());
    // The view's own state is checked first; the widget may need some turns of the event loop
    // before it is visible, hence the wait.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return view.batchBar()->isVisible(); }));
    EXPECT_TRUE(view.batchBar()->compareButton()->isVisibleTo(view.batchBar()));

    inBothLooks([&](const char* look) {
        // Selected again at the start of the pass, because the light pass ends with three rows
        // selected.
        search.setSelectedIDs({rows[1].id, rows[2].id});
        view.refresh();
        // The condition is never true, so this runs the event loop for the full 700 ms, and its
        // result is of no interest.
        StudioWindowRig::spinUntil([] { return false; }, 700);  // slide in, thumbnails
        const QImage two = view.grab().toImage();
        // A blank or flat grab has one colour or a few and falls well short of 40.
        EXPECT_GE(distinctColours(two, 40), 40) << look;
        save(two, QStringLiteral("batch-bar-two-pictures"), look);
        save(view.batchBar()->grab().toImage(), QStringLiteral("batch-bar-capsule"), look);

        // Two pictures and the video at index 6: with three rows Compare has to go, whatever their
        // kinds.
        search.setSelectedIDs({rows[0].id, rows[3].id, rows[6].id});
        view.refresh();
        StudioWindowRig::spinUntil([] { return false; }, 500);
        EXPECT_FALSE(view.batchBar()->compareButton()->isVisibleTo(view.batchBar())) << look;
        save(view.grab().toImage(), QStringLiteral("batch-bar-three-mixed"), look);

        for (const auto& [menu, name] : {std::pair{view.batchBar()->moreMenu(), "batch-bar-more-menu"},
                                         std::pair{view.batchBar()->collectionMenu(), "batch-bar-collection-menu"}}) {
            // popup() returns at once, where exec() would block until the menu closed and leave no
            // chance to grab it.
            menu->popup(view.mapToGlobal(QPoint(400, 300)));
            StudioWindowRig::spinUntil([] { return false; }, 150);
            const QImage shot = menu->grab().toImage();
            EXPECT_GE(distinctColours(shot, 8), 8) << name << look;
            save(shot, QString::fromLatin1(name), look);
            // Closed before the next menu opens, so that one popup is up at a time.
            menu->hide();
        }
    });
    CollectionsStore::shared().setCollections({});
    // Jobs on the global pool get up to ten seconds to finish while the folder, the rig and the
    // view still exist; these are destroyed when the body ends.
    QThreadPool::globalInstance()->waitForDone(10'000);
}

TEST(BatchBarShots, PaletteBarHoveredAndColourRow)
{
    TempFolder files;
    const ResultRow row = picture(files.path(), QStringLiteral("Sunset.png"), 20);
    QWidget host;
    // The style sheet below selects the host by this name, so its background applies to the host
    // and is not handed down to the bar inside it.
    host.setObjectName(QStringLiteral("paletteHost"));
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(14, 14, 14, 14);
    // The host is the parent of the bar and of the layout and deletes both, so neither needs to be
    // freed here.
    auto* bar = new ColorPaletteBar(row.url, &host);
    column->addWidget(bar);
    host.resize(320, 60);
    host.show();
    // The colours are loaded in the background. The dots can be asked for their place once loading
    // is over and the palette is what the bar shows.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !bar->isLoading(); }));
    ASSERT_EQ(bar->shown(), ColorPaletteBar::Shown::palette);
    const QPointF over = bar->dotRect(1).center();
    // A move without buttons, carrying the position both in the bar and on the screen. sendEvent
    // delivers it before returning, so the hovered bucket can be checked straight away and no real
    // pointer is needed.
    QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    ASSERT_TRUE(bar->hoveredBucket());

    // The popover comes from a second rig that browses the image library with blue as its colour
    // filter, so one swatch is drawn as chosen. It is fetched after the state asks for it to be
    // shown.
    HeaderRig rig;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    rig.search->applyColorFilter(DominantColorName::blue);
    rig.state->setShowingFilterPopover(true);
    StudioFilterPopover* popover = rig.header->filterPopover();
    ASSERT_NE(popover, nullptr);

    inBothLooks([&](const char* look) {
        // The colour is chosen inside the callback, after the look has been switched; read
        // outside, it would be the same for both pictures.
        host.setStyleSheet(QStringLiteral("#paletteHost{background:%1}")
                               .arg(PlatformFlags::shared().isDark() ? QStringLiteral("#1F1F20") : QStringLiteral("#FFFFFF")));
        StudioWindowRig::spinUntil([] { return false; }, 100);
        const QImage palette = host.grab().toImage();
        EXPECT_GE(distinctColours(palette, 12), 12) << look;
        save(palette, QStringLiteral("palette-hover"), look);
        popover->refresh();
        const QImage shot = popover->grab().toImage();
        EXPECT_GE(distinctColours(shot, 20), 20) << look;
        save(shot, QStringLiteral("popover-colour-row"), look);
    });
    QThreadPool::globalInstance()->waitForDone(10'000);
}
