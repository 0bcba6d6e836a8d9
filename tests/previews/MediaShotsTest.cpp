// Pictures of the preview column's media faces for a look by eye, in light
// and dark, over clips made on the spot with ffmpeg and the real player:
// a recording while it plays and a paused video card, each in the search
// panel and in the browsing window's right drawer, a video's still with its
// play button, and the preview window moved to page 7 of a document.
// Runs only when TALLOWMERE_SHOTS names a folder (scripts/screens.d/media.sh);
// writes media-<state>-<light|dark>.png there.
#include "PreviewsFixture.h"

#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "extract/MediaFixtures.h"
#include "panel/PanelContentArea.h"
#include "panel/PanelViewState.h"
#include "panel/ResultList.h"
#include "panel/SearchPanelView.h"
#include "playback/PlayerView.h"
#include "playback/PreviewPlayback.h"
#include "playback/PlaybackBackend.h"
#include "previews/AudioMoment.h"
#include "previews/InlineVideoPlayerCard.h"
#include "previews/PreviewPane.h"
#include "previews/QuickLookCoordinator.h"
#include "previews/QuickLookWindow.h"
#include "studio/window/StudioRightDrawer.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Builds a row for a media hit on top of previewRow. The file has to exist already, because its
// size is read from disk here. The duration is stored as text in the info map, while `loc` keeps
// the hit's place as a number.
ResultRow mediaRow(const QString& path, FileKind kind, SegmentKind segment, double loc, double duration)
{
    ResultRow row = previewRow(path, kind);
    row.folder = ResultRow::tildeFolder(path);
    row.segment = segment;
    row.loc = loc;
    row.size = QFileInfo(path).size();
    row.info.insert(QStringLiteral("duration"), QString::number(duration));
    row.matchedMeaning = true;
    return row;
}

// Writes a PDF of seven A4 pages and hands the path back, so the call can sit inside previewRow.
// The painter is declared after the writer and so ends first; the document is finished by the time
// the caller gets the path.
QString sevenPages(const QString& path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the coordinates below fit an A4 page
    // of about 595 by 842. This is set before the painter starts on the writer.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(28);
    painter.setFont(font);
    for (int page = 1; page <= 7; ++page) {
        // The writer begins with a page of its own. A new page before the first chapter too would
        // leave a blank sheet in front, and page 7 would then show "Chapter 6".
        if (page > 1) writer.newPage();
        painter.drawText(60, 120, QStringLiteral("Chapter %1").arg(page));
        // The bar grows with the page number, 12 units on page 1 and 84 on page 7, so a wrong page
        // is easy to spot in the picture.
        painter.fillRect(QRect(60, 160, 400, 12 * page), QColor(40, 90, 160));
    }
    return path;
}

// The panel's result area with `row` selected and its preview column.
PanelContentArea* panelHost(const ResultRow& row, PanelViewState& viewState)
{
    ResultSet set;
    set.ranked = {row};
    viewState.setResults(set);
    // The selection is made by the row's id, after the result set that holds the row is in place.
    viewState.setSelection(row.id);
    PanelChromeState chrome;
    chrome.isExpanded = true;
    chrome.hasResults = true;
    chrome.phase = PanelChromeState::Phase::words;
    chrome.viewMode = PanelChromeState::ViewMode::list;
    chrome.query = QStringLiteral("harbor");
    PanelContentMakers makers;
    // The maker keeps a reference to the view state, so the caller's state has to outlive the
    // returned area. The selected row below is captured as a copy instead.
    makers.resultList = [&viewState] { return new ResultList(viewState); };
    makers.selectedRow = [row] { return std::optional<ResultRow>(row); };
    return new PanelContentArea(chrome, {}, makers);
}

// Runs until the condition holds or the time is up. Callers that pass a condition that is always
// false use it as a plain wait of fixed length.
bool spin(const std::function<bool()>& done, int milliseconds)
{
    return StudioWindowRig::spinUntil(done, milliseconds);
}

} // namespace

TEST(MediaShots, AudioAndVideoInBothHostsAndQuickLookOnPageSeven)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    // An unset variable and an empty one both read as empty, so either skips the test.
    if (outDir.isEmpty()) GTEST_SKIP() << "pictures only on request (TALLOWMERE_SHOTS)";
    const QString out = QString::fromLocal8Bit(outDir);
    QDir().mkpath(out);

    TempFolder files;
    const QString tonePath = MediaFixtures::tone(files.file(QStringLiteral("harbor interview.wav")), 40);
    const QString clipPath =
        MediaFixtures::video(files.file(QStringLiteral("harbor walk.mp4")), 6, false, QStringLiteral("640x360"));
    // Both clips are needed before the rows are built, since mediaRow reads the files' sizes.
    ASSERT_FALSE(tonePath.isEmpty());
    ASSERT_FALSE(clipPath.isEmpty());
    // The durations repeat the lengths the clips were made with, 40 and 6. The hits are at 12 and
    // 2, so the later waits for 14.5 and 2.6 end shortly past the hit and well before the clip's
    // end.
    const ResultRow audio = mediaRow(tonePath, FileKind::audio, SegmentKind::audio, 12, 40);
    const ResultRow video = mediaRow(clipPath, FileKind::video, SegmentKind::frame, 2, 6);
    ResultRow deck = previewRow(sevenPages(files.file(QStringLiteral("harbor deck.pdf"))), FileKind::pdf);
    deck.segment = SegmentKind::page;
    deck.loc = 7;
    files.settleTimes();

    // One shared player serves all the states, which is why each of them stops it before building
    // its own widgets.
    PreviewPlayback& playback = PreviewPlayback::shared();
    // A picture that cannot be written fails the test but does not end it, so the remaining
    // pictures are still made.
    auto save = [&](QWidget& widget, const QString& name, const char* look) {
        const QImage shot = widget.grab().toImage();
        EXPECT_TRUE(shot.save(out + QStringLiteral("/media-%1-%2.png").arg(name, QLatin1String(look))));
    };

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        // The look is switched before the widgets of this round are created, and the token colours
        // below are resolved for the same appearance.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        qputenv("TALLOWMERE_APPEARANCE", look);

        // The panel: the still with its play button, then the recording
        // playing, then the video card paused.
        for (const auto& [state, row] : {std::pair{QStringLiteral("panel-video-still"), video},
                                         std::pair{QStringLiteral("panel-audio-playing"), audio},
                                         std::pair{QStringLiteral("panel-video-paused"), video}}) {
            SCOPED_TRACE(state.toStdString());
            playback.stop();
            // Declared before the host, so it is destroyed after the host and the panel area that
            // refer to it.
            PanelViewState viewState;
            QWidget host;
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
            host.setPalette(palette);
            auto* layout = new QHBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* area = panelHost(row, viewState);
            // Adding the area to the layout gives it the host as parent, so it is deleted with the
            // host.
            layout->addWidget(area);
            host.resize(SearchPanelView::panelWidth, 520);
            host.show();
            spin([] { return false; }, 800);
            // The end of the state's name picks the steps. "panel-video-still" matches neither
            // branch, so nothing is played for it.
            if (state.endsWith(QStringLiteral("playing"))) {
                playback.play(row, PlaybackOwner::studio);
                // A playback error ends the wait early instead of using up the 8 seconds. The
                // result is not checked, so the picture is taken either way.
                spin([&] { return playback.time() > 14.5 || playback.playbackError(); }, 8000);
                spin([] { return false; }, 300);
            } else if (state.endsWith(QStringLiteral("paused"))) {
                playback.play(row, PlaybackOwner::studio);
                // The card is looked up only once the pane exists, and the assertion keeps the
                // next lines from using a null card.
                ASSERT_TRUE(spin([&] { return area->previewPane() && area->previewPane()->videoCard(); }, 20000));
                InlineVideoPlayerCard* card = area->previewPane()->videoCard();
                // Pausing waits for a decoded frame, so the paused picture has something on its
                // surface.
                spin([&] { return !card->surface()->currentFrame().isNull() && playback.time() > 2.6; }, 8000);
                playback.pause();
                spin([] { return false; }, 500);
            }
            save(host, state, look);
        }
        playback.stop();

        // The browsing window's drawer with the same two rows.
        for (const auto& [state, row] : {std::pair{QStringLiteral("drawer-audio-playing"), audio},
                                         std::pair{QStringLiteral("drawer-video-paused"), video}}) {
            SCOPED_TRACE(state.toStdString());
            playback.stop();
            // Comes before the host so that the context given to the drawer outlives it.
            StudioWindowRig rig;
            ResultSet set;
            set.ranked = {row};
            rig.search->setResults(set);
            rig.search->setHasResults(true);
            rig.search->select(row);
            QWidget host;
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
            host.setPalette(palette);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* drawer = new StudioRightDrawer(*rig.context, &host);
            layout->addWidget(drawer);
            host.resize(300, 720);
            host.show();
            // The preview tab is opened before the refresh, and playback starts only when the
            // drawer is already on show.
            rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);
            drawer->refresh();
            spin([] { return false; }, 800);
            playback.play(row, PlaybackOwner::studio);
            if (row.kind == FileKind::audio) {
                spin([&] { return playback.time() > 14.5 || playback.playbackError(); }, 8000);
            } else {
                ASSERT_TRUE(spin([&] { return drawer->previewPane() && drawer->previewPane()->videoCard(); }, 20000));
                InlineVideoPlayerCard* card = drawer->previewPane()->videoCard();
                spin([&] { return !card->surface()->currentFrame().isNull() && playback.time() > 2.6; }, 8000);
                playback.pause();
            }
            spin([] { return false; }, 500);
            save(host, state, look);
            // Playback ends while the drawer still exists; the host and the rig go at the end of
            // this scope.
            playback.stop();
        }

        // The preview window, moved to the matched page.
        QuickLookCoordinator::shared().show(deck);
        // The coordinator hands out a more general type. The cast gives null for any other kind of
        // window, which the assertion catches before the resize.
        auto* window = dynamic_cast<QuickLookWindow*>(QuickLookCoordinator::shared().panel());
        ASSERT_TRUE(window);
        window->resize(700, 560);
        spin([] { return false; }, 2500);
        save(*window, QStringLiteral("quicklook-page7"), look);
        // The coordinator is shared by both rounds, so the light window is closed before the dark
        // round shows the deck again.
        QuickLookCoordinator::shared().closePanel();
    }
    playback.stop();
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    // Gives work left in the thread pool up to ten seconds to end before the temporary folder goes
    // out of scope.
    QThreadPool::globalInstance()->waitForDone(10'000);
}
