// The card's actions over fakes: the swipe table, a double dismiss that
// hides once, copy closing only the same file, 5 or 6 buttons and their
// help texts, the context menu's entries, keep-failure toasts, trash also
// unstaging, and the drag payload with and without a picture.
#include "ScreenshotRig.h"

#include "capture/ScreenshotCardActions.h"
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "capture/ScreenshotFloatingThumbnailView.h"

#include <QMimeData>
#include <QUrl>

namespace {

using ThumbnailController = ScreenshotFloatingThumbnailController;

// Drives a card's actions through a real controller and panel while fixture members stand in for
// the clipboard, shelf, trash and toasts. The constructor fills the service lambdas, which read
// those members at call time, so a test can flip a flag after the card is up. Each fixture test
// builds the controller, calls showCard, triggers an action and then reads the members, the shared
// state or the panel. Results that arrive later are awaited with eventually. The drag payload test
// at the end needs none of this and calls a static function.
class ScreenshotCardActionsTest : public ScreenshotRig {
protected:
    ScreenshotCardActionsTest() {
        card.isEnabled = [] { return true; };
        card.position = [] { return ScreenshotHUDPosition::bottomRightStacked; };
        card.nativeThumbnailEnabled = [] { return false; };
        card.decode = [](const QString& path) { return QImage(path); };
        card.recognizeText = [](const QString&) { return QString(); };
        // The three lambdas that touch the permanent set take the same lock, so a check cannot run
        // in the middle of an insert or erase.
        card.isPermanent = [this](const QString& path) {
            std::lock_guard guard(lock);
            return permanent.count(path) > 0;
        };
        card.recognitionAllowed = [] { return true; };
        // The visible area is 25 rows shorter than the 900-row screen, so a bottom position is
        // measured from row 875.
        card.screens = [] { return QList<ThumbnailController::Screen>{{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 875)}}; };
        card.cursor = [] { return QPoint(10, 10); };
        card.reduceMotion = [] { return false; };
        auto& a = card.actions;
        a.copyObjects = [this](const QList<PasteboardObject>& objects, bool) {
            copiedObjects = objects;
            return true;
        };
        a.copyText = [this](const QString& text, bool) { copiedText = text; };
        a.isPrivacyShieldActive = [this] { return shield; };
        a.redactsText = [this] { return redact; };
        a.blursPictures = [this] { return blur; };
        a.strictCloaking = [this] { return strict; };
        a.mask = [](const QString&) { return QStringLiteral("•••"); };
        a.isStaged = [this](const QString& path) { return shelf.contains(path); };
        a.stage = [this](const QString& path) { shelf << path; };
        a.unstage = [this](const QString& path) { shelf.removeAll(path); };
        a.markPermanent = [this](const QString& path) {
            std::lock_guard guard(lock);
            if (!marksWork) return false;
            permanent.insert(path);
            return true;
        };
        a.unmarkPermanent = [this](const QString& path) {
            std::lock_guard guard(lock);
            if (!marksWork) return false;
            permanent.erase(path);
            return true;
        };
        // Hands on the function assigned above, so this line has to stay after that assignment;
        // earlier there would be nothing to hand on.
        a.isPermanent = card.isPermanent;
        a.trash = [this](const QString& path) {
            // The exception text ends up in the failure toast. Throwing before the rename leaves
            // the file where it was, so the same path can be trashed again in a second try.
            if (trashFails) throw std::runtime_error("The file is gone.");
            QFile::rename(path, trashed() + "/" + QFileInfo(path).fileName());
        };
        a.toast = [this](const QString& message, const QString&) { toasts << message; };
        a.open = [this](const QString& path) { opened << path; };
        a.reveal = [](const QString&) {};
        a.pin = [](const QString&) {};
        a.searchByPicture = [](const QImage&, const QString&) { return true; };
        a.share = [](const QString&, QWidget*) {};
        // With no delay, the follow-up that clears hasCopied and may close the card falls due at
        // once. It still runs after copyToClipboard has returned, so tests can check hasCopied
        // first and then wait for it to clear.
        a.copyFollowUpMilliseconds = 0;
    }

    // Needs a controller already built. It overwrites path, so after a second call the tests
    // compare against the newer file. The picture is passed in ready-made, and finishing the
    // animations means later checks start from a card at rest.
    void showCard(const QString& name) {
        path = screenshot(name);
        controller->show(path, QImage(path));
        controller->panel()->finishAnimations();
    }
    // Dereferences the controller, so it must not be called before a test has created one and
    // shown a card.
    ScreenshotCardActions& actions() { return *controller->actions(); }

    ThumbnailController::Services card;
    // Declared before the controller that is given it, so it is destroyed after that controller.
    ScreenshotFloatingThumbnailState state;
    std::unique_ptr<ThumbnailController> controller;
    QString path;
    QList<PasteboardObject> copiedObjects;
    QString copiedText;
    bool shield = false, redact = false, blur = false, strict = false;
    QStringList shelf;
    // When false, marking and unmarking both report failure and leave the permanent set as it was.
    bool marksWork = true;
    QStringList opened;
};

// The first row's shift is 0.35 of the drag: 28 gives 9.8. At that rate 100 would give 35, but the
// row expects 20, so the shift is capped; opacity likewise goes no lower than 0.35 there. The
// leftward row moves the card by 10 and does not fade it.
TEST_F(ScreenshotCardActionsTest, SwipeOffsetsShiftAndFadeTheCard) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot swipe.png");
    struct Row {
        double translation;
        double shift;
        double opacity;
    };
    // A leftward drag is damped to 15 %, so -266.67 points give -40.
    for (const Row& row : std::vector<Row>{{28, 9.8, 0.8}, {100, 20, 0.35}, {-40 / 0.15, -10, 1}}) {
        // The argument is the whole translation since the drag began, not a step: the rows follow
        // each other without a reset and still give their own figures.
        actions().swipeChanged(row.translation);
        EXPECT_NEAR(actions().cardShift(), row.shift, 1e-9) << row.translation;
        EXPECT_NEAR(actions().cardOpacity(), row.opacity, 1e-9) << row.translation;
        EXPECT_FALSE(controller->isDismissArmed()) << "no auto-dismiss while dragged";
    }
    // A release short of the dismissal limits puts the card back. The next test lets go after only
    // 20 points but with 201 as second argument and does dismiss, so distance alone does not
    // decide.
    actions().swipeEnded(40, 60);
    EXPECT_EQ(actions().dragOffset(), 0);
    // The timer stopped during the drag is armed again, here with 4 seconds.
    EXPECT_EQ(controller->dismissDelay(), 4.0);
    EXPECT_TRUE(controller->panel()->isVisible());
}

// The second dismissal is called while the first is still running, which is the case that could
// emit hidden twice.
TEST_F(ScreenshotCardActionsTest, SwipeOrFlingDismissesOnce) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot fling.png");
    int hides = 0;
    QObject::connect(controller.get(), &ThumbnailController::hidden, [&] { ++hides; });
    actions().swipeEnded(20, 201);  // a quick fling
    EXPECT_TRUE(actions().isDismissing());
    // The card's own opacity is zero as soon as the dismissal starts, before the panel's animation
    // has been finished.
    EXPECT_EQ(actions().cardOpacity(), 0);
    actions().dismissWithSwipe();  // a second press while it runs
    // Jumps to the end of the animation so the test need not sit through it; the dismissing flag
    // may clear a little later, hence the wait.
    controller->panel()->finishAnimations();
    EXPECT_TRUE(eventually([&] { return !actions().isDismissing(); }));
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(controller->panel()->isVisible());
}

// The follow-up of a copy compares the file it copied with the file now on the card. The first
// copy is overtaken by another screenshot, so its follow-up clears hasCopied but leaves the panel
// up; the second copy meets the same file and closes it.
TEST_F(ScreenshotCardActionsTest, CopyClosesTheCardOnlyWhenItStillShowsTheSameFile) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot copy one.png");
    actions().copyToClipboard();
    // Stops the test if the count is wrong, as the next lines index the list. The picture comes
    // first and the file's URL second.
    ASSERT_EQ(copiedObjects.size(), 2);
    EXPECT_TRUE(std::holds_alternative<QImage>(copiedObjects[0]));
    EXPECT_EQ(std::get<QUrl>(copiedObjects[1]).toLocalFile(), path);
    EXPECT_TRUE(actions().hasCopied());
    EXPECT_EQ(toasts, QStringList{"Screenshot copied to clipboard"});
    showCard("Screenshot copy two.png");  // a newer screenshot within the second
    EXPECT_TRUE(eventually([&] { return !actions().hasCopied(); }));
    EXPECT_DOUBLE_EQ(controller->panel()->targetOpacity(), 1.0) << "the newer card stays";

    // Now path is the second file and nothing replaces it before the follow-up runs.
    actions().copyToClipboard();
    EXPECT_TRUE(eventually([&] { return !actions().hasCopied(); }));
    // Reads the opacity the fade is heading for, so the check does not depend on how far the
    // animation has got.
    EXPECT_DOUBLE_EQ(controller->panel()->targetOpacity(), 0.0) << "the same card closes";
}

// Recognised text adds a sixth button at index 4, so the first four keep their places and only the
// last one moves.
TEST_F(ScreenshotCardActionsTest, ButtonsAndHelpTextsFollowTheRecognisedText) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot buttons.png");
    EXPECT_EQ(actions().buttonHelps().size(), 5);
    EXPECT_EQ(controller->view()->layout().buttons.size(), 5);
    const QString text = "Invoice 2024-05 total 1,234.56 EUR due on receipt ok!";  // 53 characters
    state.setOcrText(text);
    const QStringList helps = actions().buttonHelps();
    ASSERT_EQ(helps.size(), 6);
    // The preview is the first 35 characters, cut without regard to words: here "Invoice 2024-05
    // total 1,234.56 EUR " with the space before "due" kept in front of the ellipsis.
    EXPECT_EQ(helps[4], "Copy recognized text: " + text.left(35) + "…");
    EXPECT_EQ(controller->view()->layout().buttons[4].button, ScreenshotFloatingThumbnailView::Button::recognizedText);
    // The ellipsis is added even when the text is shorter than the limit and nothing was cut.
    EXPECT_EQ(actions().ocrButtonHelp("ten chars!"), "Copy recognized text: ten chars!…");
    // With shield and redaction both on, the help drops the preview, so private text does not show
    // in a tooltip.
    shield = redact = true;
    EXPECT_EQ(actions().ocrButtonHelp(text), "Copy recognized text");
    // This list was taken before the flags changed, so these checks describe the unshielded card.
    EXPECT_EQ(helps[1], "Copy screenshot to clipboard");
    EXPECT_EQ(helps[2], "Add to Staged Files for batch dragging and sharing (Alt+D)");
    EXPECT_EQ(helps[3], "Save permanently to exempt from auto-trash");
}

// With shield and blur on, the radius is 10 and hovering, passed as true, lifts it to 0. Strict
// cloaking takes that exception away, so the hovered card stays at 10.
TEST_F(ScreenshotCardActionsTest, BlurFollowsTheShieldAndThePointer) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot blur.png");
    EXPECT_EQ(actions().blurRadius(false), 0);
    shield = blur = true;
    EXPECT_EQ(actions().blurRadius(false), 10);
    EXPECT_EQ(actions().blurRadius(true), 0);
    strict = true;
    EXPECT_EQ(actions().blurRadius(true), 10);
}

TEST_F(ScreenshotCardActionsTest, ContextMenuEntriesFollowTheState) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot menu.png");
    const auto titles = [&] {
        QStringList list;
        // Separators become a dash in the list, so one comparison covers their positions as well
        // as the titles.
        for (const auto& entry : actions().contextMenu()) list << (entry.separator ? QStringLiteral("—") : entry.title);
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"Open in Default App", "Copy Image", "—", "Keep Permanently (Exempt from Trash)",
                                     "Add to Staged Files", "Show in File Manager", "Pin as Picture-in-Picture",
                                     "Search with Tallow", "—", "Move to Trash"}));
    // The text entry goes in at index 2 and pushes the later ones down by one: the permanent entry
    // moves from 3 to 4 and the staging entry from 4 to 5. The count is written with a thousands
    // separator.
    state.setOcrText(QString(1234, 'a'));
    shelf << path;
    // Set on the state alone, while the fake's permanent set stays empty: the title follows the
    // state.
    state.setIsPermanent(true);
    const QStringList changed = titles();
    EXPECT_EQ(changed[2], "Copy Recognized Text (1,234 chars)");
    EXPECT_EQ(changed[4], "Remove Permanent Status");
    EXPECT_EQ(changed[5], "Remove from Staged Files");
}

// The state changes only when the mark itself worked, so after a failure it still shows the old
// value. Toasts pile up across the steps, which is why the waits look for sizes 2 and 3.
TEST_F(ScreenshotCardActionsTest, KeepTogglesTheMarkAndSaysWhenItFails) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot keep.png");
    actions().togglePermanent();
    EXPECT_TRUE(eventually([&] { return state.isPermanent(); }));
    EXPECT_EQ(toasts.last(), "Saved permanently (Exempt from auto-trash)");
    marksWork = false;
    actions().togglePermanent();
    EXPECT_TRUE(eventually([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), "Could not remove permanent tag");
    EXPECT_TRUE(state.isPermanent());
    // Forces the state back by hand so that the next toggle tries to mark rather than unmark and
    // reaches the other failure message.
    state.setIsPermanent(false);
    actions().togglePermanent();
    EXPECT_TRUE(eventually([&] { return toasts.size() == 3; }));
    EXPECT_EQ(toasts.last(), "Could not save permanent tag");
    EXPECT_FALSE(state.isPermanent());
}

// The failing attempt comes first because it must leave everything in place: the file is still on
// the shelf and can be trashed again. Unstaging and hiding belong to the successful move.
TEST_F(ScreenshotCardActionsTest, TrashUnstagesHidesOrSaysWhy) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot trash.png");
    shelf << path;
    trashFails = true;
    actions().deleteScreenshot();
    EXPECT_TRUE(eventually([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), "Failed to move screenshot to Trash: The file is gone.");
    EXPECT_EQ(shelf, QStringList{path});
    trashFails = false;
    actions().deleteScreenshot();
    EXPECT_TRUE(eventually([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), "Screenshot moved to Trash");
    EXPECT_TRUE(shelf.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_DOUBLE_EQ(controller->panel()->targetOpacity(), 0.0);
}

TEST_F(ScreenshotCardActionsTest, StageAndRecognisedTextCopy) {
    controller = std::make_unique<ThumbnailController>(card, state);
    showCard("Screenshot stage.png");
    actions().toggleStage();
    EXPECT_EQ(shelf, QStringList{path});
    actions().toggleStage();
    EXPECT_TRUE(shelf.isEmpty());
    EXPECT_EQ(toasts, (QStringList{"Added to Staged Files", "Removed from Staged Files"}));
    actions().copyOCRText("card 4111 1111 1111 1111");
    EXPECT_EQ(copiedText, "card 4111 1111 1111 1111");
    // The shield alone is enough for the copy to be masked; redact is still false here.
    shield = true;
    actions().copyOCRText("card 4111 1111 1111 1111");
    EXPECT_EQ(copiedText, "•••");
    EXPECT_EQ(toasts.last(), "Masked OCR text copied");
}

// The caller owns the returned payload, hence the unique_ptr. A null picture leaves out the PNG
// and an empty path leaves out the URL, so each half can be dragged alone. The file named here is
// not created by the test; the path just becomes a URL.
TEST(ScreenshotCardDragTest, PayloadCarriesTheFileAndThePNG) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    std::unique_ptr<QMimeData> both(ScreenshotFloatingThumbnailView::dragPayload(picture, "/tmp/a.png"));
    EXPECT_EQ(both->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a.png")});
    EXPECT_TRUE(both->hasFormat("image/png"));
    EXPECT_EQ(QImage::fromData(both->data("image/png")).size(), QSize(8, 8));
    std::unique_ptr<QMimeData> fileOnly(ScreenshotFloatingThumbnailView::dragPayload(QImage(), "/tmp/a.png"));
    EXPECT_FALSE(fileOnly->hasFormat("image/png"));
    std::unique_ptr<QMimeData> pictureOnly(ScreenshotFloatingThumbnailView::dragPayload(picture, QString()));
    EXPECT_TRUE(pictureOnly->urls().isEmpty());
    EXPECT_TRUE(pictureOnly->hasFormat("image/png"));
}

} // namespace
