// The moment studio page's widgets over its state: what the header, rail,
// stage, deck and drawer show in each state; the key commands and their
// conditions; staging of dropped files with its toasts; and the thumbnail
// pool's bounds.
#include "FakeStudioPlayer.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/TactileButton.h"
#include "media/MomentStudioDeck.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioKeyMonitor.h"
#include "media/MomentStudioRail.h"
#include "media/MomentStudioStage.h"
#include "media/MomentStudioStaging.h"
#include "media/MomentStudioThumbnails.h"
#include "media/MomentStudioTrimCard.h"
#include "media/MomentStudioView.h"
#include "media/TrimTimelineView.h"
#include "support/TestSupport.h"
#include "components/WorkflowInspectorDrawer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

ResultRow videoRow(const QString& path, std::optional<double> loc = std::nullopt, std::optional<double> locEnd = std::nullopt,
                   FileKind kind = FileKind::video)
{
    ResultRow r;
    r.id = path;
    r.url = path;
    r.name = QFileInfo(path).fileName();
    r.kind = kind;
    r.loc = loc;
    r.locEnd = locEnd;
    return r;
}

bool waitFor(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A shown page over fake players, with the rows given.
struct Page {
    FakePlayerFactory players;
    std::unique_ptr<MomentStudioView> view;
    explicit Page(std::vector<ResultRow> rows)
    {
        view = std::make_unique<MomentStudioView>(std::move(rows), StudioPageCallbacks{}, true, false);
        players.install(view->state());
        view->thumbnails().setDecoder([](const QString&, double) { return QImage(); });
        view->resize(1200, 800);
        view->show();
        QApplication::processEvents();
    }
    MomentStudioState& state() { return view->state(); }
};

} // namespace

TEST(MomentStudioPage, EmptyAndStagedLayouts)
{
    Page empty({});
    EXPECT_FALSE(empty.view->showsWorkspace());
    EXPECT_FALSE(empty.view->showsDrawer());
    EXPECT_FALSE(empty.view->showsFooter());
    EXPECT_FALSE(empty.view->topBar()->subtitle().has_value());
    EXPECT_TRUE(empty.view->shareButton()->isHidden());
    EXPECT_TRUE(empty.view->inspectorToggle()->isHidden());
    EXPECT_FALSE(empty.view->addMediaButton()->isHidden());
    EXPECT_TRUE(empty.view->emptyCanvas()->hintText().contains("file manager"));
    // The drop ring eases in while files hover and out when they leave.
    empty.state().setDropTargeted(true);
    EXPECT_TRUE(waitFor([&] { return empty.view->emptyCanvas()->ringOpacity() == 1.0; }));
    empty.state().setDropTargeted(false);
    EXPECT_TRUE(waitFor([&] { return empty.view->emptyCanvas()->ringOpacity() == 0.0; }));

    Page one({videoRow("/m/one.mp4")});
    EXPECT_TRUE(one.view->showsWorkspace());
    EXPECT_TRUE(one.view->showsDrawer());
    EXPECT_TRUE(one.view->showsFooter());
    EXPECT_EQ(one.view->topBar()->subtitle(), QString("1 clip \u00B7 0:05"));
    EXPECT_EQ(one.view->shareTitle(), "Share Source");
    EXPECT_EQ(one.view->shareHelp(), QString("Share original source file \u201Cone.mp4\u201D"));
    EXPECT_FALSE(one.view->trimCard()->clipNameLabel()->isVisibleTo(one.view.get()));
    // The settings toggle hides the drawer; the state keeps the choice.
    one.state().setShowInspector(false);
    EXPECT_FALSE(one.view->showsDrawer());
    // It fades out, then hides; opened again during the fade it stays.
    EXPECT_TRUE(waitFor([&] { return one.view->findChild<WorkflowInspectorDrawer*>()->isHidden(); }));
    one.state().setShowInspector(true);
    EXPECT_TRUE(one.view->showsDrawer());
    one.state().setShowInspector(false);
    one.state().setShowInspector(true);
    EXPECT_TRUE(one.view->showsDrawer());
    EXPECT_FALSE(one.view->findChild<WorkflowInspectorDrawer*>()->graphicsEffect());
    one.state().setShowInspector(false);
    // A matching export changes the share button.
    one.state().setShareExportResolver([](const MomentStudioState&) { return std::optional<QString>("/out/one_clip.mp4"); });
    one.state().setNormalizeAudio(true);
    EXPECT_EQ(one.view->shareTitle(), "Share Export");
    EXPECT_EQ(one.state().shareTarget(), QString("/out/one_clip.mp4"));
    // Clearing the stage returns to the empty state.
    one.state().clearAllStagedClips();
    EXPECT_FALSE(one.view->showsWorkspace());
    EXPECT_FALSE(one.view->showsFooter());
    // The footer fades out and is hidden at the end of the fade.
    EXPECT_TRUE(waitFor([&] { return one.view->footer()->isHidden(); }));
    EXPECT_FALSE(one.view->footer()->graphicsEffect());

    // Staging again while the footer fades out stops the fade and keeps it.
    one.state().appendStagedClips({TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/m/two.mp4"), "two.mp4", 0, 5)});
    EXPECT_TRUE(waitFor([&] { return !one.view->footer()->isHidden() && !one.view->footer()->graphicsEffect(); }));
    one.state().clearAllStagedClips();
    EXPECT_FALSE(one.view->showsFooter());
    EXPECT_FALSE(one.view->footer()->isHidden());  // still fading
    one.state().appendStagedClips({TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/m/two.mp4"), "two.mp4", 0, 5)});
    EXPECT_TRUE(one.view->showsFooter());
    EXPECT_FALSE(one.view->footer()->graphicsEffect());
    // Reduce motion: the fade is shorter and ends hidden too.
    PlatformFlags::shared().setReduceMotion(true);
    one.state().clearAllStagedClips();
    EXPECT_TRUE(waitFor([&] { return one.view->footer()->isHidden(); }));
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(MomentStudioPage, DrawerSlidesByTheTrailingEdgeAndTheWorkAreaCrossFades)
{
    Page page({});
    WorkflowInspectorDrawer* drawer = page.view->drawer();
    const int full = drawer->sizeHint().width();
    const auto fading = [&] { return page.view->findChild<QWidget*>("fadingPicture"); };
    const auto settled = [&] {
        return !page.view->drawerSlideIn() && !page.view->drawerSlideOut() && !fading() && !drawer->graphicsEffect();
    };
    const auto clip = [](const QString& name) {
        return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/m/" + name), name, 0, 5);
    };
    // The first clip: a picture of the empty state fades over the stage with
    // the row's spring, and the drawer comes in from nothing at the trailing edge.
    page.state().appendStagedClips({clip("one.mp4")});
    EXPECT_TRUE(page.view->showsWorkspace());
    EXPECT_TRUE(fading());
    ASSERT_TRUE(page.view->drawerSlideIn());
    EXPECT_EQ(page.view->drawerSlideIn()->duration(), 220);
    EXPECT_EQ(page.view->drawerSlideIn()->endValue().toDouble(), double(full));
    EXPECT_LT(drawer->maximumWidth(), full);
    EXPECT_FALSE(drawer->graphicsEffect());  // a slide, not a fade
    EXPECT_TRUE(page.view->showsDrawer());
    ASSERT_TRUE(waitFor([&] { return settled() && drawer->width() == full; }));

    // Closed, it leaves by the same edge; called back on the way, it turns
    // round from the width it has, and ends whole.
    page.state().setShowInspector(false);
    ASSERT_TRUE(page.view->drawerSlideOut());
    EXPECT_EQ(page.view->drawerSlideOut()->endValue().toDouble(), 0.0);
    EXPECT_FALSE(drawer->graphicsEffect());
    EXPECT_FALSE(page.view->showsDrawer());
    EXPECT_FALSE(drawer->isHidden());
    const int partway = drawer->maximumWidth();
    page.state().setShowInspector(true);
    EXPECT_TRUE(page.view->showsDrawer());
    EXPECT_FALSE(page.view->drawerSlideOut());
    ASSERT_TRUE(page.view->drawerSlideIn());
    EXPECT_EQ(page.view->drawerSlideIn()->startValue().toDouble(), double(std::max(1, partway)));
    ASSERT_TRUE(waitFor([&] { return settled() && drawer->maximumWidth() == full; }));
    page.state().setShowInspector(false);
    ASSERT_TRUE(waitFor([&] { return drawer->isHidden() && settled(); }));
    EXPECT_EQ(drawer->maximumWidth(), full);  // ready for the next time

    // Reduce motion: it fades in and out at its width over 0.05 s.
    PlatformFlags::shared().setReduceMotion(true);
    page.state().setShowInspector(true);
    EXPECT_FALSE(page.view->drawerSlideIn());
    EXPECT_EQ(drawer->maximumWidth(), full);
    EXPECT_TRUE(drawer->graphicsEffect());
    ASSERT_TRUE(waitFor(settled));
    page.state().setShowInspector(false);
    ASSERT_TRUE(page.view->drawerSlideOut());
    EXPECT_EQ(page.view->drawerSlideOut()->duration(), 50);
    EXPECT_TRUE(drawer->graphicsEffect());
    EXPECT_EQ(drawer->maximumWidth(), full);
    ASSERT_TRUE(waitFor([&] { return drawer->isHidden() && settled(); }));
    PlatformFlags::shared().setReduceMotion(false);

    // Emptying the stage: the drawer slides out too, and a picture of the
    // stage fades over the empty state.
    page.state().setShowInspector(true);
    ASSERT_TRUE(waitFor([&] { return settled() && drawer->width() == full; }));
    page.state().clearAllStagedClips();
    EXPECT_FALSE(page.view->showsWorkspace());
    EXPECT_TRUE(fading());
    EXPECT_TRUE(page.view->drawerSlideOut());
    EXPECT_FALSE(page.view->showsDrawer());
    ASSERT_TRUE(waitFor([&] { return drawer->isHidden() && settled(); }));
}

TEST(MomentStudioPage, LeavingStopsThePlayerAndComingBackStartsAfresh)
{
    Page page({videoRow("/m/a.mp4"), videoRow("/m/b.mp4")});
    FakeStudioPlayer* player = page.players.last();
    ASSERT_NE(player, nullptr);
    page.view->hide();
    EXPECT_TRUE(player->cleanedUp);
    EXPECT_EQ(page.state().activePlayer(), nullptr);
    EXPECT_FALSE(page.view->keyMonitor().isInstalled());
    // The stage still holds its clips: they are not staged again, and the active clip gets a player again.
    page.view->show();
    QApplication::processEvents();
    EXPECT_EQ(page.state().stagedClips().size(), 2);
    EXPECT_EQ(page.players.made.size(), 2u);
    EXPECT_NE(page.state().activePlayer(), nullptr);
    EXPECT_TRUE(page.view->keyMonitor().isInstalled());
}

// Texts that hold their colour: the shown labels whose ink is a grey, as
// text ("ink") and where (for the failure message).
static std::vector<std::pair<QString, QColor>> greyTexts(QWidget& page)
{
    std::vector<std::pair<QString, QColor>> texts;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&page) || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QColor ink = label->palette().color(label->foregroundRole());
        if (ink.hsvSaturation() <= 40) texts.emplace_back(label->text(), ink);
    }
    return texts;
}

// A switch between light and dark while the page is shown recolours its
// texts, also those under the footer, whose own style sheet is set again by
// the same switch (which puts back the palette its labels had before).
TEST(MomentStudioPage, TextsFollowALiveSwitchOfAppearance)
{
    ApplicationAppearance::choose(AppearanceMode::light);
    Page page({});
    // With its footer and inspector, as the window shows it.
    MomentStudioExportSide::attach(*page.view);
    for (const bool staged : {false, true}) {
        // The clip comes after the page was shown, as a drop brings it.
        if (staged) page.state().appendStagedClips(MomentStudioState::clipsForRows({videoRow("/m/one.mp4")}));
        QApplication::processEvents();
        for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
            ApplicationAppearance::choose(mode);
            QApplication::processEvents();
            // A later change of the page's settings restyles its footer.
            if (staged) {
                page.state().setNormalizeAudio(!page.state().normalizeAudio());
                page.state().setNormalizeAudio(!page.state().normalizeAudio());
                QApplication::processEvents();
            }
            const bool dark = mode == AppearanceMode::dark;
            const auto texts = greyTexts(*page.view);
            EXPECT_FALSE(texts.empty());
            for (const auto& [text, ink] : texts)
                EXPECT_EQ(ink.lightness() > 128, dark)
                    << "\"" << text.toStdString() << "\" is drawn in " << ink.name().toStdString() << " after a switch to "
                    << (dark ? "dark" : "light") << (staged ? " with a clip staged" : " on the empty page");
        }
    }
    ApplicationAppearance::choose(AppearanceMode::light);
}

TEST(MomentStudioPage, DrawerSubtitleAndTrimCard)
{
    Page page({videoRow("/m/a.mp4", 2, 8), videoRow("/m/b.mp4"), videoRow("/m/c.mp4")});
    EXPECT_EQ(page.state().drawerSubtitle(), QString("3 Staged Clips \u00B7 Batch"));
    MomentStudioTrimCard* card = page.view->trimCard();
    EXPECT_TRUE(card->clipNameLabel()->isVisibleTo(page.view.get()));
    EXPECT_EQ(card->startField()->text(), "0:02.0");
    EXPECT_EQ(card->trailing(), QString("0:06.0"));
    // Typing into Start and leaving for End commits the edit.
    page.view->window()->activateWindow();
    card->startField()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(page.state().focusedField(), TrimFieldFocus::start);
    card->startField()->selectAll();
    QTest::keyClicks(card->startField(), "3.5");
    card->endField()->setFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(page.state().startTime(), 3.5);
    EXPECT_EQ(page.state().focusedField(), TrimFieldFocus::end);
    // A bad end: Return reverts the text and shows the notice.
    card->endField()->selectAll();
    QTest::keyClicks(card->endField(), "1,5");
    QTest::keyClick(card->endField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(card->endField()->text(), "0:08.0");
    EXPECT_TRUE(card->showsNotice());
    EXPECT_EQ(card->noticeLabel()->text(), MomentStudioMath::invalidEndMessage);
    EXPECT_EQ(page.state().focusedField(), std::nullopt);
}

TEST(MomentStudioRail, BadgesMovesAndMenus)
{
    Page page({videoRow("/m/a.mp4"), videoRow("/m/b.mp4"), videoRow("/m/c.mp4")});
    QApplication::processEvents();
    auto cards = page.view->rail()->cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0]->showsBadge());
    EXPECT_EQ(cards[0]->earlierButton(), nullptr);
    // Individual mode still offers the move items.
    std::unique_ptr<QMenu> menu(cards[1]->makeContextMenu(nullptr));
    QStringList items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) items << action->text();
    EXPECT_EQ(items, (QStringList{"Select Clip", "Move Earlier", "Move Later", "Show in File Manager", "Remove Clip"}));
    EXPECT_EQ(cards[0]->rangeText(), QString("0:00.0 \u2013 0:05.0"));

    page.state().setBatchMode(BatchAssemblyMode::stitchedReel);
    ASSERT_TRUE(waitFor([&] { return !page.view->rail()->cards().empty() && page.view->rail()->cards()[0] &&
                                     page.view->rail()->cards()[0]->earlierButton(); }));
    cards = page.view->rail()->cards();
    EXPECT_TRUE(cards[0]->showsBadge());
    EXPECT_FALSE(cards[0]->earlierButton()->isEnabled());
    EXPECT_TRUE(cards[0]->laterButton()->isEnabled());
    EXPECT_FALSE(cards[2]->laterButton()->isEnabled());
    EXPECT_EQ(cards[1]->earlierButton()->accessibleName(), "Move b.mp4 earlier");
    cards[2]->earlierButton()->click();
    QStringList names;
    for (const TimelineClip& clip : page.state().stagedClips()) names << clip.fileName;
    EXPECT_EQ(names, (QStringList{"a.mp4", "c.mp4", "b.mp4"}));
    // Removing with the card's button.
    ASSERT_TRUE(waitFor([&] { return page.view->rail()->cards().size() == 3u && page.view->rail()->cards()[0]; }));
    page.view->rail()->cards()[0]->removeButton()->click();
    EXPECT_EQ(page.state().stagedClips().size(), 2);

    // One clip: no move buttons in either mode, no move items.
    Page single({videoRow("/m/a.mp4")});
    single.state().setBatchMode(BatchAssemblyMode::stitchedReel);
    ASSERT_TRUE(waitFor([&] { return single.view->rail()->cards().size() == 1u && single.view->rail()->cards()[0]; }));
    EXPECT_EQ(single.view->rail()->cards()[0]->earlierButton(), nullptr);
    std::unique_ptr<QMenu> lone(single.view->rail()->cards()[0]->makeContextMenu(nullptr));
    for (QAction* action : lone->actions()) EXPECT_FALSE(action->text().startsWith("Move"));
}

TEST(MomentStudioRail, CardsEaseToTheirNewPlacesAfterAMove)
{
    Page page({videoRow("/m/a.mp4"), videoRow("/m/b.mp4"), videoRow("/m/c.mp4")});
    MomentStudioRail* rail = page.view->rail();
    const auto laidOut = [&] {
        const auto& cards = rail->cards();
        if (cards.size() != 3u || !cards[0] || !cards[1] || !cards[2]) return false;
        for (const auto& card : cards)
            if (card->findChild<QVariantAnimation*>("cardMove")) return false;
        return cards[1]->x() == cards[0]->x() + cards[0]->width() + 8 && cards[2]->x() == cards[1]->x() + cards[1]->width() + 8;
    };
    ASSERT_TRUE(waitFor(laidOut));
    for (const bool reduce : {false, true}) {
        PlatformFlags::shared().setReduceMotion(reduce);
        QHash<QUuid, int> stood;
        for (const auto& card : rail->cards()) stood.insert(card->clipID(), card->x());
        const QUuid first = page.state().stagedClips()[0].id, second = page.state().stagedClips()[1].id;
        page.state().moveClip(0, 1);
        rail->rebuild();
        // The swapped cards start where they stood and ease (0.12 s, 0.05 s
        // under reduce motion) to their new places; the third keeps its
        // place (it eases too when the two widths differ).
        const auto cards = rail->cards();
        ASSERT_EQ(cards[0]->clipID(), second);
        ASSERT_EQ(cards[1]->clipID(), first);
        EXPECT_EQ(cards[0]->x(), stood.value(second));
        EXPECT_EQ(cards[1]->x(), stood.value(first));
        for (int i : {0, 1}) {
            auto* slide = cards[i]->findChild<QVariantAnimation*>("cardMove");
            ASSERT_TRUE(slide) << i;
            EXPECT_EQ(slide->duration(), reduce ? 50 : 120);
        }
        EXPECT_EQ(cards[2]->x(), stood.value(cards[2]->clipID()));
        ASSERT_TRUE(waitFor(laidOut)) << reduce;
        EXPECT_EQ(rail->cards()[0]->x(), stood.value(first));
    }
    PlatformFlags::shared().setReduceMotion(false);
    // Removing a card is no move: nothing eases.
    page.state().removeClip(0);
    rail->rebuild();
    for (const auto& card : rail->cards()) EXPECT_FALSE(card->findChild<QVariantAnimation*>("cardMove"));
}

TEST(MomentStudioStage, FacesBadgesAndCaption)
{
    Page page({videoRow("/m/a.mp4")});
    MomentStudioPlayerStage* stage = page.view->playerStage();
    EXPECT_EQ(stage->face(), MomentStudioPlayerStage::Face::loading);
    EXPECT_EQ(stage->timeBadgeText(), "0:00.0 / 0:05.0");
    FakeStudioPlayer* player = page.players.last();
    player->finishLoad(12.5);
    EXPECT_EQ(stage->face(), MomentStudioPlayerStage::Face::picture);
    EXPECT_EQ(stage->sizeBadgeText(), QString("1920 \u00D7 1080"));
    page.state().setAspectCrop(AspectCropMode::vertical9x16);
    EXPECT_EQ(stage->sizeBadgeText(), QString("1920 \u00D7 1080 \u00B7 9:16 Vertical"));
    page.state().setBurnInCaptions(true);
    page.state().setCaptionText("  \n ");
    EXPECT_EQ(stage->previewCaption(), "");
    page.state().setCaptionText(" Hello ");
    EXPECT_EQ(stage->previewCaption(), "Hello");
    EXPECT_EQ(MomentStudioPlayerStage::captionCentre(QRectF(0, 0, 300, 540)), QPointF(150, 480.6));
    EXPECT_EQ(MomentStudioPlayerStage::captionCentre(QRectF(0, 0, 300, 40)), QPointF(150, 24));
    // A caption longer than three lines ends its third in "…".
    const QStringList lines = MomentStudioPlayerStage::captionLines(
        QStringLiteral("The harbour committee meets on the bridge at dawn to settle the spring repairs, the walnut "
                       "bread recipe and the tickets for the weekend ferry"),
        QRectF(0, 0, 300, 540));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    // A click plays; a failed sound clip ignores clicks.
    QTest::mouseClick(stage, Qt::LeftButton);
    EXPECT_TRUE(player->playing);

    Page audio({videoRow("/m/song.mp3", std::nullopt, std::nullopt, FileKind::audio)});
    EXPECT_EQ(audio.view->playerStage()->face(), MomentStudioPlayerStage::Face::audio);
    EXPECT_TRUE(audio.view->deck()->previousFrameButton()->isHidden());
    EXPECT_TRUE(audio.view->deck()->nextFrameButton()->isHidden());
    audio.players.last()->audioOnly = true;
    audio.players.last()->finishLoad(0, QString("Media file not found."));
    EXPECT_EQ(audio.view->playerStage()->face(), MomentStudioPlayerStage::Face::audioError);
    QTest::mouseClick(audio.view->playerStage(), Qt::LeftButton);
    EXPECT_FALSE(audio.players.last()->playing);
}

TEST(MomentStudioDeck, ButtonsFollowTheState)
{
    Page page({videoRow("/m/a.mp4")});
    page.players.last()->finishLoad(10);
    MomentStudioDeck* deck = page.view->deck();
    // The row's 5 s default range on a 10 s file: narrower than the clip.
    EXPECT_FALSE(deck->resetButton()->isHidden());
    page.state().setTrimFromTimeline(0, 10);
    EXPECT_TRUE(deck->resetButton()->isHidden());
    page.state().setTrimFromTimeline(1, 10);
    EXPECT_FALSE(deck->resetButton()->isHidden());
    deck->resetButton()->click();
    EXPECT_TRUE(deck->resetButton()->isHidden());
    EXPECT_EQ(deck->loopButton()->toolTip(), "Looping trimmed segment");
    deck->loopButton()->click();
    EXPECT_EQ(deck->loopButton()->toolTip(), "Loop playback disabled");
    deck->muteButton()->click();
    EXPECT_EQ(deck->muteButton()->toolTip(), "Unmute preview audio");
    EXPECT_EQ(deck->readout()->text(), "0:10.0");
}

TEST(MomentStudioDeck, HandlesAndRangeDragInThePage)
{
    // The drags a hand makes on the page's own timeline, each seeking the
    // player as it goes: the range follows the pointer, not the playhead alone.
    Page page({videoRow("/m/a.mp4")});
    page.players.last()->finishLoad(10);
    MomentStudioState& state = page.state();
    TrimTimelineView* timeline = page.view->deck()->timeline();
    ASSERT_TRUE(timeline->isVisible());
    const auto drag = [timeline](QPointF from, QPointF to) {
        QTest::mousePress(timeline, Qt::LeftButton, {}, from.toPoint());
        for (int step = 1; step <= 6; ++step) {
            const QPointF at = from + (to - from) * (step / 6.0);
            QMouseEvent move(QEvent::MouseMove, at, timeline->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(timeline, &move);
        }
        QTest::mouseRelease(timeline, Qt::LeftButton, {}, to.toPoint());
        QApplication::processEvents();
    };
    const double second = timeline->geometry().x(1) - timeline->geometry().x(0);
    ASSERT_GT(second, 10);

    const double start = state.startTime();
    const double end = state.endTime();
    drag(timeline->geometry().inHandleRect().center(), timeline->geometry().inHandleRect().center() + QPointF(second, 0));
    EXPECT_NEAR(state.startTime(), start + 1, 0.15);
    EXPECT_NEAR(state.endTime(), end, 0.01);

    drag(timeline->geometry().outHandleRect().center(), timeline->geometry().outHandleRect().center() - QPointF(second, 0));
    EXPECT_NEAR(state.startTime(), start + 1, 0.15);
    EXPECT_NEAR(state.endTime(), end - 1, 0.15);

    const double slidStart = state.startTime();
    const double slidEnd = state.endTime();
    const QRectF in = timeline->geometry().inHandleRect();
    const QPointF middle((timeline->geometry().startX() + timeline->geometry().endX()) / 2, in.center().y());
    drag(middle, middle + QPointF(second, 0));
    // The handle drags may have scrolled the strip to keep their handle in
    // view, so the slide is held to its direction and its kept length.
    EXPECT_GT(state.startTime(), slidStart + 0.5);
    EXPECT_NEAR(state.endTime() - state.startTime(), slidEnd - slidStart, 0.01);
    EXPECT_NEAR(timeline->startTime(), state.startTime(), 1e-9);
    EXPECT_NEAR(timeline->endTime(), state.endTime(), 1e-9);
}

TEST(MomentStudioKeys, ConditionTable)
{
    using K = MomentStudioKeyMonitor;
    K::Context ok;
    ok.hasClips = ok.hasKeyWindow = ok.hasHostWindow = ok.keyWindowIsHost = true;
    const auto with = [&](std::function<void(K::Context&)> change, int key = Qt::Key_Space) {
        K::Context c = ok;
        c.key = key;
        change(c);
        return K::commandFor(c);
    };
    EXPECT_EQ(with([](K::Context&) {}), K::Command::playPause);
    EXPECT_EQ(with([](K::Context&) {}, Qt::Key_Right), K::Command::stepForward);
    EXPECT_EQ(with([](K::Context&) {}, Qt::Key_Left), K::Command::stepBackward);
    EXPECT_EQ(with([](K::Context&) {}, Qt::Key_I), K::Command::markIn);
    EXPECT_EQ(with([](K::Context&) {}, Qt::Key_O), K::Command::markOut);
    EXPECT_EQ(with([](K::Context& c) { c.modifiers = Qt::KeypadModifier; }, Qt::Key_Right), K::Command::stepForward);
    EXPECT_EQ(with([](K::Context&) {}, Qt::Key_P), std::nullopt);
    const std::function<void(K::Context&)> refusals[] = {
        [](K::Context& c) { c.hasClips = false; },         [](K::Context& c) { c.sheetShown = true; },
        [](K::Context& c) { c.hasKeyWindow = false; },     [](K::Context& c) { c.hasHostWindow = false; },
        [](K::Context& c) { c.keyWindowIsHost = false; },  [](K::Context& c) { c.modalOrSheet = true; },
        [](K::Context& c) { c.fieldFocused = true; },      [](K::Context& c) { c.focusTakesKeys = true; },
        [](K::Context& c) { c.modifiers = Qt::ShiftModifier; }, [](K::Context& c) { c.modifiers = Qt::AltModifier; },
        [](K::Context& c) { c.modifiers = Qt::ControlModifier; }, [](K::Context& c) { c.modifiers = Qt::MetaModifier; },
    };
    for (const auto& refuse : refusals) EXPECT_EQ(with(refuse), std::nullopt);
    QLineEdit field;
    QWidget plain;
    EXPECT_TRUE(K::takesKeys(&field));
    EXPECT_FALSE(K::takesKeys(&plain));
    EXPECT_FALSE(K::takesKeys(nullptr));
}

TEST(MomentStudioKeys, KeysReachThePageOnlyWhenNothingElseWantsThem)
{
    Page page({videoRow("/m/a.mp4")});
    page.players.last()->finishLoad(10);
    page.view->activateWindow();
    if (!waitFor([&] { return QApplication::activeWindow() == page.view->window(); }, 5000))
        GTEST_SKIP() << "no active window on this platform";
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.view->window();
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_TRUE(page.players.last()->playing);
    page.state().timelineSeek(4);
    QTest::keyClick(target, Qt::Key_I);
    EXPECT_DOUBLE_EQ(page.state().startTime(), 4);
    // In a trim field the keys are the field's.
    const double end = page.state().endTime();
    page.view->trimCard()->startField()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(page.view->trimCard()->startField(), Qt::Key_O);
    EXPECT_DOUBLE_EQ(page.state().endTime(), end);
    EXPECT_TRUE(page.view->trimCard()->startField()->text().endsWith("o", Qt::CaseInsensitive));
    // Ctrl+O is the page's own: the open dialog, not a menu item.
    int opened = 0;
    page.view->setOpenPanel([&](QWidget*) { ++opened; return std::optional<QList<QUrl>>(); });
    page.view->setFocus();
    QTest::keyClick(page.view->window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}

TEST(MomentStudioStaging, DropsAndToasts)
{
    TempFolder folder;
    const QString movie = folder.write("movie.mp4", "x");
    const QString notes = folder.write("notes.txt", "x");
    const QString empty = folder.write("empty.mp4", "");
    QDir().mkpath(folder.path() + "/Folder");
    MomentStudioState state;
    std::vector<MomentStudioMath::StudioToastFeedback> toasts;
    MomentStudioStaging staging(state, [&](const MomentStudioMath::StudioToastFeedback& f) { toasts.push_back(f); });
    staging.setReader([](const QUrl& url) -> std::optional<TimelineClip> {
        if (QFileInfo(url.toLocalFile()).size() == 0) return std::nullopt;
        return TimelineClip(QUuid::createUuid(), url, QFileInfo(url.toLocalFile()).fileName(), 0, 12.5);
    });
    // A folder with a movie: the movie is staged, the folder counted.
    staging.handleDroppedURLs({QUrl::fromLocalFile(folder.path() + "/Folder"), QUrl::fromLocalFile(movie)});
    ASSERT_TRUE(waitFor([&] { return staging.running() == 0 && toasts.size() == 1; }));
    EXPECT_EQ(toasts.back().message, "Staged 1 file; skipped 1 unsupported or unreadable");
    ASSERT_EQ(state.stagedClips().size(), 1);
    EXPECT_DOUBLE_EQ(state.endTime(), 12.5);
    // Only a text file: the error naming it, nothing staged.
    staging.handleDroppedURLs({QUrl::fromLocalFile(notes)});
    ASSERT_TRUE(waitFor([&] { return staging.running() == 0 && toasts.size() == 2; }));
    EXPECT_EQ(toasts.back().message, "Could not stage 'notes.txt': unsupported or unreadable media");
    EXPECT_EQ(toasts.back().style, ToastStyle::error);
    EXPECT_EQ(state.stagedClips().size(), 1);
    // An unreadable file is skipped by name; the same file twice gives two clips; the active clip stays.
    staging.addMediaURLs({QUrl::fromLocalFile(movie), QUrl::fromLocalFile(empty), QUrl::fromLocalFile(movie)});
    ASSERT_TRUE(waitFor([&] { return staging.running() == 0 && toasts.size() == 3; }));
    EXPECT_EQ(toasts.back().message, "Staged 2 files; skipped 1 unsupported or unreadable");
    ASSERT_EQ(state.stagedClips().size(), 3);
    EXPECT_NE(state.stagedClips()[1].id, state.stagedClips()[2].id);
    EXPECT_EQ(state.activeClipIndex(), 0);
    // Nothing usable at all: no toast.
    staging.handleDroppedURLs({});
    QApplication::processEvents();
    EXPECT_EQ(toasts.size(), 3u);
}

TEST(MomentStudioStaging, ReadsRealMedia)
{
    TempFolder folder;
    const QString tone = folder.file("tone.wav");
    ASSERT_TRUE(writeToneWav(tone, 440, 1.5));
    const auto clip = MomentStudioStaging::readClip(QUrl::fromLocalFile(tone));
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->endTime, 1.5, 0.05);
    EXPECT_EQ(clip->name, QString("tone"));
    EXPECT_FALSE(MomentStudioStaging::readClip(QUrl::fromLocalFile(folder.write("bad.mp4", "garbage"))).has_value());
    EXPECT_FALSE(MomentStudioStaging::readClip(QUrl::fromLocalFile(folder.file("missing.mp4"))).has_value());
}

TEST(MomentStudioThumbnails, AtMostFourDecodersAndLateOnesDropped)
{
    MomentStudioState state;
    MomentStudioThumbnails thumbnails(state);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<bool> release{false};
    std::atomic<int> decoded{0};
    thumbnails.setDecoder([&](const QString&, double) {
        const int now = ++running;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
        ++decoded;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture;
    });
    QList<TimelineClip> clips;
    for (int i = 0; i < 12; ++i)
        clips << TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(QString("/m/%1.mp4").arg(i)), "v.mp4", 0, 5);
    clips << TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/m/song.mp3"), "song.mp3", 0, 5);
    state.appendStagedClips(clips);
    EXPECT_EQ(thumbnails.inFlight(), 12);  // the sound clip asks for nothing
    ASSERT_TRUE(waitFor([&] { return running.load() == 4; }, 10000));
    // A clip removed before its picture arrives gets none.
    const QUuid gone = state.stagedClips()[0].id;
    state.removeClip(0);
    release = true;
    ASSERT_TRUE(thumbnails.waitForIdle(20000));
    ASSERT_TRUE(waitFor([&] { return thumbnails.inFlight() == 0; }));
    EXPECT_LE(peak.load(), MomentStudioThumbnails::maxDecoders);
    EXPECT_FALSE(state.clipThumbnails().contains(gone));
    EXPECT_EQ(state.clipThumbnails().size(), 11);
    EXPECT_FALSE(state.clipThumbnails().contains(state.stagedClips().back().id));

    // Critical heat: nothing asked.
    MomentStudioState hot;
    MomentStudioThumbnails none(hot);
    none.setCriticallyHot([] { return true; });
    hot.appendStagedClips({TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile("/m/a.mp4"), "a.mp4", 0, 5)});
    EXPECT_EQ(none.inFlight(), 0);
}

TEST(MomentStudioHandOff, TheCutClipSheetsRow)
{
    TempFolder folder;
    const QString path = folder.write("clip.mp4", "12345");
    const ResultRow row = MomentStudioState::handOffRow(path, 4.2, 9.8);
    EXPECT_EQ(row.kind, FileKind::video);
    EXPECT_EQ(row.segment, SegmentKind::name);
    EXPECT_EQ(row.loc, 4.2);
    EXPECT_EQ(row.locEnd, 9.8);
    EXPECT_TRUE(row.matchedMeaning);
    EXPECT_EQ(row.size, 5);
    EXPECT_EQ(row.name, "clip.mp4");
    EXPECT_FALSE(row.excerpt.has_value());
    const ResultRow missing = MomentStudioState::handOffRow(folder.file("gone.mp4"), 0, 1);
    EXPECT_EQ(missing.size, 0);
    EXPECT_GT(missing.modified, 0);
    // Staged, it keeps its range.
    const auto clips = MomentStudioState::clipsForRows({row});
    ASSERT_EQ(clips.size(), 1);
    EXPECT_DOUBLE_EQ(clips[0].startTime, 4.2);
    EXPECT_DOUBLE_EQ(clips[0].endTime, 9.8);
}

// In the smallest window (the page beside the sidebar and under the menu
// bar, about 608 by 555) the deck keeps under the player, scrolled to when
// the page is too short for both, and its transport controls stay apart,
// with the drawer open or closed.
TEST(MomentStudioDeck, FitsUnderThePlayerInTheSmallestWindow)
{
    for (const bool drawer : {true, false}) {
        SCOPED_TRACE(drawer ? "drawer open" : "drawer closed");
        Page page({videoRow("/m/a.mp4")});
        page.players.last()->finishLoad(3725);
        page.state().setShowInspector(drawer);
        page.view->resize(608, 555);
        EXPECT_TRUE(waitFor([&] {
            QApplication::processEvents();
            auto* shown = page.view->findChild<WorkflowInspectorDrawer*>();
            return page.view->showsDrawer() == drawer && shown->isHidden() != drawer && !shown->graphicsEffect()
                   && (!drawer || shown->width() == shown->sizeHint().width());
        }));
        MomentStudioDeck* deck = page.view->deck();
        const auto box = [&page](const QWidget* widget) {
            return QRect(widget->mapTo(page.view.get(), QPoint(0, 0)), widget->size());
        };
        // Every control of the deck whole and apart from the others: what is
        // wrong, one line each.
        const auto misplaced = [&] {
            std::vector<QWidget*> controls;
            for (QWidget* widget : deck->findChildren<QWidget*>())
                if (widget->isVisible() && !qobject_cast<TrimTimelineView*>(widget->parentWidget())
                    && !qobject_cast<TrimTimelineView*>(widget) && widget->findChildren<TactileButton*>().isEmpty())
                    controls.push_back(widget);
            QStringList wrong;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                if (!box(deck).contains(box(controls[i]))) wrong << controls[i]->accessibleName() + QStringLiteral(" leaves the deck");
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    if (box(controls[i]).intersects(box(controls[j])))
                        wrong << controls[i]->accessibleName() + QStringLiteral(" over ") + controls[j]->accessibleName() +
                                     QStringLiteral(" ") + QString::fromLatin1(controls[j]->metaObject()->className());
            }
            return wrong;
        };
        // The deck arranges itself on its last resize and its layout runs
        // after, later still on a loaded machine: wait for it to come apart.
        waitFor([&] {
            QApplication::processEvents();
            return misplaced().isEmpty();
        }, 5000);
        const QRect stage = box(page.view->findChild<MomentStudioPlayerStage*>());
        EXPECT_GE(stage.height(), 230);
        EXPECT_LE(stage.bottom(), box(deck->timeline()).top()) << "the timeline lies over the player";
        const QStringList wrong = misplaced();
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
        EXPECT_GE(deck->readout()->width(), deck->readout()->sizeHint().width());
        auto* scroll = page.view->findChild<QScrollArea*>(QStringLiteral("momentStudioWorkScroll"));
        ASSERT_NE(scroll, nullptr);
        if (box(deck).bottom() > box(scroll).bottom()) EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }
}

// Two clips joined into a reel in a narrow page: the cards are wider than
// the rail, which scrolls them (by the wheel, without a bar) and keeps the
// Add tile in sight beside them; with room the tile follows the last card.
TEST(MomentStudioRail, TheAddTileStaysInSightWhenTheCardsOverflow)
{
    Page page({videoRow("/m/harbour-interview-long-name.mp4"), videoRow("/m/b.mp4")});
    page.state().setBatchMode(BatchAssemblyMode::stitchedReel);
    MomentStudioRail* rail = page.view->rail();
    ASSERT_TRUE(waitFor([&] { return rail->cards().size() == 2u && rail->cards()[0] && rail->cards()[0]->earlierButton(); }));
    // The part of a widget its holders leave in sight, in the page's coordinates.
    const auto seen = [&](QWidget* widget) {
        QRect shown(widget->mapTo(page.view.get(), QPoint(0, 0)), widget->size());
        for (QWidget* holder = widget->parentWidget(); holder && holder != page.view.get(); holder = holder->parentWidget())
            shown &= QRect(holder->mapTo(page.view.get(), QPoint(0, 0)), holder->size());
        return shown;
    };
    for (const int width : {1200, 560}) {
        SCOPED_TRACE(width);
        page.view->resize(width, 800);
        QApplication::processEvents();
        QWidget* add = rail->addTile();
        ASSERT_TRUE(waitFor([&] { return seen(add).size() == add->size(); }));
        const QRect last(rail->cards()[1]->mapTo(page.view.get(), QPoint(0, 0)), rail->cards()[1]->size());
        QScrollBar* across = rail->strip()->horizontalScrollBar();
        if (width == 1200) {
            EXPECT_EQ(across->maximum(), 0);
            EXPECT_EQ(add->mapTo(page.view.get(), QPoint(0, 0)).x(), last.right() + 1 + 8);
            continue;
        }
        ASSERT_GT(across->maximum(), 0);
        // A plain wheel turn down scrolls the cards across.
        const int before = across->value();
        const QPoint at = rail->strip()->viewport()->rect().center();
        QWheelEvent turn(at, rail->strip()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(rail->strip()->viewport(), &turn);
        EXPECT_GT(across->value(), before);
    }
}
