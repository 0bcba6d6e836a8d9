/*
 * These tests drive the results grid the way the window does: rows go into the search model, a
 * reload carries them to the grid, and the checks read back the placement of the cards. Input goes
 * in as mouse events on the viewport or as accessibility actions, and its effect is read from the
 * model's selection, the recorded drags or the rows the engine was asked to open. Most tests go
 * through GridRig, which starts each one from the same card size with grouping off. The row facts
 * cache and the preview playback are shared between tests, so a test that changes them has to
 * leave them in a usable state.
 */
#include "studio/canvas/CardGridView.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "studio/results/GridCell.h"
#include "components/RowFactsCache.h"
#include "components/SmoothFastScrubber.h"
#include "studio/results/ResultsGrid.h"
#include "studio/results/WeakerToggle.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The rows exist only in memory; tests that open or play something swap in paths of real files.
// The id is the url, so two lists shown together need different stems or their ids collide. The
// name ends in .png whatever the kind, so a row is audio by its kind field alone. A count of 0
// gives an empty list.
std::vector<ResultRow> rowsOf(int count, FileKind kind = FileKind::image, const QString& stem = QStringLiteral("p"))
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        // The number is padded to three digits: stem "p" and i = 7 give /results/p-007.png.
        row.url = QStringLiteral("/results/%1-%2.png").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
        row.id = row.url;
        row.name = QStringLiteral("%1-%2.png").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
        row.kind = kind;
        rows.push_back(row);
    }
    return rows;
}

// The button that changed is fixed to the left one, while buttons is what is still held after the
// event: LeftButton for a press or a drag move, NoButton for a release. sendEvent delivers before
// it returns, so the next line can check the result.
void send(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton, buttons, modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

struct GridRig {
    // The order of these three members matters: the view is built from the rig's context and the
    // grid reference from the view. Destruction runs backwards, so the view goes before the
    // context it uses.
    StudioWindowRig rig;
    ResultsGrid view{*rig.context};
    CardGridView& grid = *view.grid();

    GridRig(int width = 700, int height = 500)
    {
        // Grouping off and a card size of 240 are the base of the column numbers below; a test
        // that needs others sets them after construction and before show().
        rig.search->setGroupMode(ItemGroupMode::none);
        rig.search->setGridCardSize(240);
        view.resize(width, height);
        view.show();
    }
    // Puts the model in the state of a finished search and then reloads the view, so the placement
    // can be read as soon as this returns. A second call on the same rig replaces the rows of the
    // first.
    void show(std::vector<ResultRow> ranked, std::vector<ResultRow> weaker = {})
    {
        ResultSet set;
        set.ranked = std::move(ranked);
        set.weaker = std::move(weaker);
        rig.search->setQuery(QStringLiteral("harbour"));
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        rig.search->setIsSearchLoading(false);
        view.reload();
    }
    // cardRect is in viewport coordinates and so moves with the scroll position; take the centre
    // again after scrolling instead of keeping an old one.
    QPoint centreOf(const QString& id) const { return grid.cardRect(id).center().toPoint(); }
    int weakerCells() const
    {
        int count = 0;
        for (const CardGridCell& cell : grid.placement().cells)
            if (cell.section == int(grid.placement().headers.size() + (grid.isGrouped() ? 0 : 1))) ++count;
        return count;
    }
};

} // namespace

// The result grid keeps 12 on either side and 10 more on the trailing side
// at any length: A = G − 34.
TEST(ResultsGrid, ColumnsFromTheFrameWidthAndTheCardSize)
{
    struct Case {
        int width;
        double cardSize;
        int count;
        double columnWidth;
    };
    // The count is ⌊(A + 10) / (base + 10)⌋ and the width shares out what the gaps of 10 leave.
    // For the last case ⌊576 / 98⌋ = 5, four gaps take 40, and (566 − 40) / 5 = 105.2.
    const Case cases[] = {
        {280, 240, 1, 246},          // A = 246, ⌊256 / 250⌋ = 1
        {600, 240, 2, 278},          // A = 566, ⌊576 / 250⌋ = 2, (566 − 10) / 2
        {600, 64, 5, (566 - 40) / 5.0},  // base 88, not 64
    };
    for (const Case& c : cases) {
        GridRig g(c.width, 500);
        g.rig.search->setGridCardSize(c.cardSize);
        g.show(rowsOf(3));
        EXPECT_EQ(g.grid.placement().columns.count, c.count) << c.width;
        EXPECT_DOUBLE_EQ(g.grid.placement().columns.width, c.columnWidth) << c.width;
        // The grid writes its column count back to the model, so both have to agree after a
        // layout.
        EXPECT_EQ(g.rig.search->columns(), c.count) << c.width;
    }
    // A frame narrower than 35 (narrower than the widget can be made): one
    // column 1 wide.
    const CardGridColumns narrow = CardGridLayout::columns(30, CardGridLayout::insetsFor(3, true), 240);
    // 30 − 34 leaves −4, so count and width are both held at a minimum of 1 and neither reaches
    // zero or goes negative.
    EXPECT_EQ(narrow.count, 1);
    EXPECT_DOUBLE_EQ(narrow.width, 1);
    // Card and audio geometry at the limits of the card size.
    EXPECT_DOUBLE_EQ(CardGridLayout::cardHeight(rowsOf(1).front(), 64), 46.08);
    // Audio cards have their own base width, held between limits: 150 at card size 400 and 100 at
    // 64, with 120 at the usual 240. Their height is limited too, 104 and 68 here.
    EXPECT_DOUBLE_EQ(CardGridLayout::baseWidth(400, true), 150);
    EXPECT_DOUBLE_EQ(CardGridLayout::cardHeight(rowsOf(1, FileKind::audio).front(), 400), 104);
    EXPECT_DOUBLE_EQ(CardGridLayout::baseWidth(64, true), 100);
    EXPECT_DOUBLE_EQ(CardGridLayout::cardHeight(rowsOf(1, FileKind::audio).front(), 64), 68);
}

TEST(ResultsGrid, ACardSizeChangeRewritesTheColumnsWithoutAWidthChange)
{
    GridRig g(700, 500);
    g.show(rowsOf(10));
    EXPECT_EQ(g.rig.search->columns(), 2);  // A = 666, ⌊676 / 250⌋
    int writes = 0;
    // Connected after the first layout, so the initial write of 2 is not counted. The step from 2
    // to 5 is the one write expected; at 121 the count is ⌊676 / 131⌋ = 5 again, and neither that
    // nor the reload may signal.
    QObject::connect(g.rig.search.get(), &SearchModel::changed, [&](SearchModel::Field field) {
        if (field == SearchModel::Field::columns) ++writes;
    });
    g.rig.search->setGridCardSize(120);  // ⌊676 / 130⌋ = 5
    EXPECT_EQ(g.rig.search->columns(), 5);
    g.rig.search->setGridCardSize(121);  // still 5: nothing written
    g.view.reload();
    EXPECT_EQ(writes, 1);
    // A reload after a change that leaves the rows alone (a selection) keeps
    // the placement: no new layout of every card on a click.
    const int before = g.grid.layoutPasses();
    g.rig.search->select(g.rig.search->results().ranked[3]);
    g.view.reload();
    EXPECT_EQ(g.grid.layoutPasses(), before);
}

TEST(ResultsGrid, MixedKindsAreNoAudioGridButAudioCardsKeepTheirHeight)
{
    GridRig g(700, 500);
    std::vector<ResultRow> rows = rowsOf(2);
    const std::vector<ResultRow> audio = rowsOf(2, FileKind::audio, QStringLiteral("song"));
    rows.insert(rows.end(), audio.begin(), audio.end());
    g.show(rows);
    // One picture among the songs is enough to lose the audio layout: the base stays 240 and ⌊676
    // / 250⌋ gives 2 columns.
    EXPECT_FALSE(g.grid.isAudio());
    EXPECT_EQ(g.grid.placement().columns.count, 2);
    // The same grid gets songs alone, so the audio mode has to be worked out anew for each set of
    // rows.
    g.show(audio);
    EXPECT_TRUE(g.grid.isAudio());
    EXPECT_EQ(g.grid.placement().columns.count, 5);  // base 120: ⌊676 / 130⌋
}

TEST(ResultsGrid, ScrubberCountsTheRankedRowsOnly)
{
    // The limit lies between 23 and 24 ranked rows. The last case has 30 rows in all but only 20
    // ranked, so it gets no scrubber.
    for (const auto& [ranked, weaker, scrubber] :
         {std::tuple{23, 0, false}, std::tuple{24, 0, true}, std::tuple{20, 10, false}}) {
        GridRig g;
        // With the fold open the weaker cards are laid out as well, so the third case shows that
        // even visible weaker cards don't count.
        g.rig.search->setShowWeaker(true);
        g.show(rowsOf(ranked), rowsOf(weaker, FileKind::image, QStringLiteral("weak")));
        EXPECT_EQ(g.grid.scrubber()->isVisible(), scrubber) << ranked << "+" << weaker;
    }
}

TEST(ResultsGrid, TheWeakerFoldShowsOnlyWithWeakerRowsAndFlipsTheModel)
{
    GridRig g;
    // The open flag alone must not bring up a fold when there are no weaker rows.
    g.rig.search->setShowWeaker(true);
    g.show(rowsOf(3));
    EXPECT_FALSE(g.grid.placement().fold.has_value());
    // The toggle may not have been created yet or may exist hidden; both count as not shown.
    EXPECT_TRUE(g.grid.weakerToggle() == nullptr || !g.grid.weakerToggle()->isVisible());

    g.rig.search->setShowWeaker(false);
    g.show(rowsOf(3), rowsOf(2, FileKind::image, QStringLiteral("weak")));
    ASSERT_TRUE(g.grid.placement().fold.has_value());
    WeakerToggle* toggle = g.grid.weakerToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("2 weaker matches"));
    // While the fold is closed the weaker rows get no cells, so cells.back() below is the last
    // ranked card.
    EXPECT_EQ(g.grid.placement().cells.size(), 3u);
    // Under the ranked cards, 14 below them, as wide as the content less 2 aside.
    const double ranksEnd = g.grid.placement().cells.back().rect.bottom();
    EXPECT_DOUBLE_EQ(g.grid.placement().fold->top(), ranksEnd + CardGridLayout::sectionSpacing);
    // 14 is the side inset of 12 plus the 2 the fold stands in from the content.
    EXPECT_DOUBLE_EQ(g.grid.placement().fold->left(), 14);

    toggle->click();
    EXPECT_TRUE(g.rig.search->showWeaker());
    // The click has changed the model; the reload lays the grid out for it at once. The toggle
    // pointer taken earlier is read again afterwards, so the widget has to outlive a reload.
    g.view.reload();
    EXPECT_EQ(toggle->text(), QStringLiteral("Weaker matches"));
    ASSERT_EQ(g.grid.placement().cells.size(), 5u);
    // Cells run in display order: 0 to 2 are the ranked rows, 3 and 4 the weaker ones.
    const CardGridCell& firstWeaker = g.grid.placement().cells[3];
    EXPECT_EQ(g.grid.rowAt(firstWeaker.rect.center().toPoint())->name, QStringLiteral("weak-000.png"));
    EXPECT_GE(firstWeaker.rect.top(), g.grid.placement().fold->bottom() + CardGridLayout::sectionSpacing);
    toggle->click();
    EXPECT_FALSE(g.rig.search->showWeaker());
}

TEST(ResultsGrid, GroupingByTagsListsARowInEachOfItsTags)
{
    // The tag loader answers by file name, so no real file is needed: p-000 has two tags, p-001
    // one and p-002 none.
    RowFactsCache cache(
        [](const QString& path) {
            if (path.endsWith(QStringLiteral("p-000.png"))) return QList<FileTag>{{"Red", 6}, {"Blue", 4}};
            if (path.endsWith(QStringLiteral("p-001.png"))) return QList<FileTag>{{"Blue", 4}};
            return QList<FileTag>{};
        },
        [](const QString&) { return std::optional<QString>(); }, true);
    // The shared pointer refers to this local cache. The rig is declared after it and so is
    // destroyed first, and the last line of the test takes the pointer back before the cache goes.
    RowFactsCache::installShared(&cache);
    const std::vector<ResultRow> rows = rowsOf(3);
    for (const ResultRow& row : rows) cache.tags(row.url);

    GridRig g;
    g.rig.search->setGroupMode(ItemGroupMode::tags);
    g.show(rows);
    const std::vector<CardGridSection> sections = ResultsGrid::sectionsFor(*g.rig.search, rows);
    // The map is sorted by title and loses the order of the sections, so that Untagged comes last
    // is checked on the vector itself.
    std::map<QString, QStringList> byTitle;
    for (const CardGridSection& section : sections)
        for (const ResultRow& row : section.rows) byTitle[section.title] << row.name;
    EXPECT_EQ(byTitle[QStringLiteral("Red")], QStringList{QStringLiteral("p-000.png")});
    EXPECT_EQ(byTitle[QStringLiteral("Blue")], (QStringList{QStringLiteral("p-000.png"), QStringLiteral("p-001.png")}));
    EXPECT_EQ(byTitle[QStringLiteral("Untagged")], QStringList{QStringLiteral("p-002.png")});
    EXPECT_EQ(sections.back().title, QStringLiteral("Untagged"));
    EXPECT_TRUE(g.grid.isGrouped());
    EXPECT_EQ(g.grid.placement().headers.size(), 3u);
    // Three rows make four cells, because p-000 is listed under both of its tags: one in Red, two
    // in Blue, one in Untagged.
    EXPECT_EQ(g.grid.placement().cells.size(), 4u);
    EXPECT_EQ(CardGridView::headerCountText(2), QStringLiteral("(2)"));
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached. An
    // ASSERT in this test would return early and leave the shared pointer on a dead cache.
    RowFactsCache::installShared(nullptr);
}

TEST(ResultsGrid, DraggingOneOfSeveralSelectedCardsCarriesThemAllAndKeepsTheSelection)
{
    GridRig g(900, 600);
    const std::vector<ResultRow> rows = rowsOf(5);
    g.show(rows);
    QStringList dragged;
    int drags = 0;
    // The starter records the files and counts its calls, so the test sees both what a drag
    // carries and that one gesture starts just one.
    g.grid.setDragStarter([&](const QStringList& files) {
        dragged = files;
        ++drags;
    });
    for (int i : {0, 2, 4}) g.rig.search->select(rows[size_t(i)], Qt::ControlModifier);
    ASSERT_EQ(g.rig.search->selectedIDs().size(), 3);
    QWidget* viewport = g.grid.viewport();
    const QPoint at = g.centreOf(rows[2].id);

    // Three points is no drag yet; past them the drag carries all three.
    send(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, at + QPoint(3, 0), Qt::LeftButton);
    EXPECT_EQ(drags, 0);
    // (3, 1) is a little over 3 away from the press, about 3.16, so this is the first move past
    // the limit.
    send(viewport, QEvent::MouseMove, at + QPoint(3, 1), Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, at + QPoint(3, 1), Qt::NoButton);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(dragged.size(), 3);
    // The release that ends a drag must not be taken for a click, which would cut the selection
    // down to one card.
    EXPECT_EQ(g.rig.search->selectedIDs().size(), 3);

    // Pressing and releasing without moving makes it the single selection.
    send(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The press has to leave the three selected, since it could still become a drag of them all;
    // only the release settles that it was a click.
    EXPECT_EQ(g.rig.search->selectedIDs().size(), 3);
    send(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(g.rig.search->selection(), rows[2].id);
    // The selected set may hold the one card or be empty when there is a single selection, so the
    // bound is 1 and not an exact size.
    EXPECT_LE(g.rig.search->selectedIDs().size(), 1);

    // A drag from a card outside the selection carries that card alone.
    const QPoint other = g.centreOf(rows[1].id);
    send(viewport, QEvent::MouseButtonPress, other, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, other + QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(dragged, QStringList{rows[1].url});
}

TEST(ResultsGrid, ThePlayButtonOfAnAudioCardStaysWithTheCard)
{
    // The fake backend goes in before the grid is used, so pressing play needs no sound device.
    // The player is shared by the whole process and keeps this backend after the test.
    PreviewPlayback::shared().setBackend(std::make_unique<FakePlaybackBackend>());
    GridRig g(900, 600);
    const std::vector<ResultRow> rows = rowsOf(2, FileKind::audio, QStringLiteral("song"));
    g.show(rows);
    int drags = 0;
    g.grid.setDragStarter([&](const QStringList&) { ++drags; });
    QWidget* viewport = g.grid.viewport();
    const double cardHeight = CardGridLayout::cardHeight(rows[0], 240);
    // The button's place follows from the card's rect, the height of the audio card itself and the
    // current cell settings; 240 has to match the card size set by GridRig.
    const QPoint centre = GridCell::playButtonRect(g.grid.cardRect(rows[0].id), rows[0], cardHeight,
                                                   GridCellSettings::current())
                              .center()
                              .toPoint();
    // A press, a move of 10 and a release, then a double click, all beginning on the button. On
    // the rest of a card these would drag, select and open.
    send(viewport, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, centre + QPoint(10, 0), Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, centre + QPoint(10, 0), Qt::NoButton);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(centre), viewport->mapToGlobal(QPointF(centre)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &twice);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(g.rig.search->selection().has_value());
    // An open may arrive through the event loop, so pending events run before the check that
    // nothing was opened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.rig.engine.openedRows.empty());

    // Away from the button the card selects as any other.
    const QRectF card = g.grid.cardRect(rows[0].id);
    // 4 in from the left edge at half height is on the card but off the button.
    const QPoint edge(int(card.left()) + 4, int(card.center().y()));
    send(viewport, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, edge, Qt::NoButton);
    EXPECT_EQ(g.rig.search->selection(), rows[0].id);
    PreviewPlayback::shared().stop();
}

// In a line with pictures the audio card's cell is taller than its own
// card; the press lands on the button where the card draws it.
TEST(ResultsGrid, TheDrawnPlayButtonOfAnAudioCardInAMixedLinePlaysIt)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("take.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\0'));
    file.close();
    // Both card styles are run, because the settings that place the button depend on the style
    // stored in the defaults.
    for (const bool studio : {false, true}) {
        SCOPED_TRACE(studio ? "studio cards" : "file-manager cards");
        GridRig g(900, 600);
        g.rig.defaults->setValue(QStringLiteral("gridCardStyle"), studio ? "studio" : "finder");
        std::vector<ResultRow> rows = rowsOf(2);
        ResultRow song = rowsOf(1, FileKind::audio, QStringLiteral("song")).front();
        song.url = path;
        song.id = path;
        rows.push_back(song);
        // At 900 wide A = 866 and ⌊876 / 250⌋ = 3 columns, so the two pictures and the song share
        // one line and the song's cell takes on the pictures' height.
        g.show(rows);
        ASSERT_FALSE(g.grid.isAudio());
        const QRectF card = g.grid.cardRect(song.id);
        // Guards the setup: if the cell were no taller than the audio card's own height, the
        // button would sit in the same place either way and the test would show nothing.
        ASSERT_GT(card.height(), GridCell::cellHeight(CardGridLayout::cardHeight(song, 240),
                                                      GridCellSettings::current()));
        const QRectF button = GridCell::playButtonRect(card, song, CardGridLayout::cardHeight(song, 240),
                                                       GridCellSettings::current());
        QWidget* viewport = g.grid.viewport();
        send(viewport, QEvent::MouseButtonPress, button.center().toPoint(), Qt::LeftButton);
        send(viewport, QEvent::MouseButtonRelease, button.center().toPoint(), Qt::NoButton);
        EXPECT_TRUE(playback.isCurrent(song));
        EXPECT_TRUE(playback.isPlaying());
        EXPECT_FALSE(g.rig.search->selection().has_value());
        // Stopping here makes sure that the second round's isPlaying comes from its own press.
        playback.stop();
    }
}

TEST(ResultsGrid, FollowsTheSelectionWithTheLeastScroll)
{
    GridRig g(700, 400);
    const std::vector<ResultRow> rows = rowsOf(40);
    g.show(rows);
    QScrollBar* bar = g.grid.verticalScrollBar();
    // Without room to scroll the checks below would pass with nothing having moved.
    ASSERT_GT(bar->maximum(), 0);
    g.rig.search->select(rows[39]);
    QElapsedTimer timer;
    timer.start();
    // The scroll may take several turns of the event loop, so events are run until the card is in
    // view. After 10 seconds the loop gives up and the checks below fail instead of the test
    // hanging.
    while (g.grid.cardRect(rows[39].id).bottom() > g.grid.viewport()->height() && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QRectF last = g.grid.cardRect(rows[39].id);
    EXPECT_LE(last.bottom(), g.grid.viewport()->height());
    EXPECT_GE(last.top(), 0);
    // The least scroll: the card sits at the bottom edge, not the top.
    EXPECT_GT(last.top(), g.grid.viewport()->height() / 3.0);
    const int settled = bar->value();
    g.rig.search->setSelection(std::nullopt);  // none: nothing moves
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), settled);
}

// The model selects in its new results before the grid has them: the
// selection is brought into view in the rows the grid then shows, not by
// where that file sat among the old ones.
TEST(ResultsGrid, ASelectionMadeBeforeTheNewRowsArriveIsBroughtIntoViewInThem)
{
    GridRig g(700, 400);
    const std::vector<ResultRow> rows = rowsOf(40);
    g.show(rows);
    QScrollBar* bar = g.grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    std::vector<ResultRow> next(rows.begin() + 20, rows.end());
    next.insert(next.end(), rows.begin(), rows.begin() + 20);
    ResultSet set;
    set.ranked = next;
    // show() isn't used here because it reloads straight after setting the results; the selection
    // has to fall between the two.
    g.rig.search->setResults(set);
    g.rig.search->select(next.front());
    g.view.reload();
    QElapsedTimer timer;
    timer.start();
    // The rect is looked up by id each time, since it changes with both the new layout and the
    // scroll.
    const auto inView = [&] {
        const QRectF card = g.grid.cardRect(next.front().id);
        return card.top() >= 0 && card.bottom() <= g.grid.viewport()->height();
    };
    while (!inView() && timer.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(inView()) << g.grid.cardRect(next.front().id).top();
}

TEST(ResultsGrid, EachCardIsAnAccessibleItemThatSelectsAndOpens)
{
    GridRig g(700, 500);
    // Opening needs files that exist.
    TempFolder folder;
    std::vector<ResultRow> rows = rowsOf(4);
    for (ResultRow& row : rows) {
        row.url = folder.file(row.name);
        row.id = row.url;
        QFile file(row.url);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    g.show(rows);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&g.grid);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 4);
    QAccessibleInterface* card = list->child(2);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->role(), QAccessible::ListItem);
    EXPECT_TRUE(card->text(QAccessible::Name).contains(QStringLiteral("p-002.png")));
    // child() and indexOfChild() have to be inverses, so that a screen reader can find its place
    // in the list.
    EXPECT_EQ(list->indexOfChild(card), 2);
    QAccessibleActionInterface* actions = card->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Open")}));

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(g.rig.search->selection(), rows[2].id);
    EXPECT_TRUE(card->state().selected);
    actions->doAction(QStringLiteral("Open"));
    // The open reaches the engine later than the action returns, so the test waits for it; the
    // selection above is there at once.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !g.rig.engine.openedRows.empty(); }));
    EXPECT_EQ(g.rig.engine.openedRows.front().url, rows[2].url);
    // childAt() takes screen coordinates, hence the mapping. Comparing pointers also requires that
    // a card gives the same interface object each time it is asked for.
    const QPoint centre = g.grid.viewport()->mapToGlobal(g.centreOf(rows[1].id));
    EXPECT_EQ(list->childAt(centre.x(), centre.y()), list->child(1));
}
