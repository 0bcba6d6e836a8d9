// The now-playing bar over a player with a fake engine: its time texts, the
// scrubber's single seek on release and where its marks sit, the buttons
// (the preview-pane button of videos), the card's texts under the privacy
// shield, pop out handing the position over, and nothing to click while
// nothing is loaded.
#include "FakePlaybackBackend.h"
#include "FloatingRig.h"
#include "previews/NowPlayingBar.h"
#include "playback/PreviewPlayback.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Sends one left-button event straight to the widget and returns once it is handled. Following
// Qt's convention, a move names no button as its cause but reports the left one as held, and a
// release names the left one but reports none held. A drag depends on that held state.
void mouse(QWidget* widget, QEvent::Type type, const QPointF& at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses and releases at the centre of `rect`. A null rectangle has its centre at 0, 0, so a part
// that is not laid out would be clicked in the widget's corner and not reported as missing.
void click(QWidget* widget, const QRectF& rect)
{
    mouse(widget, QEvent::MouseButtonPress, rect.center());
    mouse(widget, QEvent::MouseButtonRelease, rect.center());
}

// The bar refers to the player, so it is declared after it and destroyed before it. `engine` is a
// view into the player, which owns the fake.
struct BarRig {
    BarRig()
    {
        auto fake = std::make_unique<FakePlaybackBackend>();
        engine = fake.get();
        playback = std::make_unique<PreviewPlayback>(std::move(fake));
        bar = std::make_unique<NowPlayingBar>(*playback);
        // The bar is not shown in these tests, so it needs a size set by hand for `rectOf` to have
        // room to lay out its parts.
        bar->resize(780, 48);
        // The file is really written, because a row whose file is missing gets no player.
        row.url = row.id = folder.write(QStringLiteral("lecture.m4a"), "x");
        row.name = QStringLiteral("lecture.m4a");
        row.kind = FileKind::audio;
        row.segment = SegmentKind::audio;
        // Playback of this row begins at 30 s; the skip checks count from there.
        row.loc = 30;
    }
    TempFolder folder;
    FakePlaybackBackend* engine = nullptr;
    std::unique_ptr<PreviewPlayback> playback;
    std::unique_ptr<NowPlayingBar> bar;
    ResultRow row;
};

} // namespace

TEST(NowPlayingBar, TimeTexts)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    EXPECT_EQ(r.bar->totalText(), QStringLiteral("--:--"));
    // 3725 s is 1 h, 2 min and 5 s. Minutes are padded to two digits only when hours stand before
    // them, as the elapsed 1:15 shows.
    r.engine->durationFound(3725);
    // Sets the position and does not add to it: counted on from the start at 30 s, the text would
    // be 1:45.
    r.engine->advance(75);
    EXPECT_EQ(r.bar->elapsedText(), QStringLiteral("1:15"));
    EXPECT_EQ(r.bar->totalText(), QStringLiteral("1:02:05"));
}

TEST(NowPlayingBar, DraggingMovesTheDrawingAndSeeksOnceOnRelease)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    r.engine->durationFound(200);
    // Starting at the row's moment seeks the engine too, so the list is emptied to leave just the
    // seeks of the drag.
    r.engine->seeks.clear();
    const QRectF track = r.bar->rectOf(NowPlayingBar::Part::track);
    // A track of little or no width would make the drag below meaningless, so the test stops here.
    ASSERT_GT(track.width(), 100);

    mouse(r.bar.get(), QEvent::MouseButtonPress, track.center());
    // 40 px past the right end counts as the end itself: the text shows the full 200 s, 3:20,
    // while the player has not moved.
    mouse(r.bar.get(), QEvent::MouseMove, QPointF(track.right() + 40, track.center().y()));
    EXPECT_TRUE(r.bar->isDraggingScrubber());
    EXPECT_EQ(r.bar->elapsedText(), QStringLiteral("3:20"));
    EXPECT_TRUE(r.engine->seeks.isEmpty()) << "no seek while the pointer moves";
    mouse(r.bar.get(), QEvent::MouseButtonRelease, QPointF(track.right() + 40, track.center().y()));
    EXPECT_FALSE(r.bar->isDraggingScrubber());
    EXPECT_EQ(r.engine->seeks, QList<double>{200});
    // The player reports the new time at once, before the engine has sent any position.
    EXPECT_EQ(r.playback->time(), 200);
}

TEST(NowPlayingBar, ButtonsSteerTheSharedPlayer)
{
    BarRig r;
    r.playback->play(r.row, PlaybackOwner::panel);
    r.engine->durationFound(100);
    QCoreApplication::processEvents();

    // Skipping moves by 5 s: 30 becomes 35, and back to 30. The rectangles are asked for again
    // before each click, so a layout that changes with the player's state does no harm.
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::skipForward));
    EXPECT_EQ(r.playback->time(), 35);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::skipBack));
    EXPECT_EQ(r.playback->time(), 30);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_FALSE(r.playback->isPlaying());
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_TRUE(r.playback->isPlaying());
    EXPECT_EQ(r.playback->owner(), PlaybackOwner::panel) << "the bar resumes without taking the player over";
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::mute));
    EXPECT_TRUE(r.playback->muted());

    QList<QVariant> revealed;
    // Observed from here on, so that the single entry expected below stems from the click on the
    // card.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview,
        [&](const QString&, const NotificationCenter::Payload& payload) { revealed << payload.value(CoreNotifications::objectKey); });
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::card));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed.front().value<ResultRow>().url, r.row.url);

    // Comes last because it unloads the row that the other buttons act on.
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::stop));
    EXPECT_FALSE(r.playback->currentRow());
}

TEST(NowPlayingBar, WithoutAPlayerPlayDoesNothing)
{
    BarRig r;
    ResultRow gone = r.row;
    // `file` gives a path without creating anything there, unlike `write`, so the engine gets
    // nothing to load.
    gone.url = r.folder.file(QStringLiteral("gone.m4a"));
    r.playback->play(gone, PlaybackOwner::panel);
    // Without this the test could pass for the wrong reason, by pausing a player that had started.
    ASSERT_FALSE(r.playback->hasPlayer());
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::playPause));
    EXPECT_FALSE(r.playback->isPlaying());
    EXPECT_FALSE(r.engine->isLoaded());
}

TEST(NowPlayingBar, PopOutPinsTheRowAndEndsInlinePlayback)
{
    BarRig r;
    FloatingRig floating;
    r.bar->setFloatingReference(floating.controller.get());
    r.playback->play(r.row, PlaybackOwner::panel);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::popOut));
    ASSERT_TRUE(floating.controller->activeRow());
    EXPECT_EQ(floating.controller->activeRow()->url, r.row.url);
    // Otherwise the bar and the floating panel would both go on with the same result.
    EXPECT_FALSE(r.playback->currentRow()) << "inline playback stops";

    // A refused row still ends inline playback.
    floating.controller->close();
    floating.finish();
    // The row's file lies in this folder, so with the shield active the floating panel turns the
    // row down.
    floating.shield.setCloakedFolderPaths({r.folder.path()});
    floating.shield.setIsActive(true);
    r.playback->play(r.row, PlaybackOwner::panel);
    click(r.bar.get(), r.bar->rectOf(NowPlayingBar::Part::popOut));
    EXPECT_FALSE(floating.controller->activeRow());
    EXPECT_FALSE(r.playback->currentRow());
}

TEST(NowPlayingBar, TrackMarks)
{
    struct Case {
        double width, shown, duration;
        std::optional<double> loc;
        double fill;
        std::optional<double> marker;
        double knob;
    };
    // The fill is width × progress, at least 4. The marker is width × loc / duration, held between
    // 0 and width − 3: 50 of 200 on 300 gives 75. The knob runs from 0 to width − 11, so half way
    // it stands at 289 / 2 = 144.5. On a track 2 wide both upper limits are negative and 0 wins,
    // while the fill keeps its least 4 and is wider than the track.
    const Case cases[] = {
        {300, 0, 0, 30, 4, std::nullopt, 0},        // no length yet: the least fill, no marker
        {300, 0, 200, 50, 4, 75, 0},                // knob at progress 0
        {300, 200, 200, 50, 300, 75, 289},          // knob at progress 1: width − 11
        {300, 100, 200, std::nullopt, 150, std::nullopt, 144.5},
        {300, 100, 200, 500, 150, 297, 144.5},      // a moment past the end: width − 3
        {300, 100, 200, -4, 150, 0, 144.5},         // a negative moment: 0
        {300, 400, 200, 10, 300, 15, 289},          // time past the length is capped
        {2, 1, 2, 1, 4, 0, 0},                      // a track too narrow for its marks
    };
    for (const Case& c : cases) {
        const auto marks = NowPlayingBar::trackMarks(c.width, c.shown, c.duration, c.loc);
        EXPECT_DOUBLE_EQ(marks.fill, c.fill) << c.width << " " << c.shown << " " << c.duration;
        EXPECT_EQ(marks.marker, c.marker) << c.width << " " << c.shown << " " << c.duration;
        EXPECT_DOUBLE_EQ(marks.knob, c.knob) << c.width << " " << c.shown << " " << c.duration;
    }
}

TEST(NowPlayingBar, CardTextsUnderThePrivacyShield)
{
    TempFolder settings;
    // The shield gets its own settings folder and its own notification centre, so the switches set
    // here stay out of the shared ones.
    UserDefaults defaults{"Tallowmere", settings.path()};
    NotificationCenter center;
    PrivacyShieldStore shield{defaults, center};
    shield.setCloakedFolderPaths({QStringLiteral("/home/me/Secret")});

    // The folder text is the same for each row and holds a mail address, which gives path masking
    // something to change. Whether a row is cloaked follows from its path in `url`, not from this
    // text.
    auto row = [](const QString& path, const QString& name, bool app = false) {
        ResultRow r;
        r.url = r.id = path;
        r.name = name;
        r.folder = QStringLiteral("~/mail/bob@example.com");
        if (app) r.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
        return r;
    };
    // The left-to-right mark of Unicode, expected before each file name shown. It is invisible, so
    // a comparison with the bare name would fail without a visible difference.
    const QString mark(QChar(0x200E));
    const QString maskedFolder = PrivacyMasker::mask(QStringLiteral("~/mail/bob@example.com"));
    // If masking left this text unchanged, the row that expects a masked folder would pass without
    // any masking.
    ASSERT_NE(maskedFolder, QStringLiteral("~/mail/bob@example.com"));

    struct Case {
        ResultRow row;
        bool active, hideCloaked, maskTitles, maskPaths;
        QString title, folder;
    };
    const ResultRow talk = row(QStringLiteral("/home/me/Videos/talk.mp4"), QStringLiteral("talk.mp4"));
    const ResultRow secret = row(QStringLiteral("/home/me/Secret/talk.mp4"), QStringLiteral("talk.mp4"));
    const ResultRow mailed = row(QStringLiteral("/home/me/Videos/x.mp4"), QStringLiteral("bob@example.com.mp4"));
    // The switches have no effect while the shield is off. While it is on, a cloaked row loses
    // both its texts if cloaked folders are hidden, and otherwise shows them as usual; hiding does
    // not touch a row outside those folders. Titles and paths are masked independently, and a
    // title is masked together with its leading mark. The ending .app is dropped going by the name
    // alone, without the `isApp` entry.
    const Case cases[] = {
        {talk, false, true, true, true, mark + "talk.mp4", "~/mail/bob@example.com"},
        {secret, false, true, true, true, mark + "talk.mp4", "~/mail/bob@example.com"},  // shield off
        {secret, true, true, false, false, "[Protected Media]", ""},
        {secret, true, false, false, false, mark + "talk.mp4", "~/mail/bob@example.com"},
        {talk, true, true, false, true, mark + "talk.mp4", maskedFolder},
        {mailed, true, false, true, false, PrivacyMasker::mask(mark + "bob@example.com.mp4"), "~/mail/bob@example.com"},
        {mailed, false, false, true, false, mark + "bob@example.com.mp4", "~/mail/bob@example.com"},
        {row(QStringLiteral("/opt/Tools.app"), QStringLiteral("Tools.app")), false, false, false, false, mark + "Tools",
         "~/mail/bob@example.com"},
        // Marked as an application but named without an extension: kept whole.
        {row(QStringLiteral("/opt/tools"), QStringLiteral("tools"), true), false, false, false, false, mark + "tools",
         "~/mail/bob@example.com"},
    };
    for (const Case& c : cases) {
        // The cases share one shield, so all four switches are set each time and none carries over
        // from the case before.
        shield.setIsActive(c.active);
        shield.setHideGhostFolders(c.hideCloaked);
        shield.setMaskTitles(c.maskTitles);
        shield.setMaskPaths(c.maskPaths);
        EXPECT_EQ(NowPlayingBar::cardTitle(c.row, shield), c.title) << c.row.url.toStdString();
        EXPECT_EQ(NowPlayingBar::cardFolder(c.row, shield), c.folder) << c.row.url.toStdString();
    }
    // Makes sure that the masked title in the table differs from the plain one; otherwise that row
    // would prove nothing.
    EXPECT_NE(PrivacyMasker::mask(mark + "bob@example.com.mp4"), mark + "bob@example.com.mp4");
}

TEST(NowPlayingBar, VideosGetThePreviewPaneButton)
{
    BarRig r;
    // A part that is not on offer has an empty rectangle, which is how the tests tell that a
    // button is absent.
    EXPECT_TRUE(r.bar->rectOf(NowPlayingBar::Part::previewPane).isEmpty()) << "nothing loaded";
    r.playback->play(r.row, PlaybackOwner::panel);
    EXPECT_TRUE(r.bar->rectOf(NowPlayingBar::Part::previewPane).isEmpty()) << "a sound has none";

    ResultRow video = r.row;
    video.url = video.id = r.folder.write(QStringLiteral("talk.mp4"), "x");
    video.name = QStringLiteral("talk.mp4");
    video.kind = FileKind::video;
    video.segment = SegmentKind::frame;
    r.playback->play(video, PlaybackOwner::panel);
    const QRectF pane = r.bar->rectOf(NowPlayingBar::Part::previewPane);
    ASSERT_FALSE(pane.isEmpty());
    EXPECT_EQ(pane.size(), QSizeF(26, 26));
    // The button takes its room from the track, which ends before it, and the mute button follows
    // 4 px to its right. The bar's height stays as it was.
    EXPECT_LT(r.bar->rectOf(NowPlayingBar::Part::track).right(), pane.left());
    EXPECT_DOUBLE_EQ(r.bar->rectOf(NowPlayingBar::Part::mute).left() - pane.right(), 4);
    EXPECT_EQ(r.bar->height(), 48);
    const QRectF card = r.bar->rectOf(NowPlayingBar::Part::card);
    EXPECT_GE(card.width(), 140);
    EXPECT_LE(card.width(), 220);

    QStringList revealed;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview, [&](const QString&, const NotificationCenter::Payload& payload) {
            revealed << payload.value(CoreNotifications::objectKey).value<ResultRow>().url;
        });
    click(r.bar.get(), pane);
    // Loading the video posted nothing to this observer, which is added later, and the click posts
    // exactly one reveal.
    EXPECT_EQ(revealed, QStringList{video.url});
    EXPECT_TRUE(r.playback->currentRow()) << "revealing leaves playback alone";
}

TEST(NowPlayingBar, PopOutHandsTheInlinePositionToTheFloatingPlayer)
{
    struct Case {
        const char* name;
        FileKind kind;
        SegmentKind segment;
    };
    for (const Case& c : {Case{"lecture.m4a", FileKind::audio, SegmentKind::audio},
                          Case{"talk.mp4", FileKind::video, SegmentKind::frame}}) {
        // A fresh rig for each kind, so a panel left from the sound cannot help the video. The bar
        // is declared after the rig whose inline player it uses, and so goes first.
        FloatingRig floating;
        NowPlayingBar bar(*floating.inlinePlayer);
        bar.resize(780, 48);
        bar.setFloatingReference(floating.controller.get());
        const ResultRow row = floating.row(QString::fromLatin1(c.name), c.kind, 10, c.segment);

        // A new panel, then the open panel taking the next result over.
        for (double position : {42.0, 17.5}) {
            floating.inlinePlayer->play(row, PlaybackOwner::panel);
            floating.inlineEngine->durationFound(120);
            floating.inlineEngine->advance(position);
            ASSERT_DOUBLE_EQ(floating.inlinePlayer->time(), position);
            // Forgets the engine of the round before; left in place, it would satisfy the check
            // below even if no new one had been made.
            floating.engine = nullptr;
            click(&bar, bar.rectOf(NowPlayingBar::Part::popOut));
            EXPECT_FALSE(floating.inlinePlayer->currentRow()) << c.name;
            // No events run between the click and this check, so the floating engine has to exist
            // by the time the click returns.
            ASSERT_TRUE(floating.engine) << c.name << ": the floating player starts inside the pin";
            // Exactly one seek, straight to the inline position: starting at the row's own moment
            // first and then jumping would leave two entries.
            EXPECT_EQ(floating.engine->seeks, QList<double>{position}) << c.name;
            floating.finish();
        }
    }
}
