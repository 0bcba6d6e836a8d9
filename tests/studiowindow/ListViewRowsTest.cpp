// The list view built over a window's models: where its rows come from
// (the caller's in their order, else the ranked results with the weaker
// fold), sections by tag (a two-tag file listed and highlighted twice,
// collapsing keeps the count, selecting expands and scrolls), the hover
// rule in both event orders, and the mouse: plain, Ctrl and Shift clicks
// select through the model, a double click opens, a drag from a
// multi-selection carries every file. Tags come from a row facts cache of
// the test's own.
#include "StudioWindowRig.h"
#include "components/RowFactsCache.h"
#include "components/FileDragSource.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/ListHeaderView.h"
#include "studio/views/list/ListRowDelegate.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/window/StudioCentreView.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Mouse input as the window system delivers it.
void sendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::KeyboardModifiers modifiers,
           Qt::MouseButtons held)
{
    // The event carries both the local and the global position. The button is the left one
    // throughout, while "held" tells which buttons are down once the event has happened.
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), Qt::LeftButton, held, modifiers);
    // sendEvent delivers before it returns, so a test can check the outcome on the next line.
    QApplication::sendEvent(target, &event);
}
void pressAt(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(target, QEvent::MouseButtonPress, point, modifiers, Qt::LeftButton);
}
void release(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // By the time of a release the button is already up, so no button is reported as held.
    sendMouse(target, QEvent::MouseButtonRelease, point, modifiers, Qt::NoButton);
}
void clickAt(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    pressAt(target, point, modifiers);
    release(target, point, modifiers);
}
// Follows Qt's own sequence: press, release, double click in place of a second press, release. The
// first click therefore selects the row before it is opened.
void doubleClick(QWidget* target, QPoint point)
{
    clickAt(target, point);
    sendMouse(target, QEvent::MouseButtonDblClick, point, Qt::NoModifier, Qt::LeftButton);
    release(target, point);
}

// Gives each test real files in a temporary folder, a tag lookup of its own and a window's models.
// A test makes files with file(), hands them over with publish() and then builds the view it
// examines.
class ListViewRowsTest : public ::testing::Test {
protected:
    // Tags are looked up in tagsByPath whenever the cache asks, and an unknown path gives an empty
    // list. The second function has no value for any path.
    ListViewRowsTest()
        : cache(
              [this](const QString& path) {
                  return tagsByPath.value(path);
              },
              [](const QString&) { return std::optional<QString>(); }, true)
    {
        RowFactsCache::installShared(&cache);
    }
    // The destructor body runs before the members are destroyed, so the shared pointer is cleared
    // while the cache still exists.
    ~ListViewRowsTest() override { RowFactsCache::installShared(nullptr); }

    // Creates the file and registers its tags under the row's url, the key the cache asks with.
    // Call it before a view needs the tags.
    ResultRow file(const QString& name, QList<FileTag> tags = {}, qint64 size = 10)
    {
        QFile out(folder.file(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        ResultRow row = ResultRow::fromFile(folder.file(name), FileKind::doc);
        // The file on disk is empty, so the size is set by hand.
        row.size = size;
        tagsByPath.insert(row.url, tags);
        return row;
    }

    // Replaces the whole result set. Called with an empty list, it leaves a search that has run
    // and found nothing.
    void publish(std::vector<ResultRow> ranked, std::vector<ResultRow> weaker = {})
    {
        rig.search->setQuery(QStringLiteral("notes"));
        ResultSet set;
        set.ranked = std::move(ranked);
        set.weaker = std::move(weaker);
        rig.search->setResults(set);
        rig.search->setHasResults(true);
    }

    // Turns the view's entries into short texts, so that order, counts and folding are compared in
    // one go. A section reads "[Blue 2]" or "[Blue 2 closed]", a weaker row "~weak.txt" and the
    // fold "<fold 1>".
    static std::vector<QString> shown(const StudioMultiColumnListView& view)
    {
        std::vector<QString> names;
        for (const ListEntry& entry : view.entries().entries()) {
            switch (entry.kind) {
            case ListEntry::Kind::section:
                // The word "closed" brings its own leading space, so an open section has no gap
                // before the bracket.
                names.push_back(QStringLiteral("[%1 %2%3]").arg(entry.bucket.title).arg(entry.count).arg(
                    entry.collapsed ? QStringLiteral(" closed") : QString()));
                break;
            case ListEntry::Kind::row: names.push_back(entry.row.name); break;
            case ListEntry::Kind::weakerRow: names.push_back(QStringLiteral("~") + entry.row.name); break;
            case ListEntry::Kind::weakerToggle: names.push_back(QStringLiteral("<fold %1>").arg(entry.count)); break;
            case ListEntry::Kind::footer: names.push_back(QStringLiteral("<footer>")); break;
            }
        }
        return names;
    }

    // Sizes and shows the view before reloading, then lets pending events run, so that row
    // rectangles are laid out when a test clicks on them.
    void show(StudioMultiColumnListView& view, QSize size = {900, 420})
    {
        view.resize(size);
        view.show();
        view.reload();
        QApplication::processEvents();
    }

    // The row must be listed at the time: a row inside a collapsed section has a null rectangle
    // and no point to click.
    QPoint at(const StudioMultiColumnListView& view, const ResultRow& row)
    {
        return view.rowRect(row.id).center();
    }

    // A move is caused by no button, so the changed button is NoButton and the held ones go in
    // separately. It is sent to the viewport, where an item view receives its mouse input.
    void sendMove(StudioMultiColumnListView& view, QPoint point, Qt::MouseButtons buttons)
    {
        QWidget* viewport = view.list()->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(point), viewport->mapToGlobal(QPointF(point)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    static AppSettings rootedAt(const QString& path)
    {
        AppSettings settings;
        settings.roots = {path};
        return settings;
    }

    // The order of these members matters. The cache's lookup reads tagsByPath and the rig is built
    // from the folder's path, so each comes after what it uses and is destroyed before it.
    TempFolder folder;
    QHash<QString, QList<FileTag>> tagsByPath;
    RowFactsCache cache;
    StudioWindowRig rig{{}, rootedAt(folder.path())};
};

const FileTag red{QStringLiteral("Red"), 6};
const FileTag blue{QStringLiteral("Blue"), 4};

TEST_F(ListViewRowsTest, RowsComeFromTheCallerOrTheResults)
{
    // Without grouping there are no section headers, so the expected lists hold only rows and the
    // fold.
    rig.search->setGroupMode(ItemGroupMode::none);
    rig.search->setSortOrder(StudioSortOrder::nameAsc);
    const ResultRow b = file(QStringLiteral("b.txt")), a = file(QStringLiteral("a.txt")),
                    weak = file(QStringLiteral("weak.txt"));
    publish({b, a}, {weak});
    rig.search->setShowWeaker(false);

    StudioMultiColumnListView results(*rig.context, StudioMultiColumnListView::Rows::results());
    // The rows were published as b, a and come out sorted. The fold shows its count although the
    // weaker row is hidden.
    EXPECT_EQ(shown(results), (std::vector<QString>{"a.txt", "b.txt", "<fold 1>"}));
    rig.search->setShowWeaker(true);
    results.reload();
    EXPECT_EQ(shown(results), (std::vector<QString>{"a.txt", "b.txt", "<fold 1>", "~weak.txt"}));
    // The fold's button flips the model's switch.
    show(results);
    // The button is looked up after show(), once the fold has been laid out. The switch is on at
    // this point, so one click turns it off.
    auto* toggle = results.list()->findChild<QAbstractButton*>();
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_FALSE(rig.search->showWeaker());

    // The caller's rows: as given, unsorted, no fold even with weaker results.
    StudioMultiColumnListView given(*rig.context, StudioMultiColumnListView::Rows::fixed({b, a}));
    // The model still sorts by name and still holds a weaker result; neither affects rows the
    // caller supplies.
    EXPECT_EQ(shown(given), (std::vector<QString>{"b.txt", "a.txt"}));

    // Nothing at all: header and divider over an empty list.
    publish({});
    results.reload();
    // An empty result leaves no entries at all, not even a fold or a footer.
    EXPECT_TRUE(shown(results).empty());
    EXPECT_TRUE(results.header()->isVisible());
}

TEST_F(ListViewRowsTest, TagSectionsListATwoTagFileTwice)
{
    rig.search->setGroupMode(ItemGroupMode::tags);
    const ResultRow both = file(QStringLiteral("both.txt"), {red, blue});
    const ResultRow plain = file(QStringLiteral("plain.txt"));
    const ResultRow blueOnly = file(QStringLiteral("blue.txt"), {blue});
    publish({both, plain, blueOnly});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    // Three files make four rows, because both.txt counts in Red and in Blue. Untagged comes last
    // although plain.txt was ranked ahead of blue.txt.
    EXPECT_EQ(shown(view), (std::vector<QString>{"[Red 1]", "both.txt", "[Blue 2]", "both.txt", "blue.txt",
                                                 "[Untagged 1]", "plain.txt"}));

    // Both copies are highlighted by one selection.
    rig.search->select(both);
    int selectedCopies = 0;
    for (const ListEntry& entry : view.entries().entries())
        if (entry.isRow() && rig.search->isSelected(entry.row)) ++selectedCopies;
    EXPECT_EQ(selectedCopies, 2);

    // A collapsed section keeps its header and count; clicking the header toggles it.
    show(view);
    // Entry 0 is the Red header, 1 its file and 2 the Blue header. Collapsing Blue removes only
    // entries after it, so the index still holds for the second click.
    const int blueHeader = 2;
    const QRect header = view.list()->visualRect(view.entries().index(blueHeader));
    clickAt(view.list()->viewport(), header.center());
    // The model remembers a section by its key, not by the title shown in the header.
    EXPECT_TRUE(rig.search->collapsedSections().contains(QStringLiteral("tag-color-blue")));
    view.reload();
    EXPECT_EQ(shown(view),
              (std::vector<QString>{"[Red 1]", "both.txt", "[Blue 2 closed]", "[Untagged 1]", "plain.txt"}));
    // The rectangle is asked for again, since the reload has laid the entries out anew.
    clickAt(view.list()->viewport(), view.list()->visualRect(view.entries().index(blueHeader)).center());
    EXPECT_TRUE(rig.search->collapsedSections().isEmpty());
}

TEST_F(ListViewRowsTest, SelectingInACollapsedSectionExpandsItAndScrollsToTheRow)
{
    rig.search->setGroupMode(ItemGroupMode::tags);
    std::vector<ResultRow> rows;
    // Forty rows, numbered 00 to 39, are more than a view 300 high can show, so the target below
    // them can't be seen without scrolling.
    for (int i = 0; i < 40; ++i) rows.push_back(file(QStringLiteral("red-%1.txt").arg(i, 2, 10, QChar(u'0')), {red}));
    const ResultRow target = file(QStringLiteral("target.txt"), {blue});
    rows.push_back(target);
    publish(rows);
    rig.search->setCollapsedSections({QStringLiteral("tag-color-blue")});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    show(view, {900, 300});
    // While its section is collapsed the row has no place in the list, which makes the null
    // rectangle a sign that expanding has not happened yet.
    EXPECT_TRUE(view.rowRect(target.id).isNull());

    rig.search->select(target);
    // Expanding may take a few turns of the event loop, so the test waits for the row to gain a
    // rectangle before it looks at the scroll position.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !view.rowRect(target.id).isNull(); }));
    QApplication::processEvents();
    EXPECT_FALSE(rig.search->collapsedSections().contains(QStringLiteral("tag-color-blue")));
    // The whole rectangle must lie in the viewport, so a row cut off at the edge does not count as
    // scrolled to.
    EXPECT_TRUE(view.list()->viewport()->rect().contains(view.rowRect(target.id)));
    EXPECT_GT(view.list()->verticalScrollBar()->value(), 0);
}

TEST_F(ListViewRowsTest, HoverEndsOnTheLastRowEnteredInEitherEventOrder)
{
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    // The hover rule works on ids alone, so no rows need to be published. In this first order the
    // old row is left before the new one is entered.
    view.rowHoverEntered(QStringLiteral("A"));
    view.rowHoverExited(QStringLiteral("A"));
    view.rowHoverEntered(QStringLiteral("B"));
    EXPECT_EQ(view.hoveredRowID(), std::optional<QString>(QStringLiteral("B")));
    view.rowHoverEntered(QStringLiteral("A"));
    view.rowHoverEntered(QStringLiteral("B"));
    view.rowHoverExited(QStringLiteral("A"));  // the exit arrives late
    // An exit clears the hover only if it names the row now hovered. Otherwise the late exit from
    // A would wipe out B.
    EXPECT_EQ(view.hoveredRowID(), std::optional<QString>(QStringLiteral("B")));
    view.rowHoverExited(QStringLiteral("B"));
    EXPECT_EQ(view.hoveredRowID(), std::nullopt);
}

TEST_F(ListViewRowsTest, ClicksSelectThroughTheModelAndDoubleClickOpens)
{
    rig.search->setGroupMode(ItemGroupMode::none);
    rig.search->setSortOrder(StudioSortOrder::nameAsc);
    const ResultRow a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt")),
                    c = file(QStringLiteral("c.txt")), d = file(QStringLiteral("d.txt"));
    publish({a, b, c, d});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    show(view);
    QWidget* viewport = view.list()->viewport();

    clickAt(viewport, at(view, b));
    EXPECT_EQ(rig.search->selection(), std::optional<QString>(b.id));
    // The range runs from the plain click on b to d, which brings in c.
    clickAt(viewport, at(view, d), Qt::ShiftModifier);
    EXPECT_EQ(rig.search->selectedIDs(), (QSet<QString>{b.id, c.id, d.id}));
    // A Ctrl click toggles one row and keeps the rest: c goes out here, and a comes in below.
    clickAt(viewport, at(view, c), Qt::ControlModifier);
    EXPECT_EQ(rig.search->selectedIDs(), (QSet<QString>{b.id, d.id}));
    clickAt(viewport, at(view, a), Qt::ControlModifier);
    EXPECT_EQ(rig.search->selectedIDs(), (QSet<QString>{a.id, b.id, d.id}));

    // A plain press on one of several selected rows waits for the release.
    pressAt(viewport, at(view, b));
    // Were the selection cut to b on the press, a drag starting there could no longer carry the
    // other files.
    EXPECT_EQ(rig.search->selectedIDs().size(), 3);
    release(viewport, at(view, b));
    EXPECT_EQ(rig.search->selectedIDs(), (QSet<QString>{b.id}));

    doubleClick(viewport, at(view, c));
    // The opened row reaches the engine through the event loop, so the test waits for it rather
    // than checking at once.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig.engine.openedRows.empty(); }));
    EXPECT_EQ(rig.engine.openedRows.back().url, c.url);
}

TEST_F(ListViewRowsTest, ADragFromAMultiSelectionCarriesEveryFile)
{
    rig.search->setGroupMode(ItemGroupMode::none);
    rig.search->setSortOrder(StudioSortOrder::nameAsc);
    const ResultRow a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt")),
                    c = file(QStringLiteral("c.txt"));
    publish({a, b, c});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    show(view);
    QStringList dragged;
    // Records the files in place of starting a real drag.
    view.setDragStarter([&](const QStringList& files) { dragged = files; });
    rig.search->select(a);
    // Leaves b unselected between the two, so the drag must carry the selection and not a range.
    rig.search->select(c, Qt::ControlModifier);

    const QPoint start = at(view, c);
    pressAt(view.list()->viewport(), start);
    // The straight distance is about 2.8. Adding the two axes would give 4, the same as the next
    // move, so this pair also fixes how the distance is measured.
    sendMove(view, start + QPoint(2, 2), Qt::LeftButton);  // within 3 points: no drag yet
    EXPECT_TRUE(dragged.isEmpty());
    sendMove(view, start + QPoint(4, 0), Qt::LeftButton);
    // The files come in list order, a first, although the press was on c.
    EXPECT_EQ(dragged, (QStringList{a.url, c.url}));
    const std::unique_ptr<QMimeData> payload = FileDragSource::mimeData(dragged);
    // Stops the test here if the count is wrong, because the next line reads the second entry.
    ASSERT_EQ(payload->urls().size(), 2);
    EXPECT_EQ(payload->urls()[1].toLocalFile(), c.url);
    // The drag left the selection as it was.
    release(view.list()->viewport(), start + QPoint(4, 0));
    // A plain release on a selected row would cut the selection to that row, as in the click test.
    // After a drag it must not.
    EXPECT_EQ(rig.search->selectedIDs(), (QSet<QString>{a.id, c.id}));

    // From a row outside the selection only that row's file.
    dragged.clear();
    // At this point a and c are selected and b is not.
    const QPoint fromB = at(view, b);
    pressAt(view.list()->viewport(), fromB);
    sendMove(view, fromB + QPoint(0, 5), Qt::LeftButton);
    EXPECT_EQ(dragged, QStringList{b.url});
}

TEST_F(ListViewRowsTest, AccessibleTextFollowsTheShield)
{
    rig.search->setGroupMode(ItemGroupMode::none);
    const ResultRow key = file(QStringLiteral("jane.doe@example.com.txt"));
    publish({key});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    // With grouping off, entry 0 is the file itself and not a section header.
    const QModelIndex index = view.entries().index(0);
    const QString open = view.entries().data(index, Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(open.contains(QStringLiteral("jane.doe@example.com"))) << open.toStdString();
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield is shared by the whole process, so its two settings are remembered and put back
    // once the masked text has been read.
    const bool wasActive = shield.isActive(), wasMasking = shield.maskTitles();
    shield.setMaskTitles(true);
    shield.setIsActive(true);
    // The same index is read again without a reload, so the text has to follow the shield's state
    // at the moment it is asked for.
    const QString masked = view.entries().data(index, Qt::AccessibleTextRole).toString();
    shield.setIsActive(wasActive);
    shield.setMaskTitles(wasMasking);
    EXPECT_FALSE(masked.contains(QStringLiteral("jane.doe@example.com"))) << masked.toStdString();
    // Everything after the first comma must be unchanged, so masking may touch the name but not
    // the details behind it.
    EXPECT_TRUE(masked.endsWith(open.section(QStringLiteral(", "), 1))) << masked.toStdString();
}

TEST_F(ListViewRowsTest, TheWindowShowsTheListInListMode)
{
    rig.search->setViewMode(StudioViewMode::list);
    publish({file(QStringLiteral("a.txt"))});
    StudioCentreView centre(*rig.context);
    centre.refresh();
    ASSERT_NE(centre.resultsList(), nullptr);
    // The centre view itself is never shown. isVisibleTo asks whether the list would be visible if
    // it were.
    EXPECT_TRUE(centre.resultsList()->isVisibleTo(&centre));
    EXPECT_EQ(shown(*centre.resultsList()).size(), size_t(2));  // the date section and the row
}

TEST_F(ListViewRowsTest, NarrowWindowsScrollHeaderAndRowsSidewaysTogether)
{
    rig.search->setGroupMode(ItemGroupMode::none);
    publish({file(QStringLiteral("a.txt"))});
    StudioMultiColumnListView view(*rig.context, StudioMultiColumnListView::Rows::results());
    show(view, {600, 300});
    // The columns need at least 700, more than the window's 600, so the header keeps its width and
    // the excess is scrolled.
    EXPECT_GE(view.header()->width(), 700);
    // Header and list must be equally wide, or the columns would no longer line up with their
    // titles.
    EXPECT_EQ(view.header()->width(), view.list()->width());
    EXPECT_GT(view.sideways()->horizontalScrollBar()->maximum(), 0);
    show(view, {1000, 300});
    // With 1000 there is room for all columns, so nothing is left to scroll and the header fills
    // the full width.
    EXPECT_EQ(view.sideways()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.header()->width(), 1000);
}

} // namespace
