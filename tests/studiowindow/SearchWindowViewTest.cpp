// The root view over the rig: pane geometry at the window's sizes, panes
// following the model and the window state, the stored widths, the drop
// outline, Escape, the toasts' height, and pictures of the whole view.
#include "StudioWindowRig.h"
#include "collections/CollectionsStore.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioToastView.h"
#include "playback/FakePlaybackBackend.h"
#include "previews/NowPlayingBar.h"
#include "previews/PreviewPane.h"
#include "playback/PreviewPlayback.h"
#include "shelf/StagingShelfStore.h"
#include "shelf/StagingShelfView.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagingDragAllHandle.h"
#include "components/TactileButton.h"
#include "studio/window/SearchWindowView.h"
#include "components/SidebarResizeDivider.h"
#include "studio/window/StudioContentArea.h"
#include "studio/window/StudioDropHandler.h"
#include "studio/window/StudioHeaderView.h"
#include "studio/window/StudioRightDrawer.h"
#include "studio/window/StudioShelfOverlay.h"
#include "studio/window/StudioStatusBar.h"
#include "studio/views/inspector/StudioInspectorQuickActions.h"
#include "components/StudioAnimation.h"
#include "components/ToastManager.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace StudioShellRules;

namespace {

// A root view shown at `size`, settled.
struct ShownView {
    // The rig must outlive this view, which is built on the rig's context. Tests put panes, stored
    // widths and staged files in place before making a ShownView, so the first layout already has
    // them and no slide from another state has to be waited out.
    explicit ShownView(StudioWindowRig& rig, QSize size = {1140, 740}) : view(*rig.context)
    {
        view.resize(size);
        view.show();
        settle();
    }
    // Every later change of the model or the window needs another settle() before geometry is
    // read, since panes and toasts move over time. A test that wants to see the motion itself
    // calls updateNow() or processEvents() instead.
    void settle()
    {
        // Queued events go first: a change still waiting in the queue has started no motion yet,
        // so isAnimating() alone could answer false too early and the test would read the old
        // layout.
        QCoreApplication::processEvents();
        EXPECT_TRUE(StudioWindowRig::spinUntil([this] { return !view.isAnimating(); }));
    }
    SearchWindowView view;
};

// Gives the widget's rectangle in the root view's coordinates, whatever its depth. The view must
// be an ancestor of the widget, as mapTo requires. QRect's right() and bottom() name the last
// pixel inside, so tests add 1 to them to get the edge where the next widget starts.
QRect inView(const SearchWindowView& view, const QWidget* widget)
{
    return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
}

} // namespace

// Each case gets its own rig, so no pane state carries over. The expected widths drive every other
// number: a hidden pane counts as 0 and its room goes to the centre. For the 880 case, 880 - 272 -
// 260 leaves the content 348 wide.
TEST(SearchWindowView, PanesAtTheDefaultWidths)
{
    struct Case {
        const char* name;
        int width;
        std::optional<StudioRightDrawerTab> tab;
        bool sidebar;
        PaneWidths expected;
    };
    const std::vector<Case> cases = {
        {"1140, sidebar only", 1140, std::nullopt, true, {272, 0}},
        {"880, both panes", 880, StudioRightDrawerTab::info, true, {272, 260}},
        {"1140, drawer only", 1140, StudioRightDrawerTab::preview, false, {0, 260}},
    };
    for (const Case& c : cases) {
        StudioWindowRig rig;
        rig.state->setOpenRightDrawerTab(c.tab);
        rig.search->setShowsSidebar(c.sidebar);
        ShownView shown(rig, {c.width, 740});
        const SearchWindowView& view = shown.view;
        EXPECT_EQ(view.paneWidths(), c.expected) << c.name;
        // paneWidths() holds doubles while widget rectangles are whole pixels, so the widths are
        // cast once here and the sums below stay in integers.
        const int s = int(c.expected.sidebar);
        const int d = int(c.expected.drawer);
        EXPECT_EQ(view.sidebarPane()->isVisible(), c.sidebar) << c.name;
        EXPECT_EQ(view.sidebarDivider()->isVisible(), c.sidebar) << c.name;
        if (c.sidebar) {
            EXPECT_EQ(inView(view, view.sidebarPane()), QRect(0, 0, s, 740)) << c.name;
            // The divider's strip is centred on the pane's edge.
            EXPECT_EQ(inView(view, view.sidebarDivider()), QRect(s - 4, 0, 9, 740)) << c.name;
        }
        // The drawer lies inside the centre column, so only the sidebar is taken off its width:
        // 880 - 272 = 608 with both panes open.
        EXPECT_EQ(inView(view, view.centreColumn()), QRect(s, 0, c.width - s, 740)) << c.name;
        EXPECT_EQ(view.rightDrawer()->isVisible(), d > 0) << c.name;
        EXPECT_EQ(view.drawerDivider()->isVisible(), d > 0) << c.name;
        const QRect header = inView(view, view.headerBlock());
        const QRect content = inView(view, view.contentArea());
        const QRect status = inView(view, view.statusBar());
        // The header block spans the centre column, the drawer included.
        EXPECT_EQ(header.left(), s) << c.name;
        EXPECT_EQ(header.width(), c.width - s) << c.name;
        EXPECT_EQ(content.top(), header.bottom() + 1) << c.name;
        // Unlike the header, the content gives up the drawer's width as well.
        EXPECT_EQ(content.width(), c.width - s - d) << c.name;
        // The status row: 28 high at the bottom, 14 in from both sides.
        EXPECT_EQ(status.height(), SearchWindowView::statusBarHeight) << c.name;
        // In a view 740 high the last pixel row is 739, so this says the row touches the window's
        // foot.
        EXPECT_EQ(status.bottom(), 739) << c.name;
        EXPECT_EQ(status.left(), s + 14) << c.name;
        // The 28 here is twice the side inset of 14, not the row's height: with both panes at 880
        // the row is 348 - 28 = 320 wide.
        EXPECT_EQ(status.width(), c.width - s - d - 28) << c.name;
        if (d > 0) {
            const QRect drawer = inView(view, view.rightDrawer());
            // The drawer starts right under the header block and runs to the window's foot. The
            // bottom block stops at its left edge and does not pass beneath it.
            EXPECT_EQ(drawer, QRect(c.width - d, header.bottom() + 1, d, 740 - header.height())) << c.name;
            // The strip straddles the drawer's left edge, at 880 - 260 = 620 for the case with
            // both panes.
            EXPECT_EQ(inView(view, view.drawerDivider()).center().x(), c.width - d) << c.name;
        }
    }
}

// The stored width is what the user asked for, and the layout works out what fits now. Keeping the
// two apart lets a pane regain its width when the window grows again.
TEST(SearchWindowView, StoredWidthsAreClampedInTheLayoutButKept)
{
    // The sidebar's 500 lies above the 380 the layout allows, so it must be cut; the drawer's 420
    // is within its range and must come through unchanged.
    StudioWindowRig rig([](UserDefaults& defaults) {
        defaults.setDouble(sidebarWidthKey, 500);
        defaults.setDouble(rightDrawerWidthKey, 420);
    });
    ShownView shown(rig, {1400, 740});
    // The stored drawer width counts for nothing while no tab is open.
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{380, 0}));
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    shown.settle();
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{380, 420}));
    shown.view.resize(880, 740);
    shown.settle();
    // When the window narrows the sidebar gives way first: it drops from 380 to 220 while the
    // drawer keeps its 420, which leaves 880 - 220 - 420 = 240 for the content.
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{220, 420}));
    // The narrowing must not be written back, or the wide layout at the end of this test could not
    // return to 380.
    EXPECT_EQ(rig.defaults->doubleValue(sidebarWidthKey), 500);
    // A width written elsewhere lays out on the next pass; the sidebar gives
    // way where the header's controls would no longer fit beside it.
    rig.defaults->setDouble(rightDrawerWidthKey, 250);
    shown.settle();
    // The expected sidebar is worked out from the header's own minimum, because that depends on
    // fonts and style. If the header needed 600 with its padding, the sidebar would get 880 - 600
    // = 280; if it needed 500 or less, the sidebar would have its full 380.
    const double header = shown.view.header()->minimumSizeHint().width() + 2 * SearchWindowView::headerPadding;
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{std::min(380.0, 880 - header), 250}));
    shown.view.resize(1400, 740);
    shown.settle();
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{380, 250}));
}

// Drags with real mouse events sent to the divider, so the path from pointer to stored width to
// layout is covered. The drawer sits on the right, so moving left widens it.
TEST(SearchWindowView, DraggingTheDrawerDividerWidensTheDrawerAsThePointerMoves)
{
    StudioWindowRig rig;
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
    ShownView shown(rig, {1140, 740});
    SidebarResizeDivider* divider = shown.view.drawerDivider();
    // The start is fixed in global coordinates because the divider travels with the drawer's edge
    // during the drag. Offsets from a point inside the divider would shift along with it.
    const QPointF start = QPointF(divider->mapToGlobal(QPoint(4, 50)));
    auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        // Worked out afresh for each event, since the divider may have moved since the last one
        // and the same global point then has another local position.
        const QPointF local = divider->mapFromGlobal(global);
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(divider, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(-30, 0), Qt::LeftButton);
    shown.settle();
    // 30 to the left adds 30 to the default 260. The button is still down, so the layout follows
    // the move and does not wait for the release.
    EXPECT_EQ(shown.view.paneWidths().drawer, 290);
    EXPECT_EQ(inView(shown.view, shown.view.rightDrawer()).left(), 1140 - 290);
    // Far past the limit: 260 + 300 would be 560, and the drawer stops at 420.
    send(QEvent::MouseMove, start + QPointF(-300, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(-300, 0), Qt::NoButton);
    shown.settle();
    // A drag stores the limited width, not the 560 the pointer asked for.
    EXPECT_EQ(rig.defaults->doubleValue(rightDrawerWidthKey), 420);
    EXPECT_EQ(shown.view.paneWidths(), (PaneWidths{272, 420}));
}

TEST(SearchWindowView, AFullPageHidesHeaderBottomAndDrawer)
{
    StudioWindowRig rig;
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    ShownView shown(rig);
    EXPECT_TRUE(shown.view.headerBlock()->isVisible());
    EXPECT_TRUE(shown.view.rightDrawer()->isVisible());
    // The privacy settings are a full page: the content takes the whole centre column, and the
    // header block, the bottom block and the drawer all go.
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    shown.settle();
    EXPECT_FALSE(shown.view.headerBlock()->isVisible());
    EXPECT_FALSE(shown.view.bottomBlock()->isVisible());
    EXPECT_FALSE(shown.view.rightDrawer()->isVisible());
    // From the sidebar's edge at 272 to the right edge and from top to foot, so no strip is left
    // where the header, the status row or the drawer stood.
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()), QRect(272, 0, 1140 - 272, 740));
    // The tab stays open for when a browsing section comes back.
    EXPECT_EQ(rig.state->openRightDrawerTab(), StudioRightDrawerTab::bins);
    rig.search->goBack();
    shown.settle();
    EXPECT_TRUE(shown.view.rightDrawer()->isVisible());
    EXPECT_TRUE(shown.view.statusBar()->isVisible());
}

// The header and the bottom block fade out as a full page comes (a still of
// each fades where it stood while the page already has the room) and fade
// back in after it.
TEST(SearchWindowView, HeaderAndBottomBlockFadeOutAndIn)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    // Both places are noted before the page changes, in the coordinates of the blocks' parent. The
    // stills are children of that same parent, so the rectangles can be compared as they are.
    const QRect header = shown.view.headerBlock()->geometry();
    const QRect bottom = shown.view.bottomBlock()->geometry();
    QWidget* parent = shown.view.headerBlock()->parentWidget();
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    // One round of events starts the fade without waiting for it. settle() would run until the
    // motion is over, and there would be no stills left to find.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.view.headerBlock()->isVisible());
    QList<QRect> stills;
    QVariantAnimation* fading = nullptr;
    // The stills are found by object name, so that name is part of what this test relies on. Each
    // still owns the animation that fades it, and the last one found stands for both below.
    for (QWidget* still : parent->findChildren<QWidget*>(QStringLiteral("fadingPicture"))) {
        stills.append(still->geometry());
        fading = still->findChild<QVariantAnimation*>();
    }
    EXPECT_TRUE(stills.contains(header)) << "the header fades out where it stood";
    EXPECT_TRUE(stills.contains(bottom)) << "the bottom block too";
    ASSERT_NE(fading, nullptr);
    EXPECT_EQ(fading->duration(), StudioAnimation::of(StudioAnimation::Motion::content).milliseconds());
    EXPECT_EQ(fading->state(), QAbstractAnimation::Running);

    // Goes back while the stills are still fading, so this also covers a page change that
    // interrupts the one before it.
    rig.search->goBack();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.view.headerBlock()->isVisible());
    // The live block is visible at once and carries a graphics effect while it fades in; outside a
    // fade there is no need for one.
    EXPECT_NE(shown.view.headerBlock()->graphicsEffect(), nullptr) << "the header fades back in";
    EXPECT_TRUE(parent->findChildren<QWidget*>(QStringLiteral("fadingPicture")).isEmpty())
        << "the stills of the way out are gone";
    shown.settle();
}

// While files are staged a full page ends above the shelf's count capsule,
// so the capsule lies over none of the page's controls; the page takes the
// room back when the shelf empties.
TEST(SearchWindowView, AFullPageEndsAboveTheStagedCapsule)
{
    // The shelf store is shared by the whole process, so files left staged by an earlier test
    // would bring the capsule up before this test has taken its first measurement.
    StagingShelfStore::shared().clear();
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("staged.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    StudioWindowRig rig;
    ShownView shown(rig);
    rig.search->browse(StudioNavSection::settings(SettingsTab::general));
    shown.settle();
    const QRect whole(272, 0, 1140 - 272, 740);
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()), whole);

    // On a full page staged files show as the small capsule; on browsing pages the same overlay
    // shows the whole shelf.
    StagingShelfStore::shared().stage(path);
    shown.settle();
    StudioShelfOverlay* overlay = shown.view.shelfOverlay();
    ASSERT_TRUE(overlay->isShowingCapsule());
    const QRect capsule = inView(shown.view, overlay);
    const QRect page = inView(shown.view, shown.view.contentArea());
    EXPECT_FALSE(page.intersects(capsule)) << "page " << page.bottom() << ", capsule top " << capsule.top();
    // Not overlapping is not enough, as a page that ended far too high would pass that too. Its
    // last row must lie directly above the capsule's first.
    EXPECT_EQ(page.bottom() + 1, capsule.top()) << "the page keeps the rest of its height";

    StagingShelfStore::shared().clear();
    shown.settle();
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()), whole);
}

TEST(SearchWindowView, HidingTheSidebarSlidesItOutAndGivesTheCentreItsRoom)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    rig.search->setShowsSidebar(false);
    // Applies the change now, without waiting for the event loop, so that the motion can be seen
    // running on the next line.
    shown.view.updateNow();
    EXPECT_TRUE(shown.view.isAnimating());
    shown.settle();
    EXPECT_FALSE(shown.view.sidebarPane()->isVisible());
    EXPECT_FALSE(shown.view.sidebarDivider()->isVisible());
    EXPECT_EQ(inView(shown.view, shown.view.centreColumn()), QRect(0, 0, 1140, 740));
    rig.search->setShowsSidebar(true);
    shown.settle();
    EXPECT_EQ(inView(shown.view, shown.view.sidebarPane()), QRect(0, 0, 272, 740));
}

// Runs the same change twice. Normally the pane travels out to the left; under reduce motion it
// stays where it is and fades, in a shorter time.
TEST(SearchWindowView, PanesSlideOrUnderReduceMotionFadeInPlace)
{
    for (bool reduce : {false, true}) {
        StudioWindowRig rig;
        ShownView shown(rig);
        // Set after the view has settled, so the flag has to be read when the motion starts and
        // not once when the view is built.
        PlatformFlags::shared().setReduceMotion(reduce);
        rig.search->setShowsSidebar(false);
        shown.view.updateNow();
        // Half way through the sidebar's motion, whatever the machine's load.
        QVariantAnimation* motion = nullptr;
        // Only the root view's own animations are looked at. Children such as the header may run
        // others, and picking one of those would step the wrong motion.
        for (QVariantAnimation* animation : shown.view.findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running) motion = animation;
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->duration(), reduce ? 50 : 220) << "reduce motion " << reduce;
        // Steps the animation by hand to 110 of 220 ms, or 25 of 50. Waiting on a clock could miss
        // the middle on a busy machine.
        motion->setCurrentTime(motion->duration() / 2);
        QWidget* pane = shown.view.sidebarPane();
        ASSERT_TRUE(pane->isVisible());
        if (reduce) {
            // The pane keeps its place at the left edge and an effect does the fading; in the
            // sliding case below there must be no effect at all.
            EXPECT_EQ(pane->x(), 0);
            ASSERT_NE(pane->graphicsEffect(), nullptr);
        } else {
            // Strictly between its open place, 0, and fully out, -272: the pane is caught on its
            // way, neither unmoved nor already gone.
            EXPECT_LT(pane->x(), 0);
            EXPECT_GT(pane->x(), -272);
            EXPECT_EQ(pane->graphicsEffect(), nullptr);
        }
        shown.settle();
        EXPECT_FALSE(pane->isVisible());
        // The flag belongs to the process, so it is put back before the next round builds a view
        // that expects normal motion.
        PlatformFlags::shared().setReduceMotion(false);
    }
}

TEST(SearchWindowView, TheHeaderBlockFollowsTheHeadersHeight)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    // Heights are read from the header itself and not written as numbers, so the test holds
    // whatever font the machine has. The extra 1 in the sums is the rule drawn below the header.
    const int plain = shown.view.header()->height();
    ASSERT_GT(plain, 0);
    EXPECT_EQ(shown.view.headerBlock()->height(), plain + 1) << "the header and its rule";
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()).top(), plain + 1);
    // A query brings the header's second row; the block grows with it.
    rig.search->setQuery(QStringLiteral("beach"));
    shown.settle();
    const int grown = shown.view.header()->height();
    // With a query, the block gains more than the header's own growth: a bottom padding is added
    // between the second row and the rule.
    EXPECT_EQ(shown.view.headerBlock()->height(), grown + SearchWindowView::headerBottomPaddingWithPills + 1);
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()).top(), shown.view.headerBlock()->height());
}

// The padding is the gap between the toast and the window's foot: 36 at rest, 76 with two files
// selected and 56 on the feature guide.
TEST(SearchWindowView, ToastsRiseWithTheSelection)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    EXPECT_EQ(shown.view.toastBottomPadding(), 36);
    rig.search->setSelectedIDs({QStringLiteral("a"), QStringLiteral("b")});
    shown.view.updateNow();
    EXPECT_TRUE(shown.view.isAnimating()) << "the toasts rise, animated";
    shown.settle();
    EXPECT_EQ(shown.view.toastBottomPadding(), 76);
    ToastManager::shared().show(QStringLiteral("Copied"), QStringLiteral("checkmark"));
    QCoreApplication::processEvents();
    const QRect toast = inView(shown.view, shown.view.toastView());
    // Checks that the number is really used: the toast's lower edge lies at 740 - 76 = 664.
    EXPECT_EQ(toast.bottom() + 1, 740 - 76);
    // The toast manager is shared too, so the toast is taken down before it can show up in another
    // test's view.
    ToastManager::shared().dismiss();
    rig.search->browse(StudioNavSection::featureGuide());
    shown.settle();
    EXPECT_EQ(shown.view.toastBottomPadding(), 56);
}

// A toast that would lie on the inspector's action bar (Open, Reveal) at the
// foot of the content rises above it; without the bar it keeps its place.
TEST(SearchWindowView, AToastLeavesTheInspectorsOpenButtonClear)
{
    StudioWindowRig rig;
    ShownView shown(rig, {880, 560});
    QWidget* content = shown.view.contentArea();
    // A bar is placed in the content area by hand, which spares the test from opening an
    // inspector. The toast has to find it there as a descendant of the content.
    auto* actions = new StudioInspectorQuickActions(*rig.search, content);
    const QSize bar(content->width() / 2, 60);
    // Centred at the foot, where a toast would meet it. The status row and its rule take 29, so
    // the content ends at 531 and the bar covers 471 to 530; a toast at its usual 36 from the foot
    // would end at 524, on the bar.
    actions->setGeometry((content->width() - bar.width()) / 2, content->height() - bar.height(), bar.width(),
                         bar.height());
    actions->show();
    // The long message makes a wide toast, which has more chance of touching the bar than a single
    // word.
    ToastManager::shared().show(QStringLiteral("Moved “harbour minutes, spring session.txt” to Archive"),
                                QStringLiteral("folder"), ToastStyle::success);
    QCoreApplication::processEvents();
    const QRect toast = inView(shown.view, shown.view.toastView());
    const QRect open = inView(shown.view, actions);
    EXPECT_FALSE(toast.intersects(open)) << "toast bottom " << toast.bottom() << ", actions top " << open.top();
    // Rising clear of the bar must not push the toast out through the top of this low window.
    EXPECT_GE(toast.top(), 0);

    // Deleting the bar takes it out of the content's children. The next toast is then placed with
    // nothing to avoid.
    delete actions;
    ToastManager::shared().show(QStringLiteral("Copied"), QStringLiteral("checkmark"), ToastStyle::success);
    QCoreApplication::processEvents();
    EXPECT_EQ(inView(shown.view, shown.view.toastView()).bottom() + 1, 560 - 36) << "back in its usual place";
    ToastManager::shared().dismiss();
}

TEST(SearchWindowView, EscapeEndsTheSearchFieldsFocusOnly)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    // A plain line edit stands in for the search field. It is declared after the view, so it is
    // destroyed first and leaves its parent before the header goes.
    QLineEdit field(shown.view.header());
    field.show();
    shown.view.activateWindow();
    field.setFocus();
    rig.state->setFieldFocused(true);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &escape);
    // A key event starts out accepted, so this line alone proves little; it is the second event,
    // which the view has to ignore, that shows the difference.
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_FALSE(rig.state->fieldFocused());
    EXPECT_FALSE(field.hasFocus());
    // Without the field's focus the key is left to others.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &again);
    EXPECT_FALSE(again.isAccepted());
    // Escape must not double as a way back: the section is the same as before both key presses.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
}

TEST(SearchWindowView, ADragOfFilesOutlinesTheWindowAndTextIsRefused)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    QMimeData files;
    // The temporary folder is used because it exists on every machine; the drop at the end needs a
    // real folder to offer. The events only point to the mime data, so it has to live as long as
    // they do.
    files.setUrls({QUrl::fromLocalFile(QDir::tempPath())});
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(rig.state->isDropTarget());
    const QImage picture = shown.view.grab().toImage();
    // One pixel in from the left and half way down, where only the outline can give the accent
    // colour.
    EXPECT_EQ(picture.pixelColor(1, 370), ComponentPainter::color(SystemColors::accent())) << "outline on the edge";
    QDragLeaveEvent leave;
    QApplication::sendEvent(&shown.view, &leave);
    EXPECT_FALSE(rig.state->isDropTarget());

    // Text without file addresses is refused on entering, so no outline is raised for a drag that
    // could not be dropped.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent refused(QPoint(400, 300), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(rig.state->isDropTarget());

    // The drop goes to the window's drop handler (a folder is offered for
    // indexing) and ends the outline.
    QApplication::sendEvent(&shown.view, &enter);
    // The handler reports after the drop event has returned, so the signal is connected before the
    // drop is sent and then waited for. Reading addedFolders straight after the event could find
    // it still empty.
    bool handled = false;
    QObject::connect(shown.view.dropHandler(), &StudioDropHandler::dropHandled, [&] { handled = true; });
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(rig.state->isDropTarget());
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return handled; }));
    EXPECT_EQ(rig.app.addedFolders, QStringList{QDir::tempPath()});
}

// One view goes through both appearances and two sizes without being rebuilt, so colours that were
// read once and kept would fail in the second round.
TEST(SearchWindowView, KeepsTheWindowsMinimumAndPaintsTheCanvasInBothAppearances)
{
    StudioWindowRig rig;
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
    ShownView shown(rig, {880, 560});
    EXPECT_EQ(shown.view.minimumSize(), QSize(880, 560));
    // Pictures for a person to look at: TALLOWMERE_SHOTS names a folder.
    const QString folder = qEnvironmentVariable("TALLOWMERE_SHOTS");
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The shown view has to pick the new appearance up by itself; settle() after the resize
        // gives it the events to do so.
        PlatformFlags::shared().setAppearance(appearance);
        for (QSize size : {QSize(1140, 740), QSize(880, 560)}) {
            shown.view.resize(size);
            shown.settle();
            const QImage picture = shown.view.grab().toImage();
            // A corner of the content, clear of the page drawn in its middle.
            const QPoint inContent = inView(shown.view, shown.view.contentArea()).bottomLeft() + QPoint(8, -8);
            EXPECT_EQ(picture.pixelColor(inContent), ComponentPainter::color(Tokens::finderCanvas()));
            // The sidebar lays its own gradient over the pane's sidebar colour.
            const QColor sidebar = picture.pixelColor(3, size.height() - 5);
            const QColor expected = ComponentPainter::color(Tokens::finderSidebar());
            // The gradient shifts the colour a little, so the three channel differences are added
            // and may reach 24 together. A shift of 8 in each channel still passes, 9 in each does
            // not.
            EXPECT_LE(std::abs(sidebar.red() - expected.red()) + std::abs(sidebar.green() - expected.green()) +
                          std::abs(sidebar.blue() - expected.blue()),
                      24)
                << "sidebar background " << sidebar.name().toStdString() << " vs " << expected.name().toStdString();
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                // Gives names such as window-880-dark.png, one picture for each size and
                // appearance.
                picture.save(QDir(folder).filePath(QStringLiteral("window-%1-%2.png")
                                                       .arg(size.width())
                                                       .arg(appearance == Appearance::dark ? "dark" : "light")));
            }
        }
    }
    // Drops the choice made for this test, so that later tests do not inherit the dark appearance
    // from the last round.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
}

TEST(SearchWindowView, ThePlayingFileBringsTheNowPlayingBarAboveTheStatusRow)
{
    TempFolder folder;
    const QString song = folder.file(QStringLiteral("interview.mp3"));
    QFile file(song);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    // Replaces the player's backend before anything is played, so the one-byte file never has to
    // be decoded. The player is shared and takes ownership of the fake.
    PreviewPlayback::shared().setBackend(std::make_unique<FakePlaybackBackend>());
    StudioWindowRig rig;
    ShownView shown(rig);
    // The height with nothing playing, 28 for the status row and 1 for its rule, is the base for
    // the sums below.
    const int quietHeight = shown.view.bottomBlock()->height();
    EXPECT_EQ(quietHeight, SearchWindowView::statusBarHeight + 1);
    EXPECT_FALSE(shown.view.nowPlayingBar()->isVisible());

    PreviewPlayback::shared().play(StagingShelfStore::rowForFile(song), PlaybackOwner::studio);
    // play() does not set the current row at once, and the bar only appears when there is one, so
    // the layout is not read before it arrives.
    ASSERT_TRUE(StudioWindowRig::spinUntil([] { return PreviewPlayback::shared().currentRow().has_value(); }));
    shown.settle();
    EXPECT_TRUE(shown.view.nowPlayingBar()->isVisible());
    // The bar adds its own 48 and a second rule: 29 + 1 + 48 = 78.
    EXPECT_EQ(shown.view.bottomBlock()->height(), quietHeight + 1 + 48);
    EXPECT_EQ(inView(shown.view, shown.view.nowPlayingBar()).bottom() + 1 + 1 + SearchWindowView::statusBarHeight,
              740);
    // From the top down: the content ends at 662, a rule takes that row, the bar fills 663 to 710,
    // another rule lies at 711 and the status row fills 712 to 739.
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()).bottom() + 1, 740 - quietHeight - 49);

    // A full page has no bottom block, whatever plays.
    rig.search->browse(StudioNavSection::momentStudio());
    shown.settle();
    EXPECT_FALSE(shown.view.bottomBlock()->isVisible());
    // Goes back before playback stops, then lets the bar leave from a browsing page, so the block
    // has to shrink to its quiet height again.
    rig.search->goBack();
    PreviewPlayback::shared().stop();
    shown.settle();
    EXPECT_FALSE(shown.view.nowPlayingBar()->isVisible());
    EXPECT_EQ(shown.view.bottomBlock()->height(), quietHeight);
}

// At the default width with both panes open the scrubber keeps a track to
// drag, and a clip that ran out reads its own length, not a later time.
TEST(SearchWindowView, TheNowPlayingBarKeepsItsScrubberBesideBothPanes)
{
    TempFolder folder;
    const QString clip = folder.file(QStringLiteral("harbour tour at dawn, long take.mp4"));
    QFile file(clip);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    auto fake = std::make_unique<FakePlaybackBackend>();
    // The plain pointer is taken before the fake is moved into the player, which owns it from then
    // on. It may be used only while this backend stays installed.
    FakePlaybackBackend* engine = fake.get();
    PreviewPlayback::shared().setBackend(std::move(fake));
    StudioWindowRig rig;
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
    ShownView shown(rig, {1140, 740});
    PreviewPlayback::shared().play(StagingShelfStore::rowForFile(clip), PlaybackOwner::studio);
    ASSERT_TRUE(StudioWindowRig::spinUntil([] { return PreviewPlayback::shared().currentRow().has_value(); }));
    shown.settle();
    NowPlayingBar* bar = shown.view.nowPlayingBar();
    ASSERT_TRUE(bar->isVisible());
    // Both panes leave 1140 - 272 - 260 = 608 for the content, and the track must still be wide
    // enough to drag along.
    EXPECT_GE(bar->rectOf(NowPlayingBar::Part::track).width(), 90);
    EXPECT_LE(bar->rectOf(NowPlayingBar::Part::card).right(), bar->rectOf(NowPlayingBar::Part::skipBack).left());
    Q_EMIT engine->durationFound(20);
    // Runs the clock past the 20 seconds just reported. The elapsed text has to stop at the
    // length, so both texts read the same.
    engine->advance(38);
    EXPECT_EQ(bar->elapsedText(), QStringLiteral("0:20"));
    EXPECT_EQ(bar->totalText(), QStringLiteral("0:20"));
    PreviewPlayback::shared().stop();
    shown.settle();
}

// Beside a drawer of 400 points or more the bar is short of room: it leaves
// controls out rather than drawing them over each other, its card keeps its
// floor of 140 while there is any room for texts, and the track stays a
// track. The staged files' bar floats above it, never over it.
TEST(SearchWindowView, TheNowPlayingBarBesideAWideDrawerAndTheShelfAboveIt)
{
    TempFolder folder;
    QStringList files;
    for (const char* name : {"harbour tour at dawn, long take.mp4", "interview with the harbour master.mp3"}) {
        QFile file(folder.file(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        files << file.fileName();
    }
    // The file field is an index into files: 0 is the video and 1 the sound recording, so both
    // kinds meet narrow and wide rooms. The staged cases add the shelf above the bar.
    struct Case {
        QSize window;
        double drawer;
        int file;
        bool staged;
    };
    const Case cases[] = {{{1140, 740}, 400, 0, false}, {{1140, 740}, 420, 1, true}, {{1140, 740}, 260, 0, true},
                          {{880, 579}, 400, 0, false},  {{880, 579}, 260, 1, true},  {{1440, 900}, 420, 0, true}};
    using Part = NowPlayingBar::Part;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 drawer %3 %4").arg(c.window.width()).arg(c.window.height()).arg(c.drawer)
                         .arg(QFileInfo(files[c.file]).suffix()).toStdString());
        // A new fake for each case, so the length and position of the last file do not reach the
        // next one.
        auto fake = std::make_unique<FakePlaybackBackend>();
        FakePlaybackBackend* engine = fake.get();
        PreviewPlayback::shared().setBackend(std::move(fake));
        StudioWindowRig rig([&c](UserDefaults& defaults) { defaults.setDouble(rightDrawerWidthKey, c.drawer); });
        rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
        if (c.staged)
            for (const QString& file : files) StagingShelfStore::shared().stage(file);
        ShownView shown(rig, c.window);
        PreviewPlayback::shared().play(StagingShelfStore::rowForFile(files[c.file]), PlaybackOwner::studio);
        ASSERT_TRUE(StudioWindowRig::spinUntil([] { return PreviewPlayback::shared().currentRow().has_value(); }));
        // Over an hour: 3725 seconds are 1 hour, 2 minutes and 5 seconds. Times this long take
        // more room than a short clip's and press harder on the other parts.
        Q_EMIT engine->durationFound(3725);
        shown.settle();
        NowPlayingBar* bar = shown.view.nowPlayingBar();
        ASSERT_TRUE(bar->isVisible());
        std::vector<std::pair<Part, QRectF>> parts;
        // A part the bar has left out answers with an empty rectangle and is skipped. What remains
        // is what the bar really draws, and only that has to fit and stay apart.
        for (Part part : {Part::card, Part::skipBack, Part::playPause, Part::skipForward, Part::elapsed, Part::track,
                          Part::total, Part::previewPane, Part::mute, Part::popOut, Part::quickLook, Part::stop})
            if (const QRectF rect = bar->rectOf(part); !rect.isEmpty()) parts.emplace_back(part, rect);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_GE(parts[i].second.left(), 0) << int(parts[i].first);
            EXPECT_LE(parts[i].second.right(), bar->width()) << int(parts[i].first);
            // Starting after i compares each pair once and keeps a part from being compared with
            // itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                    << int(parts[i].first) << " over " << int(parts[j].first);
        }
        // These hold at every width: a track of at least 40, play and pause, and stop. Other parts
        // may go to make room, these may not.
        EXPECT_GE(bar->rectOf(Part::track).width(), 40);
        EXPECT_FALSE(bar->rectOf(Part::playPause).isEmpty());
        EXPECT_FALSE(bar->rectOf(Part::stop).isEmpty());
        // The card's floor and the total time are only asked for where there is room. At 880 with
        // a drawer of 260 the content is 348 wide, so that case skips this block.
        if (bar->width() >= 400) {
            EXPECT_GE(bar->rectOf(Part::card).width(), 140);
            EXPECT_LE(bar->rectOf(Part::card).width(), 220);
            EXPECT_FALSE(bar->rectOf(Part::total).isEmpty());
        }
        if (c.staged) {
            StudioShelfOverlay* overlay = shown.view.shelfOverlay();
            ASSERT_TRUE(overlay->isShowingShelf());
            // The overlay's rectangle includes room for the shelf's shadow. Without taking the
            // margins off, a shadow falling on the bar would count as the shelf covering it.
            const QRect shelf = overlay->geometry().marginsRemoved(StagingShelfView::shadowMargins);
            EXPECT_LE(shelf.bottom(), inView(shown.view, bar).top()) << "the shelf lies over the now-playing bar";
        }
        // Player and shelf are both shared, so each case has to leave them empty; a file still
        // staged would bring the shelf up in a case that has none.
        PreviewPlayback::shared().stop();
        StagingShelfStore::shared().clear();
        shown.settle();
    }
}

// The staged files' bar in the room the window gives it: its parts side by
// side inside the bar, never over each other, and the first chip whole in
// the strip, from the smallest window with the drawer open to the largest.
TEST(SearchWindowView, TheStagedFilesBarKeepsItsPartsApartInEveryWidth)
{
    TempFolder folder;
    QStringList files;
    for (int n = 1; n <= 6; ++n) {
        QFile file(folder.file(QStringLiteral("meeting-notes-quarterly-review-%1.txt").arg(n)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        // The file closes when it goes out of scope at the end of each round, so its content is on
        // disk before any of the paths is staged.
        files << file.fileName();
    }
    // An empty drawer means it stays shut and no width is stored; a number is both stored and
    // opened.
    struct Case {
        QSize window;
        std::optional<double> drawer;
    };
    const Case cases[] = {{{880, 579}, std::nullopt}, {{880, 579}, 260}, {{1140, 740}, 260},
                          {{1140, 740}, 420},         {{1440, 900}, 420}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 drawer %3").arg(c.window.width()).arg(c.window.height())
                         .arg(c.drawer.value_or(0)).toStdString());
        StudioWindowRig rig([&c](UserDefaults& defaults) {
            if (c.drawer) defaults.setDouble(rightDrawerWidthKey, *c.drawer);
        });
        if (c.drawer) rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
        // Six files with long names are more than the narrow bars can show at once, so the strip
        // has to give way and not the buttons beside it.
        for (const QString& file : files) StagingShelfStore::shared().stage(file);
        ShownView shown(rig, c.window);
        StudioShelfOverlay* overlay = shown.view.shelfOverlay();
        ASSERT_TRUE(overlay->isShowingShelf());
        auto* shelf = overlay->findChild<StagingShelfView*>();
        ASSERT_NE(shelf, nullptr);
        const QRect bar = shelf->barGeometry();
        std::vector<QWidget*> parts;
        // Direct children only: the chips lie inside the strip, and a nested widget always
        // overlaps the one that holds it. Child geometry and barGeometry() share the shelf's
        // coordinates.
        for (QObject* child : shelf->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible()) parts.push_back(widget);
        // Guards the loop below, which would pass without checking anything if no parts were
        // found.
        ASSERT_GE(parts.size(), 3u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(bar.contains(parts[i]->geometry())) << parts[i]->metaObject()->className();
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                    << parts[i]->metaObject()->className() << " over " << parts[j]->metaObject()->className();
        }
        // The four getters return different widget types, and a braced list needs a single one,
        // hence the casts.
        for (QWidget* action : {static_cast<QWidget*>(shelf->copyAllButton()), static_cast<QWidget*>(shelf->shareAllButton()),
                                static_cast<QWidget*>(shelf->dragAllHandle()), static_cast<QWidget*>(shelf->clearButton())})
            EXPECT_TRUE(action->isVisible());
        ASSERT_FALSE(shelf->chips().isEmpty());
        // The strip's viewport is the part of it that can be seen. When it is at least as wide as
        // the first chip, that chip can be shown whole without scrolling.
        EXPECT_GE(shelf->strip()->viewport()->width(), shelf->chips().first()->width());
        StagingShelfStore::shared().clear();
    }
}

// The drawer's preview of a screenshot or a picture fits the drawer: nothing
// in it runs past its right edge, at each window size and drawer width.
TEST(SearchWindowView, TheDrawersPreviewFitsTheDrawer)
{
    TempFolder folder;
    QStringList files;
    for (const char* name : {"Screenshot 2026-03-02 at 10.41.23.png", "harbour at dawn.jpg", "notes.txt"}) {
        QFile file(folder.file(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        files << file.fileName();
    }
    struct Case {
        QSize window;
        double drawer;
    };
    const Case cases[] = {{{1140, 740}, 260}, {{880, 579}, 260}, {{880, 579}, 240}, {{1440, 900}, 420}};
    for (const Case& c : cases)
        for (const QString& path : files) {
            SCOPED_TRACE(QStringLiteral("%1x%2 drawer %3 %4").arg(c.window.width()).arg(c.window.height()).arg(c.drawer)
                             .arg(QFileInfo(path).fileName()).toStdString());
            StudioWindowRig rig([&c](UserDefaults& defaults) { defaults.setDouble(rightDrawerWidthKey, c.drawer); });
            ResultRow row = StagingShelfStore::rowForFile(path);
            // The kind is set by hand, so this case is a screenshot for certain and does not hang
            // on what rowForFile() makes of the name.
            if (path.endsWith(u".png")) row.kind = FileKind::screenshot;
            ResultSet set;
            // The row goes in as the only result and is then selected, which gives the drawer's
            // preview tab something to show from the first layout on.
            set.ranked = {row};
            rig.search->setResults(set);
            rig.search->setHasResults(true);
            rig.search->select(row);
            rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);
            ShownView shown(rig, c.window);
            StudioRightDrawer* drawer = shown.view.rightDrawer();
            // The pane is created some time after the drawer opens, so it is waited for; using it
            // straight away could go through a null pointer.
            ASSERT_TRUE(StudioWindowRig::spinUntil([drawer] { return drawer->previewPane() != nullptr; }));
            shown.settle();
            const QRect room = inView(shown.view, drawer);
            // The search starts at the pane's parent, so whatever stands beside the preview in the
            // drawer is measured as well. A widget's full box is used even where a parent clips
            // it, which is how overlong content shows up.
            for (QWidget* widget : drawer->previewPane()->parentWidget()->findChildren<QWidget*>()) {
                if (!widget->isVisible()) continue;
                const QRect box = inView(shown.view, widget);
                // Leaves at least 13 pixels clear at the right. A drawer of 260 in a window of
                // 1140 covers columns 880 to 1139, so nothing visible in it may reach beyond 1126.
                EXPECT_LE(box.right(), room.right() - 13)
                    << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " "
                    << box.width() << " wide, drawer " << room.width();
            }
        }
}

// Pictures of named window states for a person to look at, written to the
// folder TALLOWMERE_SHOTS names (skipped without it).
TEST(SearchWindowView, Pictures)
{
    const QString folder = qEnvironmentVariable("TALLOWMERE_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TALLOWMERE_SHOTS names no folder";
    QDir().mkpath(folder);
    TempFolder files;
    QStringList paths;
    for (const char* name : {"Quarterly report.pdf", "Beach.jpg", "meeting-notes-quarterly-review-1.txt"}) {
        QFile file(files.file(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        paths.append(file.fileName());
    }
    // The set function runs on a new rig before its view is made, so the picture shows the state
    // at rest and not the way into it.
    struct State {
        const char* name;
        QSize size;
        std::function<void(StudioWindowRig&)> set;
    };
    const std::vector<State> states = {
        {"default", {1140, 740}, [](StudioWindowRig&) {}},
        {"880-both-panes", {880, 560},
         [](StudioWindowRig& rig) { rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info); }},
        {"sidebar-hidden", {1140, 740}, [](StudioWindowRig& rig) { rig.search->setShowsSidebar(false); }},
        {"settings-2-staged", {1140, 740},
         [&paths](StudioWindowRig& rig) {
             for (const QString& path : paths) StagingShelfStore::shared().stage(path);
             rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
         }},
        {"library-shelf", {1140, 740},
         [&paths](StudioWindowRig&) {
             for (const QString& path : paths) StagingShelfStore::shared().stage(path);
         }},
        {"880-drawer-shelf", {880, 579},
         [&paths](StudioWindowRig& rig) {
             rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
             for (const QString& path : paths) StagingShelfStore::shared().stage(path);
         }},
        {"880-shelf", {880, 579},
         [&paths](StudioWindowRig&) {
             for (const QString& path : paths) StagingShelfStore::shared().stage(path);
         }},
    };
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(appearance);
        for (const State& state : states) {
            StudioWindowRig rig;
            state.set(rig);
            ShownView shown(rig, state.size);
            // Lets a new page's entrance finish.
            StudioWindowRig::spinUntil([] { return false; }, 400);
            shown.view.grab().save(QDir(folder).filePath(
                QStringLiteral("%1-%2.png").arg(QLatin1String(state.name),
                                                appearance == Appearance::dark ? "dark" : "light")));
            // Clears the shared shelf, or the files staged for one state would appear in the
            // pictures of the next.
            StagingShelfStore::shared().clear();
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
}

TEST(SearchWindowView, TheHeaderBlockIsPaddedBelowWhileAQueryShows)
{
    StudioWindowRig rig;
    ShownView shown(rig);
    const int plain = shown.view.headerBlock()->height();
    EXPECT_EQ(plain, shown.view.header()->height() + 1) << "no padding below without a query";
    rig.search->setQuery(QStringLiteral("beach"));
    shown.settle();
    EXPECT_EQ(shown.view.headerBlock()->height(),
              shown.view.header()->height() + SearchWindowView::headerBottomPaddingWithPills + 1);
    EXPECT_EQ(inView(shown.view, shown.view.contentArea()).top(), shown.view.headerBlock()->height());
    // The header content keeps 14 from both sides of the centre column.
    EXPECT_EQ(shown.view.header()->x(), 14);
    // With the sidebar at 272 the column is 868 wide and the header 868 - 28 = 840.
    EXPECT_EQ(shown.view.header()->width(), shown.view.centreColumn()->width() - 28);
    // Taking the query away must remove the padding along with the second row and bring the block
    // back to its first height.
    rig.search->setQuery(QString());
    shown.settle();
    EXPECT_EQ(shown.view.headerBlock()->height(), plain);
}

TEST(SearchWindowView, TheHeaderControlsNeverOverlapInTheNarrowestWindow)
{
    StudioWindowRig rig;
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::info);
    ShownView shown(rig, {880, 560});
    auto* header = qobject_cast<StudioHeaderView*>(shown.view.header());
    ASSERT_TRUE(header);
    QList<QRect> placed;
    // Direct children only, as a control's inner widgets would overlap the control itself. Hidden
    // children and those of no width draw nothing and are left out.
    for (QWidget* child : header->toolbarRow()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->width() > 0) placed.append(child->geometry());
    // Without enough controls to compare, the loop below would pass and say nothing about overlap.
    ASSERT_GE(placed.size(), 4);
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << "controls " << i << " and " << j << " overlap";
    // Controls can keep apart and still run out of the row together, so the search capsule's right
    // edge is held against the row's width.
    EXPECT_LE(header->searchCapsule()->geometry().right(), header->toolbarRow()->width());
}

// In the narrowest window, with the sidebar dragged to its least width and
// collections with long names beside them, the sidebar's fixed rows show
// their whole titles on every page, the drawer shut or open: the long names
// give way, not the rows beside them.
TEST(SearchWindowView, FixedSidebarRowsKeepTheirTitlesBesideLongCollectionNames)
{
    // The collections go into the process's shared store, so they are deleted at the end. The
    // inner block makes sure the rig and its view are gone by then.
    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection long1 = store.createCollection(
        QStringLiteral("Quarterly statements, receipts and every tax letter from 2019 to 2026"));
    const ProjectCollection long2 = store.createCollection(QStringLiteral("Photographs_of_the_harbour_bridge_repairs_spring"));
    {
        StudioWindowRig rig([](UserDefaults& defaults) { defaults.setDouble(sidebarWidthKey, minSidebarWidth); });
        ShownView shown(rig, {minWindowWidth, 579});
        const StudioNavSection pages[] = {StudioNavSection::library(), StudioNavSection::secretVault(),
                                          StudioNavSection::momentStudio(),
                                          StudioNavSection::staleAssets(StaleCleanerTab::downloads)};
        for (const bool drawer : {false, true}) {
            // The tab is wrapped in an optional so that both arms of the conditional have a common
            // type.
            rig.state->setOpenRightDrawerTab(drawer ? std::optional(StudioRightDrawerTab::bins) : std::nullopt);
            for (const StudioNavSection& page : pages) {
                rig.search->browse(page);
                shown.settle();
                QStringList cut;
                for (SidebarItemRow* row : shown.view.findChildren<SidebarItemRow*>()) {
                    // Asks whether a row would show within this view, so rows inside a collapsed
                    // or hidden part are passed over: they have no painted title to judge.
                    if (!row->isVisibleTo(&shown.view)) continue;
                    const QString whole = row->shownTitle();
                    // The two long names are the ones allowed to be shortened; every other row has
                    // to keep its whole title.
                    if (whole == long1.name || whole == long2.name) continue;
                    // paintedTitle() is the text that reached the screen, so it differs from the
                    // shown title once the row had to shorten it. The cut rows are collected
                    // first, and one failure then names all of them with their widths.
                    if (row->paintedTitle() != whole)
                        cut << QStringLiteral("%1 as %2 (%3 px)").arg(whole, row->paintedTitle()).arg(row->width());
                }
                EXPECT_TRUE(cut.isEmpty()) << (drawer ? "drawer open: " : "drawer shut: ") << cut.join(QStringLiteral("; ")).toStdString()
                                           << "; sidebar " << shown.view.paneWidths().sidebar;
            }
        }
    }
    store.deleteCollection(long1.id);
    store.deleteCollection(long2.id);
}
