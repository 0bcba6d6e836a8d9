// The panel's result views offscreen: the grid's real columns at each card
// size and how it scrolls to the selection, the entries of the lists and
// the weaker fold, the just-landed list, gestures, and card geometry.
#include "components/HUDCardCell.h"
#include "components/HUDImageThumbnail.h"
#include "panel/HUDResultGridView.h"
#include "panel/JustLandedList.h"
#include "panel/PanelListDelegate.h"
#include "panel/ResultList.h"
#include "panel/WeakerExplainer.h"
#include "panel/WeakerRow.h"

#include "PanelFixtures.h"
#include "Platform/NotificationCenter.h"
#include "extract/MediaFixtures.h"
#include "playback/FramedPlaybackBackend.h"
#include "playback/InlineCardVideo.h"
#include "playback/PlayerView.h"
#include "playback/HoverScrubPreview.h"
#include "playback/PreviewPlayback.h"
#include "playback/ScrubFixtures.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "Platform/TempFolder.h"
#include "PanelTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A view state with the privacy shield fixed off, so pictures and texts don't depend on the
// machine's setting. Each call of results() replaces both lists, and leaving out the second number
// removes the weaker rows. The tests declare it before the view that reads it, so the state
// outlives the view.
struct Panel {
    PanelViewState state;
    Panel() { state.setPrivacyShieldOverride(false); }
    void results(int ranked, int weaker = 0) {
        ResultSet set;
        set.ranked = panelRows(ranked);
        set.weaker = panelRows(weaker, QStringLiteral("/tmp/panel/weak"));
        state.setResults(set);
    }
};

// Delivers press and release synchronously, with no movement between them, so this can't start a
// drag. The point is in viewport coordinates; a rectangle from the grid's entryRect() has to be
// shifted by the scroll position first unless the grid is at its top.
void clickViewport(QWidget* viewport, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(viewport, &release);
}

// The distinct leading edges of the ranked cards' first row.
int shownColumns(const HUDResultGridView& grid) {
    // Cards in the same column share a left edge, so the set keeps one value per column however
    // many rows there are. It needs at least one full row of cards to give the real count. Only
    // file entries are counted, since the weaker toggle spans the grid and is no column.
    QSet<int> lefts;
    for (int i = 0; i < grid.entries().count(); ++i)
        if (grid.entries().entry(i).kind == PanelEntryKind::file)
            lefts.insert(int(grid.entryRect(i).left()));
    return int(lefts.size());
}

} // namespace

TEST(HUDResultGridView, ColumnsAtEachCardSizeComeFromTheGridItself) {
    Panel panel;
    panel.results(12);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 500);
    grid.show();
    QApplication::processEvents();
    int changes = 0;
    QObject::connect(&grid, &HUDResultGridView::columnCountChanged, [&] { ++changes; });
    struct Case {
        double size;
        int columns;
        double width;
    };
    // The numbers follow from 780 less two 16-pt insets, which is 748. At size 130 five cards and
    // four gaps fit: (748 - 64) / 5 = 136.8. At 200 three fit: (748 - 32) / 3 = 238.667. At 360
    // two fit: (748 - 16) / 2 = 366. A card thus grows beyond its nominal size to fill the row.
    for (const Case c : {Case{130, 5, 136.8}, Case{200, 3, 238.667}, Case{360, 2, 366}}) {
        panel.state.setGridCardSize(c.size);
        EXPECT_EQ(grid.columnCount(), c.columns) << c.size;
        EXPECT_EQ(shownColumns(grid), c.columns) << c.size;
        EXPECT_NEAR(grid.currentColumns().width, c.width, 0.01) << c.size;
        // Cards of one row sit 16 pt apart inside 16-pt insets.
        EXPECT_NEAR(grid.entryRect(1).left() - grid.entryRect(0).right(), 16, 0.01);
        EXPECT_NEAR(grid.entryRect(0).left(), 16, 0.01);
    }
    // Not an exact three, because the first size may give the count the grid already had before
    // the loop.
    EXPECT_GE(changes, 2);

    // A narrower viewport (a scroll bar, another stored width) changes the
    // real count; the grid reports it, whatever 740 / (size + 14) says.
    panel.state.setGridCardSize(200);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.resize(650, 500);
    QApplication::processEvents();
    EXPECT_EQ(grid.viewport()->width(), 650 - grid.verticalScrollBar()->sizeHint().width());
    // Taken from the viewport and not from the widget, since a scroll bar narrows what the cards
    // can use. The estimate 740 / 214 would give 3 here, while two cards are what fits.
    EXPECT_EQ(grid.columnCount(), HUDResultGridView::columns(grid.viewport()->width(), 200).count);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(shownColumns(grid), 2);
    // Wide cards stop growing at 1.35 × the card size and stay centred.
    const auto wide = HUDResultGridView::columns(2000, 360);
    EXPECT_EQ(wide.count, 5);
    const auto one = HUDResultGridView::columns(300, 360);
    // Less than one card fits: 300 - 32 leaves 268 for a size of 360. The count stays at 1 and the
    // card shrinks to the space there is, so a caller can divide by the count.
    EXPECT_EQ(one.count, 1);
    EXPECT_NEAR(one.width, 268, 0.01);
}

TEST(HUDResultGridView, ScrollsToTheSelectionByTheNavigatedFlag) {
    Panel panel;
    panel.results(60, 5);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 400);
    grid.show();
    QApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // Not navigated (new results): the card goes to the top.
    panel.state.setSelection(panel.state.results().ranked[30].id);
    const QRectF card = grid.entryRect(30);
    // entryRect() is in content coordinates, which scrolling does not change, so it compares
    // directly with the bar's value. The 16 pt leave the grid's inset visible above the card, and
    // the floor is there because a scroll bar holds whole numbers.
    EXPECT_EQ(bar->value(), int(std::floor(card.top() - 16)));

    // Navigated: the least movement that shows the card.
    panel.state.setNavigated(true);
    // The flag is set before the selection because the scroll happens while the selection changes;
    // the bar is read right afterwards with no event processing. With three columns card 30 begins
    // one row and card 33 the next, so a short movement is enough.
    panel.state.setSelection(panel.state.results().ranked[33].id);
    const QRectF next = grid.entryRect(33);
    EXPECT_LE(bar->value(), next.top());
    EXPECT_GE(bar->value() + grid.viewport()->height(), next.bottom());
    EXPECT_GT(bar->value(), next.top() - grid.viewport()->height());
    const int resting = bar->value();

    // The fold's id and a cleared selection scroll nothing.
    panel.state.setSelection(PanelViews::weakerRowID());
    // The fold shares the selection with the files but is no card to scroll to in the grid; the
    // list, by contrast, does bring its fold row into view.
    EXPECT_EQ(bar->value(), resting);
    panel.state.setSelection(std::nullopt);
    EXPECT_EQ(bar->value(), resting);
}

TEST(HUDResultGridView, WeakerToggleSectionAndClicks) {
    Panel panel;
    panel.results(4);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 800);
    grid.show();
    QApplication::processEvents();
    // No weaker rows: no toggle, whatever showWeaker holds.
    panel.state.setShowWeaker(true);
    EXPECT_EQ(grid.entries().indexOf(PanelViews::weakerRowID()), -1);

    panel.results(4, 12);
    // The flag is still on from the check above, and new results don't reset it here, so it is
    // turned off to start folded.
    panel.state.setShowWeaker(false);
    const int fold = grid.entries().indexOf(PanelViews::weakerRowID());
    // Ranked cards take indexes 0 to 3, so the toggle follows at 4 and is the last of five entries
    // while folded.
    ASSERT_EQ(fold, 4);
    EXPECT_EQ(grid.entries().count(), 5);
    // The toggle spans the grid on a row of its own.
    EXPECT_NEAR(grid.entryRect(fold).width(), 780 - 32, 0.01);
    EXPECT_GT(grid.entryRect(fold).top(), grid.entryRect(3).bottom());
    EXPECT_EQ(WeakerRow::label(12, false), "12 weaker matches");

    int toggles = 0;
    QObject::connect(&panel.state, &PanelViewState::weakerToggleRequested, [&] { ++toggles; });
    // The button is narrower than its entry and depends on the label, so it is computed from the
    // same count and fold state as the entry. These are content coordinates; they serve as
    // viewport points because this grid is not scrolled.
    const QRectF button = WeakerRow::gridToggleButton(grid.entryRect(fold), 12, false);
    // Beside the capsule (on a hairline) is not the button.
    clickViewport(grid.viewport(), QPointF(grid.entryRect(fold).left() + 4, button.center().y()));
    EXPECT_EQ(toggles, 0);
    clickViewport(grid.viewport(), button.center());
    EXPECT_EQ(toggles, 1);

    // Unfolded: twelve weaker cards follow, dimmed.
    panel.state.setShowWeaker(true);
    // Four ranked cards, the toggle and twelve weaker cards make 17. The toggle keeps its index,
    // so the first weaker card is at fold + 1.
    EXPECT_EQ(grid.entries().count(), 17);
    EXPECT_TRUE(grid.entries().entry(fold + 1).weaker);
    EXPECT_GT(grid.entryRect(fold + 1).top(), grid.entryRect(fold).bottom());
}

TEST(ResultList, EntriesFollowTheFoldAndTheSelection) {
    Panel panel;
    panel.results(3, 4);
    ResultList list(panel.state);
    list.resize(330, 600);
    // Folded: ranked rows, then only the fold row.
    ASSERT_EQ(list.entries().count(), 4);
    EXPECT_EQ(list.entries().entry(3).kind, PanelEntryKind::weakerFold);
    EXPECT_EQ(list.entries().entry(3).id, PanelViews::weakerRowID());
    EXPECT_EQ(PanelViews::weakerRowID().size(), 7);
    // Files and the fold are told apart by id in one selection. A leading null character can't
    // occur in a file path, so the fold's id can't match a row whose id is its path.
    EXPECT_EQ(PanelViews::weakerRowID().at(0), QChar(0));

    // Clicking the fold anywhere, even right of its label, asks to toggle.
    int toggles = 0;
    QObject::connect(&panel.state, &PanelViewState::weakerToggleRequested, [&] { ++toggles; });
    const QRect foldRect = list.visualRect(list.entries().index(3));
    // Near the right edge and a little off the middle, well away from the label, to show that the
    // whole row reacts.
    clickViewport(list.viewport(), QPointF(foldRect.right() - 12, foldRect.center().y() + 3));
    EXPECT_EQ(toggles, 1);

    panel.state.setShowWeaker(true);
    // Three ranked rows, the fold and four weaker rows: weaker ones begin at index 4, right after
    // the fold at 3.
    ASSERT_EQ(list.entries().count(), 8);
    EXPECT_TRUE(list.entries().entry(4).weaker);
    EXPECT_FALSE(list.entries().entry(0).weaker);

    // Only weaker rows: the list holds the fold row (and the weaker rows).
    panel.results(0, 2);
    panel.state.setShowWeaker(false);
    // With nothing ranked the fold still appears, at index 0, so weaker matches can be reached
    // when they are the whole result.
    ASSERT_EQ(list.entries().count(), 1);
    EXPECT_EQ(list.entries().entry(0).kind, PanelEntryKind::weakerFold);

    // Row and fold heights: 1-pt gaps, the fold 6 pt lower, 8 pt below the last.
    panel.results(2, 1);
    const QSize first = list.sizeHintForIndex(list.entries().index(0));
    // The fold is index 2 after two ranked rows, and being folded it is also the last entry. That
    // is why its height includes the 8 pt below the list: 6 + 26 + 1 + 8 = 41. The first row is 42
    // plus its 1-pt gap, 43.
    const QSize foldSize = list.sizeHintForIndex(list.entries().index(2));
    EXPECT_EQ(first.height(), int(std::ceil(42 + 1.0)));
    EXPECT_EQ(foldSize.height(), 6 + 26 + 1 + 8);
}

TEST(ResultList, ScrollsTheSelectionIntoView) {
    Panel panel;
    panel.results(100, 3);
    ResultList list(panel.state);
    list.resize(330, 300);
    list.show();
    QApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    panel.state.setSelection(panel.state.results().ranked[60].id);
    // visualRect() is in viewport coordinates and moves with the scrolling, so the rectangle is
    // taken after the selection and compared with 0 and the viewport's height.
    const QRect shown = list.visualRect(list.entries().index(60));
    EXPECT_GT(bar->value(), 0);
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), list.viewport()->height());
    const int resting = bar->value();
    // The fold row is scrolled into view when it is selected.
    panel.state.setSelection(PanelViews::weakerRowID());
    // The hundred ranked rows take indexes 0 to 99, which puts the fold at 100.
    const QRect fold = list.visualRect(list.entries().index(100));
    EXPECT_LE(fold.bottom(), list.viewport()->height());
    EXPECT_NE(bar->value(), resting);
    // A cleared selection scrolls nothing.
    const int atFold = bar->value();
    panel.state.setSelection(std::nullopt);
    EXPECT_EQ(bar->value(), atFold);
}

TEST(ResultList, GesturesReachTheState) {
    Panel panel;
    panel.results(5);
    ResultList list(panel.state);
    list.resize(330, 400);
    std::vector<std::pair<QString, Qt::KeyboardModifiers>> clicks;
    QObject::connect(&panel.state, &PanelViewState::rowClicked,
                     [&](const ResultRow& row, Qt::KeyboardModifiers modifiers) { clicks.emplace_back(row.id, modifiers); });
    int opens = 0;
    QObject::connect(&panel.state, &PanelViewState::rowOpenRequested, [&] { ++opens; });
    std::vector<QStringList> drags;
    QObject::connect(&panel.state, &PanelViewState::dragRequested,
                     [&](const ResultRow&, const QStringList& urls) { drags.push_back(urls); });
    QWidget* viewport = list.viewport();
    const QPoint second = list.visualRect(list.entries().index(1)).center();

    clickViewport(viewport, second, Qt::ControlModifier);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, panel.state.results().ranked[1].id);
    EXPECT_EQ(clicks[0].second, Qt::ControlModifier);

    QMouseEvent twice(QEvent::MouseButtonDblClick, second, viewport->mapToGlobal(second), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    EXPECT_EQ(opens, 1);

    // Two marked rows: a drag of either carries both, in marking order; a
    // press that moves 3 pt or less is still a click.
    const auto& ranked = panel.state.results().ranked;
    // Row 3 is marked before row 1, the reverse of their order in the list, so the drag below can
    // tell marking order from list order. The press lands on row 1, which is one of the two.
    panel.state.setMarkedIDs({ranked[3].id, ranked[1].id});
    // Press, moves and release are sent one by one here, because a drag is decided by what happens
    // between press and release.
    QMouseEvent press(QEvent::MouseButtonPress, second, viewport->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // An offset of (2, 1) is about 2.2 pt long, and 3 even when both parts are added, so it stays
    // within the limit. The next one, 6 pt, is past it.
    const QPointF near = second + QPointF(2, 1);
    QMouseEvent small(QEvent::MouseMove, near, viewport->mapToGlobal(near), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &small);
    EXPECT_TRUE(drags.empty());
    const QPointF far = second + QPointF(0, 6);
    QMouseEvent move(QEvent::MouseMove, far, viewport->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], QStringList({ranked[3].url, ranked[1].url}));
    QMouseEvent up(QEvent::MouseButtonRelease, far, viewport->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);
    // The one click is the Ctrl-click from the start. On a marked row the click waits for the
    // release, since the press may begin a drag of all marked files; once it did, the release
    // reports nothing.
    EXPECT_EQ(clicks.size(), 1u);  // the press on marked files became a drag, not a click
    // A plain click on one of the marked files is reported at the release.
    clickViewport(viewport, second);
    EXPECT_EQ(clicks.size(), 2u);
    // A press on an unmarked row reports its click at once, before any drag.
    const QPoint first = list.visualRect(list.entries().index(0)).center();
    // No release follows, so the third click has to come from the press alone.
    QMouseEvent pressFirst(QEvent::MouseButtonPress, first, viewport->mapToGlobal(first), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &pressFirst);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks.back().first, ranked[0].id);
    // An unmarked row drags itself alone.
    EXPECT_EQ(panel.state.dragURLs(ranked[0]), QStringList({ranked[0].url}));
}

TEST(JustLandedList, ShowsTheFirstEightUnderItsHeading) {
    Panel panel;
    std::vector<ResultRow> landed = panelRows(11, QStringLiteral("/tmp/panel/landed"));
    panel.state.setRecentLandedRows(landed);
    JustLandedList list(panel.state);
    // Eight of the eleven rows plus the heading make nine entries. The heading takes index 0, so
    // entry i shows landed row i - 1.
    ASSERT_EQ(list.entries().count(), 9);
    EXPECT_EQ(list.entries().entry(0).kind, PanelEntryKind::header);
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(list.entries().entry(i).landedIndex, i - 1);
        EXPECT_EQ(list.entries().entry(i).id, landed[size_t(i - 1)].id);
    }
    EXPECT_EQ(list.entries().data(list.entries().index(0), Qt::AccessibleTextRole).toString(), "Just Landed");
    EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(WeakerFold, TextsByState) {
    EXPECT_EQ(WeakerRow::label(12, true), "Weaker matches");
    // Folded, the text carries the count; unfolded, it drops it and names the section. The
    // accessible label adds the state in words, because assistive technology doesn't see the
    // arrangement.
    EXPECT_EQ(WeakerRow::accessibleLabel(12, false), "12 weaker matches, collapsed");
    EXPECT_EQ(WeakerRow::accessibleLabel(12, true), "Weaker matches, expanded");
    EXPECT_TRUE(WeakerRow::tooltip(false).endsWith("Click or press Return to unfold."));
    EXPECT_TRUE(WeakerRow::tooltip(true).endsWith("Click or press Return to collapse."));
    WeakerExplainer explainer(7, false);
    EXPECT_EQ(explainer.title(), "7 weaker matches");
    EXPECT_TRUE(explainer.explanation().endsWith("Press Return to show them."));
    // The same object is switched over, so title and explanation both have to be renewed by
    // setState() and not fixed at construction.
    explainer.setState(7, true);
    EXPECT_EQ(explainer.title(), "Weaker matches");
    EXPECT_TRUE(explainer.explanation().endsWith("Press Return to fold them away."));
}

TEST(HUDCardCell, SizesBadgesAndSurfaces) {
    struct Case {
        double size, hero, icon, targetW, targetH;
    };
    // The picture area is 0.62 of the card size: 200 gives 124 and 360 gives 223.2, but 130 would
    // give 80.6 and 90 is expected instead. The icon is 0.6 of that height: 74.4 and 54, while 360
    // would give 133.9 and stops at 76. The target asks for twice the card size by twice the
    // area's height, 400 by 248 for the first case.
    for (const Case c : {Case{200, 124, 74.4, 400, 248}, Case{130, 90, 54, 260, 180}, Case{360, 223.2, 76, 720, 446.4}}) {
        EXPECT_NEAR(HUDCardCell::heroHeight(c.size), c.hero, 1e-9);
        EXPECT_NEAR(HUDCardCell::iconSide(c.size), c.icon, 1e-9);
        EXPECT_NEAR(HUDCardCell::pictureTargetSize(c.size).width(), c.targetW, 1e-9);
        EXPECT_NEAR(HUDCardCell::pictureTargetSize(c.size).height(), c.targetH, 1e-9);
    }
    // 400 pt asked at the default size: the 1024-pixel bucket at scale 2.
    EXPECT_EQ(HUDImageThumbnail::requestedSide(400, 248), 400);

    const ResultRow app = panelRow("/Applications/Notes.app", FileKind::doc);
    EXPECT_TRUE(HUDCardCell::usesTile(app));
    // The row's kind is an ordinary document, so the badge comes from the path's .app ending.
    EXPECT_EQ(HUDCardCell::tileBadge(app)->text, "App");
    EXPECT_FALSE(HUDCardCell::tileBadge(app)->monospaced);
    ResultRow code = panelRow("/src/main.cpp", FileKind::code);
    code.loc = 12;
    code.locEnd = 18;
    code.segment = SegmentKind::lines;
    EXPECT_TRUE(HUDCardCell::usesTile(code));
    // A first and last line give one badge, "L12", an en dash and "18", with the letter on the
    // first number alone.
    EXPECT_EQ(HUDCardCell::tileBadge(code)->text, QStringLiteral("L12") + QChar(0x2013) + QStringLiteral("18"));
    EXPECT_TRUE(HUDCardCell::tileBadge(code)->monospaced);
    ResultRow video = panelRow("/a/clip.mp4", FileKind::video);
    video.info.insert(QStringLiteral("duration"), QStringLiteral("1:02:03"));
    // Tile and badge are separate questions: a video shows its picture without a tile and still
    // has a badge, taken as it stands from the row's "duration" text.
    EXPECT_FALSE(HUDCardCell::usesTile(video));
    EXPECT_EQ(HUDCardCell::tileBadge(video)->text, "1:02:03");
    EXPECT_FALSE(HUDCardCell::tileBadge(panelRow("/a/b.png", FileKind::image)));
    ResultRow folder = panelRow("/a/Docs", FileKind::doc, 9000);
    folder.isFolder = true;
    EXPECT_TRUE(HUDCardCell::usesTile(folder));

    using Fill = CardSurface::Fill;
    // The three flags have a rank. The first, selected, wins over the others; the second, hover,
    // wins over the third; the third makes an otherwise plain card clear, and with none set the
    // card gets the tile fill.
    EXPECT_EQ(HUDCardCell::surface(true, true, true).fill, Fill::selected);
    EXPECT_EQ(HUDCardCell::surface(true, false, false).borderWidth, 1.25);
    EXPECT_EQ(HUDCardCell::surface(false, true, true).fill, Fill::hover);
    EXPECT_EQ(HUDCardCell::surface(false, false, true).fill, Fill::clear);
    EXPECT_EQ(HUDCardCell::surface(false, false, false).fill, Fill::tile);
}

TEST(HUDImageThumbnail, PicturesSitOnTheBottomEdge) {
    const QRectF area(0, 0, 200, 124);
    // Scaled by 0.2 to fit the width, the picture is 200 by 40, so it fills y 84 to 124 and the
    // free space lies above it.
    const QRectF panorama = HUDImageThumbnail::pictureRect(area, QSizeF(1000, 200));
    EXPECT_NEAR(panorama.width(), 200, 1e-9);
    EXPECT_NEAR(panorama.bottom(), 124, 1e-9);
    // Here the height limits: 300 by 600 becomes 62 by 124, centred across the area.
    const QRectF portrait = HUDImageThumbnail::pictureRect(area, QSizeF(300, 600));
    EXPECT_NEAR(portrait.height(), 124, 1e-9);
    EXPECT_NEAR(portrait.center().x(), 100, 1e-9);
}

TEST(HUDResultGridView, CardsPaintedAheadLookTheSameWhenTheyScrollIn) {
    // The rows beyond the viewport are painted off screen after each frame;
    // scrolling them in must show what a fresh paint shows.
    auto shot = [](bool warmFirst) {
        // Each run starts with an empty cache, so the second can't reuse cards the first one
        // painted.
        QPixmapCache::clear();
        Panel panel;
        panel.results(40);
        HUDResultGridView grid(panel.state);
        grid.resize(780, 500);
        grid.show();
        QApplication::processEvents();
        // For the fresh run this throws away what was painted ahead after the first frame, so the
        // scrolled-in row has to be painted anew.
        if (!warmFirst) QPixmapCache::clear();
        // One card's height and the gap under it: the scroll moves by one whole row and brings in
        // cards from beyond the first viewport.
        const double step = HUDCardCell::cardHeight(panel.state.gridCardSize(), panel.state.isCardlessGrid()) +
                            HUDResultGridView::spacing;
        grid.verticalScrollBar()->setValue(int(step));
        return grid.viewport()->grab().toImage();
    };
    const QImage warmed = shot(true);
    const QImage fresh = shot(false);
    ASSERT_FALSE(warmed.isNull());
    EXPECT_TRUE(warmed == fresh);
}

// A video card scrubs its frames under the pointer over its picture (not
// over its texts), its play button plays it inline, and leaving ends it.
TEST(HUDResultGridView, VideoCardsScrubAndPlayFromTheButton) {
    QTemporaryDir media;
    const QString clip = MediaFixtures::video(media.filePath(QStringLiteral("walk.mp4")), 6, false);
    if (clip.isEmpty())
        GTEST_SKIP() << "ffmpeg cannot write the clip";
    PreviewPlayback::shared().setBackend(std::make_unique<FakePlaybackBackend>());
    Panel panel;
    ResultSet set;
    const ResultRow row = scrubVideoRow(clip, 2, std::nullopt, double(QFileInfo(clip).lastModified().toSecsSinceEpoch()));
    set.ranked = {row};
    panel.state.setResults(set);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 500);
    grid.show();
    QApplication::processEvents();

    QWidget* viewport = grid.viewport();
    auto move = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // entryRect() ignores scrolling while mouse events use viewport coordinates, hence the shift
    // by the bar's value.
    const QRectF card = grid.entryRect(0).translated(0, -grid.verticalScrollBar()->value());
    const QRectF area = HUDCardCell::pictureArea(card, panel.state.gridCardSize(), panel.state.isCardlessGrid());
    move(QPointF(area.center().x(), card.bottom() - 4));  // the card's texts
    const HoverScrubPreview& scrub = grid.hoverScrub();
    EXPECT_FALSE(scrub.isHovering());
    move(area.center());
    ASSERT_TRUE(scrub.isHovering());
    // The pointer's place across the picture maps to a time in the clip: halfway along 12 s is 6
    // s.
    EXPECT_NEAR(*scrub.scrubbedTime(), 6, 0.2);  // the middle of 0 … 12 s
    QElapsedTimer clock;
    clock.start();
    // The frame arrives later through the event loop, so events are processed until it is there.
    // The ten-second limit turns a missing frame into a failed check and not a hang.
    while (scrub.scrubbedImage().isNull() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(scrub.scrubbedImage().isNull());

    QStringList revealed;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview, [&](const QString&, const NotificationCenter::Payload& payload) {
            revealed << payload.value(CoreNotifications::objectKey).value<ResultRow>().url;
        });
    QApplication::processEvents();  // the frame painted: the button sits on the picture shown
    move(area.center());
    clickViewport(viewport, area.center());
    EXPECT_TRUE(PreviewPlayback::shared().isCurrent(row));
    // One click both starts the row and posts a single reveal with the row as its object, which
    // other parts of the application can act on.
    EXPECT_EQ(revealed, QStringList{row.url});

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(scrub.isHovering());
    // The player is shared by the whole process, so a row left playing would carry over into the
    // next test.
    PreviewPlayback::shared().stop();
}

// The grid's cards follow the "Show size" setting as the other card views
// do: turned off, the size leaves the cards' second line; turned on again,
// it is back.
TEST(HUDResultGridView, CardsFollowTheShowSizeSetting) {
    // The setting is global, so the value found here is put back at the end.
    const bool before = GeneralPreferences::showItemSize();
    GeneralPreferences::setShowItemSize(true);
    // Cards cached by an earlier test could otherwise be shown in place of newly painted ones.
    QPixmapCache::clear();
    Panel panel;
    panel.results(6);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 500);
    grid.show();
    QApplication::processEvents();
    const QImage withSize = grid.viewport()->grab().toImage();
    ASSERT_FALSE(withSize.isNull());

    GeneralPreferences::setShowItemSize(false);
    QApplication::processEvents();
    const QImage withoutSize = grid.viewport()->grab().toImage();
    EXPECT_FALSE(withSize == withoutSize) << "the cards still name their sizes with Show size off";

    GeneralPreferences::setShowItemSize(true);
    QApplication::processEvents();
    // An exact match with the first picture shows that the size came back and that nothing else on
    // the cards changed on the way.
    EXPECT_TRUE(grid.viewport()->grab().toImage() == withSize);
    GeneralPreferences::setShowItemSize(before);
}

// While a video card's result plays inline, its card shows the player's
// pictures, the same ones another surface of that player shows at the same
// time; scrolled away, paused or stopped, the card lets them go and shows
// its still again.
TEST(HUDResultGridView, AVideoCardPlayingInlineShowsTheLivePlayer) {
    const TempFolder media;
    const QString path = media.file(QStringLiteral("heron-dawn.mp4"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not decoded here: the engine is the test's");
    }
    PreviewPlayback& playback = PreviewPlayback::shared();
    // The player owns the engine, and this plain pointer is for driving it. It stays valid until
    // the backend is replaced at the end of the test, so every use has to come before that.
    auto* engine = new FramedPlaybackBackend;
    playback.setBackend(std::unique_ptr<PlaybackBackend>(engine));
    Panel panel;
    ResultSet set;
    const ResultRow video = scrubVideoRow(path, 2, 6);
    set.ranked = panelRows(60);
    // The video goes first so that it is on screen at the top; the sixty rows after it give the
    // grid enough height to scroll the card out of view.
    set.ranked.insert(set.ranked.begin(), video);
    panel.state.setResults(set);
    HUDResultGridView grid(panel.state);
    grid.resize(780, 500);
    grid.show();
    QApplication::processEvents();
    QWidget* viewport = grid.viewport();
    const auto cardColour = [&] {
        const QRectF card = grid.entryRect(0).translated(0, -grid.verticalScrollBar()->value());
        const QRectF area = HUDCardCell::pictureArea(card, panel.state.gridCardSize(), panel.state.isCardlessGrid());
        const QImage shot = viewport->grab().toImage();
        // A grab is measured in device pixels and the card's area in logical ones, so the point is
        // multiplied by the ratio. At ratio 2 a centre of (100, 60) is read at (200, 120).
        return shot.pixelColor((area.center() * shot.devicePixelRatio()).toPoint());
    };
    const QColor still = cardColour();
    PlayerView other;  // the preview's surface of the same player
    playback.play(video, PlaybackOwner::panel);
    ASSERT_TRUE(playback.isPlaying());
    other.setPlayer(engine);

    const QColor red(220, 30, 30), blue(30, 60, 220);
    ASSERT_TRUE(engine->show(red));
    const auto otherShows = [&](QColor colour) {
        const QImage& shown = other.currentFrame();
        return !shown.isNull() && FramedPlaybackBackend::near(shown.pixelColor(80, 45), colour);
    };
    // Each try grabs the viewport and so paints the card again. Both surfaces have to show the
    // colour in the same try, which proves that they share one stream of frames.
    EXPECT_TRUE(waitFor([&] { return FramedPlaybackBackend::near(cardColour(), red) && otherShows(red); }, 10000))
        << "the card shows " << cardColour().name().toStdString() << ", its still was " << still.name().toStdString();

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    EXPECT_FALSE(grid.inlineVideo().isWatching()) << "scrolled away";
    // The colour changes while the card is off screen. When it returns it must show blue, the
    // current frame, and not the red one it had before.
    ASSERT_TRUE(engine->show(blue));
    EXPECT_TRUE(waitFor([&] { return otherShows(blue); }, 10000)) << "the other surface goes on";
    grid.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(waitFor([&] { return FramedPlaybackBackend::near(cardColour(), blue); }, 10000)) << "back on screen";

    playback.pause();
    // Letting go of the player takes effect at once and is checked directly; the picture changes
    // with a later paint, so that check waits.
    EXPECT_FALSE(grid.inlineVideo().isWatching()) << "paused";
    EXPECT_TRUE(waitFor([&] { return !FramedPlaybackBackend::near(cardColour(), blue); }, 10000));
    playback.resume(PlaybackOwner::panel);
    // No new frame is sent after resuming, so the card has to take up the engine's last one again.
    EXPECT_TRUE(waitFor([&] { return FramedPlaybackBackend::near(cardColour(), blue); }, 10000));
    playback.stop();
    EXPECT_FALSE(grid.inlineVideo().isWatching()) << "stopped";
    EXPECT_TRUE(waitFor([&] { return !FramedPlaybackBackend::near(cardColour(), blue); }, 10000));
    // The other surface holds the engine's pointer, so it is detached before the backend is
    // replaced. The card already let go at the stop, which makes this the last surface to do so.
    other.setPlayer(nullptr);
    EXPECT_FALSE(engine->outputTaken()) << "with no surface left the player's output is let go";
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
}
