// The sidebar's indexing card: when the sidebar shows it, what it shows
// (symbol, button, help, the settings tab a click opens) for each state of
// the engine, and what its button and a click on it do, through the card
// the sidebar makes.
#include "studio/sidebar/SidebarIndexingCard.h"

#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release straight to the given widget, whatever child lies under the point.
// The release carries NoButton as its held buttons, since the left button is already up by then.
// Both calls return after delivery, so the result can be checked at once.
void clickAt(QWidget* widget, QPoint point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

using Face = SidebarIndexingCard::Face;
using Button = Face::Button;
using Tint = Face::Tint;

// The starting point of each status in these tests: idle, with everything else at its default. A
// case then changes only the fields it is about.
IndexStatus idle()
{
    IndexStatus status;
    status.activity = IndexActivity::idle();
    return status;
}

// The counts matter only for a download in progress: 5 received of 10 gives a fraction of one
// half. With both left at zero there is no total to divide by.
DownloadState downloadIn(DownloadState::Phase phase, qint64 received = 0, qint64 total = 0)
{
    DownloadState download;
    download.phase = phase;
    download.received = received;
    download.total = total;
    return download;
}

// Each case gets its own rig, because the folders come from the settings the rig is built with.
// The section is handed to shouldShow directly, so nothing has to be navigated first.
TEST(SidebarIndexingCard, ShowsWhileTheLibraryNeedsAttention)
{
    TempFolder scratch;
    const QString here = scratch.file(QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(here));
    // This folder is only named, never created, so the loop below reports it as unreadable.
    const QString gone = scratch.file(QStringLiteral("Gone"));
    const StudioNavSection images = StudioNavSection::library(ResultGroupKind::images);

    struct Case {
        const char* name;
        QStringList roots;
        StudioNavSection section;
        // May be empty, for cases where only the download differs from a plain idle state.
        std::function<void(IndexStatus&)> change;
        DownloadState download;
        bool shown;
    };
    // Used by the cases that are not about the download, so that a missing model cannot be the
    // reason a card shows.
    const auto ready = downloadIn(DownloadState::Phase::ready);
    const Case cases[] = {
        // The preparation page speaks for the library: no card, even while indexing.
        {"preparation page while indexing", {here}, StudioNavSection::library(),
         [](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 9); }, ready, false},
        {"no folders, indexing", {}, images, [](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 9); }, ready,
         false},
        {"known progress", {here}, images, [](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 9); }, ready,
         true},
        {"download with a fraction", {here}, images, {}, downloadIn(DownloadState::Phase::downloading, 5, 10), true},
        {"download needed", {here}, images, {}, downloadIn(DownloadState::Phase::needed), true},
        {"download failed", {here}, images, {}, downloadIn(DownloadState::Phase::failed), true},
        {"starting", {here}, images, [](IndexStatus& s) { s.activity = {IndexActivity::Kind::starting}; }, ready, true},
        {"syncing", {here}, images, [](IndexStatus& s) { s.activity = {IndexActivity::Kind::syncing}; }, ready, true},
        {"indexing without a total", {here}, images, [](IndexStatus& s) { s.activity = IndexActivity::indexing(0, 0); },
         ready, true},
        // Failed is not busy: with the model ready and nothing waiting, no card.
        {"failed", {here}, images, [](IndexStatus& s) { s.activity = IndexActivity::failed(QStringLiteral("x")); },
         ready, false},
        {"held on battery with unfinished files", {here}, images,
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("on battery");
             s.unfinished = 1;
             // Searchable files make the library count as ready. The idle cases below show the
             // difference: three pending files bring the card when nothing is searchable, but not
             // when five files are. Here, then, it is the hold that brings it.
             s.searchable = 5;
         },
         ready, true},
        {"held for Low Power Mode with code waiting", {here}, images,
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("Low Power Mode");
             // Waiting code counts as held work just as unfinished files do, even with no
             // unfinished file at all.
             s.code.pending = 2;
             s.searchable = 5;
         },
         ready, true},
        {"held while warm with nothing waiting", {here}, images,
         [](IndexStatus& s) {
             // A hold with no work behind it is not enough for a card: this case differs from the
             // ones above by having neither unfinished files nor waiting code.
             s.waitingFor = QStringLiteral("Mac is warm");
             s.searchable = 5;
         },
         ready, false},
        {"another reason with unfinished files", {here}, images,
         [](IndexStatus& s) {
             // The reason is compared with its exact spelling. With capitals it is not recognised
             // as a battery hold, so the unfinished file does not bring the card.
             s.waitingFor = QStringLiteral("On Battery");
             s.unfinished = 1;
             s.searchable = 5;
         },
         ready, false},
        {"paused with nothing pending", {here}, images,
         [](IndexStatus& s) {
             // Being paused shows the card by itself, with nothing pending and a ready library,
             // which keeps the button for resuming within reach.
             s.paused = true;
             s.searchable = 5;
         },
         ready, true},
        {"idle, nothing pending, ready", {here}, images, [](IndexStatus& s) { s.searchable = 5; }, ready, false},
        {"idle, pending, library ready", {here}, images,
         [](IndexStatus& s) {
             s.pending = 3;
             s.searchable = 5;
         },
         ready, false},
        {"idle, pending, library not ready", {here}, images, [](IndexStatus& s) { s.pending = 3; }, ready, true},
        {"idle, pending, every folder unavailable", {gone}, images, [](IndexStatus& s) { s.pending = 3; }, ready,
         false},
        {"idle, pending, no folders, on a settings page", {}, StudioNavSection::settings(SettingsTab::general),
         [](IndexStatus& s) { s.pending = 3; }, ready, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.roots = c.roots;
        StudioWindowRig rig({}, settings);
        IndexStatus status = idle();
        // Calling an empty std::function throws, so cases without a change must skip this.
        if (c.change) c.change(status);
        // The engine reports the folders it cannot read.
        for (const QString& root : c.roots)
            if (!QFileInfo(root).isDir()) status.unreadableRoots << root;
        rig.appModel->setStatus(status);
        rig.appModel->setDownload(c.download);
        EXPECT_EQ(SidebarIndexingCard::shouldShow(c.section, *rig.search, *rig.appModel), c.shown);
    }
}

// faceFor works from its three arguments alone, so no rig or widget is needed. The cases also fix
// which state wins when several hold at once: paused comes before a battery hold, and progress
// takes the symbol from a battery hold but not from a pause.
TEST(SidebarIndexingCard, FaceFollowsTheEngineState)
{
    struct Case {
        const char* name;
        std::function<void(IndexStatus&)> change;
        // Passed apart from the status, so a case can give progress to an idle engine. No value
        // means that no progress is shown; any value shows it, even while paused.
        std::optional<double> progress;
        bool downloadReady;
        QString symbol;
        Tint tint;
        Button button;
        SettingsTab click;
        bool pulses;
    };
    // The battery hold with files waiting, shared by the cases that add a pause, a schedule or
    // progress to it.
    const auto battery = [](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 4;
    };
    const Case cases[] = {
        {"pending files", [](IndexStatus& s) { s.pending = 2; }, std::nullopt, true, QStringLiteral("clock"),
         Tint::secondary, Button::pause, SettingsTab::folders, false},
        {"paused, nothing pending", [](IndexStatus& s) { s.paused = true; }, std::nullopt, true,
         QStringLiteral("pause.circle.fill"), Tint::secondary, Button::resume, SettingsTab::folders, false},
        {"paused with progress and the model missing", [](IndexStatus& s) { s.paused = true; }, 0.5, false,
         QStringLiteral("pause.circle.fill"), Tint::secondary, Button::resume, SettingsTab::folders, false},
        {"paused on battery", [&](IndexStatus& s) {
             battery(s);
             // The pause replaces everything the hold would show: the symbol, the orange tint, the
             // Index Now button and the engine tab that a click would open.
             s.paused = true;
         },
         std::nullopt, true, QStringLiteral("pause.circle.fill"), Tint::secondary, Button::resume,
         SettingsTab::folders, false},
        {"battery hold", battery, std::nullopt, true, QStringLiteral("bolt.slash"), Tint::orange, Button::indexNow,
         SettingsTab::engine, false},
        {"battery hold, only code waiting",
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("on battery");
             // Pending files are zero here, so waiting code alone is enough to offer Index Now. In
             // the next case nothing waits and the button goes, while the symbol and the tab stay.
             s.code.pending = 3;
         },
         std::nullopt, true, QStringLiteral("bolt.slash"), Tint::orange, Button::indexNow, SettingsTab::engine, false},
        {"battery hold, nothing waiting", [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery"); },
         std::nullopt, true, QStringLiteral("bolt.slash"), Tint::orange, Button::none, SettingsTab::engine, false},
        {"battery with a schedule", [&](IndexStatus& s) {
             battery(s);
             // Setting heldUntil turns the battery face into the ordinary waiting one: a clock, no
             // orange, Pause in place of Index Now, and the folders tab in place of the engine
             // tab.
             s.heldUntil = 1e9;
         },
         std::nullopt, true, QStringLiteral("clock"), Tint::secondary, Button::pause, SettingsTab::folders, false},
        {"battery with a schedule, nothing waiting",
         [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("on battery");
             s.heldUntil = 1e9;
         },
         std::nullopt, true, QStringLiteral("clock"), Tint::secondary, Button::none, SettingsTab::folders, false},
        {"Low Power Mode", [](IndexStatus& s) {
             // Shares the symbol and tint of a battery hold, but the button is Pause and a click
             // opens the folders tab. Index Now belongs to the battery hold.
             s.waitingFor = QStringLiteral("Low Power Mode");
             s.unfinished = 1;
         },
         std::nullopt, true, QStringLiteral("bolt.slash"), Tint::orange, Button::pause, SettingsTab::folders, false},
        {"warm", [](IndexStatus& s) {
             s.waitingFor = QStringLiteral("Mac is warm");
             s.pending = 1;
         },
         std::nullopt, true, QStringLiteral("thermometer.medium"), Tint::orange, Button::pause, SettingsTab::folders,
         false},
        {"reason in another case", [](IndexStatus& s) { s.waitingFor = QStringLiteral("On Battery"); }, std::nullopt,
         true, QStringLiteral("clock"), Tint::secondary, Button::none, SettingsTab::folders, false},
        {"downloading with a fraction", {}, 0.4, false, QStringLiteral("arrow.down.circle.fill"), Tint::accent,
         Button::pause, SettingsTab::folders, false},
        {"download needed", {}, std::nullopt, false, QStringLiteral("arrow.down.circle.fill"), Tint::accent,
         Button::none, SettingsTab::folders, false},
        {"indexing with progress", [](IndexStatus& s) { s.activity = IndexActivity::indexing(4, 10); }, 0.4, true,
         QStringLiteral("arrow.triangle.2.circlepath"), Tint::accent, Button::pause, SettingsTab::folders, true},
        {"progress while on battery", battery, 0.4, true, QStringLiteral("arrow.triangle.2.circlepath"), Tint::accent,
         Button::indexNow, SettingsTab::engine, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexStatus status = idle();
        if (c.change) c.change(status);
        const Face face = SidebarIndexingCard::faceFor(status, c.progress, c.downloadReady);
        EXPECT_EQ(face.symbol, c.symbol);
        EXPECT_EQ(face.symbolTint, c.tint);
        EXPECT_EQ(face.button, c.button);
        // The tab is worked out from the finished face, so what a click opens cannot differ from
        // the state being shown.
        EXPECT_EQ(face.clickTab(), c.click);
        EXPECT_EQ(face.pulses, c.pulses);
        EXPECT_EQ(face.showsProgress, c.progress.has_value());
        // The circling arrows are the one symbol drawn at size 10 and bold; the other symbols in
        // the table are size 11 and not bold.
        const bool progressSymbol = c.symbol == u"arrow.triangle.2.circlepath";
        EXPECT_EQ(face.symbolSize, progressSymbol ? 10 : 11);
        EXPECT_EQ(face.symbolBold, progressSymbol);
    }
}

// Each face is default-made with just the button set, which shows that title, help and accent
// depend on that one field. Button::none gives empty texts, not placeholder words.
TEST(SidebarIndexingCard, ButtonAndHelpTexts)
{
    struct Case {
        Button button;
        QString title;
        QString help;
        bool accent;
    };
    const Case cases[] = {
        {Button::resume, QStringLiteral("Resume"), QStringLiteral("Resume background indexing"), true},
        {Button::indexNow, QStringLiteral("Index Now"), QStringLiteral("Index waiting files now on battery"), true},
        {Button::pause, QStringLiteral("Pause"), QStringLiteral("Pause background indexing"), false},
        {Button::none, QString(), QString(), false},
    };
    for (const Case& c : cases) {
        Face face;
        face.button = c.button;
        EXPECT_EQ(face.buttonTitle(), c.title);
        EXPECT_EQ(face.buttonHelp(), c.help);
        EXPECT_EQ(face.buttonIsAccent(), c.accent);
    }
    Face face;
    // The help of the card as a whole follows batteryHold, not the button, and names the settings
    // page that a click leads to.
    face.batteryHold = true;
    EXPECT_EQ(face.help(), QStringLiteral("Click to review Power & Battery settings"));
    face.batteryHold = false;
    EXPECT_EQ(face.help(), QStringLiteral("Click to view folders and indexing status in Settings"));
}

// The card as the sidebar makes it, over the recording controller.
struct CardRig {
    // The order matters: the settings need their folder before the rig is built from them, and the
    // card needs the rig's context. The download is set to ready so that, in the tests below, only
    // the status changes what the card shows.
    CardRig()
    {
        settings.roots = {scratch.path()};
        rig = std::make_unique<StudioWindowRig>(std::function<void(UserDefaults&)>{}, settings);
        rig->appModel->setDownload(downloadIn(DownloadState::Phase::ready));
        card = std::make_unique<SidebarIndexingCard>(*rig->context);
        card->resize(260, 48);
        card->show();
    }
    // Begins from idle on each call, so nothing set by an earlier status carries over. A test that
    // wants a hold to continue must set its reason again.
    void setStatus(const std::function<void(IndexStatus&)>& change)
    {
        IndexStatus status = idle();
        change(status);
        rig->appModel->setStatus(status);
    }
    // Members are destroyed in reverse order: the card first, then the rig whose context it was
    // made from, and the scratch folder last. Reordering them would break that.
    TempFolder scratch;
    AppSettings settings;
    std::unique_ptr<StudioWindowRig> rig;
    std::unique_ptr<SidebarIndexingCard> card;
};

TEST(SidebarIndexingCardView, ButtonCallsTheEngineAndFollowsEachStatusChange)
{
    CardRig c;
    c.setStatus([](IndexStatus& s) { s.paused = true; });
    // The same button is followed through the whole test. The card must change its text and
    // visibility in place as each new status arrives.
    QAbstractButton* button = c.card->button();
    ASSERT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("Resume"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Resume background indexing"));
    EXPECT_EQ(c.card->statusText(), c.rig->appModel->statusLine());
    clickAt(button, QPoint(2, 2));
    // One call with false, which is a resume. The rig's recording controller keeps the calls in
    // order, so later checks compare the whole history.
    EXPECT_EQ(c.rig->app.pausedCalls, std::vector<bool>{false});
    // The button's click is not also a click on the card.
    EXPECT_NE(c.rig->search->navSection().kind(), StudioNavSection::Kind::settings);

    c.setStatus([](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 3;
    });
    EXPECT_EQ(button->text(), QStringLiteral("Index Now"));
    button->click();
    EXPECT_EQ(c.rig->app.indexNowCount, 1);

    c.setStatus([](IndexStatus& s) { s.pending = 3; });
    EXPECT_EQ(button->text(), QStringLiteral("Pause"));
    button->click();
    // The list has grown only by the true from Pause. The Index Now click in between left it
    // alone, so that button does not resume or pause the engine.
    EXPECT_EQ(c.rig->app.pausedCalls, (std::vector<bool>{false, true}));

    // With nothing pending there is nothing to pause, so the button goes. isHidden is asked
    // because it tells of the widget itself being hidden, whatever its parent's state.
    c.setStatus([](IndexStatus& s) { s.searchable = 3; });
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(c.card->progressBar()->isHidden());
}

TEST(SidebarIndexingCardView, ClickOpensTheSettingsTabOfTheStateShown)
{
    CardRig c;
    c.setStatus([](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 3;
    });
    EXPECT_EQ(c.card->toolTip(), QStringLiteral("Click to review Power & Battery settings"));
    // The card is 48 high, so this is its middle line, near the left edge. The events go to the
    // card itself, not to its button.
    clickAt(c.card.get(), QPoint(30, 24));
    EXPECT_EQ(c.rig->search->navSection(), StudioNavSection::settings(SettingsTab::engine));
    // Opening the settings adds to the navigation history, so the user can return to where the
    // click was made.
    EXPECT_TRUE(c.rig->search->canGoBack());

    c.setStatus([](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 3;
        // Same reason and same pending files, but now with heldUntil set. The help text and the
        // tab must both change, even though a settings page is already open.
        s.heldUntil = 2e9;
    });
    EXPECT_EQ(c.card->toolTip(), QStringLiteral("Click to view folders and indexing status in Settings"));
    clickAt(c.card.get(), QPoint(30, 24));
    EXPECT_EQ(c.rig->search->navSection(), StudioNavSection::settings(SettingsTab::folders));
    // Neither click on the card reached the engine; only the button is allowed to do that.
    EXPECT_TRUE(c.rig->app.pausedCalls.empty());
    EXPECT_EQ(c.rig->app.indexNowCount, 0);
}

TEST(SidebarIndexingCardView, ProgressBarAndPulseWhileWorkRuns)
{
    // Pulsing depends on these process-wide flags, so they are given known values before the card
    // is made.
    PlatformFlags::shared().setReduceMotion(false);
    PlatformFlags::shared().setLowPowerMode(false);
    CardRig c;
    c.setStatus([](IndexStatus& s) { s.activity = IndexActivity::indexing(25, 100); });
    EXPECT_FALSE(c.card->progressBar()->isHidden());
    // The bar counts in thousandths: 25 of 100 is 0.25, which gives 250.
    EXPECT_EQ(c.card->progressBar()->value(), 250);
    EXPECT_TRUE(c.card->isPulsing());

    // Under reduce motion the symbol holds still, and pulses again once it is off.
    PlatformFlags::shared().setReduceMotion(true);
    // No new status was sent, so the card has to follow the flag's change by itself.
    EXPECT_FALSE(c.card->isPulsing());
    PlatformFlags::shared().setReduceMotion(false);
    EXPECT_TRUE(c.card->isPulsing());

    c.setStatus([](IndexStatus& s) {
        s.activity = IndexActivity::indexing(25, 100);
        // The engine still reports indexing at 25 of 100, yet the pause wins: the pulse stops and
        // the pause symbol takes the place of the arrows.
        s.paused = true;
    });
    EXPECT_FALSE(c.card->isPulsing());
    EXPECT_EQ(c.card->face().symbol, QStringLiteral("pause.circle.fill"));
}

} // namespace

#include "components/ApplicationAppearance.h"
#include "support/TestSupport.h"

#include <QVBoxLayout>

namespace {

// The card during a battery hold, on the sidebar's colour, light and dark;
// written to TALLOWMERE_SHOTS as sidebar-card-battery-<light|dark>.png.
TEST(SidebarIndexingCardShots, BatteryHold)
{
    CardRig c;
    c.setStatus([](IndexStatus& s) {
        s.waitingFor = QStringLiteral("on battery");
        s.pending = 214;
        s.searchable = 1030;
    });
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    c.card->setParent(&host);
    // Setting a parent hides a widget in Qt, so the card has to be shown again even though CardRig
    // already showed it.
    c.card->show();
    layout->addWidget(c.card.get());
    // The height is the card's own preferred one, so the picture holds the card and no empty space
    // below it.
    host.resize(272, c.card->sizeHint().height());
    host.show();
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::finderSidebar().resolve(appearance));
        host.setPalette(palette);
        // Runs the event loop up to the limit, since the condition is never true, so that the new
        // palette is in place before the picture is taken.
        StudioWindowRig::spinUntil([] { return false; }, 100);
        const QImage shot = host.grab().toImage();
        EXPECT_GE(distinctColours(shot, 10), 10) << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/sidebar-card-battery-%1.png").arg(look));
        }
    }
    // The host is destroyed before the CardRig and deletes its children. Without this the card
    // would be deleted twice, once by the host and once by its unique_ptr.
    c.card->setParent(nullptr);
    // Gives up the chosen appearance and returns the application to light, as both are shared with
    // the tests that run afterwards.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
