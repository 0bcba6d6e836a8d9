// Draws the list view through the window's content area, light and dark:
// results grouped by tags with dots, a place badge, a selection, a hovered
// row and a collapsed section (list-grouped), and the same list in a
// 600-wide centre, scrolled sideways under the header (list-narrow). Each
// picture must hold drawn content; when TALLOWMERE_SHOTS names a folder
// they are written there as <scene>-<look>.png for a look by eye.
#include "StudioWindowRig.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/RowFactsCache.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/window/StudioCentreView.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QListView>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Draws one scene at the given width, in light and then in dark. The name goes into failure
// messages and picture names. The appearance and the shared row cache belong to the whole process,
// so the end of the function puts them back for the tests that follow.
void shoot(const char* name, int width)
{
    TempFolder files;
    AppSettings settings;
    settings.roots = {files.path()};
    StudioWindowRig rig({}, settings);
    SearchModel& search = *rig.search;
    search.setViewMode(StudioViewMode::list);
    search.setGroupMode(ItemGroupMode::tags);
    search.setSortOrder(StudioSortOrder::nameAsc);
    search.setQuery(QStringLiteral("harbour"));

    struct Made {
        const char* name;
        FileKind kind;
        qint64 size;
        double age;  // days
        QList<FileTag> tags;
    };
    const QList<FileTag> red{{QStringLiteral("Red"), 6}}, blue{{QStringLiteral("Blue"), 4}},
        both{{QStringLiteral("Red"), 6}, {QStringLiteral("Blue"), 4}, {QStringLiteral("Work"), 0}};
    const Made made[] = {
        {"Harbour survey 2026.pdf", FileKind::pdf, 2'450'000, 0.1, both},
        {"harbour-plan.png", FileKind::image, 812'000, 1.2, red},
        {"Harbour lights.mov", FileKind::video, 48'200'000, 3, blue},
        {"quay_notes.md", FileKind::doc, 4'100, 12, blue},
        {"harbour.cpp", FileKind::code, 22'800, 40, {}},
        {"Tide tables.xlsx", FileKind::doc, 96'000, 70, {}},
        {"Harbour walk.mp3", FileKind::audio, 5'300'000, 200, {}},
        {"Archive.zip", FileKind::doc, 0, 400, {}},
    };
    QHash<QString, QList<FileTag>> tags;
    std::vector<ResultRow> ranked;
    // Ages count back from the rig's clock: 1.2 days gives now - 103,680 seconds.
    const double now = rig.clock.wallTime();
    for (const Made& m : made) {
        const QString path = files.file(QString::fromUtf8(m.name));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        // The file on disk is empty, so its size and date are set on the row by hand afterwards.
        ResultRow row = ResultRow::fromFile(path, m.kind);
        row.size = m.size;
        row.modified = now - m.age * 86'400;
        if (m.kind == FileKind::pdf) row.loc = 3;  // a matched page gives a place badge
        tags.insert(path, m.tags);
        ranked.push_back(row);
    }
    // The lambda holds its own copy of the tag map, and the second callback has no value for any
    // path.
    RowFactsCache cache([tags](const QString& path) { return tags.value(path); },
                        [](const QString&) { return std::optional<QString>(); }, true);
    // This hands out the address of a local, so it must be taken back before the function returns.
    RowFactsCache::installShared(&cache);
    search.setCollapsedSections({QStringLiteral("tag-untagged")});
    ResultSet set;
    set.ranked = ranked;
    search.setResults(set);
    search.setHasResults(true);
    search.setIsSearchLoading(false);

    StudioCentreView view(*rig.context);
    view.resize(width, 520);
    view.show();
    view.refresh();
    // Selection and hover go to different rows, the .mov and the .md file, so that one picture
    // shows both states.
    search.select(ranked[2]);
    StudioMultiColumnListView* list = view.resultsList();
    list->setWindowInactiveOverride(false);
    list->reload();
    list->rowHoverEntered(ranked[3].id);

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        view.refresh();
        list->update();
        list->list()->viewport()->update();
        // The first grab is thrown away. The condition below is constantly false, so the event
        // loop runs for the full 300 and late updates reach the second grab, which is the one
        // checked and saved.
        view.grab();
        StudioWindowRig::spinUntil([] { return false; }, 300);
        const QImage shot = view.grab().toImage();
        // A blank picture has a single colour, so this fails when nothing was painted.
        EXPECT_GE(distinctColours(shot, 8), 8) << name << look;
        // An unset variable reads as an empty array, and then no file is written.
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), look));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    // Jobs still in the pool could ask for the shared cache, so they finish before it is
    // withdrawn.
    QThreadPool::globalInstance()->waitForDone(10'000);
    RowFactsCache::installShared(nullptr);
}

} // namespace

TEST(ListViewShots, Grouped) { shoot("list-grouped", 940); }
TEST(ListViewShots, Narrow) { shoot("list-narrow", 600); }
