// The collections drawer's model and widget offscreen: which collection is
// shown, the layout for a width, the menu and sidebar entries, creating,
// renaming and deleting (with undo), the detail pane's summary and drops.
#include "collections/CollectionDetailPane.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionsSidebar.h"
#include "collections/CollectionsUITestSupport.h"
#include "collections/ItemAvailability.h"
#include "support/LayoutSettling.h"
#include "panel/PanelTestSupport.h"
#include "studio/window/StudioBinsDrawer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <atomic>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Flattens the list to names in list order, so one comparison checks both which collections exist
// and how they are ordered.
QStringList collectionNames(const std::vector<ProjectCollection>& list) {
    QStringList out;
    for (const ProjectCollection& c : list) out << c.name;
    return out;
}

} // namespace

// Checks the pure rule first, by calling layoutFor with plain numbers, and then a live drawer that
// must arrive at the same answers through resizing and through a change in the store.
TEST(CollectionsDrawer, LayoutFollowsTheWidthOnlyWhenCollectionsExist) {
    using Layout = CollectionsDrawerModel::Layout;
    struct Case {
        int width;
        bool collections;
        Layout layout;
    };
    // 399 and 400 sit on either side of the threshold, where the second pane appears. With no
    // collections the width stops mattering: 720 and 399 both give the empty layout.
    const Case cases[] = {{399, true, Layout::singlePane}, {400, true, Layout::twoPane}, {300, true, Layout::singlePane},
                          {720, false, Layout::empty},     {399, false, Layout::empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CollectionsDrawerModel::layoutFor(c.width, c.collections), c.layout);
    }

    DrawerFixture f;
    // The collection has to exist before the layout is read; an empty store would give the empty
    // layout at 399 as well as at 400.
    f.store->createCollection(QStringLiteral("Reel"));
    StudioBinsDrawer drawer(*f.store, {}, {}, StudioBinsDrawer::Services{f.drawerServices(), {}, {}, nullptr, false});
    drawer.resize(399, 500);
    drawer.show();
    // Lets pending show, resize and layout events run, so the layout read next belongs to the new
    // width.
    QApplication::processEvents();
    EXPECT_EQ(drawer.shownLayout(), Layout::singlePane);
    ASSERT_NE(drawer.collectionMenuButton(), nullptr);
    // One pixel more is enough to move from the single pane to two panes.
    drawer.resize(400, 500);
    QApplication::processEvents();
    EXPECT_EQ(drawer.shownLayout(), Layout::twoPane);
    // In two panes the sidebar takes its fixed width from the model's constant, even at the
    // narrowest width that allows it.
    EXPECT_EQ(drawer.sidebar()->width(), CollectionsDrawerModel::sidebarWidth);
    EXPECT_TRUE(drawer.sidebar()->isVisible());
    EXPECT_TRUE(drawer.detailPane()->isVisible());
    // Removes the only collection while the drawer stays 400 wide. The store's change alone must
    // switch the layout, as no resize follows.
    f.store->deleteCollection(f.store->collections()[0].id);
    QApplication::processEvents();
    EXPECT_EQ(drawer.shownLayout(), Layout::empty);
}

// Keeps two things apart: the selected id, which is what was chosen, and the active collection,
// which falls back to the first one when the choice is missing or matches nothing.
TEST(CollectionsDrawer, ShownCollectionAndDeletionWithUndo) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    EXPECT_EQ(model.activeCollection(), std::nullopt);
    const QUuid a = f.store->createCollection(QStringLiteral("A")).id;
    const QUuid b = f.store->createCollection(QStringLiteral("B")).id;
    const QUuid c = f.store->createCollection(QStringLiteral("C")).id;
    EXPECT_EQ(model.activeCollection()->id, a);  // nothing chosen: the first
    // A fresh random id matches no stored collection, which stands for a selection whose
    // collection has gone.
    model.select(QUuid::createUuid());
    EXPECT_EQ(model.activeCollection()->id, a);  // a stale choice: the first, the choice kept
    model.select(c);
    model.deleteActiveCollection();
    EXPECT_EQ(collectionNames(f.store->collections()), (QStringList{"A", "B"}));
    // Deleting the shown collection moves the stored selection itself to the first one left, so
    // this reads the selected id and not the active fallback.
    EXPECT_EQ(model.selectedCollectionID(), a);
    // The toast is an optional, so it must be known to exist before its message and action are
    // read.
    ASSERT_TRUE(f.toasts.currentToast());
    EXPECT_EQ(f.toasts.currentToast()->message, QStringLiteral("Collection deleted"));
    ASSERT_TRUE(f.toasts.currentToast()->action);
    // C returns under its old id as well: the deletion by id c further down has to find it, or the
    // store could not end up empty.
    f.toasts.currentToast()->action();  // Undo puts it back where it was
    EXPECT_EQ(collectionNames(f.store->collections()), (QStringList{"A", "B", "C"}));

    // The sidebar's deletion moves the selection only when it named the deleted one.
    model.select(b);
    model.deleteCollection(c);
    EXPECT_EQ(model.selectedCollectionID(), b);
    // This time the selected collection is the one deleted, so the selection falls to the first
    // left, a.
    model.deleteCollection(b);
    EXPECT_EQ(model.selectedCollectionID(), a);
    model.deleteActiveCollection();
    EXPECT_EQ(model.selectedCollectionID(), std::nullopt);
    model.deleteActiveCollection();  // nothing shown: nothing happens
    EXPECT_TRUE(f.store->collections().empty());
}

// Follows one store through no pins, one pin, two pins and all three pinned, and compares how the
// menu and the sidebar group the same collections at each stage.
TEST(CollectionsDrawer, MenuSectionsAndSidebarEntries) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    const QUuid a = f.store->createCollection(QStringLiteral("A")).id;
    const QUuid b = f.store->createCollection(QStringLiteral("B")).id;
    f.store->createCollection(QStringLiteral("C"));
    // Turns each section into "title:name,name". The lambda asks the model again on each call, so
    // the same expression can be compared after each change.
    const auto sections = [&] {
        QStringList out;
        for (const auto& s : model.menuSections()) out << s.title + u':' + collectionNames(s.entries).join(u',');
        return out;
    };
    // Gives each kind of entry a short text: a row its collection's name, the hairline a dash, the
    // creation row a plus, and the remaining kind its title. Only rows have their collection read
    // here.
    const auto sidebar = [&] {
        QStringList out;
        for (const auto& e : model.sidebarEntries()) {
            using Kind = CollectionsDrawerModel::SidebarEntry::Kind;
            out << (e.kind == Kind::row ? e.collection->name : e.kind == Kind::hairline ? QStringLiteral("—")
                                                        : e.kind == Kind::createRow ? QStringLiteral("+") : e.title);
        }
        return out;
    };
    // Without pins there is nothing to tell apart, so the menu has one section and the sidebar
    // shows bare rows with no headings.
    EXPECT_EQ(sections(), QStringList{"All Collections:A,B,C"});
    EXPECT_EQ(sidebar(), (QStringList{"A", "B", "C"}));
    f.store->togglePin(b);
    EXPECT_EQ(sections(), (QStringList{"Pinned:B", "Other Collections:A,C"}));
    EXPECT_EQ(sidebar(), (QStringList{"Pinned", "B", "—", "Collections", "A", "C"}));
    f.store->togglePin(a);
    // While a collection is being created, its row comes before the first heading.
    model.beginCreating();
    // Pinning keeps store order inside the section.
    EXPECT_EQ(sidebar(), (QStringList{"+", "Pinned", "A", "B", "—", "Collections", "C"}));
    // Index 2 is still C, because pinning regroups the entries without reordering the store.
    f.store->togglePin(f.store->collections()[2].id);
    // With nothing left unpinned the two views differ: the menu keeps an empty "Other Collections"
    // section, while the sidebar drops both the hairline and the second heading.
    EXPECT_EQ(sections(), (QStringList{"Pinned:A,B,C", "Other Collections:"}));
    EXPECT_EQ(sidebar(), (QStringList{"+", "Pinned", "A", "B", "C"}));

    // The view is built after the changes, so it must take the model's present state, including
    // the open creation row, without waiting for a signal.
    CollectionsSidebar view(model);
    EXPECT_EQ(view.entryTexts(), (QStringList{"+", "Pinned", "A", "B", "C"}));
    // Nothing was selected in this test, so the mark falls on the first collection in the store.
    EXPECT_TRUE(view.rowFor(a)->property("selected").toBool());
}

// Takes creating and renaming through a blank name and a padded one. A blank name ends the editing
// without changing the store; a padded name is trimmed first.
TEST(CollectionsDrawer, CreatingAndRenamingInline) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    model.beginCreating();
    model.setNewCollectionName(QStringLiteral("   "));
    // Three spaces trim to nothing, so creation mode ends with no collection and no message.
    model.finalizeNewCollection();
    EXPECT_FALSE(model.isCreatingCollection());
    EXPECT_TRUE(f.store->collections().empty());
    EXPECT_EQ(model.newCollectionName(), QStringLiteral("   "));  // kept for the next time
    EXPECT_TRUE(f.told.isEmpty());

    model.beginCreating();
    model.setNewCollectionName(QStringLiteral("  Trip  "));
    // A usable name does four things in one call: the trimmed collection is stored, it becomes the
    // selection, the typed text is cleared and the user is told.
    model.finalizeNewCollection();
    ASSERT_EQ(f.store->collections().size(), 1u);
    const QUuid trip = f.store->collections()[0].id;
    EXPECT_EQ(f.store->collections()[0].name, QStringLiteral("Trip"));
    EXPECT_EQ(model.selectedCollectionID(), trip);
    EXPECT_EQ(model.newCollectionName(), QString());
    EXPECT_EQ(f.told.last(), QStringLiteral("Created collection “Trip”"));

    // Starting a rename fills the edit text with the current name, so the user edits it instead of
    // typing it afresh.
    model.beginRename(trip);
    EXPECT_EQ(model.renameText(), QStringLiteral("Trip"));
    model.setRenameText(QStringLiteral("  "));
    // A blank rename keeps the old name but still leaves renaming mode; otherwise the row would
    // stay stuck in its edit field.
    model.finalizeRename(trip);
    EXPECT_EQ(f.store->collections()[0].name, QStringLiteral("Trip"));
    EXPECT_EQ(model.renamingCollectionID(), std::nullopt);
    model.beginRename(trip);
    model.setRenameText(QStringLiteral(" Trip 2026 "));
    model.finalizeRename(trip);
    EXPECT_EQ(f.store->collections()[0].name, QStringLiteral("Trip 2026"));
}

// Separates three counts: items, video clips named in the text, and clips that can be exported.
// Audio can be exported but is not counted as a video clip.
TEST(CollectionsDrawer, SummaryCountsVisibleItemsAndVideoClips) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    struct Case {
        const char* name;
        std::vector<QString> kinds;
        QString summary;
        std::size_t clips;
    };
    // For video, audio and image the text says 3 items and 1 video clip, yet 2 clips are
    // exportable. With no video the clip part is left out. "Videos" counts the same as "video",
    // and an unknown kind counts as an item only.
    const std::vector<Case> cases{
        {"video, audio, picture", {"video", "audio", "image"}, QStringLiteral("3 items · 1 video clip"), 2},
        {"two audio", {"audio", "audio"}, QStringLiteral("2 items"), 2},
        {"documents", {"pdf", "image"}, QStringLiteral("2 items"), 0},
        {"one", {"doc"}, QStringLiteral("1 item"), 0},
        {"empty", {}, QStringLiteral("0 items"), 0},
        {"two videos and an unknown kind", {"Videos", "video", "hologram"}, QStringLiteral("3 items · 2 video clips"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = f.store->createCollection(QString::fromLatin1(c.name)).id;
        std::vector<CollectionItem> items;
        // The paths have no file extension, so it is the stored kind that decides how an entry is
        // counted.
        for (const QString& kind : c.kinds) items.push_back(f.item(f.files.path("x/" + kind), kind));
        f.put(id, items);
        // Fetched after the items are put in, so the counts below see them.
        const ProjectCollection& shown = *f.store->collection(id);
        EXPECT_EQ(model.summaryText(shown), c.summary);
        EXPECT_EQ(model.exportableClips(shown).size(), c.clips);
    }

    // Items the shield hides drop out of every count.
    f.shield->setHideGhostFolders(true);
    f.shield->setCloakedFolderPaths({f.files.path("cloaked")});
    f.shield->setIsActive(true);
    const QUuid mixed = f.store->createCollection(QStringLiteral("Mixed")).id;
    // Two videos are stored but one lies under the cloaked folder, so both texts must say 1.
    f.put(mixed, {f.item(f.files.path("cloaked/a.mov"), "video"), f.item(f.files.path("b.mov"), "video")});
    EXPECT_EQ(model.summaryText(*f.store->collection(mixed)), QStringLiteral("1 item · 1 video clip"));
    EXPECT_EQ(model.countText(*f.store->collection(mixed)), QStringLiteral("1 item"));
}

// Follows the number addDroppedURLs returns and the message it sends. Both count dropped things
// that led to an addition, not the entries made.
TEST(CollectionsDrawer, DropsAddFilesWithOneToast) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    const QUuid id = f.store->createCollection(QStringLiteral("X")).id;
    const QString a = f.files.make("a.mov"), b = f.files.make("b.png");
    f.store->add(a, id);  // a is there already: 3 dropped, 2 added
    // Empties the recorded messages, so the comparison below sees those of the drop alone.
    f.told.clear();
    EXPECT_EQ(model.addDroppedURLs({a, b, f.files.make("c.pdf")}, id), 2);
    EXPECT_EQ(f.told, QStringList{"Added 2 files to X"});

    // A folder counts once, however many of its files were added.
    f.files.make("shoot/1.mov");
    f.files.make("shoot/2.mov");
    f.told.clear();
    // Both files in the folder are stored, though the answer is 1; the item total at the end of
    // this test depends on both.
    EXPECT_EQ(model.addDroppedURLs({f.files.path("shoot")}, id), 1);
    EXPECT_EQ(f.told, QStringList{"Added 1 file to X"});
    // Nothing added: no toast at all.
    f.told.clear();
    EXPECT_EQ(model.addDroppedURLs({a}, id), 0);
    EXPECT_TRUE(f.told.isEmpty());

    // Through the pane: a drop of file URLs goes to the shown collection.
    CollectionExports exports;
    ItemAvailability availability({{}, {}, true});
    // The pane is handed the model, the exports and the availability object from outside. They are
    // declared before it, so they are destroyed after it.
    CollectionDetailPane pane(model, exports, {}, {}, &availability);
    pane.resize(400, 300);
    // The drag events only point to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.files.make("d.wav"))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Entering with file URLs turns on the drop highlight, and the drop must turn it off again.
    QApplication::sendEvent(&pane, &enter);
    EXPECT_TRUE(pane.isDropTargeted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane.dropEvent(&drop);
    EXPECT_FALSE(pane.isDropTargeted());
    EXPECT_EQ(f.told, QStringList{"Added 1 file to X"});
    // The six items are a.mov, b.png, c.pdf, 1.mov, 2.mov and d.wav; the three .mov files are the
    // video clips.
    EXPECT_EQ(pane.summaryText(), QStringLiteral("6 items · 3 video clips"));
}

// Takes the pane through its three states: a placeholder when there is no collection, an empty
// state when the collection has no items, and the list with an export button.
TEST(CollectionsDrawer, DetailPaneShowsTheActiveCollectionOrSaysThereIsNone) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    CollectionExports exports;
    ItemAvailability availability({{}, {}, true});
    CollectionDetailPane pane(model, exports, {}, {}, &availability);
    EXPECT_TRUE(pane.showsPlaceholder());
    // Creating the collection is enough to change the pane. No events are processed in between, so
    // it must follow the store directly.
    const QUuid id = f.store->createCollection(QStringLiteral("Empty one")).id;
    EXPECT_FALSE(pane.showsPlaceholder());
    EXPECT_TRUE(pane.showsEmptyState());
    EXPECT_EQ(pane.summaryText(), QStringLiteral("0 items"));
    // With nothing to export there is no button at all, so callers must expect null here.
    EXPECT_EQ(pane.exportMenu(), nullptr);
    f.put(id, {f.item(f.files.make("a.mov"), "video", 3), f.item(f.files.make("b.m4a"), "audio")});
    EXPECT_FALSE(pane.showsEmptyState());
    EXPECT_EQ(pane.list()->items().size(), 2u);
    ASSERT_NE(pane.exportMenu(), nullptr);
    // The cast is not checked at run time, so the export control has to remain a QToolButton. The
    // 2 is the video and the audio entry.
    EXPECT_EQ(static_cast<QToolButton*>(pane.exportMenu())->text(), QStringLiteral("Export (2)"));

    // Moving and removing report by toast; a vanished target reads "collection".
    const QUuid other = f.store->createCollection(QStringLiteral("Other")).id;
    // The first entry is read from the pane's list anew for each call, because a move or removal
    // changes what the list holds.
    model.moveItem(pane.list()->items()[0], id, other);
    EXPECT_EQ(f.told.last(), QStringLiteral("Moved to Other"));
    model.moveItem(pane.list()->items()[0], id, QUuid::createUuid());
    EXPECT_EQ(f.told.last(), QStringLiteral("Moved to collection"));
    model.removeItem(pane.list()->items()[0], id);
    EXPECT_EQ(f.told.last(), QStringLiteral("Removed from collection"));
    EXPECT_TRUE(pane.showsEmptyState());
}

// The picker plays back prepared answers and records what it was asked, so both a cancelled and a
// completed relink run without a dialog.
TEST(CollectionsDrawer, RelinkAsksForTheFileAndDoesNothingWhenCancelled) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    const QUuid id = f.store->createCollection(QStringLiteral("R")).id;
    const CollectionItem gone = f.item(f.files.path("gone.mov"), "video", 4);
    f.put(id, {gone});
    // An empty answer stands for a cancelled dialog: the path stays and no message is sent, but
    // the question must have been asked once.
    f.picker.answers = {std::nullopt};
    model.relinkItem(gone, id);
    EXPECT_EQ(f.store->collection(id)->items[0].filePath, gone.filePath);
    EXPECT_TRUE(f.told.isEmpty());
    ASSERT_EQ(f.picker.asked.size(), 1u);
    EXPECT_EQ(f.picker.asked[0].prompt, QStringLiteral("Relink File"));
    // The message names the missing file, so the user knows which one to look for.
    EXPECT_EQ(f.picker.asked[0].message, QStringLiteral("Locate “gone.mov” to relink it to this collection"));

    const QString found = f.files.make("found.mov");
    f.picker.answers = {found};
    // The same request with a real answer changes the stored path, and the message names the newly
    // chosen file.
    model.relinkItem(gone, id);
    EXPECT_EQ(f.store->collection(id)->items[0].filePath, found);
    EXPECT_EQ(f.told.last(), QStringLiteral("Relinked to found.mov"));
}

TEST(CollectionsDrawer, ComingOnScreenChoosesTheFirstAndTheSidebarRenamesInPlace) {
    DrawerFixture f;
    const QUuid first = f.store->createCollection(QStringLiteral("First")).id;
    const QUuid second = f.store->createCollection(QStringLiteral("Second")).id;
    StudioBinsDrawer drawer(*f.store, {}, {}, StudioBinsDrawer::Services{f.drawerServices(), {}, {}, nullptr, false});
    // Building the drawer chooses nothing; the selection is made when it comes on screen.
    EXPECT_EQ(drawer.model().selectedCollectionID(), std::nullopt);
    drawer.resize(720, 500);
    drawer.show();
    QApplication::processEvents();
    EXPECT_EQ(drawer.model().selectedCollectionID(), first);

    drawer.model().beginRename(second);
    QApplication::processEvents();
    // The edit field is looked up by object name once the events have run, so that name is part of
    // what the sidebar must keep.
    auto* field = drawer.sidebar()->rowFor(second)->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Second"));
    field->setText(QStringLiteral("Second cut"));
    // QLineEdit does not emit textEdited for setText, only for typing. It is sent by hand so the
    // model learns the new text before Return commits it.
    Q_EMIT field->textEdited(field->text());
    Q_EMIT field->returnPressed();
    // The rename is over after this, so the field pointer is not used again.
    QApplication::processEvents();
    EXPECT_EQ(f.store->collection(second)->name, QStringLiteral("Second cut"));
    EXPECT_EQ(drawer.model().renamingCollectionID(), std::nullopt);

    // A click on a sidebar row shows its collection.
    QWidget* row = drawer.sidebar()->rowFor(second);
    // The release alone counts as the click. No button is listed as held, because at a release the
    // left one is already up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 10), row->mapToGlobal(QPointF(20, 10)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &release);
    QApplication::processEvents();
    EXPECT_EQ(drawer.model().activeCollection()->id, second);
    EXPECT_EQ(drawer.detailPane()->titleText(), QStringLiteral("Second cut"));
}

// Narrowed past the two-pane width the drawer moves its detail under the
// picker in its own resize, and back: its panes sit where the layouts put
// them when the resize returns, where the frame painted then shows them.
TEST(CollectionsDrawer, PanesFitInTheResizeItself) {
    DrawerFixture f;
    f.store->createCollection(QStringLiteral("First"));
    f.store->createCollection(QStringLiteral("Second"));
    QWidget window;
    window.resize(900, 600);
    // The window owns the drawer as its child. It is declared after the fixture, so both go before
    // the store the drawer refers to.
    auto* drawer = new StudioBinsDrawer(*f.store, {}, {}, StudioBinsDrawer::Services{f.drawerServices(), {}, {}, nullptr, false},
                                        &window);
    drawer->resize(720, 500);
    window.show();
    QApplication::processEvents();
    // Remembers the detail pane's parent in the two-pane layout, to compare with its parent once
    // the drawer is narrow.
    QWidget* const besideHolder = drawer->detailPane()->parentWidget();
    // The widths cross the threshold in both directions, with one step between two narrow widths.
    // The last is 360, so the drawer ends in the single pane, as the parent check below needs.
    const QStringList moved = LayoutSettling::movedAfterResizes(drawer, {720, 380, 320, 720, 360}, 500);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
    EXPECT_NE(drawer->detailPane()->parentWidget(), besideHolder);  // narrow: under the picker
}

TEST(CollectionsDrawer, ReachabilityIsAnsweredOffTheGuiThread) {
    // Atomic because the check writes it from another thread while the test reads it here.
    std::atomic<bool> onGuiThread{false};
    QThread* gui = QThread::currentThread();
    // The check reports each path as unreachable and notes whether it ran on the GUI thread. It
    // captures locals by reference, which is why they are declared before the availability object.
    ItemAvailability availability({[] { return QStringList{}; },
                                   [&](const QString&) {
                                       if (QThread::currentThread() == gui) onGuiThread = true;
                                       return false;
                                   },
                                   false});
    int changes = 0;
    QObject::connect(&availability, &ItemAvailability::changed, [&changes] { ++changes; });
    // The first question must not wait for the disk: it answers "available" for now, and the real
    // answer follows later.
    EXPECT_TRUE(availability.isAvailable(QStringLiteral("/home/me/gone.mov")));  // not known yet
    EXPECT_FALSE(availability.isKnown(QStringLiteral("/home/me/gone.mov")));
    // Waits for the background answer, after which the same question gives the opposite result.
    ASSERT_TRUE(waitFor([&] { return availability.isKnown(QStringLiteral("/home/me/gone.mov")); }));
    EXPECT_FALSE(availability.isAvailable(QStringLiteral("/home/me/gone.mov")));
    // One path was asked about several times, yet its answer is announced once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(onGuiThread.load());
}

TEST(CollectionsDrawer, TheHeaderClosesUnlessEmbedded) {
    DrawerFixture f;
    // Shared by both rounds of the loop: the standalone drawer adds one and the embedded drawer
    // adds none, which makes 1 at the end.
    int closed = 0;
    for (bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        StudioBinsDrawer drawer(*f.store, [&closed] { ++closed; }, {},
                                StudioBinsDrawer::Services{f.drawerServices(), {}, {}, nullptr, embedded});
        QList<QAbstractButton*> closers;
        // The button is recognised by its tooltip, so a change to that text or its shortcut has to
        // be made here too.
        for (QAbstractButton* button : drawer.findChildren<QAbstractButton*>())
            if (button->toolTip() == QStringLiteral("Close Collections Drawer (Ctrl+B)")) closers << button;
        EXPECT_EQ(closers.size(), embedded ? 0 : 1);
        for (QAbstractButton* button : closers) button->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(closed, 1);
    // "New" and "Create First Collection" open the creation row in the empty state.
    StudioBinsDrawer drawer(*f.store, {}, {}, StudioBinsDrawer::Services{f.drawerServices(), {}, {}, nullptr, false});
    // The store is still empty, so the drawer offers this button. It can be found and clicked
    // without the drawer being shown.
    auto* create = drawer.findChild<QAbstractButton*>(QStringLiteral("createFirstCollection"));
    ASSERT_NE(create, nullptr);
    create->click();
    QApplication::processEvents();
    EXPECT_TRUE(drawer.model().isCreatingCollection());
    EXPECT_NE(drawer.findChild<QWidget*>(QStringLiteral("collectionCreateRow")), nullptr);
}

TEST(CollectionsDrawer, FilesDroppedOnASidebarRowGoToItsCollection) {
    DrawerFixture f;
    CollectionsDrawerModel model(f.drawerServices());
    const QUuid shown = f.store->createCollection(QStringLiteral("Shown")).id;
    const QUuid other = f.store->createCollection(QStringLiteral("Other")).id;
    // Selecting the other collection first shows that the drop follows the row under it and not
    // the selection.
    model.select(shown);
    CollectionsSidebar sidebar(model);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.files.make("a.mov")), QUrl::fromLocalFile(f.files.make("b.mov"))});
    QWidget* row = sidebar.rowFor(other);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Called through QObject, where event() is public; QWidget makes it protected. The virtual
    // call still reaches the row's own handler.
    static_cast<QObject*>(row)->event(&enter);
    // In a real drag Qt delivers a drop only to a widget that accepted the drag, so the row has to
    // accept at this point.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(row)->event(&drop);
    QApplication::processEvents();
    EXPECT_EQ(f.store->collection(other)->items.size(), 2u);
    EXPECT_TRUE(f.store->collection(shown)->items.empty());
    // Dropping onto a row files the items there without changing which collection is shown.
    EXPECT_EQ(model.selectedCollectionID(), shown);
    EXPECT_EQ(f.told.last(), QStringLiteral("Added 2 files to Other"));
}
