#include "studio/canvas/CardGridView.h"
#include "components/SmoothFastScrubber.h"
#include "playback/FakePlaybackBackend.h"
#include "Platform/NotificationCenter.h"
#include "playback/HoverScrubPreview.h"
#include "playback/PreviewPlayback.h"
#include "playback/ScrubFixtures.h"
#include "prefs/CoreNotifications.h"
#include "components/CardFrameMotion.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "studio/results/GridCell.h"
#include "extract/MediaFixtures.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

std::vector<ResultRow> pictures(int count, const QString& folder = QStringLiteral("/grid"))
{
    std::vector<ResultRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.url = QStringLiteral("%1/picture-%2.png").arg(folder).arg(i);
        row.id = row.url;
        row.name = QStringLiteral("picture-%1.png").arg(i);
        row.kind = FileKind::image;
        rows.push_back(row);
    }
    return rows;
}

// A press and release (or a double click) at `at` in the viewport.
void click(QWidget* viewport, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false)
{
    const QPointF local(at);
    const QPointF global = viewport->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(viewport, &release);
    if (!twice) return;
    QMouseEvent again(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &again);
    QCoreApplication::sendEvent(viewport, &release);
}

struct GridRig {
    StudioWindowRig rig;
    CardGridView grid{*rig.context};

    explicit GridRig(int width = 600, int height = 500)
    {
        rig.search->setGridCardSize(200);
        grid.resize(width, height);
        grid.show();
    }
    QPoint centreOf(const QString& id) const { return grid.cardRect(id).center().toPoint(); }
    int columnWrites(const std::function<void()>& act)
    {
        int writes = 0;
        auto connection = QObject::connect(rig.search.get(), &SearchModel::changed, [&](SearchModel::Field field) {
            if (field == SearchModel::Field::columns) ++writes;
        });
        act();
        QObject::disconnect(connection);
        return writes;
    }
};

} // namespace

TEST(CardGridView, ScrubberAndTrailingRoomFrom24Rows)
{
    GridRig g;
    for (const auto& [count, scrubber] : {std::pair{23, false}, std::pair{24, true}}) {
        g.grid.setRows(pictures(count));
        EXPECT_EQ(g.grid.scrubber()->isVisible(), scrubber) << count;
        double right = 0;
        for (const auto& cell : g.grid.placement().cells) right = std::max(right, cell.rect.right());
        EXPECT_LE(right, g.grid.viewport()->width() - (scrubber ? 22 : 12) + 1e-9) << count;
        if (scrubber) EXPECT_GE(g.grid.scrubber()->geometry().left(), int(right));
    }
}

// The cards take the style the window's model (and so View > Style and the
// settings) chose: the studio style lays out taller cells than the plain one.
TEST(CardGridView, CardsFollowTheChosenStyle)
{
    GridRig g;
    g.rig.search->setGridCardStyle(GridCardStyle::finder);
    g.grid.setRows(pictures(4));
    QCoreApplication::processEvents();
    ASSERT_FALSE(g.grid.placement().cells.empty());
    const double plain = g.grid.placement().cells[0].rect.height();
    g.rig.search->setGridCardStyle(GridCardStyle::studio);
    QCoreApplication::processEvents();
    g.grid.setRows(pictures(4));
    EXPECT_GT(g.grid.placement().cells[0].rect.height(), plain);
    g.rig.search->setGridCardStyle(GridCardStyle::finder);
}

TEST(CardGridView, PaintsOnlyTheVisibleCards)
{
    GridRig g;
    std::vector<int> painted;
    for (const int count : {100, 10'000}) {
        g.grid.setRows(pictures(count));
        g.grid.viewport()->grab();
        painted.push_back(g.grid.paintedCells());
        EXPECT_EQ(g.grid.rowCount(), count);
    }
    EXPECT_GT(painted[0], 0);
    EXPECT_EQ(painted[0], painted[1]);
    // Scrolled far down the same window of cards is drawn.
    g.grid.verticalScrollBar()->setValue(g.grid.verticalScrollBar()->maximum() / 2);
    g.grid.viewport()->grab();
    EXPECT_LE(g.grid.paintedCells(), painted[0] + g.grid.placement().columns.count);
}

TEST(CardGridView, ClicksSelectAndDoubleClickOpensThroughTheModel)
{
    GridRig g;
    const QString folder = g.rig.dir.path();
    const auto rows = pictures(6, folder);
    for (const ResultRow& row : rows) {
        QFile file(row.url);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    g.grid.setRows(rows);
    SearchModel& search = *g.rig.search;

    click(g.grid.viewport(), g.centreOf(rows[1].id));
    EXPECT_EQ(search.selection(), rows[1].id);
    click(g.grid.viewport(), g.centreOf(rows[3].id), Qt::ControlModifier);
    EXPECT_TRUE(search.isSelected(rows[1]));
    EXPECT_TRUE(search.isSelected(rows[3]));
    // The empty canvas beside the cards selects nothing.
    click(g.grid.viewport(), QPoint(3, 3));
    EXPECT_TRUE(search.isSelected(rows[3]));

    click(g.grid.viewport(), g.centreOf(rows[4].id), Qt::NoModifier, true);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !g.rig.engine.openedRows.empty(); }));
    EXPECT_EQ(g.rig.engine.openedRows.front().url, rows[4].url);
}

TEST(CardGridView, ContextMenuSelectsTheCardAndPutsTheHostItemsFirst)
{
    GridRig g;
    const auto rows = pictures(3);
    g.grid.setRows(rows);
    QString extendedFor;
    g.grid.setMenuExtender([&](QMenu& menu, const ResultRow& row) {
        extendedFor = row.id;
        menu.addAction(QStringLiteral("Remove from Collection"));
    });
    std::unique_ptr<QMenu> menu(g.grid.contextMenuFor(rows[2]));
    EXPECT_EQ(extendedFor, rows[2].id);
    EXPECT_EQ(g.rig.search->selection(), rows[2].id);
    ASSERT_GE(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Remove from Collection"));
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    int removes = 0;
    for (QAction* action : menu->actions()) removes += action->text() == QStringLiteral("Remove from Collection");
    EXPECT_EQ(removes, 1);

    // Without an extender the shared menu starts with its own items.
    g.grid.setMenuExtender({});
    std::unique_ptr<QMenu> plain(g.grid.contextMenuFor(rows[0]));
    EXPECT_NE(plain->actions().front()->text(), QStringLiteral("Remove from Collection"));
}

// A right click on the grid's empty background shows the background menu
// (new folder, paste, view, sort, group, select all); on a card, the card's.
TEST(CardGridView, ARightClickOnTheEmptyBackgroundShowsTheBackgroundMenu)
{
    GridRig g;
    const auto rows = pictures(3);
    g.grid.setRows(rows);
    QCoreApplication::processEvents();
    const auto rightClick = [&g](const QPoint& point) -> QStringList {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, g.grid.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(g.grid.viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList titles;
        if (!menu) return titles;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) titles.append(action->text());
        menu->close();
        QCoreApplication::processEvents();
        return titles;
    };
    const QPoint empty(300, g.grid.viewport()->height() - 10);
    ASSERT_FALSE(g.grid.rowAt(empty).has_value());
    const QStringList background = rightClick(empty);
    ASSERT_FALSE(background.isEmpty()) << "a menu shows on the background";
    EXPECT_TRUE(background.front().startsWith(QStringLiteral("New Folder")));
    EXPECT_TRUE(background.back().startsWith(QStringLiteral("Select All")));
    const QStringList card = rightClick(g.centreOf(rows[1].id));
    ASSERT_FALSE(card.isEmpty());
    EXPECT_NE(card, background);
}

TEST(CardGridView, PinchAndCtrlWheelZoomThroughOnePath)
{
    GridRig g;
    g.grid.setRows(pictures(40));
    SearchModel& search = *g.rig.search;
    search.setGridCardSize(240);

    struct Case {
        std::vector<double> steps;
        double size;
    };
    // The scale is the product of (1 + step) against the size at the pinch's start.
    const Case cases[] = {
        {{0.5}, 360}, {{0.5, 0.5}, 400}, {{0.5, 0.5, -0.5}, 270}, {{-0.9}, 64}, {{0.1, -0.1}, 237.6},
    };
    for (const Case& c : cases) {
        search.setGridCardSize(240);
        for (const double step : c.steps) g.grid.zoomStep(step);
        EXPECT_DOUBLE_EQ(search.gridCardSize(), c.size);
        EXPECT_EQ(g.grid.gestureBaseCardSize(), 240.0);
        g.grid.endZoom();
        EXPECT_FALSE(g.grid.gestureBaseCardSize());
    }

    // A second pinch starts from the size the first left; native events drive it.
    search.setGridCardSize(240);
    const QPointF at(100, 100);
    const auto* device = QPointingDevice::primaryPointingDevice();
    auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, device, 2, at, at, at, value, QPointF());
        QCoreApplication::sendEvent(g.grid.viewport(), &event);
    };
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, 0.25);
    send(Qt::EndNativeGesture, 0);
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, 0.2);
    send(Qt::EndNativeGesture, 0);
    EXPECT_DOUBLE_EQ(search.gridCardSize(), 360);

    // Ctrl+wheel: one notch is a one-step pinch; a plain wheel scrolls instead.
    search.setGridCardSize(200);
    QWheelEvent notch(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g.grid.viewport(), &notch);
    EXPECT_DOUBLE_EQ(search.gridCardSize(), 220);
    EXPECT_FALSE(g.grid.gestureBaseCardSize());
    QWheelEvent plain(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g.grid.viewport(), &plain);
    EXPECT_DOUBLE_EQ(search.gridCardSize(), 220);
    EXPECT_GT(g.grid.verticalScrollBar()->value(), 0);
}

TEST(CardGridView, ServesScrollRequestsAndClearsThem)
{
    GridRig g;
    const auto rows = pictures(300);
    g.grid.setRows(rows);
    SearchModel& search = *g.rig.search;
    search.setScrollTargetID(rows[250].id);
    EXPECT_FALSE(search.scrollTargetID());
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        const QRectF card = g.grid.cardRect(rows[250].id);
        return card.top() >= 0 && card.bottom() <= g.grid.viewport()->height();
    }));
    // An unknown id is cleared too and moves nothing.
    const int value = g.grid.verticalScrollBar()->value();
    search.setScrollTargetID(QStringLiteral("/nowhere"));
    EXPECT_FALSE(search.scrollTargetID());
    EXPECT_EQ(g.grid.verticalScrollBar()->value(), value);

    // A scrubber jump brings the row's top to the top of the view.
    g.grid.scrubber()->jumpToIndex(120);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return std::abs(g.grid.cardRect(rows[120].id).top() - 12) < 1; }));

    // A new identity starts from the top.
    g.grid.setScrollIdentity(QStringLiteral("recent-grid-tag-Red-Recently Added"));
    EXPECT_EQ(g.grid.verticalScrollBar()->value(), 0);
}

// A renamed card: the selection takes the new path before the grid gets the
// rows in their new order, and the card is brought into view once they come.
TEST(CardGridView, ARenamedSelectionIsShownWhenTheRowsHoldIt)
{
    GridRig g;
    std::vector<ResultRow> rows = pictures(300);
    g.grid.setRows(rows);
    SearchModel& search = *g.rig.search;
    search.setSelection(rows[0].id);
    QCoreApplication::processEvents();
    ASSERT_EQ(g.grid.verticalScrollBar()->value(), 0);

    ResultRow renamed = rows[0];
    renamed.url = renamed.id = QStringLiteral("/grid/zz-last.png");
    renamed.name = QStringLiteral("zz-last.png");
    search.setSelection(renamed.id);
    QCoreApplication::processEvents();
    rows.erase(rows.begin());
    rows.push_back(renamed);
    g.grid.setRows(rows);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        const QRectF card = g.grid.cardRect(renamed.id);
        return !card.isNull() && card.top() >= 0 && card.bottom() <= g.grid.viewport()->height();
    }));

    // Only the first rows after the change: later rows leave the scroll alone.
    g.grid.verticalScrollBar()->setValue(0);
    g.grid.setRows(rows);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid.verticalScrollBar()->value(), 0);
}

// The scrubber of a grouped grid walks the sections' rows in display order,
// read where the grid keeps them: each index names the row a plain walk of
// the sections gives, empty sections passed over, and its card is the one
// a jump brings to the top.
TEST(CardGridView, ScrubberWalksTheSectionsRowsInOrder)
{
    GridRig g(600, 300);
    // Each row 40 days after the one before, so every row has a date label of its own.
    int made = 0;
    const auto section = [&](const QString& title, int count) {
        CardGridSection s{title, pictures(count, QStringLiteral("/grid/") + title)};
        for (ResultRow& row : s.rows) row.modified = 1'500'000'000 + double(made++) * 40 * 86'400;
        return s;
    };
    std::vector<CardGridSection> sections = {section(QStringLiteral("A"), 30), section(QStringLiteral("B"), 0),
                                             section(QStringLiteral("C"), 40), section(QStringLiteral("D"), 0),
                                             section(QStringLiteral("E"), 1)};
    std::vector<ResultRow> walk;
    for (const CardGridSection& s : sections) walk.insert(walk.end(), s.rows.begin(), s.rows.end());
    g.grid.setSections(sections);
    SmoothFastScrubber& scrubber = *g.grid.scrubber();
    ASSERT_TRUE(scrubber.isVisible());
    const double now = 1'800'000'000;
    for (const int index : {0, 29, 30, 31, 69, 70, 50}) {
        scrubber.jumpToIndex(index);
        EXPECT_EQ(scrubber.bubbleDate(now), ScrubberGeometry::dateLabel(walk[size_t(index)].modified, now)) << index;
        EXPECT_EQ(scrubber.bubblePosition(), QStringLiteral("%1 of 71").arg(index + 1));
    }
    // The last jump (the 51st row, C's 21st) brings its card to the top.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return std::abs(g.grid.cardRect(walk[50].id).top() - 12) < 1; }));
    // A long list the grid lets go is ended off the GUI thread, and ended:
    // the last other holder of one of its ids is left alone with it.
    QString held;
    {
        std::vector<ResultRow> many = pictures(5000, QStringLiteral("/many"));
        held = many[4321].id;
        g.grid.setRows(std::move(many));
    }
    EXPECT_FALSE(held.isDetached());
    // New rows are read in their turn, and the old ones are no longer walked.
    g.grid.setRows(pictures(25, QStringLiteral("/other")));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return held.isDetached(); }));
    scrubber.jumpToIndex(24);
    EXPECT_EQ(scrubber.bubblePosition(), QStringLiteral("25 of 25"));
    QScrollBar* bar = g.grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return bar->value() == bar->maximum(); }));
}

TEST(CardGridView, WritesTheColumnCountOnlyWhenItChanges)
{
    // Tall enough that no scroll bar takes width from the cards.
    GridRig g(600, 6000);
    g.grid.setRows(pictures(10));
    SearchModel& search = *g.rig.search;
    EXPECT_EQ(search.columns(), 2);
    EXPECT_EQ(g.columnWrites([&] { g.grid.resize(610, 6000); }), 0);
    EXPECT_EQ(g.columnWrites([&] { g.grid.resize(900, 6000); }), 1);
    EXPECT_EQ(search.columns(), 4);
    // A card-size change relays out with the same rule.
    EXPECT_EQ(g.columnWrites([&] { search.setGridCardSize(100); }), 1);
    EXPECT_EQ(search.columns(), 8);
    // From 24 rows the scrubber's room counts: at 858 pt four columns of 200
    // fit beside 12 + 12 but not beside 12 + 22.
    search.setGridCardSize(200);
    g.grid.resize(858, 6000);
    EXPECT_EQ(search.columns(), 4);
    g.grid.setRows(pictures(24));
    EXPECT_EQ(search.columns(), 3);
}

// The pointer across a video card's picture scrubs its frames; the play
// button in the middle plays it inline; leaving ends the scrub.
TEST(CardGridView, VideoCardsScrubUnderThePointerAndPlayFromTheButton)
{
    TempFolder media;
    const QString clip = MediaFixtures::video(media.file(QStringLiteral("walk.mp4")), 6, false);
    if (clip.isEmpty()) GTEST_SKIP() << "ffmpeg cannot write the clip";
    auto fake = std::make_unique<FakePlaybackBackend>();
    PreviewPlayback::shared().setBackend(std::move(fake));

    GridRig g;
    const ResultRow row = scrubVideoRow(clip, 2, 3, double(QFileInfo(clip).lastModified().toSecsSinceEpoch()));
    g.grid.setRows({row});
    QCoreApplication::processEvents();
    const QRectF box = GridCell::thumbnailBox(g.grid.cardRect(row.id), row,
                                              CardGridLayout::cardHeight(row, g.rig.search->gridCardSize()),
                                              GridCellSettings::current());
    QWidget* viewport = g.grid.viewport();
    const QPointF centre = box.center();
    QMouseEvent move(QEvent::MouseMove, centre, viewport->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);

    const HoverScrubPreview& scrub = g.grid.hoverScrub();
    ASSERT_TRUE(scrub.isHovering());
    EXPECT_EQ(scrub.hoveredKey(), row.previewKey());
    EXPECT_NEAR(*scrub.scrubbedTime(), 4, 0.2) << "the middle of 0 … 8 s around the moment";
    QElapsedTimer clock;
    clock.start();
    while (scrub.scrubbedImage().isNull() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(scrub.scrubbedImage().isNull());
    EXPECT_LE(scrub.scrubbedImage().width(), HoverScrubPreview::maxWidth);

    QStringList revealed;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview, [&](const QString&, const NotificationCenter::Payload& payload) {
            revealed << payload.value(CoreNotifications::objectKey).value<ResultRow>().url;
        });
    click(viewport, centre.toPoint());
    EXPECT_TRUE(PreviewPlayback::shared().isCurrent(row));
    EXPECT_EQ(PreviewPlayback::shared().owner(), PlaybackOwner::studio);
    EXPECT_EQ(revealed, QStringList{row.url});

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(scrub.isHovering());
    EXPECT_TRUE(scrub.scrubbedImage().isNull());
    PreviewPlayback::shared().stop();
}

// A studio card's frame eases toward a new hover (0.12 s; 0.05 s under
// reduce motion) or selection (0.08 s; 0.04 s) instead of switching at once;
// a card that was off screen when it changed shows its new frame at once.
TEST(CardGridView, CardFramesEaseHoverAndSelectionOnScreenOnly)
{
    struct Case {
        bool reduceMotion;
        int hoverMilliseconds;
        int selectionMilliseconds;
    };
    for (const Case c : {Case{false, 120, 80}, Case{true, 50, 40}}) {
        SCOPED_TRACE(c.reduceMotion ? "reduce motion" : "full motion");
        PlatformFlags::shared().setReduceMotion(c.reduceMotion);
        GridRig g;
        g.rig.search->setGridCardStyle(GridCardStyle::studio);
        const auto rows = pictures(400);
        g.grid.setRows(rows);
        QCoreApplication::processEvents();
        QWidget* viewport = g.grid.viewport();
        viewport->grab();
        const CardFrameMotion& motion = g.grid.frameMotion();
        const ResultRow& first = rows.front();
        EXPECT_EQ(motion.motionOf(first.id), nullptr) << "a card first shown rests";

        const QPointF centre = g.grid.cardRect(first.id).center();
        QMouseEvent move(QEvent::MouseMove, centre, viewport->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        viewport->grab();
        const QVariantAnimation* hover = motion.motionOf(first.id);
        ASSERT_NE(hover, nullptr) << "the hover eases in";
        EXPECT_EQ(hover->duration(), c.hoverMilliseconds);
        EXPECT_EQ(hover->startValue().toDouble(), 0.0);
        EXPECT_EQ(hover->endValue().toDouble(), 1.0);
        EXPECT_EQ(hover->easingCurve(), StudioAnimation::easeOut());

        g.rig.search->select(first);
        viewport->grab();
        const QVariantAnimation* selection = motion.motionOf(first.id);
        ASSERT_NE(selection, nullptr) << "the selection eases in";
        EXPECT_EQ(selection->duration(), c.selectionMilliseconds);

        // The last card lies far below the viewport: selected there, it
        // shows its selected frame at once when scrolled into view.
        const ResultRow& last = rows.back();
        ASSERT_FALSE(QRectF(viewport->rect()).intersects(g.grid.cardRect(last.id)));
        g.rig.search->select(last);
        viewport->grab();
        g.grid.verticalScrollBar()->setValue(g.grid.verticalScrollBar()->maximum());
        ASSERT_TRUE(QRectF(viewport->rect()).intersects(g.grid.cardRect(last.id)));
        viewport->grab();
        EXPECT_EQ(motion.motionOf(last.id), nullptr) << "off screen, at once";
    }
    PlatformFlags::shared().setReduceMotion(false);
    GridRig reset;
    reset.rig.search->setGridCardStyle(GridCardStyle::finder);
}

// The fold of weaker matches opens with its spring: the weaker cards fade in
// from nothing as its time runs, and on closing stay placed until they have
// faded out. A grid off screen folds at once.
TEST(CardGridView, TheFoldOpensAndClosesWithItsSpring)
{
    GridRig g;
    const auto rows = pictures(6);
    g.grid.setRows({rows.begin(), rows.begin() + 3});
    const std::vector<ResultRow> weaker(rows.begin() + 3, rows.end());
    const auto weakerCells = [&g] {
        int count = 0;
        for (size_t i = 0; i < g.grid.placement().cells.size(); ++i)
            if (g.grid.placement().cells[i].section == 1) ++count;
        return count;
    };
    g.grid.setFold(weaker, false, [] {});
    QCoreApplication::processEvents();
    ASSERT_EQ(g.grid.foldMotion(), nullptr);

    g.grid.setFold(weaker, true, [] {});
    auto* opening = const_cast<QVariantAnimation*>(g.grid.foldMotion());
    ASSERT_NE(opening, nullptr) << "the fold opens with motion";
    EXPECT_EQ(opening->duration(), StudioAnimation::of(StudioAnimation::Motion::fold).milliseconds());
    EXPECT_EQ(weakerCells(), 3);
    opening->setCurrentTime(0);
    EXPECT_EQ(g.grid.foldProgress(), 0.0);
    opening->setCurrentTime(opening->duration() / 2);
    EXPECT_GT(g.grid.foldProgress(), 0.0);
    EXPECT_LT(g.grid.foldProgress(), 1.0);
    opening->setCurrentTime(opening->duration());
    EXPECT_EQ(g.grid.foldProgress(), 1.0);
    EXPECT_EQ(g.grid.foldMotion(), nullptr);

    g.grid.setFold(weaker, false, [] {});
    auto* closing = const_cast<QVariantAnimation*>(g.grid.foldMotion());
    ASSERT_NE(closing, nullptr) << "the fold closes with motion";
    closing->setCurrentTime(closing->duration() / 2);
    EXPECT_EQ(weakerCells(), 3) << "the weaker cards stay while they fade";
    EXPECT_LT(g.grid.foldProgress(), 1.0);
    closing->setCurrentTime(closing->duration());
    EXPECT_EQ(weakerCells(), 0);
    EXPECT_EQ(g.grid.foldProgress(), 1.0);

    g.grid.hide();
    g.grid.setFold(weaker, true, [] {});
    EXPECT_EQ(g.grid.foldMotion(), nullptr) << "off screen, at once";
    EXPECT_EQ(weakerCells(), 3);
}

// A card's frame runs from the shown colours to the new look as the
// animation's time is driven through it; under instant motion it lands at
// once.
TEST(CardGridView, CardFrameRunsFromStartToEndColours)
{
    QWidget surface;
    CardFrameMotion motion(&surface);
    const CardFrameMotion::Frame plain{QColor(255, 255, 255, 51), QColor(0, 0, 0, 13)};
    const CardFrameMotion::Frame selected{QColor(60, 60, 61), QColor(0, 0, 0, 41)};
    const QString id = QStringLiteral("card");
    motion.frame(id, plain, false, false);
    motion.frame(id, selected, true, false);
    auto* running = const_cast<QVariantAnimation*>(motion.motionOf(id));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->duration(), StudioAnimation::of(StudioAnimation::Motion::selection).milliseconds());
    running->setCurrentTime(0);
    EXPECT_EQ(motion.frame(id, selected, true, false).fill, plain.fill);
    running->setCurrentTime(running->duration() / 2);
    const QColor halfway = motion.frame(id, selected, true, false).fill;
    EXPECT_NE(halfway, plain.fill);
    EXPECT_NE(halfway, selected.fill);
    running->setCurrentTime(running->duration());
    EXPECT_EQ(motion.frame(id, selected, true, false).fill, selected.fill);
    EXPECT_EQ(motion.frame(id, selected, true, false).border, selected.border);
    EXPECT_EQ(motion.motionOf(id), nullptr);

    StudioAnimation::setInstant(true);
    EXPECT_EQ(motion.frame(id, plain, false, false).fill, plain.fill) << "instant motion";
    EXPECT_EQ(motion.motionOf(id), nullptr);
    StudioAnimation::setInstant(false);
}

// The frame a card shows during a change: it starts from the colours shown
// before (no jump), ends at the new look, and a change of the window's
// active state alone (no animated flag changed) shows at once.
TEST(CardGridView, CardFrameColoursMoveFromTheShownLook)
{
    QWidget surface;
    CardFrameMotion motion(&surface);
    const CardFrameMotion::Frame plain{QColor(255, 255, 255, 51), QColor(0, 0, 0, 13)};
    const CardFrameMotion::Frame hovered{QColor(0, 0, 0, 10), QColor(0, 0, 0, 23)};
    const CardFrameMotion::Frame inactive{QColor(10, 20, 30, 40), QColor(0, 0, 0, 20)};
    const QString id = QStringLiteral("card");

    EXPECT_EQ(motion.frame(id, plain, false, false).fill, plain.fill);
    const CardFrameMotion::Frame first = motion.frame(id, hovered, false, true);
    EXPECT_EQ(first.fill, plain.fill) << "the change starts from the shown look";
    EXPECT_EQ(first.border, plain.border);
    ASSERT_NE(motion.motionOf(id), nullptr);
    QElapsedTimer clock;
    clock.start();
    while (motion.motionOf(id) && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const CardFrameMotion::Frame settled = motion.frame(id, hovered, false, true);
    EXPECT_EQ(settled.fill, hovered.fill);
    EXPECT_EQ(settled.border, hovered.border);

    const CardFrameMotion::Frame switched = motion.frame(id, inactive, false, true);
    EXPECT_EQ(switched.fill, inactive.fill) << "the window's state alone shows at once";
    EXPECT_EQ(motion.motionOf(id), nullptr);

    // A card not painted in a whole pass is forgotten: its next look rests.
    motion.beginPass();
    motion.endPass();
    EXPECT_EQ(motion.frame(id, plain, true, false).fill, plain.fill);
    EXPECT_EQ(motion.motionOf(id), nullptr);
}
