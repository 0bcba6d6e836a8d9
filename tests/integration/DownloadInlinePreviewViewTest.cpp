// The inline preview widget: the surface of every kind in both
// presentations, which surfaces carry the Quick Look button and run the
// host's action on a double click, the compact PDF's page capsule over a
// real ten-page document, the "Inline Preview" switch of an office document
// until the file changes, the movie's poster giving way to the player, and
// the sound's hint or slider with its times.
#include "InlinePreviewFixture.h"
#include "components/TactileButton.h"
#include "integration/DownloadInlinePreviewView.h"
#include "integration/InlineAudioSurface.h"
#include "integration/InlinePdfDocumentView.h"
#include "integration/InlinePictureSurface.h"
#include "integration/InlinePreviewCapsule.h"
#include "integration/InlineTextSurface.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PlayerView.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The services keep the address of the centre, so it must outlive the view that gets them; the
// tests declare it before the view for that reason. Every path is reported as existing because
// most tests use made-up paths under /d/.
InlinePreviewPlayback::Services fakePlayback(NotificationCenter& center)
{
    InlinePreviewPlayback::Services s;
    s.makePlayer = [] { return std::make_unique<FakePlaybackBackend>(); };
    s.stopInlinePlayer = [] {};
    s.muteVideos = [] { return false; };
    s.fileExists = [](const QString&) { return true; };
    s.center = &center;
    return s;
}

// Sends a single double-click event to the middle of the widget, without the press and release
// that a real one brings. sendEvent delivers it before returning, so the caller can read its
// counter on the next line.
void doubleClick(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// What takes the double click on a surface: the picture, the text's page,
// the document view's page, the sound surface or the player.
QWidget* clickTarget(DownloadInlinePreviewView& view)
{
    // The surfaces are tried in turn and the first one present is taken. For the text editor and
    // the document view the target is the viewport, since a scroll area gets its mouse events
    // there and not on its frame.
    if (view.pictureSurface()) return view.pictureSurface();
    if (view.textSurface()) return view.textSurface()->editor()->viewport();
    if (view.documentView()) return view.documentView()->viewport();
    if (view.audioSurface()) return view.audioSurface();
    return view.playerView();
}

// The player has no entry, because a movie starts as a picture, its poster, and gets a player
// after its play button is clicked.
enum class Surface { picture, text, document, audio };

} // namespace

TEST(DownloadInlinePreviewView, EverySurfaceInBothPresentations)
{
    // One row states everything a freshly shown view must have, and what it must not have. An
    // office document shows how the presentation decides: compact, it is a picture with the inline
    // preview button and reacts to a double click; full, it is text at once, has no such button
    // and ignores the double click, though its Quick Look button stays.
    struct Case {
        const char* name;
        const char* file;
        bool compact;
        Surface surface;
        bool quickLook;
        bool runsOnDoubleClick;
        bool checkerboard;
        bool pageCapsule;
        bool inlinePreview;
        bool playButton;
    };
    const Case cases[] = {
        {"picture, compact", "p.png", true, Surface::picture, true, true, true, false, false, false},
        {"picture, full", "p.png", false, Surface::picture, true, true, true, false, false, false},
        {"pdf, compact", "d.pdf", true, Surface::picture, true, true, false, true, false, false},
        {"pdf, full", "d.pdf", false, Surface::document, false, false, false, false, false, false},
        {"movie, compact", "m.mov", true, Surface::picture, true, true, false, false, false, true},
        {"movie, full", "m.mov", false, Surface::picture, true, true, false, false, false, true},
        {"sound, compact", "s.wav", true, Surface::audio, true, false, false, false, false, false},
        {"sound, full", "s.wav", false, Surface::audio, true, false, false, false, false, false},
        {"text, compact", "t.txt", true, Surface::text, true, true, false, false, false, false},
        {"text, full", "t.txt", false, Surface::text, true, true, false, false, false, false},
        {"office, compact", "o.docx", true, Surface::picture, true, true, false, false, true, false},
        {"office, full", "o.docx", false, Surface::text, true, false, false, false, false, false},
        {"other, compact", "z.zip", true, Surface::picture, true, true, false, false, false, false},
        {"other, full", "z.zip", false, Surface::picture, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        FakePreviewServices fake;
        // A page count of 4 is what makes the compact PDF show its capsule; a document of one page
        // has none.
        fake.pageCounts = {{QStringLiteral("/d/d.pdf"), 4}};
        fake.snippets = {{QStringLiteral("/d/t.txt"), QStringLiteral("hello")}};
        NotificationCenter center;
        int quickLooks = 0;
        // The lambda stands for the host's action and counts its runs. It is shared by the double
        // click and the Quick Look button, so both add to the same counter.
        DownloadInlinePreviewView view(QStringLiteral("/d/") + QString::fromLatin1(c.file), c.compact,
                                       [&quickLooks] { ++quickLooks; }, fake.services(), fakePlayback(center));
        view.resize(320, 180);
        view.show();
        // Holds up the compact PDF alone until a page was rendered; for the other rows the
        // condition is true at once. The list is read under the lock of the fake, which is
        // released again between two polls because the locker ends with the lambda.
        waitUntil(
            [&] {
                QMutexLocker locker(&fake.lock);
                return !fake.renderedPages.isEmpty() || !c.compact || QString::fromLatin1(c.file) != QStringLiteral("d.pdf");
            },
            30000);
        // The result is not asserted. If the state is not reached in time, the separate
        // expectations below run anyway and name the case and the part that differs.
        waitUntil([&] {
            return (view.pictureSurface() != nullptr) == (c.surface == Surface::picture) &&
                   (view.textSurface() != nullptr) == (c.surface == Surface::text) &&
                   (view.documentView() != nullptr) == (c.surface == Surface::document) &&
                   (view.audioSurface() != nullptr) == (c.surface == Surface::audio) &&
                   (view.pageCapsule() != nullptr && view.pageCapsule()->isVisible()) == c.pageCapsule;
        });
        EXPECT_EQ(view.pictureSurface() != nullptr, c.surface == Surface::picture) << c.name;
        EXPECT_EQ(view.textSurface() != nullptr, c.surface == Surface::text) << c.name;
        EXPECT_EQ(view.documentView() != nullptr, c.surface == Surface::document) << c.name;
        EXPECT_EQ(view.audioSurface() != nullptr, c.surface == Surface::audio) << c.name;
        EXPECT_EQ(view.quickLookButton() != nullptr, c.quickLook) << c.name;
        EXPECT_EQ(view.checkerboardButton() != nullptr, c.checkerboard) << c.name;
        // The capsule can exist while hidden, so its presence alone would prove nothing.
        EXPECT_EQ(view.pageCapsule() != nullptr && view.pageCapsule()->isVisible(), c.pageCapsule) << c.name;
        EXPECT_EQ(view.inlinePreviewButton() != nullptr, c.inlinePreview) << c.name;
        EXPECT_EQ(view.playVideoButton() != nullptr, c.playButton) << c.name;
        doubleClick(clickTarget(view));
        // The counter is not reset between the two clicks. A compact picture goes to 1 by the
        // double click and to 2 by the button; a sound stays at 0 and then goes to 1.
        EXPECT_EQ(quickLooks, c.runsOnDoubleClick ? 1 : 0) << c.name;
        if (view.quickLookButton()) {
            view.quickLookButton()->click();
            EXPECT_EQ(quickLooks, c.runsOnDoubleClick ? 2 : 1) << c.name;
        }
    }
}

TEST(DownloadInlinePreviewView, CompactTenPagePdfPagesWithinItsEnds)
{
    TempFolder folder;
    const QString ten = folder.file(QStringLiteral("ten.pdf"));
    const QString one = folder.file(QStringLiteral("one.pdf"));
    ASSERT_TRUE(writePdf(ten, 10));
    ASSERT_TRUE(writePdf(one, 1));
    NotificationCenter center;
    // The standard services work on the real file written above; playback alone is faked.
    DownloadInlinePreviewView view(ten, true, [] {}, InlinePreviewModel::Services::standard(), fakePlayback(center));
    view.resize(300, 160);
    view.show();
    // Page count and picture are both awaited, since the counter and the picture checked below
    // each depend on one of them.
    ASSERT_TRUE(waitUntil([&] { return view.model().pdfTotalPages() == 10 && !view.model().image().isNull(); }));
    ASSERT_NE(view.pageCapsule(), nullptr);
    EXPECT_TRUE(view.pageCapsule()->isVisible());
    EXPECT_EQ(view.pageCounter()->text(), QStringLiteral("1 / 10"));
    EXPECT_FALSE(view.previousPageButton()->isEnabled());
    EXPECT_TRUE(view.nextPageButton()->isEnabled());
    EXPECT_FALSE(view.pictureSurface()->image().isNull());
    // Nine clicks lead from page 1 to page 10. The counter is read without waiting, so it must
    // follow the click itself and not the drawing of the page.
    for (int page = 2; page <= 10; ++page) view.nextPageButton()->click();
    EXPECT_EQ(view.pageCounter()->text(), QStringLiteral("10 / 10"));
    EXPECT_TRUE(view.previousPageButton()->isEnabled());
    EXPECT_FALSE(view.nextPageButton()->isEnabled());
    // The button is disabled on the last page, so one more click must leave the page at 10 and not
    // move it to 11.
    view.nextPageButton()->click();
    EXPECT_EQ(view.model().pdfCurrentPage(), 10);
    view.previousPageButton()->click();
    EXPECT_EQ(view.pageCounter()->text(), QStringLiteral("9 / 10"));

    // A one-page document has no capsule.
    view.setPath(one);
    // The capsule still exists after the change of file and must now be hidden. The short spin
    // lets pending updates run first, so that a capsule shown late would be noticed.
    ASSERT_TRUE(waitUntil([&] { return !view.model().image().isNull(); }));
    spin(50);
    EXPECT_FALSE(view.pageCapsule()->isVisible());
}

// An unreadable PDF (here: text under a PDF's name) ends its wait with the
// file's icon, never a spinner that turns for ever.
TEST(DownloadInlinePreviewView, AnUnreadablePdfShowsItsIconInsteadOfASpinner)
{
    TempFolder folder;
    const QString broken = folder.file(QStringLiteral("broken.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pdf at all");
    file.close();
    NotificationCenter center;
    DownloadInlinePreviewView view(broken, true, [] {}, InlinePreviewModel::Services::standard(), fakePlayback(center));
    view.resize(300, 160);
    view.show();
    // The wait is on the failure noted by the model; the spin after it gives the view time to
    // follow before its spinner is checked.
    ASSERT_TRUE(waitUntil([&] { return view.model().pictureFailed(); }));
    spin(50);
    ASSERT_NE(view.pictureSurface(), nullptr);
    EXPECT_FALSE(view.pictureSurface()->showsSpinner());
}

TEST(DownloadInlinePreviewView, FullPdfShowsTheWholeDocument)
{
    TempFolder folder;
    const QString ten = folder.file(QStringLiteral("ten.pdf"));
    ASSERT_TRUE(writePdf(ten, 10));
    NotificationCenter center;
    DownloadInlinePreviewView view(ten, false, [] {}, InlinePreviewModel::Services::standard(), fakePlayback(center));
    view.resize(300, 400);
    view.show();
    // The document view must be there as soon as the widget is shown, without waiting. Its page
    // count and its first drawn page arrive later and are awaited one after the other.
    ASSERT_NE(view.documentView(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return view.documentView()->pageCount() == 10; }));
    ASSERT_TRUE(waitUntil([&] { return view.documentView()->renderedPages() >= 1; }));
    // Only the pages in view were drawn.
    EXPECT_LT(view.documentView()->renderedPages(), 10);
    // A page fills the width of the viewport less one gap on each side, within a point for
    // rounding. The second check excludes a match on a viewport that was never laid out to its
    // real size.
    const QRectF first = view.documentView()->pageRect(0);
    EXPECT_NEAR(first.width(), view.documentView()->viewport()->width() - 2 * InlinePdfDocumentView::gap, 1);
    EXPECT_GT(first.width(), 200);
}

TEST(DownloadInlinePreviewView, InlinePreviewShowsTheDocumentTextUntilTheFileChanges)
{
    FakePreviewServices fake;
    NotificationCenter center;
    DownloadInlinePreviewView view(QStringLiteral("/d/letter.docx"), true, [] {}, fake.services(),
                                   fakePlayback(center));
    view.resize(300, 160);
    view.show();
    ASSERT_NE(view.inlinePreviewButton(), nullptr);
    view.inlinePreviewButton()->click();
    // The click replaces the picture with the text surface, and the Quick Look button has to be
    // there again beside it.
    waitUntil([&] { return view.textSurface() && view.quickLookButton(); });
    ASSERT_NE(view.textSurface(), nullptr);
    EXPECT_NE(view.quickLookButton(), nullptr);
    // The surface appears before its text does: the text is an optional that stays empty until the
    // answer arrives, so it is awaited before it is dereferenced.
    ASSERT_TRUE(waitUntil([&] { return view.textSurface()->text().has_value(); }));
    EXPECT_EQ(*view.textSurface()->text(), QStringLiteral("Text of /d/letter.docx"));
    view.setPath(QStringLiteral("/d/other.docx"));
    // Checked straight after setPath, without waiting: the switch to text belongs to the one file
    // and is dropped with it, and the next office document starts with its button again.
    EXPECT_EQ(view.textSurface(), nullptr);
    EXPECT_NE(view.inlinePreviewButton(), nullptr);
}

TEST(DownloadInlinePreviewView, MoviePosterGivesWayToThePlayerUntilStopped)
{
    FakePreviewServices fake;
    NotificationCenter center;
    DownloadInlinePreviewView view(QStringLiteral("/d/clip.mov"), true, [] {}, fake.services(), fakePlayback(center));
    view.resize(300, 160);
    view.show();
    ASSERT_NE(view.playVideoButton(), nullptr);
    // The play button is 46 wide in the compact presentation and 50 in the full one, checked at
    // the end of this test.
    EXPECT_EQ(view.playVideoButton()->width(), 34 + 12);
    view.playVideoButton()->click();
    // Player and poster exclude each other. The condition also asks for the Quick Look button,
    // which must stay reachable while the movie plays.
    waitUntil([&] { return view.playerView() && !view.pictureSurface() && view.quickLookButton(); });
    EXPECT_NE(view.playerView(), nullptr);
    EXPECT_EQ(view.pictureSurface(), nullptr);
    EXPECT_NE(view.quickLookButton(), nullptr);
    // The end keeps the player; a stop brings the poster back.
    Q_EMIT view.playback().player()->reachedEnd();
    EXPECT_NE(view.playerView(), nullptr);
    // The stop travels through the centre that was handed to fakePlayback; posted to another
    // centre it would not reach this view.
    center.post(CoreNotifications::stopAllMediaPlayback);
    waitUntil([&] { return !view.playerView() && view.playVideoButton(); });
    EXPECT_EQ(view.playerView(), nullptr);
    EXPECT_NE(view.playVideoButton(), nullptr);

    // This view is not shown or waited for, so the poster's play button must exist once the
    // constructor returns.
    DownloadInlinePreviewView full(QStringLiteral("/d/clip.mov"), false, [] {}, fake.services(), fakePlayback(center));
    EXPECT_EQ(full.playVideoButton()->width(), 38 + 12);
}

TEST(DownloadInlinePreviewView, SoundShowsTheHintThenTheSliderAndTimes)
{
    FakePreviewServices fake;
    // The fake has a duration for long.wav and none for none.wav. That difference decides between
    // the two faces of the sound surface: the hint without a duration, the slider and times with
    // one.
    fake.durations = {{QStringLiteral("/d/long.wav"), 3725.0}};
    NotificationCenter center;
    DownloadInlinePreviewView view(QStringLiteral("/d/none.wav"), true, [] {}, fake.services(), fakePlayback(center));
    view.resize(320, 160);
    view.show();
    waitUntil([&] { return view.audioSurface() && view.audioSurface()->hintLabel()->isVisible(); });
    ASSERT_NE(view.audioSurface(), nullptr);
    EXPECT_TRUE(view.audioSurface()->hintLabel()->isVisible());
    EXPECT_EQ(view.audioSurface()->hintLabel()->text(), QStringLiteral("Click play to preview audio"));
    EXPECT_FALSE(view.audioSurface()->slider()->isVisible());
    EXPECT_EQ(view.audioSurface()->playButton()->toolTip(), QStringLiteral("Play audio inline"));

    view.setPath(QStringLiteral("/d/long.wav"));
    // The slider becomes visible once the duration is known. 3725 seconds are 1 hour, 2 minutes
    // and 5 seconds, shown as 1:02:05.
    ASSERT_TRUE(waitUntil([&] { return view.audioSurface() && view.audioSurface()->slider()->isVisible(); }));
    EXPECT_EQ(view.audioSurface()->totalLabel()->text(), QStringLiteral("1:02:05"));
    EXPECT_EQ(view.audioSurface()->elapsedLabel()->text(), QStringLiteral("0:00"));
    // Moving the slider before anything plays changes nothing.
    view.audioSurface()->slider()->setValue(600 * InlineAudioSurface::sliderResolution);
    // The slider counts in steps of sliderResolution per second. The attempt asks for 600 seconds,
    // well inside the 3725, so it is undone because nothing plays and not because it is out of
    // range.
    EXPECT_EQ(view.audioSurface()->slider()->value(), 0);
    EXPECT_EQ(view.playback().time(), 0.0);
    view.audioSurface()->playButton()->click();
    EXPECT_TRUE(view.playback().isPlaying());
    EXPECT_EQ(view.audioSurface()->playButton()->toolTip(), QStringLiteral("Pause audio"));
    // The same kind of move now takes effect, since a player exists: 75 seconds are shown as 1:15.
    view.audioSurface()->slider()->setValue(75 * InlineAudioSurface::sliderResolution);
    EXPECT_EQ(view.playback().time(), 75.0);
    EXPECT_EQ(view.audioSurface()->elapsedLabel()->text(), QStringLiteral("1:15"));
    // Another file stops the sound and sets the time back.
    view.setPath(QStringLiteral("/d/p.png"));
    // Read without waiting: setPath itself must let go of the player and reset the time, or the
    // old sound would go on under the new picture.
    EXPECT_FALSE(view.playback().hasPlayer());
    EXPECT_EQ(view.playback().time(), 0.0);
    EXPECT_NE(view.pictureSurface(), nullptr);
}

TEST(DownloadInlinePreviewView, CheckerboardSwitchStaysOnForTheNextPicture)
{
    FakePreviewServices fake;
    NotificationCenter center;
    DownloadInlinePreviewView view(QStringLiteral("/d/one.png"), false, [] {}, fake.services(), fakePlayback(center));
    view.resize(300, 200);
    view.show();
    ASSERT_NE(view.checkerboardButton(), nullptr);
    EXPECT_FALSE(view.pictureSurface()->showsCheckerboard());
    view.checkerboardButton()->click();
    // The choice is kept in the model and the surface follows it, so both are checked.
    EXPECT_TRUE(view.model().showCheckerboard());
    EXPECT_TRUE(view.pictureSurface()->showsCheckerboard());
    view.setPath(QStringLiteral("/d/two.webp"));
    // Unlike the inline preview of an office document, this switch survives a change of file.
    EXPECT_TRUE(view.pictureSurface()->showsCheckerboard());
    // Other kinds draw none, and the choice outlives them.
    view.setPath(QStringLiteral("/d/song.wav"));
    view.setPath(QStringLiteral("/d/three.gif"));
    EXPECT_TRUE(view.pictureSurface()->showsCheckerboard());
    // The button is asked of the view again, because the sound in between has no checkerboard
    // button and an earlier pointer need not be valid. A second click turns the pattern off.
    view.checkerboardButton()->click();
    EXPECT_FALSE(view.pictureSurface()->showsCheckerboard());
}
