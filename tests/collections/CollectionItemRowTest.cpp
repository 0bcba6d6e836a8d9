// One collection entry: its labels, the missing state with Relink, the
// controls under the pointer, the menu, and the lock on files in the locked
// private collection.
#include "collections/CollectionItemActions.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionItemRowView.h"
#include "collections/CollectionsUITestSupport.h"
#include "collections/ItemAvailability.h"
#include "prefs/clipboard/Pasteboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Tests a collection entry from its parts up to the whole list: labels, row geometry, file
// availability and guarded actions are called directly, then mouse events are sent to a shown
// list. Callbacks append words to a string list instead of touching files, so a test can compare
// what ran and in which order. Click positions come from CollectionItemRowView::geometry, which
// must get the same missing and hovered flags as the row under test. menuTexts flattens a menu to
// strings, with a dash for a separator, so entries and grouping are compared together.
QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* action : menu->actions()) out << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return out;
}

} // namespace

TEST(CollectionItemRow, LabelsOfKindAndSize) {
    struct Case {
        const char* kind;
        const char* label;
    };
    // The last kind is an unknown one: it comes back unchanged, so such an entry still has a
    // label.
    const Case kinds[] = {{"screenshot", "Screenshot"}, {"image", "Image"}, {"pdf", "PDF"},   {"doc", "Document"},
                          {"audio", "Audio"},           {"video", "Video"}, {"code", "Code"}, {"hologram", "hologram"}};
    for (const Case& c : kinds)
        EXPECT_EQ(CollectionItemActions::kindLabel(QString::fromLatin1(c.kind)), QString::fromUtf8(c.label)) << c.kind;
    EXPECT_EQ(CollectionItemActions::sizeText(std::nullopt), std::nullopt);
    // A size of zero is treated like an unknown one and gives no text at all.
    EXPECT_EQ(CollectionItemActions::sizeText(0), std::nullopt);
    EXPECT_EQ(CollectionItemActions::sizeText(1), QStringLiteral("1 byte"));
    // Units are decimal: 2,000,000 bytes are 2 MB, where units of 1024 would give about 1.9.
    EXPECT_EQ(CollectionItemActions::sizeText(2'000'000), QStringLiteral("2 MB"));
}

// The two flags work independently: Relink depends on missing alone, the buttons on hovered alone,
// and a missing row under the pointer has both.
TEST(CollectionItemRow, ControlsFollowTheMissingAndHoveredStates) {
    using Control = CollectionItemRowView::Control;
    const QRectF bounds(0, 0, 400, CollectionItemRowView::height);
    struct Case {
        const char* name;
        bool missing, hovered;
        bool relink, buttons;
    };
    const Case cases[] = {{"plain", false, false, false, false},
                          {"hovered", false, true, false, true},
                          {"missing", true, false, true, false},
                          {"missing and hovered", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = CollectionItemRowView::geometry(bounds, c.missing, c.hovered);
        // An empty rectangle means that the control is not there, so its centre is used only where
        // it is expected.
        EXPECT_EQ(!g.relink.isEmpty(), c.relink);
        EXPECT_EQ(!g.remove.isEmpty(), c.buttons);
        if (c.relink)
            EXPECT_EQ(CollectionItemRowView::controlAt(bounds, c.missing, c.hovered, g.relink.center()), Control::relink);
        if (c.buttons) {
            EXPECT_EQ(CollectionItemRowView::controlAt(bounds, c.missing, c.hovered, g.reveal.center()), Control::reveal);
            EXPECT_EQ(CollectionItemRowView::controlAt(bounds, c.missing, c.hovered, g.open.center()), Control::open);
            EXPECT_EQ(CollectionItemRowView::controlAt(bounds, c.missing, c.hovered, g.remove.center()), Control::remove);
            // The text has to end before the first button, or a long file name would run under it.
            EXPECT_LT(g.text.right(), g.reveal.left());
        }
        // The thumbnail and text take no control: a press there selects or drags.
        EXPECT_EQ(CollectionItemRowView::controlAt(bounds, c.missing, c.hovered, g.thumbnail.center()), Control::none);
        // Checked in all four states, so even a row with Relink and the buttons keeps more than
        // 100 units for its text.
        EXPECT_GT(g.text.width(), 100);
    }
}

TEST(CollectionItemRow, MissingFilesOfferRelinkAndTheMenuListsMoves) {
    DrawerFixture f;
    const CollectionItem here = f.item(f.files.make("here.mov"), "video", 75);
    const CollectionItem gone = f.item(f.files.path("gone.mov"), "video");
    const CollectionItem unplugged = f.item(QStringLiteral("/media/me/NoSuchDrive-41/a.mov"), "video");
    // The only mount is the root, so the drive under /media counts as unplugged. No exists
    // function is injected: here and gone differ by whether the file was really made.
    ItemAvailability availability({[] { return QStringList{QStringLiteral("/")}; }, {}, true});
    std::vector<ProjectCollection> others;
    CollectionItemListHost host;
    // Captures others by reference, so the collection added further down shows up in the next menu
    // without a new list.
    host.otherCollections = [&others] { return others; };
    CollectionItemList list(host, &availability);
    EXPECT_FALSE(list.isMissing(here));
    EXPECT_TRUE(list.isMissing(gone));
    EXPECT_TRUE(list.isMissing(unplugged));

    // The menu is made without a parent, so the unique_ptr has to delete it. With a missing file
    // and no other collection it offers Relink and no move.
    std::unique_ptr<QMenu> menu(list.makeMenu(gone, nullptr));
    EXPECT_EQ(menuTexts(menu.get()),
              (QStringList{"Open File (Enter)", "Show in File Manager (Ctrl+Enter)", "—", "Find Similar", "—",
                           "Copy File Path", "—", "Relink Missing File…", "—", "Remove from Collection"}));
    ProjectCollection other;
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("Other");
    others = {other};
    // Both conditions are now reversed: the file exists and there is another collection, so the
    // move entry stands where Relink was.
    menu.reset(list.makeMenu(here, nullptr));
    EXPECT_EQ(menuTexts(menu.get()),
              (QStringList{"Open File (Enter)", "Show in File Manager (Ctrl+Enter)", "—", "Find Similar", "—",
                           "Copy File Path", "—", "Move to Collection", "—", "Remove from Collection"}));
}

TEST(CollectionItemRow, TheLockedPrivateCollectionRefusesTheFileActions) {
    DrawerFixture f;
    MimePasteboard board;
    QStringList ran;
    CollectionItemActions::Services services;
    services.toasts = &f.toasts;
    services.vault = f.vault.get();
    services.shield = f.shield.get();
    services.pasteboard = &board;
    services.open = [&ran](const QString&) { ran << "open"; };
    services.reveal = [&ran](const QString&) { ran << "reveal"; };
    services.findSimilar = [&ran](const CollectionItem&) { ran << "similar"; };
    const CollectionItemActions actions(services);
    const CollectionItem vaulted = f.item(f.vault->vaultDirectory() + QStringLiteral("/v.mov"), "video");
    // Runs the five guarded actions in a fixed order, so that the vaulted and the ordinary item go
    // through the same calls. select gets its work as a callback, which must not run either when
    // the item is refused.
    const auto all = [&](const CollectionItem& item) {
        actions.select(item, [&ran] { ran << "select"; });
        actions.open(item);
        actions.reveal(item);
        actions.findSimilar(item);
        actions.copyPath(item);
    };
    all(vaulted);
    EXPECT_TRUE(ran.isEmpty());
    // Five equal messages, one for each action: none is refused silently.
    EXPECT_EQ(f.told, QStringList(5, QStringLiteral("Unlock Private Collection in Tallow first")));
    EXPECT_EQ(f.toasts.currentToast()->icon, QStringLiteral("lock.fill"));
    // The path must not reach the pasteboard either, so the lock is checked before anything is
    // copied.
    EXPECT_TRUE(board.types().isEmpty());

    f.told.clear();
    all(f.item(f.files.make("plain.mov"), "video"));
    // Four words for five actions: copyPath has no callback here and shows itself in the message
    // and on the board.
    EXPECT_EQ(ran, (QStringList{"select", "open", "reveal", "similar"}));
    EXPECT_EQ(f.told, QStringList{"Copied file path"});
    EXPECT_EQ(board.mimeData().text(), f.files.path("plain.mov"));
}

TEST(CollectionItemRow, AvailabilityOfVolumesWithInjectedMounts) {
    // Holds folders as well as files, because the check also looks at the folder of a volume.
    // /media/me/Old and its file are both present, yet the expected answer is false, since that
    // folder is not among the mounts.
    QSet<QString> present{"/media/me/Drive", "/media/me/Drive/a.mov", "/media/me/Old", "/media/me/Old/b.mov",
                          "/mnt/usb/c.mov", "/mnt/usb", "/Volumes/x.mov", "/home/me/d.mov"};
    const auto exists = [&present](const QString& path) { return present.contains(path); };
    const QStringList mounts{"/", "/media/me/Drive"};
    struct Case {
        const char* path;
        bool available;
    };
    // The rules differ by place. Under /media the volume has to be in the mount list; under /mnt
    // an existing folder is enough, as /mnt/usb is not listed. A path in the home folder depends
    // on the file alone, and an empty path is unavailable.
    const Case cases[] = {
        {"/media/me/Drive/a.mov", true},
        {"/media/me/Old/b.mov", false},    // a folder left by an unplugged drive
        {"/media/me/Gone/e.mov", false},   // no volume folder: the file is not tested
        {"/mnt/usb/c.mov", true},
        {"/Volumes/x.mov", true},          // directly inside: its own mount point
        {"/Volumes/Backup/y.mov", false},
        {"/home/me/d.mov", true},
        {"/home/me/missing.mov", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemAvailability::check(QString::fromLatin1(c.path), mounts, exists), c.available) << c.path;

    // The cache asks once per path until it is invalidated.
    int asked = 0;
    // The exists function counts its calls and says yes each time. The path lies on no separate
    // volume, so the empty mount list does not matter.
    ItemAvailability cache({[] { return QStringList{}; }, [&asked](const QString&) { ++asked; return true; }, true});
    EXPECT_TRUE(cache.isAvailable(QStringLiteral("/home/me/d.mov")));
    EXPECT_TRUE(cache.isAvailable(QStringLiteral("/home/me/d.mov")));
    EXPECT_EQ(asked, 1);
    cache.invalidate();
    // The answer is ignored; only the second call to exists counts, which shows that invalidate
    // dropped the stored result.
    cache.isAvailable(QStringLiteral("/home/me/d.mov"));
    EXPECT_EQ(asked, 2);
}

TEST(CollectionItemRow, ThePointerReachesTheControlsThroughTheRow) {
    DrawerFixture f;
    const CollectionItem gone = f.item(f.files.path("gone.mov"), "video");
    const CollectionItem here = f.item(f.files.make("here.mov"), "video");
    ItemAvailability availability({{}, {}, true});
    QStringList ran;
    CollectionItemListHost host;
    // what is captured by value because the returned callback outlives this call; ran stays a
    // reference, so all callbacks write to one list, as in "relink gone.mov".
    const auto record = [&ran](const char* what) {
        return [&ran, what](const CollectionItem& item) { ran << QString::fromLatin1(what) + u' ' + item.fileName; };
    };
    host.select = record("select");
    host.open = record("open");
    host.reveal = record("reveal");
    host.remove = record("remove");
    host.relink = record("relink");
    CollectionItemList list(host, &availability);
    list.resize(420, 300);
    list.show();
    list.setItems({gone, here});
    // Lets the list lay itself out after show and setItems, before row rectangles are used as
    // click targets.
    QApplication::processEvents();
    // The events go to the viewport, the widget that gets the mouse in a scroll area, and the
    // positions are in its coordinates.
    QWidget* surface = list.viewport();
    const auto click = [&](const QPointF& at, bool twice = false) {
        const QPointF global = surface->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // buttons() is the state after the event, so a release of the only pressed button carries
        // NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &press);
        QApplication::sendEvent(surface, &release);
        if (twice) {
            QMouseEvent again(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &again);
        }
    };
    // Asks the list itself whether the file is missing, so the rectangles match the row as it is
    // laid out.
    const auto rowOf = [&](int row, bool hovered) {
        return CollectionItemRowView::geometry(list.rowRect(row), list.isMissing(list.items()[std::size_t(row)]), hovered);
    };
    click(rowOf(0, false).relink.center());
    EXPECT_EQ(ran, QStringList{"relink gone.mov"});  // the button, not a selection
    ran.clear();
    click(rowOf(0, false).text.center());
    // The selection waits out the double-click interval.
    QElapsedTimer waited;
    // The five seconds are only a limit: the loop ends with the first entry, and a selection that
    // never comes fails the check below instead of hanging.
    waited.start();
    while (ran.isEmpty() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ran, QStringList{"select gone.mov"});
    ran.clear();
    // No mouse move is sent, so the hover is set by hand; without it row 1 has no remove or reveal
    // button to hit.
    list.setHoveredRow(1);
    // The callback only records the removal, so the row is still there for the reveal click.
    click(rowOf(1, true).remove.center());
    click(rowOf(1, true).reveal.center());
    EXPECT_EQ(ran, (QStringList{"remove here.mov", "reveal here.mov"}));
    ran.clear();
    click(rowOf(1, true).thumbnail.center(), true);
    // Checked without running the event loop: a double click does not wait for the interval, and
    // it selects before it opens.
    EXPECT_EQ(ran, (QStringList{"select here.mov", "open here.mov"}));
}
