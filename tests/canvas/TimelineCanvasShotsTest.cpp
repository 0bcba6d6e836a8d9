// Pictures of the timeline page: a week of files in the grid and the empty
// past-24-hours window, light and dark.
#include "studio/canvas/TimelineCanvasView.h"

#include "CanvasPageShots.h"

#include "shelf/RecentlyOpenedStore.h"
#include "Platform/TempFolder.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(TimelineCanvasShots, RowsAndEmptyWindow)
{
    TempFolder files;
    std::vector<ResultRow> rows;
    const QColor colours[] = {QColor(80, 140, 220), QColor(230, 120, 60), QColor(90, 170, 90), QColor(200, 80, 160),
                              QColor(240, 200, 80), QColor(60, 60, 120)};
    for (int index = 0; index < 6; ++index) {
        const QString path = files.file(QStringLiteral("photo-%1.png").arg(index + 1));
        QImage picture(480, 320, QImage::Format_RGB32);
        picture.fill(colours[index]);
        QPainter(&picture).fillRect(QRect(0, 220, 480, 100), colours[(index + 3) % 6]);
        ASSERT_TRUE(picture.save(path));
        ResultRow row;
        row.id = path;
        row.url = path;
        row.name = QFileInfo(path).fileName();
        row.kind = FileKind::image;
        row.size = QFileInfo(path).size();
        row.modified = 1'765'000'000 - index * 3600;
        rows.push_back(row);
    }
    RecentlyOpenedStore::shared().clearAll();
    StudioWindowRig rig;
    rig.search->browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days), false);
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TimelineCanvasView(*rig.context, &host);
    layout->addWidget(view);
    host.resize(960, 600);
    host.show();

    shootCanvasPage(host, QStringLiteral("timeline-rows"), [&] {
        rig.search->setAllRecentRows(rows);
        view->refresh();
        EXPECT_EQ(view->content(), TimelineCanvasRules::Content::rows);
    }, 8);

    rig.search->setAllRecentRows({});
    rig.search->setRecentWindow(StudioTimelineFilter::past24Hours);
    shootCanvasPage(host, QStringLiteral("timeline-empty-24h"), [&] {
        rig.search->setAllRecentRows({});
        rig.search->setIsRecentLoading(false);
        rig.search->setIsRecentFetching(false);
        view->refresh();
        EXPECT_EQ(view->content(), TimelineCanvasRules::Content::empty);
        EXPECT_EQ(view->filter(), StudioTimelineFilter::past24Hours);
    }, 12);
}

} // namespace
