// Draws the result area's grid states, light and dark, through the content
// area the window uses: flat cards with a selection, cards grouped by tags,
// the weaker fold open, and the no-results state while indexing is paused
// or running with a folder out of reach. Each picture must hold drawn
// content; when TALLOWMERE_SHOTS names a folder they are written there as
// <state>-<look>.png for a look by eye.
#include "studio/canvas/CardGridView.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/RowFactsCache.h"
#include "studio/results/ResultsGrid.h"
#include "appcore/IndexStatus.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Writes count PNG files into the folder, numbered from 1, and returns their rows in the same
// order.
std::vector<ResultRow> pictures(const QString& folder, const QString& stem, int count, int hue)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/%1 %2.png").arg(stem).arg(i + 1);
        QImage image(480, 320, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient fill(0, 0, 480, 320);
        // Hues move 29 degrees per picture and wrap at 360: from 190, the ninth starts at 190 +
        // 232 = 422, so 62, and ends at 112.
        fill.setColorAt(0, QColor::fromHsv((hue + i * 29) % 360, 140, 235));
        fill.setColorAt(1, QColor::fromHsv((hue + i * 29 + 50) % 360, 190, 110));
        painter.fillRect(image.rect(), fill);
        painter.end();
        image.save(path);
        // The file is already on disk when its row is made from the path.
        ResultRow row = ResultRow::fromFile(path, FileKind::image);
        // Replaces the size with a fixed series, 210'000, then 214'099 and so on, so the rows do
        // not depend on how well the PNG compressed.
        row.size = 210'000 + i * 4'099;
        rows.push_back(row);
    }
    return rows;
}

enum class Scene { flat, groupedByTags, weakerOpen, noResultsPaused, noResultsIndexing };

// Sets up model, tags and results before the view exists, then grabs the same view once per look.
void shoot(const char* name, Scene scene)
{
    // Declared first and so destroyed last, after the view, the rig and the cache that use its
    // paths.
    TempFolder files;
    AppSettings settings;
    settings.roots = {files.path(), QStringLiteral("/nowhere/Archive")};
    StudioWindowRig rig({}, settings);
    SearchModel& search = *rig.search;
    search.setViewMode(StudioViewMode::grid);
    search.setGroupMode(scene == Scene::groupedByTags ? ItemGroupMode::tags : ItemGroupMode::none);
    search.setGridCardSize(170);
    search.setQuery(scene == Scene::noResultsPaused || scene == Scene::noResultsIndexing ? QStringLiteral("fern fronds")
                                                                                       : QStringLiteral("harbour"));
    const std::vector<ResultRow> ranked = pictures(files.path(), QStringLiteral("Harbour"), 9, 190);
    const std::vector<ResultRow> weaker = pictures(files.path(), QStringLiteral("Quay"), 5, 20);
    // Tags come from these rules, not from the files: pictures 1 and 4 get Red and Blue, 2 and 5
    // only Blue, the other five none. Grouping thus meets files with two tags, one tag and no tag.
    RowFactsCache cache(
        [](const QString& path) {
            if (path.endsWith(QStringLiteral("Harbour 1.png")) || path.endsWith(QStringLiteral("Harbour 4.png")))
                return QList<FileTag>{{QStringLiteral("Red"), 6}, {QStringLiteral("Blue"), 4}};
            if (path.contains(QStringLiteral("Harbour 2")) || path.contains(QStringLiteral("Harbour 5")))
                return QList<FileTag>{{QStringLiteral("Blue"), 4}};
            return QList<FileTag>{};
        },
        [](const QString&) { return std::optional<QString>(); }, true);
    RowFactsCache::installShared(&cache);
    // Asks for the tags ahead of the first draw; the returned lists are not needed here.
    for (const ResultRow& row : ranked) cache.tags(row.url);

    ResultSet set;
    if (scene != Scene::noResultsPaused && scene != Scene::noResultsIndexing) set.ranked = ranked;
    if (scene == Scene::weakerOpen) set.weaker = weaker;
    search.setShowWeaker(scene == Scene::weakerOpen);
    search.setResults(set);
    // Set for an empty result set too: together with loading switched off, it presents a search
    // that has finished and found nothing.
    search.setHasResults(true);
    search.setIsSearchLoading(false);
    IndexStatus status = rig.appModel->status();
    status.paused = scene == Scene::noResultsPaused;
    // Indexing is under way in every scene, so the paused scene has both an activity and the
    // paused flag.
    status.activity = IndexActivity::indexing(4'213, 9'870);
    rig.appModel->setStatus(status);

    StudioCentreView view(*rig.context);
    view.resize(940, 640);
    view.show();
    view.refresh();
    if (scene == Scene::flat) {
        search.select(ranked[1]);
        // Control adds to the selection, leaving the second and fifth cards selected together.
        search.select(ranked[4], Qt::ControlModifier);
    }

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        view.refresh();
        // This first grab is thrown away; it makes the cards draw once so that their thumbnails
        // can arrive during the wait.
        view.grab();
        // The condition is never true, so the whole waiting time is spent.
        StudioWindowRig::spinUntil([] { return false; }, 800);  // thumbnails arrive
        const QImage shot = view.grab().toImage();
        // An area left blank has too few colours to pass.
        EXPECT_GE(distinctColours(shot, 8), 8) << name << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), look));
        }
    }
    // The look was set on shared state, so it is put back to light for the tests that follow.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    // Waits for background work before the cache is withdrawn and the picture folder goes away.
    QThreadPool::globalInstance()->waitForDone(10'000);
    // The shared pointer refers to a local cache, so it must be cleared before this function
    // returns.
    RowFactsCache::installShared(nullptr);
}

} // namespace

// The first argument also names the picture files, as in grid-flat-light.png, so each scene needs
// its own or it would overwrite another's.
TEST(ResultsGridShots, Flat) { shoot("grid-flat", Scene::flat); }
TEST(ResultsGridShots, GroupedByTags) { shoot("grid-grouped-tags", Scene::groupedByTags); }
TEST(ResultsGridShots, WeakerOpen) { shoot("grid-weaker-open", Scene::weakerOpen); }
TEST(ResultsGridShots, NoResultsPaused) { shoot("no-results-paused", Scene::noResultsPaused); }
TEST(ResultsGridShots, NoResultsIndexing) { shoot("no-results-indexing", Scene::noResultsIndexing); }
