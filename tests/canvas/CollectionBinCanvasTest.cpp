// The collection page over the window model and the shared collections
// store: the missing and empty placeholders, the columns with their counts,
// selection and inspector, and the card grid's single removal item.
#include "studio/canvas/CollectionBinCanvas.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"

#include "studio/canvas/CanvasPlaceholderView.h"
#include "studio/canvas/CardGridView.h"
#include "studio/canvas/CollectionBinColumnsView.h"
#include "collections/CollectionsStore.h"
#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"
#include "support/ListedRows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The painted lists take their clicks on the scroll area's viewport.
QWidget* viewportOf(QWidget* list)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(list);
    return area ? area->viewport() : list;
}

// A left click at `at`, as the window system delivers it.
void clickBin(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

struct BinPage {
    BinPage()
    {
        store().setCollections({});
        view = std::make_unique<CollectionBinCanvas>(*rig.context);
        view->resize(1000, 640);
        view->show();
    }
    ~BinPage() { store().setCollections({}); }
    static CollectionsStore& store() { return CollectionsStore::shared(); }
    QString file(const QString& name, qint64 bytes)
    {
        const QString path = files.file(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(bytes, 'x'));
        return path;
    }
    ProjectCollection make(const QString& name, const QStringList& paths)
    {
        const ProjectCollection made = store().createCollection(name);
        // Added one by one so that the stored order is the given order.
        for (auto path = paths.crbegin(); path != paths.crend(); ++path) store().add(*path, made.id);
        return *store().collection(made.id);
    }
    void show(const QUuid& id)
    {
        rig.search->browse(StudioNavSection::bin(id), true);
        view->showCollection(id);
    }
    void settle() { StudioWindowRig::spinUntil([] { return false; }, 20); }

    TempFolder files;
    StudioWindowRig rig;
    std::unique_ptr<CollectionBinCanvas> view;
};

TEST(CollectionBinCanvas, MissingCollectionOffersTheWayHome)
{
    BinPage page;
    // An id no collection has.
    page.view->showCollection(QUuid::createUuid());
    EXPECT_EQ(page.view->page(), CollectionBinRules::Page::missing);

    // Deleting the shown collection turns the page into the placeholder; the
    // section stays until the user leaves it.
    const ProjectCollection trip = page.make(u"Trip"_qs, {page.file(u"a.jpg"_qs, 10)});
    page.show(trip.id);
    EXPECT_NE(page.view->page(), CollectionBinRules::Page::missing);
    BinPage::store().deleteCollection(trip.id);
    page.settle();
    EXPECT_EQ(page.view->page(), CollectionBinRules::Page::missing);
    EXPECT_EQ(page.rig.search->navSection(), StudioNavSection::bin(trip.id));

    CanvasPlaceholderView* placeholder = page.view->placeholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->content().title, u"Collection Not Found"_qs);
    EXPECT_EQ(placeholder->content().message, u"This collection may have been removed or renamed."_qs);
    EXPECT_EQ(placeholder->content().titleSize, 17);
    ASSERT_EQ(placeholder->buttons().size(), 1u);
    EXPECT_EQ(placeholder->buttons()[0]->text(), u"Return to Library"_qs);
    placeholder->buttons()[0]->click();
    EXPECT_EQ(page.rig.search->navSection(), StudioNavSection::library());
    ASSERT_FALSE(page.rig.search->backStack().isEmpty());
    EXPECT_EQ(page.rig.search->backStack().last(), StudioNavSection::bin(trip.id));
}

TEST(CollectionBinCanvas, EmptyPlaceholderNamesTheCollectionInEveryViewMode)
{
    BinPage page;
    const ProjectCollection empty = page.make(u"Trip"_qs, {});
    for (const StudioViewMode mode : {StudioViewMode::grid, StudioViewMode::columns, StudioViewMode::list}) {
        page.rig.search->setViewMode(mode);
        page.show(empty.id);
        EXPECT_EQ(page.view->page(), CollectionBinRules::Page::empty) << int(mode);
        ASSERT_NE(page.view->placeholder(), nullptr);
        EXPECT_EQ(page.view->placeholder()->content().title, u"\u201CTrip\u201D is empty"_qs);
        EXPECT_EQ(page.view->placeholder()->content().symbol, u"rectangle.stack"_qs);
    }

    // A query that matches nothing in a filled collection says so instead.
    const ProjectCollection filled = page.make(u"Beach"_qs, {page.file(u"sand.jpg"_qs, 10)});
    page.rig.search->setViewMode(StudioViewMode::grid);
    page.show(filled.id);
    page.rig.search->setQuery(u"zebra"_qs);
    page.settle();
    ASSERT_EQ(page.view->page(), CollectionBinRules::Page::empty);
    EXPECT_EQ(page.view->placeholder()->content().title, u"No matching files in \u201CBeach\u201D"_qs);
    // Spaces and tabs alone are no filter: the files show again.
    page.rig.search->setQuery(u" \t"_qs);
    page.settle();
    EXPECT_EQ(page.view->page(), CollectionBinRules::Page::grid);
}

// The list mode lists the collection's files, as the grid does.
TEST(CollectionBinCanvas, TheListModeListsTheCollectionsFiles)
{
    BinPage page;
    const ProjectCollection trip = page.make(u"Trip"_qs, {page.file(u"beach.jpg"_qs, 2000), page.file(u"map.pdf"_qs, 5000)});
    page.rig.search->setViewMode(StudioViewMode::list);
    page.show(trip.id);
    page.settle();
    ASSERT_EQ(page.view->page(), CollectionBinRules::Page::list);
    ASSERT_NE(page.view->list(), nullptr);
    page.view->list()->reload();
    std::vector<QString> names = listedRowNames(page.view->list());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{u"beach.jpg"_qs, u"map.pdf"_qs}));
}

TEST(CollectionBinCanvas, ColumnsCountStoredAndShownItemsAndNavigate)
{
    BinPage page;
    SearchModel& search = *page.rig.search;
    const ProjectCollection trip = page.make(
        u"Trip"_qs, {page.file(u"beach.jpg"_qs, 2000), page.file(u"empty.txt"_qs, 0), page.file(u"map.pdf"_qs, 5000)});
    const ProjectCollection work = page.make(u"Work"_qs, {page.file(u"plan.txt"_qs, 20)});
    search.setViewMode(StudioViewMode::columns);
    page.show(trip.id);
    ASSERT_EQ(page.view->page(), CollectionBinRules::Page::columns);
    CollectionBinColumnsView* columns = page.view->columns();
    EXPECT_EQ(columns->filesHeaderTitle(), u"Trip"_qs);
    EXPECT_EQ(columns->filesHeaderCount(), u"3 items"_qs);

    // The query narrows the shown rows; the collections column keeps the
    // stored counts.
    search.setQuery(u"beach"_qs);
    page.settle();
    EXPECT_EQ(columns->filesHeaderCount(), u"1 item"_qs);
    const auto entries = columns->collectionEntries();
    ASSERT_EQ(entries.size(), 2u);
    std::map<QString, QString> counts(entries.begin(), entries.end());
    EXPECT_EQ(counts[u"Trip"_qs], u"3"_qs);
    EXPECT_EQ(counts[u"Work"_qs], u"1"_qs);
    search.setQuery({});
    page.settle();

    // A click on another collection goes there and records the one left.
    const int workIndex = entries[0].first == u"Work"_qs ? 0 : 1;
    clickBin(viewportOf(columns->collectionsList()), columns->collectionEntryCentre(workIndex));
    EXPECT_EQ(search.navSection(), StudioNavSection::bin(work.id));
    EXPECT_EQ(search.backStack().last(), StudioNavSection::bin(trip.id));
}

TEST(CollectionBinCanvas, ColumnFilesSelectAndShowTheInspectorWhileThePreviewIsOn)
{
    BinPage page;
    SearchModel& search = *page.rig.search;
    const ProjectCollection trip =
        page.make(u"Trip"_qs, {page.file(u"one.txt"_qs, 10), page.file(u"two.txt"_qs, 20)});
    search.setViewMode(StudioViewMode::columns);
    search.setShowsPreview(true);
    page.show(trip.id);
    // A focus on a row that is no longer listed: the model has no selected row.
    search.setSelection(u"gone"_qs);
    search.setSelectedIDs({u"gone"_qs});
    page.settle();
    CollectionBinColumnsView* columns = page.view->columns();
    ASSERT_EQ(columns->rows().size(), 2u);
    ASSERT_FALSE(search.selectedRow());
    // The preview is on but nothing is focused: no inspector.
    EXPECT_FALSE(columns->showsInspector());

    QWidget* files = viewportOf(columns->filesList());
    clickBin(files, columns->fileEntryCentre(0));
    EXPECT_TRUE(search.isSelected(columns->rows()[0]));
    EXPECT_TRUE(columns->showsInspector());
    EXPECT_EQ(columns->inspectorRowID(), columns->rows()[0].id);
    // It slides in from nothing.
    EXPECT_LT(columns->inspector()->maximumWidth(), CollectionBinColumnsView::inspectorWidth);
    EXPECT_TRUE(StudioWindowRig::spinUntil(
        [&] { return columns->inspector()->width() == CollectionBinColumnsView::inspectorWidth + 1; }));

    // Ctrl adds the second file; Ctrl again takes it out.
    clickBin(files, columns->fileEntryCentre(1), Qt::ControlModifier);
    EXPECT_TRUE(search.isSelected(columns->rows()[0]));
    EXPECT_TRUE(search.isSelected(columns->rows()[1]));
    clickBin(files, columns->fileEntryCentre(1), Qt::ControlModifier);
    EXPECT_FALSE(search.isSelected(columns->rows()[1]));

    // Turning the preview off takes the inspector away.
    search.setShowsPreview(false);
    page.settle();
    EXPECT_FALSE(columns->showsInspector());
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return columns->inspector()->width() == 0; }));

    // Under reduce motion it only fades: full width at once.
    PlatformFlags::shared().setReduceMotion(true);
    search.setShowsPreview(true);
    EXPECT_TRUE(columns->showsInspector());
    EXPECT_EQ(columns->inspector()->maximumWidth(), CollectionBinColumnsView::inspectorWidth + 1);
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(CollectionBinCanvas, CardMenuStartsWithOneRemovalThatTakesOutTheRowsItem)
{
    BinPage page;
    SearchModel& search = *page.rig.search;
    const QString beach = page.file(u"beach.jpg"_qs, 10);
    const QString map = page.file(u"map.jpg"_qs, 10);
    const ProjectCollection trip = page.make(u"Trip"_qs, {beach, map});
    search.setViewMode(StudioViewMode::grid);
    page.show(trip.id);
    ASSERT_EQ(page.view->page(), CollectionBinRules::Page::grid);
    EXPECT_EQ(page.view->grid()->rowCount(), 2);

    const std::vector<ResultRow> rows = search.currentRows();
    ASSERT_EQ(rows.size(), 2u);
    const ResultRow mapRow = rows[0].url == map ? rows[0] : rows[1];
    QMenu menu;
    page.view->addCardMenuItems(menu, mapRow);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), u"Remove from Collection"_qs);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());

    // The card's own menu carries the removal once, first.
    std::unique_ptr<QMenu> cardMenu(page.view->grid()->contextMenuFor(mapRow));
    ASSERT_NE(cardMenu, nullptr);
    int removals = 0;
    for (QAction* action : cardMenu->actions()) removals += action->text() == u"Remove from Collection"_qs ? 1 : 0;
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(cardMenu->actions().value(0)->text(), u"Remove from Collection"_qs);

    menu.actions()[0]->trigger();
    const ProjectCollection* after = BinPage::store().collection(trip.id);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->items.size(), 1u);
    EXPECT_EQ(after->items[0].filePath, beach);
    page.settle();
    EXPECT_EQ(page.view->grid()->rowCount(), 1);

    // A row with no item here, or a collection that is gone, changes nothing.
    ResultRow stranger = mapRow;
    stranger.id = u"/elsewhere/map.jpg"_qs;
    page.view->removeFromCollection(trip.id, stranger);
    EXPECT_EQ(BinPage::store().collection(trip.id)->items.size(), 1u);
    page.view->removeFromCollection(QUuid::createUuid(), rows[0]);
    EXPECT_EQ(BinPage::store().collection(trip.id)->items.size(), 1u);
}

TEST(CollectionBinCanvas, ColumnFileMenuHasTheSameSingleRemoval)
{
    BinPage page;
    const ProjectCollection trip = page.make(u"Trip"_qs, {page.file(u"one.txt"_qs, 10)});
    page.rig.search->setViewMode(StudioViewMode::columns);
    page.show(trip.id);
    std::unique_ptr<QMenu> menu(page.view->columns()->makeFileMenu(0));
    ASSERT_NE(menu, nullptr);
    int removals = 0;
    for (QAction* action : menu->actions()) removals += action->text() == u"Remove from Collection"_qs ? 1 : 0;
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(menu->actions()[0]->text(), u"Remove from Collection"_qs);
    EXPECT_GT(menu->actions().size(), 3);
}

} // namespace
