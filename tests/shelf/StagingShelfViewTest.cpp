// The staging shelf's bar and chips over a shelf of their own with fake
// desktop services: the header count, Copy All and its toasts, Share All
// through the mail composer (or not at all), Clear, the chips' lives, the
// copied flash on a fake clock with the toast naming the (masked) file,
// the context menu's actions, thumbnails and recognised text, and the
// recognitions dropped when their chips go away before they started.
#include "ShelfTestSupport.h"
#include "components/FakeScheduler.h"

#include "Platform/UserDefaults.h"
#include "components/TactileButton.h"
#include "components/Thumbnails.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/ChipTextRecognition.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingDragAllHandle.h"
#include "shelf/StagingShelfModel.h"
#include "shelf/StagingShelfStore.h"
#include "shelf/StagingShelfView.h"

#include <QApplication>
#include <QScrollArea>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThreadPool>
#include <condition_variable>
#include "components/MailComposer.h"

#include <gtest/gtest.h>
#include <mutex>

using StagedChipRules::MenuAction;

namespace {

// Lets work posted from the pool arrive.
void settle() {
    // One round is not enough when a delivered event starts new pool work: waitForDone waits until
    // the pool is idle, processEvents delivers what it posted, and the next round catches work
    // begun by that delivery.
    for (int i = 0; i < 3; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

// A recogniser that holds every call until the gate opens, and notes what it ran.
struct GatedRecogniser {
    // Guards ran and open, which the pool thread and the test thread share. One condition variable
    // serves both kinds of waiter: the recogniser waiting for the gate and the test waiting for a
    // call.
    std::mutex lock;
    std::condition_variable wake;
    bool open = true;
    QStringList ran;
    QString answer = QStringLiteral("  INVOICE 42\n");
    // Notes the path before it waits at the gate, so waitForCalls can see a call that has begun
    // but not ended. The spaces and line break around the default answer let the tests check that
    // the chip trims it.
    QString operator()(const QString& path) {
        std::unique_lock hold(lock);
        ran << path;
        wake.notify_all();
        // The wait gives up the mutex while it sleeps; without that, setOpen and waitForCalls
        // could not get in while a call is held.
        wake.wait(hold, [this] { return open; });
        return answer;
    }
    // Changes open under the lock, so a recogniser that is just about to sleep cannot miss the
    // wake-up.
    void setOpen(bool value) {
        std::lock_guard hold(lock);
        open = value;
        wake.notify_all();
    }
    // Counts calls that have started, not finished, and has no time limit: ask only for as many
    // calls as the rig is sure to make.
    void waitForCalls(int count) {
        std::unique_lock hold(lock);
        wake.wait(hold, [&] { return ran.size() >= count; });
    }
};

// Members are built in the order they are declared: defaults needs a folder from files, shield
// needs defaults, and shelf needs log, pasteboard and shield. Keep that order. Views made by
// view() call back into the rig, so each test declares the rig first and the view after it, which
// destroys the view first.
struct ShelfRig {
    ScratchFiles files;
    ToastLog log;
    MimePasteboard pasteboard;
    UserDefaults defaults{QStringLiteral("ShelfView"), files.path("defaults")};
    PrivacyShieldStore shield{defaults};
    StagingShelfStore shelf{StagingShelfStore::Services{&log.toasts, &pasteboard, &shield}};
    FakeScheduler clock;
    // Shared, because the recognise service holds its own reference: a call still running in the
    // pool keeps the recogniser alive even if the rig has gone.
    std::shared_ptr<GatedRecogniser> recogniser = std::make_shared<GatedRecogniser>();
    // The services read both flags through the rig on every call, so a test can change mailStarts
    // between two clicks on the same view.
    bool composer = true;
    bool mailStarts = true;
    QList<QStringList> mailed;
    QStringList opened, revealed, pinned, similar, selected;
    // Completions wait here until answerThumbnails calls them, so a test decides when, and with
    // what image, a thumbnail arrives.
    QList<std::function<void(const QImage&)>> thumbnailRequests;

    StagingShelfServices services() {
        StagingShelfServices made;
        made.shelf = &shelf;
        made.toasts = &log.toasts;
        made.pasteboard = &pasteboard;
        made.shield = &shield;
        // Delayed work goes to the fake clock and runs when a test advances it; no test has to
        // wait in real time.
        made.later = [this](double seconds, std::function<void()> work) { clock.schedule(seconds, std::move(work)); };
        // A null image stands for a cache miss, which leaves loadThumbnail as the way to a
        // picture.
        made.cachedThumbnail = [](const QString&) { return QImage(); };
        // The returned handle has no tie to the stored completion: dropping the handle does not
        // take the request off the list.
        made.loadThumbnail = [this](const QString&, std::function<void(const QImage&)> done) {
            thumbnailRequests << done;
            return std::make_shared<ThumbnailLoad>();
        };
        // Copies the shared pointer instead of capturing the rig, since this service runs on a
        // pool thread.
        auto recognise = recogniser;
        made.recognise = [recognise](const QString& path) { return (*recognise)(path); };
        made.isScreenshot = [](const QString& path) { return path.contains(QLatin1String("Screenshot")); };
        made.findMailComposer = [this] { return composer; };
        // Notes the paths before answering, so mailed counts attempts, also those that fail
        // because mailStarts is false.
        made.mailFiles = [this](const QStringList& paths) {
            mailed << paths;
            return mailStarts;
        };
        made.open = [this](const QString& path) { opened << path; };
        made.reveal = [this](const QStringList& paths) { revealed << paths; };
        made.pin = [this](const ResultRow& row) { pinned << row.url; };
        made.searchSimilar = [this](const ResultRow& row) { similar << row.url; };
        return made;
    }
    // Creates a real file before staging it and returns its full path, the same text the rows and
    // the callbacks later carry as their url.
    QString stage(const QString& name) {
        const QString path = files.make(name);
        shelf.stage(path);
        return path;
    }
    // Settles before returning, so work started for rows staged beforehand has been delivered when
    // the test first looks at the view.
    std::unique_ptr<StagingShelfView> view(bool shieldFlag = false) {
        auto made = std::make_unique<StagingShelfView>(services(), shieldFlag,
                                                       [this](const ResultRow& row) { selected << row.url; });
        settle();
        return made;
    }
    // Answers every thumbnail asked for so far with `image`.
    void answerThumbnails(const QImage& image) {
        // Works on a copy and empties the list first. A completion that asks for another thumbnail
        // then adds to the fresh list instead of changing the one being walked, and that request
        // waits for the next call.
        const auto requests = thumbnailRequests;
        thumbnailRequests.clear();
        for (const auto& done : requests) done(image);
    }
};

QString tooltipOf(QWidget* widget) { return widget->toolTip(); }

} // namespace

// The view is built over an empty shelf and the files are staged afterwards, so the checks also
// show that the bar follows the store by itself.
TEST(StagingShelfView, HeaderActionsAndCopyAll) {
    ShelfRig rig;
    auto view = rig.view();
    EXPECT_EQ(view->sizeHint(), QSize(0, 0)) << "an empty shelf draws nothing";
    // isHidden asks for the button's own flag. isVisible would be false in both states here,
    // because the view itself is not shown in this test.
    EXPECT_TRUE(view->copyAllButton()->isHidden());

    rig.stage("a.txt");
    EXPECT_EQ(view->model().countText(), "· 1");
    EXPECT_FALSE(view->copyAllButton()->isHidden());
    EXPECT_EQ(view->chips().size(), 1);
    EXPECT_GT(view->sizeHint().height(), 0);

    struct Tip {
        QWidget* widget;
        const char* text;
    };
    const Tip tips[] = {
        {view->copyAllButton(), "Copy all shelf files to clipboard (ready to paste into a file manager, mail or chat)"},
        {view->shareAllButton(), "Share all shelf files by mail"},
        {view->dragAllHandle(), "Drag all shelf files into a file manager, mail, chat, or any application"},
        {view->clearButton(), "Clear Staged Files (files remain safely on disk)"},
    };
    for (const Tip& tip : tips) EXPECT_EQ(tooltipOf(tip.widget), tip.text);

    // Copy All: the toast names the count; nothing happens on an empty shelf.
    rig.log.messages.clear();
    // The log was emptied just before, so the whole list can be compared and a second, unwanted
    // toast would fail the check too.
    view->copyAllButton()->click();
    EXPECT_EQ(rig.log.messages, QStringList{"Copied 1 file to clipboard (ready to paste)"});
    rig.stage("b.pdf");
    rig.stage("c.png");
    EXPECT_EQ(view->model().countText(), "· 3");
    // Repeats the copy with three files to check the plural wording; the pasteboard must then hold
    // all three urls, not just those added since the last copy.
    view->copyAllButton()->click();
    EXPECT_EQ(rig.log.messages.last(), "Copied 3 files to clipboard (ready to paste)");
    EXPECT_EQ(rig.pasteboard.mimeData().urls().size(), 3);
    // The handle must offer what the model offers, and the next check ties the model's list to the
    // order of staging.
    EXPECT_EQ(view->dragAllHandle()->urls(), view->model().dragURLs());
    EXPECT_EQ(view->model().dragURLs(), (QStringList{rig.files.path("a.txt"), rig.files.path("b.pdf"),
                                                     rig.files.path("c.png")}));

    view->clearButton()->click();
    EXPECT_TRUE(rig.shelf.stagedRows().isEmpty());
    EXPECT_EQ(view->sizeHint(), QSize(0, 0));
    // Counted after Clear, so a toast shown by Clear itself is not mistaken for one from the empty
    // copy. The model is called directly, as the bar draws nothing now.
    const int toasts = rig.log.messages.size();
    view->model().copyAll();
    EXPECT_EQ(rig.log.messages.size(), toasts) << "nothing staged, nothing copied";
}

// Clear empties the shelf at once and says so with a drawn Undo, which puts
// the files back in their order; an empty shelf says nothing.
TEST(StagingShelfView, ClearOffersUndo) {
    ShelfRig rig;
    // Two files, because with one the restored order could not be told from a reversed one.
    const QString a = rig.stage("a.txt"), b = rig.stage("b.pdf");
    auto view = rig.view();
    view->clearButton()->click();
    EXPECT_TRUE(rig.shelf.stagedRows().isEmpty());
    const auto& toast = rig.log.toasts.currentToast();
    ASSERT_TRUE(toast.has_value()) << "the clear is drawn with its Undo";
    EXPECT_EQ(toast->message, "Staging shelf cleared");
    ASSERT_TRUE(toast->actionTitle.has_value());
    EXPECT_EQ(*toast->actionTitle, "Undo");
    // Runs the stored action in place of a click on the drawn Undo. The rows are read back from
    // the store, not from the view.
    toast->action();
    QStringList back;
    for (const ResultRow& row : rig.shelf.stagedRows()) back << row.url;
    EXPECT_EQ(back, (QStringList{a, b}));

    // Empties the store without the button, so the count taken next belongs to a shelf that is
    // already empty; the click after it must add no message.
    rig.shelf.clear();
    const int said = rig.log.messages.size();
    view->clearButton()->click();
    EXPECT_EQ(rig.log.messages.size(), said);
}

TEST(StagingShelfView, ShareAllMailsEveryFileOrIsUnavailable) {
    ShelfRig rig;
    const QString a = rig.stage("a.txt"), b = rig.stage("b.pdf");
    auto view = rig.view();
    EXPECT_TRUE(view->shareAllButton()->isEnabled());
    view->shareAllButton()->click();
    settle();
    // One inner list with two paths: a single mail carries both files in staging order, not one
    // mail for each.
    EXPECT_EQ(rig.mailed, (QList<QStringList>{{a, b}}));

    // Only the answer of mailFiles changes. The attempt is made as before, and the refusal must
    // end in the composer's failure text for the same two paths.
    rig.mailStarts = false;
    view->shareAllButton()->click();
    settle();
    EXPECT_EQ(rig.log.messages.last(), MailComposer::failureText({a, b}));

    // A second rig, with the composer switched off before its view is built, so the button is
    // without a composer from the start.
    ShelfRig without;
    without.composer = false;
    without.stage("a.txt");
    auto bare = without.view();
    EXPECT_FALSE(bare->shareAllButton()->isEnabled());
    // A click on a disabled button does nothing, so the model is called directly to check that it
    // refuses as well.
    bare->model().shareAll();
    settle();
    EXPECT_TRUE(without.mailed.isEmpty());
    // A share entry in a chip's own menu is held to the same rule as Share All: disabled without a
    // composer.
    const auto entries = bare->model().chips().first()->menuEntries();
    for (const auto& entry : entries)
        if (entry.action == MenuAction::share) EXPECT_FALSE(entry.enabled);
}

TEST(StagingShelfView, ChipsLiveAsLongAsTheirRows) {
    ShelfRig rig;
    const QString a = rig.stage("a.txt");
    auto view = rig.view();
    // Kept as an address, to be compared after the second file is staged. If chips were rebuilt on
    // each change, state held in them, such as hover or the copied flash, would be lost.
    StagedFileChipModel* first = view->model().chips().first();
    rig.stage("b.txt");
    ASSERT_EQ(view->model().chips().size(), 2);
    EXPECT_EQ(view->model().chips().first(), first) << "the chip of a row that stays is kept";

    // A click selects the row; a double click selects and opens.
    StagedFileChip* chip = view->chips().first();
    // The events go straight to the chip in the order Qt gives them for a double click: press,
    // release, then the double click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chip, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chip, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chip, &twice);
    // After all three events there is one selection and one open, so a double click does not
    // report the row twice.
    EXPECT_EQ(rig.selected, QStringList{a});
    EXPECT_EQ(rig.opened, QStringList{a});

    // Hovering shows the copy and remove buttons and widens the chip.
    const int narrow = chip->sizeHint().width();
    // Sent by hand, as the test has no real pointer. The width at rest is taken before this, since
    // hovering changes the size hint.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(chip, &enter);
    EXPECT_TRUE(first->isHovered());
    EXPECT_FALSE(chip->copyButton()->isHidden());
    // The terms add up to 35 more than at rest: a chip 100 wide becomes 135. A change to the
    // chip's spacing or buttons must be repeated in this sum.
    EXPECT_EQ(chip->sizeHint().width(), narrow - 8 + 6 + 14 + 3 + 15 + 5);
    EXPECT_EQ(chip->copyButton()->toolTip(), "Copy to clipboard");
    EXPECT_EQ(chip->removeButton()->toolTip(), "Remove from shelf");

    // The remove button unstages its row; the other chip stays.
    chip->removeButton()->click();
    // Carries out pending deleteLater calls, which processEvents alone does not do outside a
    // running event loop. The pointers chip and first may be dangling from here on, so the checks
    // go through the view again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(view->model().chips().size(), 1);
    EXPECT_EQ(view->model().chips().first()->row().url, rig.files.path("b.txt"));
}

// Rows staged while the bar is on screen (a link from another copy of the
// program) widen the strip at once, without a thumbnail or a hover.
TEST(StagingShelfView, RowsStagedFromOutsideWidenTheStripAtOnce) {
    ShelfRig rig;
    rig.stage("a.txt");
    auto view = rig.view();
    view->show();
    settle();
    // The width with one chip, measured once the view is on screen and settled. Nothing is settled
    // after the next stage call, because the strip must have grown by the time that call returns.
    const int one = view->strip()->maximumWidth();
    rig.stage("b.txt");
    ASSERT_EQ(view->chips().size(), 2);
    int chips = 0;
    // Adds up what the chips ask for. The strip may be wider, for the gaps between them, but a
    // narrower one would cut off a chip.
    for (StagedFileChip* chip : view->chips()) chips += chip->sizeHint().width();
    EXPECT_GT(view->strip()->maximumWidth(), one);
    EXPECT_GE(view->strip()->maximumWidth(), chips);
}

TEST(StagingShelfView, CopiedFlashOnAFakeClock) {
    ShelfRig rig;
    const QString a = rig.stage("a.txt");
    auto view = rig.view();
    StagedFileChipModel* chip = view->model().chips().first();
    chip->copy();
    EXPECT_TRUE(chip->hasCopied());
    EXPECT_EQ(rig.pasteboard.mimeData().urls(), QList<QUrl>{QUrl::fromLocalFile(a)});
    EXPECT_EQ(rig.log.messages.last(), "Copied a.txt to clipboard");

    // The first copy's reset is due at 1.2 s and the clock now stands at 1.0. The copy below adds
    // a reset due at 2.2 but does not put off the first, so at 1.2 the flash ends.
    rig.clock.advance(1.0);
    EXPECT_TRUE(chip->hasCopied());
    chip->copy();  // a second click within 1.2 s
    rig.clock.advance(0.2);
    EXPECT_FALSE(chip->hasCopied()) << "the first reset clears it";
    rig.clock.advance(1.0);
    EXPECT_FALSE(chip->hasCopied());
    // At 2.2 s both resets are off the clock, and the second left the cleared flash as it was.
    EXPECT_EQ(rig.clock.pending(), 0u);

    // A chip that went away before its reset is not touched.
    chip->copy();
    // The copy above has put a reset on the clock. The chip is removed and its deferred deletion
    // carried out before time moves on, so the callback fires with no chip left; the test passes
    // by getting through this. Do not use chip afterwards.
    rig.shelf.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rig.clock.advance(2);
}

TEST(StagingShelfView, MaskedTitlesMaskTheTooltipAndTheToastToo) {
    ShelfRig rig;
    // Holds a mail address, so the masker has something to change.
    const QString name = QStringLiteral("card ann@example.com.txt");
    rig.stage(name);
    rig.shield.setMaskTitles(true);
    rig.shield.setIsActive(true);
    auto view = rig.view(true);
    StagedFileChipModel* chip = view->model().chips().first();
    const QString masked = PrivacyMasker::mask(name);
    // Stops the test if the masker leaves the name alone: title and mask would then be equal and
    // the checks below would prove nothing.
    ASSERT_NE(masked, name);
    EXPECT_EQ(chip->title(), masked);
    EXPECT_EQ(chip->toolTip(), masked + " — Click to inspect, double-click to open, drag to apps");
    EXPECT_EQ(view->chips().first()->toolTip(), chip->toolTip());
    chip->copy();
    EXPECT_EQ(rig.log.messages.last(), "Copied " + masked + " to clipboard");
    // The copy itself carries the real file, with the shield's markers.
    EXPECT_EQ(rig.pasteboard.mimeData().urls().size(), 1);

    // The host's flag goes down: the name shows again; the store's shield
    // still blurs.
    view->setPrivacyShieldActive(false);
    // The store still has masking on and is still active, so the plain title shows that masking
    // also depends on the flag handed to the view.
    EXPECT_EQ(chip->title(), name);
    rig.shield.setBlurThumbnails(true);
    rig.shield.setStrictThumbnailCloaking(false);
    // The three states of the blur: 6 at rest, 0 while hovered, and 6 again while still hovered
    // once strict cloaking is on.
    EXPECT_EQ(chip->blurRadius(), 6);
    chip->setHovered(true);
    EXPECT_EQ(chip->blurRadius(), 0);
    rig.shield.setStrictThumbnailCloaking(true);
    EXPECT_EQ(chip->blurRadius(), 6);
}

TEST(StagingShelfView, ContextMenuActions) {
    ShelfRig rig;
    const QString a = rig.stage("Screenshot 2025-01-02 at 10.41.23.png");
    auto view = rig.view();
    StagedFileChipModel* chip = view->model().chips().first();
    // The time in the name, 10.41.23, becomes 10:41:23 in the short title.
    EXPECT_EQ(chip->title(), "Shot 10:41:23") << "the file test names it a screenshot";

    // The pixels are left unfilled; it matters only that the image is not null.
    rig.answerThumbnails(QImage(20, 20, QImage::Format_ARGB32));
    EXPECT_FALSE(chip->thumbnail().isNull());
    // First the recognition has to end, then settle delivers its result to the chip on this
    // thread. Checking ocrText earlier would race with the pool.
    ChipTextRecognition::shared().drain();
    settle();
    ASSERT_TRUE(chip->ocrText());
    EXPECT_EQ(*chip->ocrText(), "INVOICE 42");

    QStringList titles;
    // Made without a parent, so the unique_ptr is its sole owner. It has to be made after the text
    // has arrived, as the entry for recognised text depends on it.
    std::unique_ptr<QMenu> menu(view->chips().first()->makeMenu(nullptr));
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Copy File", "Copy Recognized Text", "Search Similar Items",
                                   "Pin Picture-in-Picture", "Open in Default App", "Show in File Manager", "Share…",
                                   "Remove from Shelf"}));

    // One row per action with the toast it must give. Remove is not in the table, because it takes
    // away the chip that the other rows use; it runs last.
    struct Case {
        MenuAction action;
        QString toast;  // empty: none
    };
    const Case cases[] = {
        {MenuAction::copyFile, "Copied file to clipboard"},
        {MenuAction::copyRecognizedText, "Copied OCR text to clipboard"},
        {MenuAction::searchSimilar, "Searching similar items…"},
        {MenuAction::pin, {}},
        {MenuAction::open, {}},
        {MenuAction::reveal, {}},
        {MenuAction::share, {}},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so each action is compared with exactly its own toast or with
        // none.
        rig.log.messages.clear();
        chip->run(c.action);
        settle();
        EXPECT_EQ(rig.log.messages, c.toast.isEmpty() ? QStringList{} : QStringList{c.toast}) << int(c.action);
        if (c.action == MenuAction::copyRecognizedText) {
            // The first case left a file on the pasteboard; the text must replace it, with no file
            // url left over.
            EXPECT_EQ(rig.pasteboard.mimeData().text(), "INVOICE 42");
            EXPECT_FALSE(rig.pasteboard.mimeData().hasUrls());
        }
    }
    // Text read off a picture is copied like anything else: with the shield up
    // and transient copies on, it carries the marker.
    rig.shield.setTransientClipboard(true);
    view->model().setPrivacyShieldActive(true);
    chip->run(MenuAction::copyRecognizedText);
    EXPECT_EQ(rig.pasteboard.mimeData().text(), "INVOICE 42");
    EXPECT_TRUE(rig.pasteboard.types().contains(SafeClipboard::transientType));
    // The lists were filled during the loop. One entry in each shows that every action ran once
    // and was given this chip's file.
    EXPECT_EQ(rig.similar, QStringList{a});
    EXPECT_EQ(rig.pinned, QStringList{a});
    EXPECT_EQ(rig.opened, QStringList{a});
    EXPECT_EQ(rig.revealed, QStringList{a});
    EXPECT_EQ(rig.mailed, (QList<QStringList>{{a}}));
    chip->run(MenuAction::remove);
    EXPECT_TRUE(rig.shelf.stagedRows().isEmpty());
}

TEST(StagingShelfView, RecognitionOnlyForPicturesWithText) {
    ShelfRig rig;
    // Set before the view exists, because pool threads read it without the lock being taken here.
    // It is only white space, which must count as no text at all.
    rig.recogniser->answer = QStringLiteral(" \n\t ");
    rig.stage("blank.png");
    rig.stage("report.pdf");
    rig.stage("clip.mov");
    auto view = rig.view();
    // A null image stands for a file without a thumbnail, so every chip has to do without one.
    rig.answerThumbnails(QImage());
    ChipTextRecognition::shared().drain();
    settle();
    // The PDF and the film must not reach the recogniser at all; the picture does, though its
    // answer yields nothing.
    EXPECT_EQ(rig.recogniser->ran, QStringList{rig.files.path("blank.png")});
    for (StagedFileChipModel* chip : view->model().chips()) {
        EXPECT_FALSE(chip->ocrText());
        EXPECT_TRUE(chip->thumbnail().isNull()) << "no thumbnail: the kind symbol";
        for (const auto& entry : chip->menuEntries()) EXPECT_NE(entry.action, MenuAction::copyRecognizedText);
    }
}

TEST(StagingShelfView, RecognitionsThatHaveNotStartedAreDroppedWithTheirChips) {
    ShelfRig rig;
    // Closed before the view is built; otherwise the first recognition could run through and the
    // next one start before their rows are unstaged.
    rig.recogniser->setOpen(false);
    const QString a = rig.stage("a.png"), b = rig.stage("b.png"), c = rig.stage("c.png");
    auto view = rig.view();
    rig.answerThumbnails(QImage());
    rig.recogniser->waitForCalls(1);  // a runs and waits; b and c are queued
    // The rows go while the first call still holds at the gate, so b and c lose their chips before
    // their turn comes.
    rig.shelf.unstage(b);
    rig.shelf.unstage(c);
    rig.shelf.unstage(a);  // a's recognition has started: it ends, its text goes nowhere
    // Has to come before drain, which would otherwise wait for a call that cannot end.
    rig.recogniser->setOpen(true);
    ChipTextRecognition::shared().drain();
    settle();
    // Had b or c kept its place in the queue, opening the gate would have let it run and its path
    // would be listed here as well.
    EXPECT_EQ(rig.recogniser->ran, QStringList{a});
}
