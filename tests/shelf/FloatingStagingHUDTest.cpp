// The floating staging panel: where it stands on a screen, when it shows and
// hides, the dismissal and the pointer's hold on it, showing again while it
// fades out, and what drops on it stage.
#include "ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/FloatingStagingHUDPanel.h"
#include "shelf/FloatingStagingHUDView.h"
#include "shelf/StagingShelfStore.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {
// Runs the floating staging panel against a real shelf store, toast log and privacy shield,
// without waiting for timers or fades. Each test builds its own HUD, stages files, and drives the
// controller directly, through the shelf, or through events sent to the view. It then reads the
// result back from the controller, the panel and the view's chips. The members depend on their
// order: the controller comes last because services() hands it pointers to the others, so it is
// also destroyed first.
struct HUD {
    ScratchFiles files;
    ToastLog log;
    StagingShelfStore shelf{StagingShelfStore::Services{&log.toasts, nullptr, nullptr}};
    bool allowed = true;
    std::optional<QRect> screen = QRect(0, 25, 1440, 875);
    UserDefaults defaults{QStringLiteral("StagingHUD"), files.path("defaults")};
    PrivacyShieldStore shield{defaults};
    FloatingStagingHUDController controller{services()};

    FloatingStagingHUDController::Services services() {
        FloatingStagingHUDController::Services made;
        made.shelf = &shelf;
        made.toasts = &log.toasts;
        made.shield = &shield;
        // Both callbacks read the members at the moment of the call, so a test may change screen
        // or allowed after the controller exists. They capture this, so a HUD must stay where it
        // was built.
        made.visibleFrame = [this] { return screen; };
        made.showAllowed = [this] { return allowed; };
        return made;
    }

    QString stage(const QString& name) {
        const QString path = files.make(name);
        shelf.stage(path);
        return path;
    }
    // Jumps to the end of a running fade, so the tests need no waiting. The panel is made on
    // demand, so there may be none yet.
    void settle() {
        if (controller.panel()) controller.panel()->finishAnimations();
    }
    bool shown() const { return controller.panel() && controller.panel()->isVisible(); }
    // Null when there is no panel or its content is of another type, hence the ASSERT_TRUE on it
    // in the tests that send events.
    FloatingStagingHUDView* view() const {
        return controller.panel() ? qobject_cast<FloatingStagingHUDView*>(controller.panel()->content()) : nullptr;
    }
};
} // namespace

TEST(FloatingStagingHUD, StandsAtTheBottomCentreOfTheScreen) {
    struct Case {
        QRect visible;
        QRect frame;
    };
    // The width is capped at 780 and leaves 20 at each side on a narrow screen; the bottom gap is
    // 24. On 1440 the panel starts at (1440 - 780) / 2 = 330; on 700 it shrinks to 700 - 40 = 660
    // at x 20. The third screen does not start at the origin: 1920 + (1000 - 780) / 2 = 2030, so
    // its offset has to be added.
    const Case cases[] = {
        {QRect(0, 25, 1440, 875), QRect(330, 25 + 875 - 24 - 86, 780, 86)},
        {QRect(0, 0, 700, 500), QRect(20, 500 - 24 - 86, 660, 86)},
        {QRect(1920, 100, 1000, 700), QRect(1920 + 110, 100 + 700 - 24 - 86, 780, 86)},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatingStagingHUDController::frameOn(c.visible), c.frame) << c.visible.width();

    HUD h;
    h.stage("a.txt");
    h.controller.show();
    ASSERT_TRUE(h.shown());
    EXPECT_EQ(h.controller.panel()->geometry(), QRect(330, 790, 780, 86));
    // Dragged away, it goes back on the next presentation; without a screen
    // it stays where it is.
    h.controller.panel()->move(5, 5);
    h.controller.show();
    EXPECT_EQ(h.controller.panel()->geometry(), QRect(330, 790, 780, 86));
    h.screen.reset();
    h.controller.panel()->move(5, 5);
    h.controller.updatePosition();
    EXPECT_EQ(h.controller.panel()->pos(), QPoint(5, 5));
}

TEST(FloatingStagingHUD, ShowAndToggleFollowTheShelfAndTheSetting) {
    HUD h;
    h.controller.show();                 // empty shelf
    h.controller.toggle();
    // With nothing staged neither call even creates the panel.
    EXPECT_EQ(h.controller.panel(), nullptr);

    h.stage("a.txt");
    h.allowed = false;
    h.controller.show();
    EXPECT_FALSE(h.shown());
    h.controller.toggle();               // the setting is not asked
    EXPECT_TRUE(h.controller.isPresented());
    // A panel opened by toggle() has no dismissal armed, unlike one the shelf asked for with a
    // time.
    EXPECT_FALSE(h.controller.pendingDismissal());
    // The fade-in has to end before the opacity can be compared with 1.
    h.settle();
    EXPECT_DOUBLE_EQ(h.controller.panel()->windowOpacity(), 1.0);

    h.controller.toggle();               // hides although files are staged
    EXPECT_TRUE(h.controller.isFadingOut());
    h.settle();
    EXPECT_FALSE(h.shown());
    EXPECT_DOUBLE_EQ(h.controller.panel()->windowOpacity(), 1.0);  // ready for the next time
}

TEST(FloatingStagingHUD, ItNeverTakesTheKeyboard) {
    HUD h;
    h.stage("a.txt");
    h.controller.toggle();
    FloatingStagingHUDPanel* panel = h.controller.panel();
    ASSERT_TRUE(panel);
    const Qt::WindowFlags flags = panel->windowFlags();
    // Qt::Tool consists of several bits and testFlag() asks for all of them, so a plain window or
    // dialog would not pass.
    for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    // This attribute covers only the moment of showing; WindowDoesNotAcceptFocus above also
    // refuses focus later, for instance on a click.
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_NE(QApplication::activeWindow(), panel);
}

TEST(FloatingStagingHUD, DismissalAndThePointersHold) {
    HUD h;
    h.stage("a.txt");
    h.controller.show();
    h.controller.scheduleDismiss(4);
    // The time is read back in seconds, and dismissalDue() is called by hand below in place of the
    // timer.
    EXPECT_EQ(h.controller.pendingDismissal(), 4.0);
    h.controller.scheduleDismiss(2);     // replaces
    EXPECT_EQ(h.controller.pendingDismissal(), 2.0);

    // Entering cancels; a due dismissal under the pointer tries again in 3 s.
    h.controller.setHovered(true);
    EXPECT_FALSE(h.controller.pendingDismissal());
    // Three rounds show that the retry is armed anew each time for as long as the pointer stays,
    // not just once.
    for (int i = 0; i < 3; ++i) {
        h.controller.dismissalDue();
        EXPECT_EQ(h.controller.pendingDismissal(), 3.0);
        EXPECT_TRUE(h.controller.isPresented());
    }
    // Leaving arms 4 s; when it comes the panel fades out.
    h.controller.setHovered(false);
    EXPECT_EQ(h.controller.pendingDismissal(), 4.0);
    h.controller.dismissalDue();
    EXPECT_FALSE(h.controller.pendingDismissal());
    EXPECT_TRUE(h.controller.isFadingOut());
    // While it fades the panel lets the mouse through to what lies beneath.
    EXPECT_TRUE(h.controller.panel()->ignoresMouseEvents());
    h.settle();
    EXPECT_FALSE(h.shown());

    // hide() cancels a pending dismissal also when nothing is shown; a due
    // dismissal with nothing shown only clears itself.
    h.controller.scheduleDismiss(4);
    h.controller.hide();
    EXPECT_FALSE(h.controller.pendingDismissal());
    h.controller.scheduleDismiss(4);
    h.controller.dismissalDue();
    EXPECT_FALSE(h.controller.pendingDismissal());
    EXPECT_FALSE(h.shown());
}

TEST(FloatingStagingHUD, TheHoverOfTheViewReachesTheController) {
    HUD h;
    h.stage("a.txt");
    h.controller.toggle();
    ASSERT_TRUE(h.view());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // sendEvent() delivers at once, so the controller's state can be checked on the next line.
    QApplication::sendEvent(h.view(), &enter);
    EXPECT_TRUE(h.controller.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(h.view(), &leave);
    EXPECT_FALSE(h.controller.isHovered());
    // The toggle armed nothing, yet a pointer that came and went does.
    EXPECT_EQ(h.controller.pendingDismissal(), 4.0);  // also after a toggle
}

TEST(FloatingStagingHUD, ShowingWhileItFadesOutFadesBackIn) {
    HUD h;
    h.stage("a.txt");
    h.controller.show();
    // Completes the fade-in first, so that the hide starts from a fully visible panel.
    h.settle();
    h.controller.hide();
    ASSERT_TRUE(h.controller.isFadingOut());
    h.controller.show();
    EXPECT_FALSE(h.controller.isFadingOut());
    // The fade-out had switched the mouse off; showing again has to switch it back on, or the
    // panel would be visible but dead to clicks.
    EXPECT_FALSE(h.controller.panel()->ignoresMouseEvents());
    // The target is checked here because the actual opacity may still be on its way up.
    EXPECT_DOUBLE_EQ(h.controller.panel()->targetOpacity(), 1.0);
    h.settle();                          // the fade-out's end no longer hides it
    EXPECT_TRUE(h.controller.isPresented());
    EXPECT_DOUBLE_EQ(h.controller.panel()->windowOpacity(), 1.0);

    // Shown while fully visible: no new fade.
    h.controller.show();
    EXPECT_FALSE(h.controller.panel()->isFading());
}

TEST(FloatingStagingHUD, TheShelfShowsAndHidesIt) {
    HUD h;
    const QString a = h.stage("a.txt");
    // Only the shelf is called; the controller reacts to it by itself, showing the panel and
    // arming the time passed along.
    h.shelf.requestDropPanel(4);
    EXPECT_TRUE(h.controller.isPresented());
    EXPECT_EQ(h.controller.pendingDismissal(), 4.0);
    EXPECT_EQ(h.view()->chipNames(), QStringList{"a.txt"});
    h.settle();
    h.shelf.unstage(a);                  // the last file leaves
    EXPECT_TRUE(h.controller.isFadingOut());
    // The 4 s armed by the request are cancelled together with the hide.
    EXPECT_FALSE(h.controller.pendingDismissal());

    // With the setting off a request still arms the dismissal: a panel opened
    // by a toggle goes 4 s later.
    h.settle();
    h.stage("b.txt");
    h.allowed = false;
    // Opens the panel although the setting is off, and without a dismissal, so the 4 s checked
    // below can come only from the request.
    h.controller.toggle();
    h.shelf.requestDropPanel(4);
    EXPECT_EQ(h.controller.pendingDismissal(), 4.0);
    h.controller.dismissalDue();
    EXPECT_TRUE(h.controller.isFadingOut());
}

TEST(FloatingStagingHUD, DroppedLocalFilesAreStagedAndAnnounced) {
    HUD h;
    const QString a = h.stage("a.txt");
    const QString b = h.files.make("b.pdf"), c = h.files.make("c.png");
    const QString folder = h.files.folder("notes");
    // An empty drop is refused, and the return value says so.
    EXPECT_FALSE(h.controller.stageDropped({}));
    // Mixes new files, a web link, a file staged before, a folder with a trailing slash and a path
    // that does not exist.
    const QList<QUrl> urls{QUrl::fromLocalFile(b), QUrl(QStringLiteral("https://example.com/d.txt")),
                           QUrl::fromLocalFile(a), QUrl::fromLocalFile(c),
                           QUrl::fromLocalFile(folder + QLatin1Char('/')),
                           QUrl::fromLocalFile(h.files.path("gone.txt"))};
    // Leaves only the toasts of the drop itself to compare.
    h.log.messages.clear();
    EXPECT_TRUE(h.controller.stageDropped(urls));
    QStringList staged;
    for (const ResultRow& row : h.shelf.stagedRows()) staged << row.url;
    // a.txt keeps its earlier place instead of moving to where the drop had it, the folder loses
    // its slash, and the missing file has no row.
    EXPECT_EQ(staged, (QStringList{a, b, c, folder}));
    // Every local file handed over is announced, also the one already staged
    // and the one that no longer exists; the web link is not.
    EXPECT_EQ(h.log.messages, (QStringList{"Staged b.pdf", "Staged a.txt", "Staged c.png", "Staged notes",
                                           "Staged gone.txt"}));
}

TEST(FloatingStagingHUD, TheViewTakesDragsOfLocalFilesOnly) {
    HUD h;
    h.stage("a.txt");
    h.controller.toggle();
    FloatingStagingHUDView* view = h.view();
    ASSERT_TRUE(view);
    const QString b = h.files.make("b.txt");

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/x.png"))});
    QDragEnterEvent webEnter(QPoint(20, 20), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event can only be the view's doing.
    webEnter.setAccepted(false);
    QApplication::sendEvent(view, &webEnter);
    EXPECT_FALSE(webEnter.isAccepted());
    EXPECT_FALSE(view->isTargeted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view->isTargeted());
    // The accepted enter has to come first: Qt passes a drop on to the widget that took the drag.
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_FALSE(view->isTargeted());
    // The drop went through to the shelf, and the chips followed without the panel being shown
    // again.
    EXPECT_EQ(view->chipNames(), (QStringList{"a.txt", "b.txt"}));
}

TEST(FloatingStagingHUD, ChipNamesAreMaskedUnderTheShield) {
    HUD h;
    h.stage("a.txt");
    h.stage("mail ann@example.com.txt");
    h.controller.toggle();
    ASSERT_TRUE(h.view());
    const QStringList plain{"a.txt", "mail ann@example.com.txt"};
    EXPECT_EQ(h.view()->chipNames(), plain);
    h.shield.setMaskTitles(true);
    // Masking titles takes both the option and an active shield; the option alone changes nothing.
    EXPECT_EQ(h.view()->chipNames(), plain);  // the shield is down
    h.shield.setIsActive(true);
    const QStringList masked = h.view()->chipNames();
    // A name with nothing private in it stays readable under the shield.
    EXPECT_EQ(masked.first(), "a.txt");
    EXPECT_EQ(masked.last(), PrivacyMasker::mask("mail ann@example.com.txt"));
    // Without this, a mask() that returned its input unchanged would pass the line above.
    EXPECT_NE(masked.last(), plain.last());
}
