// Pictures of the Indexed Folders pane in light and dark: every folder
// readable with a drive offered (normal), a folder on a disconnected drive
// (missing) and a folder the user may not read, with the banner (unreadable).
// Checks each picture is drawn and, when TALLOWMERE_SHOTS names a folder,
// writes settings-folders-<state>-<look>.png there.
#include "FoldersPaneRig.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"

#include <QDir>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Pending is worked out as files minus indexed, so indexed must not be larger than files; a fully
// indexed folder gets 0.
Engine::RootSummary folder(const QString& path, std::int64_t files, std::int64_t indexed,
                           std::map<FileKind, std::int64_t> kinds, bool missing = false, bool unreadable = false)
{
    Engine::RootSummary summary{path, missing, unreadable, {}};
    summary.counts.files = files;
    summary.counts.indexed = indexed;
    summary.counts.pending = files - indexed;
    summary.counts.kinds = std::move(kinds);
    return summary;
}

// One state of the pane, given from three sides that have to agree: the settings name the roots,
// the status says which are missing or unreadable, and the summaries carry the same flags and the
// counts.
struct Scene {
    const char* name;
    AppSettings settings;
    IndexStatus status;
    std::vector<Engine::RootSummary> summaries;
};

// Builds fresh scenes at each call. The unreadable one has to stay last, because the held-open
// test takes it with back().
std::vector<Scene> scenes()
{
    const QString home = QDir::homePath();
    AppSettings settings;
    settings.roots = {home + QStringLiteral("/Documents"), home + QStringLiteral("/Pictures")};
    settings.excludedTypes = {QStringLiteral("heic"), QStringLiteral("log")};
    settings.excludedFolders = {home + QStringLiteral("/Documents/Archive/2019")};
    IndexStatus idle;
    idle.activity = IndexActivity::idle();
    // The total matches the two summaries below: 12,346 documents and 2,274 pictures make 14,620.
    // The kinds add up as well, such as 2,201 images and 73 videos for the pictures.
    idle.files = 14620;
    idle.searchable = 14620;
    const auto documents = folder(home + QStringLiteral("/Documents"), 12346, 12346,
                                  {{FileKind::pdf, 812}, {FileKind::doc, 11020}, {FileKind::image, 514}});
    const auto pictures = folder(home + QStringLiteral("/Pictures"), 2274, 2274, {{FileKind::image, 2201}, {FileKind::video, 73}});

    Scene normal{"normal", settings, idle, {documents, pictures}};

    Scene missing{"missing", settings, idle, {documents, pictures}};
    // The scene has its own copy of the settings, so the extra root does not reach the other
    // scenes. The same path must also stand in the status and in the summaries.
    missing.settings.roots << QStringLiteral("/media/ann/Travel/Photos");
    missing.status.missingRoots = {QStringLiteral("/media/ann/Travel/Photos")};
    missing.summaries.push_back(folder(QStringLiteral("/media/ann/Travel/Photos"), 0, 0, {}, true));

    Scene unreadable{"unreadable", settings, idle, {documents, pictures}};
    unreadable.settings.roots << QStringLiteral("/srv/shared/Scans");
    unreadable.status.unreadableRoots = {QStringLiteral("/srv/shared/Scans")};
    unreadable.summaries.push_back(folder(QStringLiteral("/srv/shared/Scans"), 0, 0, {}, false, true));
    return {normal, missing, unreadable};
}

} // namespace

TEST(FoldersPaneShots, NormalMissingUnreadableInLightAndDark)
{
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        for (const Scene& scene : scenes()) {
            SCOPED_TRACE(std::string(scene.name) + " " + look);
            FoldersPaneRig rig(scene.settings, scene.status);
            // The rig's constructor answers for every root as present. The folder on the
            // disconnected drive needs its own answer, given before the pane is made.
            if (QString::fromLatin1(scene.name) == u"missing")
                rig.health.setAnswerForTesting(QStringLiteral("/media/ann/Travel/Photos"), {false, std::nullopt});
            // A folder inside the temporary mount root plays the connected drive. It has to exist
            // before make, which waits for the pane's look at the drives.
            QDir().mkpath(rig.mounts.file(QStringLiteral("USB Stick")));
            rig.backend.mainSummaries = scene.summaries;
            // Brings the scene's summaries into the state before make builds the pane from it.
            rig.state->refresh();
            rig.make();
            rig.pane->resize(760, 900);
            rig.pane->show();
            rig.settle();
            // The first size lets the content settle at its final width. Only then is its height
            // hint read and the pane made tall enough to show all of it in one picture.
            rig.pane->resize(760, rig.pane->widget()->sizeHint().height() + 4);
            rig.settle();
            const QImage picture = rig.pane->grab().toImage();
            // An empty or evenly filled picture has too few colours to pass, so this catches a
            // pane that was not drawn, also when nothing is saved.
            EXPECT_GE(distinctColours(picture, 40), 40);
            if (!outDir.isEmpty())
                picture.save(QStringLiteral("%1/settings-folders-%2-%3.png").arg(outDir, QLatin1String(scene.name),
                                                                                 QLatin1String(look)));
            rig.pane->hide();
        }
    }
    // Puts the shared appearance back to light, so later tests do not start in the dark look of
    // the last round.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

// For a look by hand under a real X server: TALLOWMERE_HOLD_MS keeps the
// unreadable scene open that long and prints every call the pane made.
TEST(FoldersPaneShots, HeldOpenForALook)
{
    // Gives 0 when the variable is unset or not a number, so an ordinary run skips this test.
    const int hold = qEnvironmentVariableIntValue("TALLOWMERE_HOLD_MS");
    if (hold <= 0) GTEST_SKIP() << "TALLOWMERE_HOLD_MS not set";
    // A copy, since the list returned by scenes() is gone at the end of this statement.
    const Scene scene = scenes().back();
    FoldersPaneRig rig(scene.settings, scene.status);
    QDir().mkpath(rig.mounts.file(QStringLiteral("USB Stick")));
    rig.backend.mainSummaries = scene.summaries;
    rig.state->refresh();
    rig.make();
    rig.pane->setWindowTitle(QStringLiteral("Indexed Folders"));
    rig.pane->resize(760, 980);
    rig.pane->move(0, 0);
    rig.pane->show();
    // The wait ends when the time is up or as soon as the window is closed, whichever comes first.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < hold && rig.pane->isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Printed after the wait in the order the calls were made, including those from the refresh
    // and from building the pane.
    for (const QString& call : rig.backend.calls) std::printf("call: %s\n", qPrintable(call));
}
