// The controller's folder operations, settings setters and URL routes,
// against logging stand-ins for the engine and the windows.
#include "shell/AppController.h"

#include "Platform/UserDefaults.h"
#include "components/ThumbnailBucket.h"
#include "components/ThumbnailDiskCache.h"
#include "components/Thumbnails.h"
#include "playback/VideoScrubCache.h"
#include "prefs/SecretVaultManager.h"
#include "previewrender/Previews.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "prefs/CoreNotifications.h"
#include "shelf/FloatingStagingHUDController.h"
#include "collections/CollectionsStore.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/FolderHealth.h"
#include "appcore/StudioNotifications.h"
#include "shell/LinkQuestion.h"
#include "shell/ShellLinkRecorder.h"
#include "ShellTestSupport.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QKeyEvent>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Each test drives a real AppController built over a temporary folder, its own settings store and
// a recorder that stands in for the engine and the windows. The outcome is read from the model,
// from the store, or from the recorder's list of call strings. Reports from the engine side are
// handed in through the recorder's handlers, in some tests from another thread, and the event loop
// is then pumped so that queued work runs before the checks. The shelf, pins, recents, collections
// and picture caches are shared by the whole process, so tests that fill those stores also empty
// them.
struct Fixture {
    // Members are destroyed in reverse order, so the controller goes before the recorder and the
    // store it was given, and the temporary folder goes after them all.
    TempFolder dir;
    UserDefaults store{QStringLiteral("Controller"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;
    QStringList picked;

    explicit Fixture(const QStringList& roots = {}) {
        AppSettings settings;
        settings.roots = roots;
        settings.onboarded = true;
        // Fixed answers keep the real machine's power saver and heat out of the tests; the battery
        // test builds a second controller with answers it can change.
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false);
        // The picker answers at once, without a dialog, and hands over whatever picked holds at
        // that moment. It captures the fixture itself, so the fixture has to stay where it was
        // built.
        app->setFolderPicker([this](QWidget*, const QString&, std::function<void(const QStringList&)> then) { then(picked); });
    }
    // The folder is made first because canonicalPath gives an empty string for a path that does
    // not exist. Links in the temporary path are resolved, so the result can be compared directly
    // with the roots the controller stores.
    QString folder(const QString& name) {
        const QString path = dir.file(name);
        QDir().mkpath(path);
        return QDir(path).canonicalPath();
    }
    // Keeps the order of the log, so last() is the newest matching call. The match is on leading
    // text only: "toast" finds toasts of every wording.
    QStringList calls(const QString& prefix) const {
        QStringList result;
        for (const QString& call : shellLinks.calls)
            if (call.startsWith(prefix)) result << call;
        return result;
    }
};

TEST(AppController, ApplyFoldersDropsCoveredFoldersAndSavesOnce) {
    Fixture f;
    const QString a = f.folder("A"), b = f.folder("A/B");
    // A/B lies inside A, so {A, A/B} comes down to {A}, and the engine hears of the reduced list
    // in one call rather than once per folder.
    f.app->applyFolders({a, b}, std::nullopt, std::nullopt);
    EXPECT_EQ(f.app->model().settings().roots, QStringList{a});
    EXPECT_EQ(f.store.stringArray("roots"), QStringList{a});
    EXPECT_EQ(f.calls("engine setFolders").size(), 1);
    // The same folders written differently change nothing.
    f.app->applyFolders({a + QStringLiteral("/"), b}, std::nullopt, std::nullopt);
    // A symbolic link to A stands for the same folder. The count below still being 1 covers both
    // repeats, the trailing slash and the link.
    QFile::link(a, f.dir.file("linkA"));
    f.app->applyFolders({f.dir.file("linkA")}, std::nullopt, std::nullopt);
    EXPECT_EQ(f.calls("engine setFolders").size(), 1);
    // A skipped folder between them keeps both.
    const QString x = f.folder("A/X"), deep = f.folder("A/X/B");
    // With A/X skipped, A no longer reaches A/X/B, so dropping A/X/B as covered would lose it from
    // the index.
    f.app->applyFolders({a, deep}, QStringList{x}, std::nullopt);
    EXPECT_EQ(f.app->model().settings().roots, (QStringList{a, deep}));
    EXPECT_EQ(f.app->model().settings().excludedFolders, QStringList{x});
}

TEST(AppController, AddFolderToasts) {
    Fixture f;
    // Projects2 begins with the text of Projects but is not inside it, so coverage has to be
    // judged by whole path parts. Only Projects/x counts as covered.
    const QString projects = f.folder("Projects"), inside = f.folder("Projects/x"), other = f.folder("Projects2");
    f.app->applyFolders({projects}, std::nullopt, std::nullopt);
    EXPECT_FALSE(f.app->addFolder(projects + "/"));
    EXPECT_FALSE(f.app->addFolder(inside));
    EXPECT_TRUE(f.app->addFolder(other));
    // The whole list is compared, so each addFolder call, refused or not, must give exactly one
    // toast, in the order of the calls. Toasts name a folder by its last path part.
    EXPECT_EQ(f.calls("toast"), (QStringList{"toast \"'Projects' is already indexed\" checkmark.circle",
                                             "toast \"'x' is already covered by 'Projects'\" info.circle",
                                             "toast \"Added 'Projects2' \u2014 indexing started\" folder.badge.plus"}));
}

// A file where a chosen folder was needs the user's hand like a folder
// without permission: only gone folders are cleaned.
TEST(AppController, CleanMissingFoldersRemovesGoneFoldersOnly) {
    Fixture f;
    const QString kept = f.folder("kept");
    const QString file = f.dir.file("plain.txt");
    QFile plain(file);
    plain.open(QIODevice::WriteOnly);
    plain.close();
    // This path is never created, so of the three roots one is a real folder, one is a plain file
    // and one is nothing at all: two are unavailable, but only the last is gone.
    const QString gone = f.dir.file("gone");
    f.app->applyFolders({kept, file, gone}, std::nullopt, std::nullopt);
    // Each root is checked on the spot, so the count that follows does not depend on a background
    // check still under way.
    for (const QString& root : f.app->model().settings().roots) FolderHealth::shared().checkNow(root);
    EXPECT_EQ(f.app->model().unavailableRoots().size(), 2);
    f.app->removeAllUnavailableFolders();
    EXPECT_EQ(f.app->model().settings().roots, (QStringList{kept, file}));
    EXPECT_EQ(f.calls("toast").last(), "toast \"Cleaned missing folders from search\" trash");
    // Second round with only the plain file unavailable: nothing is left to clean, so the roots
    // stay as they are and the toast changes to the one about permission.
    for (const QString& root : f.app->model().settings().roots) FolderHealth::shared().checkNow(root);
    f.app->removeAllUnavailableFolders();
    EXPECT_EQ(f.app->model().settings().roots, (QStringList{kept, file}));
    EXPECT_EQ(f.calls("toast").last(), "toast \"Unavailable folders need read permission before they can be searched\" lock.triangle.fill");
}

TEST(AppController, SkipFoldersOutsideTheRootsAreRefused) {
    Fixture f;
    const QString a = f.folder("a"), inside = f.folder("a/sub"), outside = f.folder("b");
    f.app->applyFolders({a}, std::nullopt, std::nullopt);
    // Folder b is under no root, so the request leaves the skip list empty and says why. The next
    // call, with a/sub, goes through.
    f.app->setExcluded({outside});
    EXPECT_TRUE(f.app->model().settings().excludedFolders.isEmpty());
    EXPECT_EQ(f.calls("toast").last(), "toast \"Only subfolders inside your indexed folders can be skipped\" info.circle");
    f.app->setExcluded({inside});
    EXPECT_EQ(f.app->model().settings().excludedFolders, QStringList{inside});
}

TEST(AppController, CodeFolderRemovalKeepsSiblingSkips) {
    Fixture f;
    // The name codex starts with the text code. Matching by plain prefix would make the removal of
    // code take codex/build out of the skips as well.
    const QString code = f.folder("code"), build = f.folder("code/build"), codex = f.folder("codex"), codexBuild = f.folder("codex/build");
    f.app->applyCodeFolders({code, codex}, {build, codexBuild});
    // The skip inside the removed folder, code/build, goes with it; codex and its own skip stay.
    f.app->removeCodeFolder(code);
    EXPECT_EQ(f.app->model().settings().codeRoots, QStringList{codex});
    EXPECT_EQ(f.app->model().settings().codeExcluded, QStringList{codexBuild});
}

TEST(AppController, ExcludedTypesAreNormalised) {
    Fixture f;
    // The text is split at commas and spaces, "*." and "." are taken off the front, and the rest
    // is lowercased and sorted: "*.PSD, .tmp log" gives psd, tmp, log and is stored as log, psd,
    // tmp.
    f.app->setExcludedTypes(QStringLiteral("*.PSD, .tmp log"));
    EXPECT_EQ(f.store.stringArray("excludedTypes"), (QStringList{"log", "psd", "tmp"}));
    // The count is noted rather than assumed. The second text differs only in order and case, so
    // it normalises to the same list and the engine must not be called again.
    const qsizetype engineCalls = f.calls("engine setFolders").size();
    f.app->setExcludedTypes(QStringLiteral("TMP psd LOG"));
    EXPECT_EQ(f.calls("engine setFolders").size(), engineCalls);
}

TEST(AppController, RecheckFindsFoldersThatCameBack) {
    Fixture f;
    const QString back = f.folder("back");
    IndexStatus status;
    // Two of the three paths exist on disk, back and returned, one in each list. still-gone is
    // never created and has to remain in its list.
    status.unreadableRoots = {back, f.dir.file("still-gone")};
    status.missingRoots = {f.folder("returned")};
    f.app->model().setStatus(status);
    // Nothing checked yet: nothing came back.
    EXPECT_FALSE(f.app->recheckUnreadableRoots());
    // Answers are planted rather than checked on disk. All three paths first get the default
    // answer, then the loop below overwrites two of them with true, which leaves still-gone as the
    // one not available.
    for (const QString& path : status.unreadableRoots + status.missingRoots) FolderHealth::shared().setAnswerForTesting(path, FolderHealth::Answer{});
    for (const QString& path : {back, status.missingRoots[0]}) FolderHealth::shared().setAnswerForTesting(path, {true, std::nullopt});
    // The same report is given once more, so the recheck starts from both full lists.
    f.app->model().setStatus(status);
    EXPECT_TRUE(f.app->recheckUnreadableRoots());
    EXPECT_EQ(f.app->model().status().unreadableRoots, QStringList{f.dir.file("still-gone")});
    EXPECT_TRUE(f.app->model().status().missingRoots.isEmpty());
    // One toast covers both lists, with the unreadable folder named before the missing one.
    EXPECT_EQ(f.calls("toast").last(), "toast \"Access restored for back, returned \u2014 indexing resumed\" lock.open.fill");
    // The restored folders have left the status, so a second recheck finds nothing new and returns
    // false, although still-gone is still listed.
    EXPECT_FALSE(f.app->recheckUnreadableRoots());
}

// A chosen folder removed while the application runs: the indexer's next
// report names it missing, and the model (the home's notice, the recovery
// hub) learns that it is gone without waiting for the window to be
// activated again; and learns as soon that it is back.
TEST(AppController, AFolderTheIndexerFindsMissingBecomesUnavailable) {
    Fixture f;
    const QString docs = f.folder("docs");
    f.app->applyFolders({docs}, std::nullopt, std::nullopt);
    // Runs queued events until the condition holds or 30 seconds have passed. It reports nothing
    // itself: after a timeout, the check that follows the call is what fails.
    const auto waitUntil = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // The check the new folder asked for has answered: it is there.
    waitUntil([&] { return !FolderHealth::shared().isChecking(docs); });
    // Asked again directly, so the assertion that docs is available rests on a fresh answer from
    // before the folder is removed.
    FolderHealth::shared().checkNow(docs);
    ASSERT_TRUE(f.app->model().unavailableRoots().isEmpty());

    ASSERT_TRUE(QDir(docs).removeRecursively());
    IndexStatus status;
    status.missingRoots = {docs};
    // The handler is reached through the EngineLink base and must have been set by the controller.
    // Calling it hands in a report the way the engine does.
    ASSERT_TRUE(static_cast<EngineLink&>(f.shellLinks).onStatus);
    static_cast<EngineLink&>(f.shellLinks).onStatus(status);
    // The report only names the folder as missing; the model may learn of it a little later, so
    // the list is awaited instead of read at once.
    waitUntil([&] { return !f.app->model().unavailableRoots().isEmpty(); });
    EXPECT_EQ(f.app->model().unavailableRoots(), QStringList{docs});

    // Back again: the next report no longer names it, and its notice goes.
    ASSERT_TRUE(QDir().mkpath(docs));
    static_cast<EngineLink&>(f.shellLinks).onStatus(IndexStatus{});
    waitUntil([&] { return f.app->model().unavailableRoots().isEmpty(); });
    EXPECT_EQ(f.app->model().unavailableRoots(), QStringList{});
}

TEST(AppController, VolumeChangesThatConcernTheFolders) {
    Fixture f({QStringLiteral("/mnt/Backup/Photos")});
    // "/mnt/Back" is the beginning of the root's text but not a folder above it, so this change
    // does not concern the root. "/mnt/Backup" does hold /mnt/Backup/Photos and is passed on.
    f.app->volumeChanged(QStringLiteral("/mnt/Back"));
    EXPECT_TRUE(f.calls("engine volumesChanged").isEmpty());
    f.app->volumeChanged(QStringLiteral("/mnt/Backup"));
    EXPECT_EQ(f.calls("engine volumesChanged").size(), 1);
    // A change that names no volume is not passed to the engine, so the count stays at 1.
    f.app->volumeChanged(std::nullopt);
    EXPECT_EQ(f.calls("engine volumesChanged").size(), 1);
}

TEST(AppController, IndexNowOnBatteryToasts) {
    Fixture f;
    // The environment's closures read these values by reference, possibly from another thread,
    // while the test changes them between requests; hence the atomics.
    std::atomic<bool> lowPower = true;
    std::atomic<ThermalState> heat = ThermalState::nominal;
    AppSettings settings;
    PowerPolicy::Environment env{[&] { return lowPower.load(); }, [&] { return heat.load(); }, [] { return false; }};
    // A second controller, logging into the same recorder. It is declared after the values its
    // environment refers to and is therefore destroyed before them.
    AppController app(settings, f.shellLinks.services(), f.store, env, false);
    app.indexNowOnBattery();
    // The toast may come after the call has returned. Each step waits for the count to reach the
    // next number, 1 to 4, so that last() cannot still be the toast of the step before.
    ASSERT_TRUE(waitFor([&] { return f.calls("toast").size() == 1; }, 30000));
    EXPECT_EQ(f.calls("toast").last(), "toast \"Turn off power saver mode to index on battery\" bolt.slash");
    // A refused request must not leave the allowance on, or indexing could start on battery once
    // power saver mode is turned off.
    EXPECT_FALSE(app.power().allowBatteryOnce);
    lowPower = false;
    app.indexNowOnBattery();
    ASSERT_TRUE(waitFor([&] { return f.calls("toast").size() == 2; }, 30000));
    EXPECT_EQ(f.calls("toast").last(), "toast \"Indexing this pass on battery\" bolt.fill");
    EXPECT_TRUE(app.power().allowBatteryOnce);
    // A warm machine waits, in the Linux wording too.
    heat = ThermalState::serious;
    app.indexNowOnBattery();
    ASSERT_TRUE(waitFor([&] { return f.calls("toast").size() == 3; }, 30000));
    EXPECT_EQ(f.calls("toast").last(), "toast \"Waiting for your computer to cool down first\" thermometer.medium");
    heat = ThermalState::nominal;
    app.indexNowOnBattery();
    ASSERT_TRUE(waitFor([&] { return f.calls("toast").size() == 4; }, 30000));
    EXPECT_TRUE(app.power().allowBatteryOnce);
    // A finished pass ends the allowance.
    IndexStatus idle;
    // An idle activity is how a report says that the pass is over; this takes back the allowance
    // given just above, which holds for a single pass.
    idle.activity = IndexActivity::idle();
    app.statusArrived(idle);
    EXPECT_FALSE(app.power().allowBatteryOnce);
}

TEST(AppController, RoutesActOnTheirTargets) {
    Fixture f;
    f.app->handleURL(QStringLiteral("tallowmere://settings?tab=roots"));
    // The link's tab name roots is translated to the window's own name, folders.
    EXPECT_TRUE(f.calls("window browse").contains("window browse settings:folders"));
    f.app->handleURL(QStringLiteral("tallowmere://panel?q=harbour"));
    EXPECT_EQ(f.shellLinks.panelQuery, QStringLiteral("harbour"));
    // With no route name the link goes to the main window, carrying its query along. The filter
    // docs is translated to the kind documents.
    f.app->handleURL(QStringLiteral("tallowmere://?q=tax&filter=docs"));
    EXPECT_EQ(f.calls("window show").last(), "window show query \"tax\" kind \"documents\"");
}

TEST(AppController, LaunchingRoutesAskFirst) {
    Fixture f;
    const QString script = f.dir.file("run.sh");
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.close();
    // The owner's execute bit makes the file a program, the case in which an open link has to be
    // confirmed.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    // The path is percent-encoded so that characters with a meaning in a URL, such as & or #, stay
    // part of the path value.
    const QString url = QStringLiteral("tallowmere://open?path=") + QString::fromUtf8(QUrl::toPercentEncoding(script));
    f.app->handleURL(url);
    // confirmAnswer has not been set yet and the recorder answers no, so neither link may act.
    EXPECT_TRUE(f.calls("engine open").isEmpty());
    f.app->handleURL(QStringLiteral("tallowmere://screenshot?mode=screen"));
    EXPECT_TRUE(f.calls("screenshot").isEmpty());
    f.shellLinks.confirmAnswer = true;
    f.app->handleURL(url);
    f.app->handleURL(QStringLiteral("tallowmere://screenshot?mode=screen"));
    // One call, not two: the link refused earlier was dropped and not kept to run after a later
    // yes.
    EXPECT_EQ(f.calls("engine open").size(), 1);
    EXPECT_EQ(f.calls("screenshot"), QStringList{"screenshot Screen -m -x"});
}

// The application's own question: Return answers it with the safe "No",
// for a program a link asked to run and for a screen capture alike.
TEST(AppController, ReturnOnALinksQuestionRefuses) {
    Fixture f;
    // The recorder's ready answer is replaced by the real dialog. Its result still goes into the
    // log, as the "-> no" entries checked below.
    f.shellLinks.confirmer = &LinkQuestion::ask;
    const QString script = f.dir.file("run.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    QStringList asked;
    // Presses Return on each question as soon as it is up.
    QTimer presser;
    // handleURL does not return until its question is answered, so the key has to come from a
    // timer that fires inside the dialog's own event loop.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer also ticks while no question is up or before the box is visible. Skipping
        // those ticks keeps the key for the right dialog, and the list of questions exact.
        if (!box || box->objectName() != QStringLiteral("linkQuestion") || !box->isVisible()) return;
        asked << box->text();
        // QDialog answers Return by clicking its default button, so the logged answer shows which
        // button is the default.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    });
    presser.start(10);
    f.app->handleURL(QStringLiteral("tallowmere://open?path=") + QString::fromUtf8(QUrl::toPercentEncoding(script)));
    f.app->handleURL(QStringLiteral("tallowmere://screenshot?mode=screen"));
    presser.stop();
    // Exactly one question per link. This is an ASSERT because the next line reads the first
    // entry.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Open \u201Crun.sh\u201D?"))) << asked[0].toStdString();
    EXPECT_EQ(f.calls("confirm"), (QStringList{"confirm \"Open \u201Crun.sh\u201D?\" -> no",
                                               "confirm \"Take a screenshot?\" -> no"}));
    EXPECT_TRUE(f.calls("engine open").isEmpty());
    EXPECT_TRUE(f.calls("screenshot").isEmpty());
}

} // namespace

TEST(AppController, TheShelfToggleReachesTheStagingPanel) {
    Fixture f;
    FloatingStagingHUDController& hud = FloatingStagingHUDController::shared();
    StagingShelfStore& shelf = StagingShelfStore::shared();
    const QString file = f.dir.file(QStringLiteral("staged.txt"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    shelf.stage(file);
    // The same notification toggles both ways: the first post presents the panel, the second
    // starts fading it out. The controller is not called directly; having been built is enough for
    // it to be listening.
    NotificationCenter::defaultCenter().post(StudioNotifications::toggleStagingHUD, {});
    EXPECT_TRUE(hud.isPresented());
    NotificationCenter::defaultCenter().post(StudioNotifications::toggleStagingHUD, {});
    EXPECT_TRUE(hud.isFadingOut());
    // Ends the fade at once, so the panel's visibility can be checked without waiting for the
    // animation.
    hud.panel()->finishAnimations();
    shelf.clear();
    EXPECT_FALSE(hud.panel()->isVisible());
}

TEST(AppController, AStageLinkStagesOntoTheShelf) {
    Fixture f;
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // The shelf is shared, so it is emptied first and holds only what the link puts there.
    shelf.clear();
    const QString file = f.dir.file(QStringLiteral("linked.txt"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    // confirmAnswer is left unset, so a question would be answered with no. The file is staged all
    // the same: this route does not depend on a confirmation.
    f.app->handleURL(QStringLiteral("tallowmere://stage?path=") + QString::fromUtf8(QUrl::toPercentEncoding(file)));
    EXPECT_TRUE(shelf.isStaged(file));
    // The panel is asked for with its 4-second dismissal (the setting decides
    // whether it shows).
    EXPECT_EQ(FloatingStagingHUDController::shared().pendingDismissal(), 4.0);
    shelf.clear();
}

TEST(AppController, AVaultedFileLeavesThePinsAndTheRecentlyOpenedFiles) {
    Fixture f;
    const QString folder = f.dir.file(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    // Two files inside the folder private, and a third whose path merely begins with the same
    // text. privateer.txt must survive when the folder is vaulted.
    for (const char* name : {"private/a.txt", "private/b.txt", "privateer.txt"}) {
        files << f.dir.file(QLatin1String(name));
        QFile made(files.back());
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    RecentlyOpenedStore& recents = RecentlyOpenedStore::shared();
    pins.pin(files);
    for (const QString& file : files) recents.recordOpen(file);
    // The payload may name the vaulted item as a path string, as here, or as a file URL, as in the
    // second post. That one names the folder, and b.txt has to go with it.
    NotificationCenter::defaultCenter().post(CoreNotifications::didVaultFile,
                                             {{CoreNotifications::objectKey, files[0]}});
    // From another thread too: the stores change on the GUI thread.
    std::thread([&] {
        NotificationCenter::defaultCenter().post(CoreNotifications::didVaultFile,
                                                 {{CoreNotifications::objectKey, QUrl::fromLocalFile(folder)}});
    }).join();
    // Joining the thread only ensures that the notification was posted. The change to the stores
    // is queued for this thread and runs here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pins.areAllPinned(QStringList{files[0]}));
    EXPECT_FALSE(pins.areAllPinned(QStringList{files[1]}));
    EXPECT_TRUE(pins.areAllPinned(QStringList{files[2]}));
    ASSERT_EQ(recents.items().size(), 1u);
    EXPECT_EQ(recents.items().front().filePath, files[2]);
    pins.unpin(files);
    recents.clearAll();
}

// A picture moved into the private collection from the window leaves
// nothing of its content or picture behind: not on the shelf, not in the
// thumbnails in memory or on disk, not in the previews' caches.
TEST(AppController, AVaultedPictureLeavesEveryPictureAndTheShelf) {
    Fixture f;
    const QString picture = f.dir.file(QStringLiteral("holiday.png"));
    QImage drawn(320, 200, QImage::Format_RGB32);
    drawn.fill(Qt::darkCyan);
    ASSERT_TRUE(drawn.save(picture));
    // Pumps events for at most 30 seconds and returns the last state of the condition, so a
    // timeout shows up at the line that waited. Inside this test it hides the helper of the same
    // name.
    const auto waitFor = [](const std::function<bool()>& ready) {
        QElapsedTimer clock;
        clock.start();
        while (!ready() && clock.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ready();
    };

    Thumbnails& thumbnails = Thumbnails::shared();
    ThumbnailDiskCache& disk = ThumbnailDiskCache::shared();
    // Loads a thumbnail of size 64 at scale 2, thus looked up under the bucket for 128, then waits
    // for the picture and for its entry on disk. The returned key is from before the move, so the
    // same entry is looked up afterwards.
    const auto show = [&](const QString& path) {
        bool loaded = false;
        thumbnails.load(path, 64, 2, [&](const QImage& image) { loaded = !image.isNull(); });
        EXPECT_TRUE(waitFor([&] { return loaded; }));
        const QString key = ThumbnailDiskCache::key(ThumbnailDiskCache::revision(path), ThumbnailBucket::bucket(64 * 2));
        EXPECT_TRUE(waitFor([&] { return !disk.load(key).isNull(); }));
        return key;
    };
    // One picture shown in an earlier run: on disk only.
    const QString earlier = f.dir.file(QStringLiteral("earlier.png"));
    ASSERT_TRUE(drawn.save(earlier));
    const QString earlierKey = show(earlier);
    // This has to come before the second picture is shown: it removes the earlier one from memory
    // and leaves its disk entry, while a later flush would empty the memory of both.
    thumbnails.flushMemory();
    // The other shown now: in memory and on disk.
    const QString diskKey = show(picture);
    EXPECT_FALSE(thumbnails.cached(picture, 64, 2).isNull());
    // Staged, previewed, scrubbed and compared.
    StagingShelfStore& shelf = StagingShelfStore::shared();
    shelf.stage(picture);
    ASSERT_TRUE(shelf.isStaged(picture));
    // Entries are planted by hand under the picture's path. The 10 used here and for the scrub
    // frame is repeated in the later lookups; with another number they could miss an entry that is
    // still there.
    Previews::shared().rememberPageCount(picture, 10, 3);
    VideoScrubCache::shared().insert(VideoScrubCache::key(picture, 1), 10, drawn);
    DuplicatePreviewLoader::load(picture);
    ASSERT_TRUE(DuplicatePreviewLoader::cachedResult(picture));

    SecretVaultManager vault(f.dir.file(QStringLiteral("vault")), false);
    vault.moveToVault(picture);
    // The controller is not called here: everything checked below must follow from the moves
    // alone. The earlier picture shows that a disk entry goes even when nothing of it is in
    // memory.
    vault.moveToVault(earlier);
    ASSERT_FALSE(QFile::exists(picture));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shelf.isStaged(picture));
    EXPECT_TRUE(thumbnails.cached(picture, 64, 2).isNull());
    EXPECT_FALSE(Previews::shared().knownPageCount(picture, 10));
    EXPECT_TRUE(VideoScrubCache::shared().frame(VideoScrubCache::key(picture, 1), 10).isNull());
    EXPECT_FALSE(DuplicatePreviewLoader::cachedResult(picture));
    // The disk picture goes in the background.
    EXPECT_TRUE(waitFor([&] { return disk.load(diskKey).isNull() && disk.load(earlierKey).isNull(); }))
        << "a thumbnail stays on disk";
    shelf.clear();
}


// A file moved outside the application, as the index's sync reports it
// (from its thread): its collection entry, pin and recently opened entry
// follow it and it is reachable; a file that is really gone stays missing.
TEST(AppController, FilesTheIndexSawMovedAreFollowedByCollectionsAndPins) {
    Fixture f;
    // The controller must have put its handler here, since the test calls it directly in place of
    // the index.
    ASSERT_TRUE(f.shellLinks.indexMoves);
    const QString docs = f.folder(QStringLiteral("docs"));
    const QString archive = f.folder(QStringLiteral("archive"));
    const QString moved = docs + QStringLiteral("/harbour.txt");
    const QString gone = docs + QStringLiteral("/recipe.txt");
    for (const QString& path : {moved, gone}) {
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("minutes");
    }
    CollectionsStore& collections = CollectionsStore::shared();
    const QUuid id = collections.createCollection(QStringLiteral("Harbour")).id;
    ASSERT_EQ(collections.add(QStringList{gone, moved}, id), 2);
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    RecentlyOpenedStore& recents = RecentlyOpenedStore::shared();
    pins.pin(QStringList{moved});
    recents.recordOpen(moved);

    // The screens hear of the move once the stores followed it.
    QStringList heardFrom, heardTo;
    // Noted inside the observer, at the moment the notice arrives. Checking the pins after the
    // event loop has run could not tell which came first.
    bool followedFirst = false;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::filesMovedOutside, [&](const QString&, const NotificationCenter::Payload& payload) {
            heardFrom = payload.value(CoreNotifications::oldPathKey).toStringList();
            heardTo = payload.value(CoreNotifications::newPathKey).toStringList();
            followedFirst = pins.areAllPinned(heardTo);
        });
    // Both the folder and the file name change, so an entry that took over only the new folder
    // would be caught by the check on its name.
    const QString now = archive + QStringLiteral("/harbour minutes.txt");
    ASSERT_TRUE(QFile::rename(moved, now));
    ASSERT_TRUE(QFile::remove(gone));
    // Reported from another thread, as the index does it. The stores and the observer are read
    // only after the queued work has run on this thread.
    std::thread([&] { f.shellLinks.indexMoves({{moved, now}}); }).join();
    QCoreApplication::processEvents();

    const ProjectCollection* collection = collections.collection(id);
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->items.size(), 2u);
    const CollectionItem* follower = nullptr;
    const CollectionItem* missing = nullptr;
    // The entries are told apart by path, not by position: the one still at recipe.txt is the
    // missing one. Had neither or both kept that path, a pointer would stay null and the next
    // assertion would stop the test.
    for (const CollectionItem& item : collection->items) (item.filePath == gone ? missing : follower) = &item;
    ASSERT_TRUE(follower && missing);
    EXPECT_EQ(follower->filePath, now);
    EXPECT_EQ(follower->fileName, QStringLiteral("harbour minutes.txt"));
    EXPECT_TRUE(follower->isAvailable());
    EXPECT_FALSE(missing->isAvailable());
    EXPECT_TRUE(pins.areAllPinned(QStringList{now}));
    ASSERT_FALSE(recents.items().empty());
    EXPECT_EQ(recents.items().front().filePath, now);
    EXPECT_EQ(heardFrom, QStringList{moved});
    EXPECT_EQ(heardTo, QStringList{now});
    EXPECT_TRUE(followedFirst);

    // The observer writes to locals of this test, so it is dropped before the shared stores are
    // emptied.
    observer.reset();
    collections.deleteCollection(id);
    collections.flushSynchronously();
    pins.unpin(QStringList{now});
    recents.clearAll();
}

// A folder renamed outside the application arrives as the moves of the
// files inside it: the folder's own pin and collection entry follow it too,
// and the screens hear of the folder's pair after the files'.
TEST(AppController, AFolderTheIndexSawRenamedIsFollowedWithItsFiles) {
    Fixture f;
    ASSERT_TRUE(f.shellLinks.indexMoves);
    const QString travel = f.folder(QStringLiteral("Travel"));
    // Only the path is built here, beside Travel. The folder itself must not exist yet, or the
    // rename onto it would fail.
    const QString trips = QFileInfo(travel).absolutePath() + QStringLiteral("/Trips");
    const QString map = travel + QStringLiteral("/map.pdf");
    {
        // The inner block closes the file before its folder is renamed.
        QFile made(map);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("route");
    }
    CollectionsStore& collections = CollectionsStore::shared();
    const QUuid id = collections.createCollection(QStringLiteral("Trips")).id;
    // Only the folder is put into the collection and pinned, not the file in it, so any change to
    // these entries comes from the folder having been followed.
    ASSERT_EQ(collections.add(QStringList{travel}, id), 1);
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    pins.pin(QStringList{travel});
    QStringList heardFrom, heardTo;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::filesMovedOutside, [&](const QString&, const NotificationCenter::Payload& payload) {
            heardFrom = payload.value(CoreNotifications::oldPathKey).toStringList();
            heardTo = payload.value(CoreNotifications::newPathKey).toStringList();
        });

    ASSERT_TRUE(QDir().rename(travel, trips));
    const QString mapNow = trips + QStringLiteral("/map.pdf");
    // Only the file's move is reported. The folder's has to be worked out from it: Travel/map.pdf
    // and Trips/map.pdf end alike, which leaves Travel to Trips.
    std::thread([&] { f.shellLinks.indexMoves({{map, mapNow}}); }).join();
    QCoreApplication::processEvents();

    // Old and new paths are matched by position: first the reported file, then the folder derived
    // from it.
    EXPECT_EQ(heardFrom, (QStringList{map, travel}));
    EXPECT_EQ(heardTo, (QStringList{mapNow, trips}));
    EXPECT_TRUE(pins.areAllPinned(QStringList{trips}));
    const ProjectCollection* collection = collections.collection(id);
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->items.size(), 1u);
    EXPECT_EQ(collection->items.front().filePath, trips);
    EXPECT_TRUE(collection->items.front().isAvailable());

    observer.reset();
    collections.deleteCollection(id);
    collections.flushSynchronously();
    pins.unpin(QStringList{trips});
}
