// What the search panel does around its searches: the just-landed list and
// its fallback, renames and moves announced through notifications, tag
// changes, pills and scopes that edit the query, the stored view settings,
// and the decoding of a video's still off the main thread.
#include "PanelFakes.h"

#include "components/PanelVideoStill.h"
#include "Platform/UserDefaults.h"
#include "prefs/CoreNotifications.h"
#include "appcore/StudioNotifications.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using Kind = FakeEngine::Kind;

namespace {
// Builds the hits for a recent-files answer, named in order: a count of 12 gives new0.png to
// new11.png in the folder. Distinct paths keep each hit a row of its own.
std::vector<SearchHit> landed(int count, const QString& folder = QStringLiteral("/home/user/Downloads"))
{
    std::vector<SearchHit> hits;
    for (int i = 0; i < count; ++i) hits.push_back(hitAt(folder + QStringLiteral("/new%1.png").arg(i)));
    return hits;
}
} // namespace

// Opening the panel sends the first recent-files request. An empty answer to it makes the
// controller send a second one without a time limit, so the test plays the engine's side twice
// before it looks at the drawer.
TEST(SearchPanelObservers, JustLandedAsksForTheLastDayThenForTheNewest)
{
    PanelRig rig;
    rig.panel->show(false);
    // These are positions in rig.engine.calls, not the calls themselves, so the list has to be
    // fetched again after each step that may add a request.
    auto recent = rig.engine.indexes(Kind::recentFiles);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(rig.engine.calls[recent[0]].limit, 10);
    // 86,400 seconds are one day, counted back from the rig's own clock. That clock moves only
    // when told to, so the time can be compared exactly.
    EXPECT_DOUBLE_EQ(*rig.engine.calls[recent[0]].since, rig.clock.wallTime() - 86'400);
    // Nothing today: the newest files whatever their age.
    rig.engine.answerHits(recent[0], {});
    recent = rig.engine.indexes(Kind::recentFiles);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_FALSE(rig.engine.calls[recent[1]].since.has_value());
    // Twelve hits come back although the first request asked for ten. The controller keeps all
    // twelve, and the drawer's rows() further down shows only eight of them.
    rig.engine.answerHits(recent[1], landed(12));
    EXPECT_EQ(rig.panel->recentLandedRows().size(), 12);

    rig.panel->setShowsZeroQueryDrawer(true);
    EXPECT_TRUE(rig.panel->showsJustLandedList());
    EXPECT_EQ(rig.panel->rows().size(), 8);
    EXPECT_EQ(rig.window->rect.height(), 56);  // not resized until asked
    rig.panel->resizeWindow(false);
    EXPECT_EQ(rig.window->rect.height(), 440);
    // A typed query closes the drawer.
    rig.type(QStringLiteral("x"));
    EXPECT_FALSE(rig.panel->showsZeroQueryDrawer());
    // Without chosen folders there is no zero-query state.
    rig.roots.clear();
    rig.type(QString());
    EXPECT_FALSE(rig.panel->showsZeroQueryQuickJump());
}

// The notification names a folder, while the row, the selection and the query picture name a file
// inside it. Each of them must have the leading folder part replaced and the rest kept:
// Photos/a.png becomes Pictures/a.png.
TEST(SearchPanelObservers, RenamesReachRowsSelectionAndQueryPicture)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.engine.answerHits(rig.engine.indexes(Kind::recentFiles).back(),
                          {hitAt("/home/user/Photos/a.png"), hitAt("/home/user/Photos2/b.png")});
    rig.panel->setSelection(QStringLiteral("/home/user/Photos/a.png"));
    rig.panel->setQueryImage(QStringLiteral("/home/user/Photos/a.png"));

    // The same move given as paths through the core's notification.
    NotificationCenter::defaultCenter().post(
        CoreNotifications::didMoveOrRenameFile,
        {{CoreNotifications::oldPathKey, QStringLiteral("/home/user/Photos")},
         {CoreNotifications::newPathKey, QStringLiteral("/home/user/Pictures")}});
    // The rows are read straight after the post with no event processing between, so the
    // controller has to handle the notification during the post itself.
    const auto rows = rig.panel->recentLandedRows();
    EXPECT_EQ(rows[0].url, QStringLiteral("/home/user/Pictures/a.png"));
    EXPECT_EQ(rows[1].url, QStringLiteral("/home/user/Photos2/b.png"));  // a sibling that only begins alike
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/home/user/Pictures/a.png"));
    EXPECT_EQ(rig.panel->queryImageURL(), QStringLiteral("/home/user/Pictures/a.png"));
}

// Files the index found moved outside the application: the rows on screen
// and the selection follow each of them, as after the panel's own moves.
TEST(SearchPanelObservers, OutsideMovesReachRowsAndSelection)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.engine.answerHits(rig.engine.indexes(Kind::recentFiles).back(),
                          {hitAt("/home/user/Downloads/a.png"), hitAt("/home/user/Downloads/b.pdf"),
                           hitAt("/home/user/Downloads/c.txt")});
    rig.panel->setSelection(QStringLiteral("/home/user/Downloads/b.pdf"));

    // The two lists pair up by position: a.png keeps its name in a new folder, while b.pdf changes
    // both folder and name to become bill.pdf. c.txt is in neither list, so its row must stay as
    // it was.
    NotificationCenter::defaultCenter().post(
        CoreNotifications::filesMovedOutside,
        {{CoreNotifications::oldPathKey,
          QStringList{QStringLiteral("/home/user/Downloads/a.png"), QStringLiteral("/home/user/Downloads/b.pdf")}},
         {CoreNotifications::newPathKey,
          QStringList{QStringLiteral("/home/user/Pictures/a.png"), QStringLiteral("/home/user/Documents/bill.pdf")}}});
    const auto rows = rig.panel->recentLandedRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].url, QStringLiteral("/home/user/Pictures/a.png"));
    EXPECT_EQ(rows[1].url, QStringLiteral("/home/user/Documents/bill.pdf"));
    EXPECT_EQ(rows[2].url, QStringLiteral("/home/user/Downloads/c.txt"));
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/home/user/Documents/bill.pdf"));
}

TEST(SearchPanelObservers, AStagedPictureBecomesTheQueryPicture)
{
    // The shelf's chips post the row itself; other senders its path.
    struct Case {
        const char* what;
        QVariant object;
        // The path expected as the query picture; nullopt means that the notification must leave
        // the panel without one.
        std::optional<QString> picture;
    };
    const QString path = QStringLiteral("/home/user/Photos/staged.png");
    const Case cases[] = {
        {"a row", QVariant::fromValue(ResultRow::fromFile(path, FileKind::image)), path},
        {"a path", QVariant(path), path},
        {"no object", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case keeps a picture set by an earlier case from showing up in the
        // last one, which expects none.
        PanelRig rig;
        NotificationCenter::defaultCenter().post(StudioNotifications::searchStagedImage,
                                                 {{CoreNotifications::objectKey, c.object}});
        // Lets queued work run before the check, so the picture may be set during the post or in a
        // later event turn.
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.panel->queryImageURL(), c.picture) << c.what;
    }
}

TEST(SearchPanelObservers, TagChangesRefreshWhatIsShown)
{
    PanelRig rig;
    rig.panel->show(false);
    // The opening of the panel has already sent a request, so the later checks compare with this
    // count and not with zero.
    const size_t loads = rig.engine.indexes(Kind::recentFiles).size();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_EQ(rig.engine.indexes(Kind::recentFiles).size(), loads);  // empty query, empty list: nothing
    rig.engine.answerHits(rig.engine.indexes(Kind::recentFiles).back(), landed(2));
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_EQ(rig.engine.indexes(Kind::recentFiles).size(), loads + 1);
    // A query of spaces only still searches again.
    rig.type(QStringLiteral("  "));
    // Read after the typing, so the search started by the typing itself is not counted and the
    // difference of one belongs to the tag change.
    const qint64 generation = rig.panel->generation();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_EQ(rig.panel->generation(), generation + 1);
}

TEST(SearchPanelObservers, PillsAndScopesEditTheQuery)
{
    PanelRig rig;
    rig.type(QStringLiteral("pdf budget"));
    ASSERT_FALSE(rig.panel->activePills().isEmpty());
    ASSERT_TRUE(rig.panel->activeFilters().kinds.has_value());
    // Removing a pill edits the query text, and the filters follow from what is left: without the
    // word "pdf" there is no kind filter any more.
    rig.panel->removePill(rig.panel->activePills().front());
    EXPECT_FALSE(rig.panel->query().contains(QStringLiteral("pdf")));
    EXPECT_FALSE(rig.panel->activeFilters().kinds.has_value());

    rig.host.downloadsFolder = [] { return QStringLiteral("/home/user/Downloads"); };
    // The new controller is built before the assignment destroys the old one, so for a moment both
    // exist on the same engine, host and clock. The new one starts without the query typed above.
    rig.panel = std::make_unique<SearchPanelController>(rig.engine, rig.host, rig.clock);
    rig.panel->jumpToDownloads();
    EXPECT_EQ(rig.panel->query(), QStringLiteral("in:\"/home/user/Downloads\""));
    const qint64 generation = rig.panel->generation();
    rig.panel->jumpToDownloads();
    EXPECT_EQ(rig.panel->generation(), generation);  // same text: no new search
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Scoped to Downloads"));

    // Choosing a folder replaces the scope set by the jump instead of adding a second one. The
    // query now ends in a space, so that words typed next stand apart from the scope.
    rig.panel->applyFolderScope(QStringLiteral("/home/user/Documents/Tax \"2024\""));
    EXPECT_EQ(rig.panel->query(), QStringLiteral("in:\"/home/user/Documents/Tax \"2024\"\" "));
    rig.panel->applyFolderScope(QStringLiteral("/srv/elsewhere"));
    EXPECT_EQ(rig.panel->note(), QStringLiteral("\u201Celsewhere\u201D isn't in your indexed folders"));
    // nullopt stands for no folder to scope to; the panel then answers with a note.
    rig.panel->applyFolderScope(std::nullopt);
    EXPECT_EQ(rig.panel->note(), QStringLiteral("No open file manager folder found"));
}

TEST(SearchPanelObservers, ViewSettingsComeFromTheDefaults)
{
    UserDefaults& defaults = UserDefaults::standard();
    // The values are stored before the rig creates its controller, which reads them. "Gallery" is
    // no known mode and falls back to the list. 360.1 is just above the largest card size and
    // gives the default of 200, not 360. The missing cardless setting counts as on.
    defaults.setText(QStringLiteral("hudViewMode"), QStringLiteral("Gallery"));
    defaults.setDouble(QStringLiteral("hudGridCardSize"), 360.1);
    defaults.remove(QStringLiteral("hudIsCardlessGrid"));
    PanelRig rig;
    EXPECT_EQ(rig.panel->viewMode(), PanelViewMode::list);
    EXPECT_EQ(rig.panel->gridCardSize(), 200);
    EXPECT_TRUE(rig.panel->isCardlessGrid());
    rig.panel->setGridCardSize(350);
    // Zooming in from 350 stops at the limit of 360, and a second zoom changes nothing.
    rig.panel->zoomInGrid();
    EXPECT_EQ(rig.panel->gridCardSize(), 360);
    rig.panel->zoomInGrid();
    EXPECT_EQ(rig.panel->gridCardSize(), 360);
    rig.panel->setViewMode(PanelViewMode::grid);
    // Changes made through the controller are written to the defaults at once, without a separate
    // save.
    EXPECT_EQ(defaults.text(QStringLiteral("hudViewMode")), QStringLiteral("grid"));
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("hudGridCardSize")), 360.0);
}

TEST(SearchPanelObservers, ShowingPreservedOrFresh)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.type(QStringLiteral("report"));
    // Hiding starts a fade, and finishFade() plays its end, so the next show() begins from a
    // window that is really hidden.
    rig.panel->hide();
    rig.window->finishFade();
    // Hidden while only word rows were up: search again on the way back.
    const qint64 generation = rig.panel->generation();
    rig.panel->show(true);
    EXPECT_EQ(rig.panel->generation(), generation + 1);
    EXPECT_EQ(rig.panel->query(), QStringLiteral("report"));
    // The panel is still open here: a fresh show clears the query even without a hide before it.
    rig.panel->show(false);
    EXPECT_TRUE(rig.panel->query().isEmpty());
    EXPECT_EQ(rig.panel->phase(), SearchPhase::empty);
}

// The file has a video's name but holds plain text, so decoding must fail, and the failure must
// still reach the callback as a null image.
TEST(PanelVideoStill, DecodesOffTheCallingThreadAndGivesNothingForANonVideo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("not-a-video.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not a film");
    // Closing writes out what QFile still buffers, so the decoder finds the full text on disk.
    file.close();
    // A film of ten seconds gives the picture at one second, one of 1.5 seconds the picture at its
    // middle, 0.75. A film shorter than a second, or of unknown length, gives its very start.
    EXPECT_EQ(PanelVideoStill::representativeTime(10), 1.0);
    EXPECT_EQ(PanelVideoStill::representativeTime(1.5), 0.75);
    EXPECT_EQ(PanelVideoStill::representativeTime(0.8), 0.0);
    EXPECT_EQ(PanelVideoStill::representativeTime(std::nullopt), 0.0);

    QObject context;
    bool answered = false;
    // Starts as a real picture of one pixel, so the isNull() check at the end passes only if the
    // callback has replaced it.
    QImage still(1, 1, QImage::Format_RGB32);
    QThread* answeredOn = nullptr;
    PanelVideoStill::extract(path, 1.0, &context, [&](QImage image) {
        answered = true;
        still = image;
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answered);  // never on the caller's stack
    // The answer arrives through this thread's event loop, so the wait has to process events;
    // sleeping would never see it. Ten seconds bound the wait if no answer comes.
    QElapsedTimer timer;
    timer.start();
    while (!answered && timer.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(still.isNull());
    // Only the decoding leaves this thread. The callback runs back on it, which is why the plain
    // local variables above need no lock.
    EXPECT_EQ(answeredOn, QThread::currentThread());
}
