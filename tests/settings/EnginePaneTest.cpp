// The AI Engine pane: the model row in each of the download's six phases, the
// line saying where the model came from, its buttons, and the battery switch
// writing through the controller.
#include "settings/EnginePane.h"

#include "RecordingSettingsBackend.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsState.h"
#include "settings/SettingsStatusLabel.h"
#include "components/SettingsSwitch.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"
#include "support/ScopedVariable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the pane goes first, then the context and the state
// it was built over, and only then the backend and the model. Keep that order when adding a
// member.
struct Fixture {
    AppSettings settings;
    std::unique_ptr<AppModel> model;
    RecordingSettingsBackend backend;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<SettingsContext> context;
    std::unique_ptr<EnginePane> pane;

    explicit Fixture(const QString& modelsDirectory = QString())
    {
        // Set before the model is made, because the model receives the settings in its
        // constructor.
        settings.modelsDirectory = modelsDirectory;
        model = std::make_unique<AppModel>(settings);
        state = std::make_unique<SettingsState>(backend);
        context = std::make_unique<SettingsContext>(SettingsContext{*state, backend, *model});
        pane = std::make_unique<EnginePane>(*context);
    }
};

} // namespace

TEST(EnginePaneTest, ModelRowFollowsEachPhase)
{
    using Phase = DownloadState::Phase;
    using Tone = EnginePane::Tone;
    struct Case {
        const char* name;
        DownloadState download;
        QString text;
        Tone tone;
        // No value means that the button is hidden in that phase, not that its text is empty.
        std::optional<QString> button;
    };
    // The text in each case is the download's own message, passed on unchanged. Only the failed
    // and needed phases offer a button, and only a ready model has the good tone.
    const std::vector<Case> table{
        {"ready", {Phase::ready, 10, 10, std::nullopt, QStringLiteral("Ready")}, QStringLiteral("Ready"), Tone::good,
         std::nullopt},
        {"failed", {Phase::failed, 0, 10, std::nullopt, QStringLiteral("Needs 200 MB free on this disk")},
         QStringLiteral("Needs 200 MB free on this disk"), Tone::error, QStringLiteral("Retry")},
        {"needed", {Phase::needed, 0, 10, std::nullopt, QStringLiteral("Not downloaded yet")},
         QStringLiteral("Not downloaded yet"), Tone::secondary, QStringLiteral("Download")},
        {"retrying", {Phase::retrying, 3, 10, std::nullopt, QStringLiteral("Waiting for the network…")},
         QStringLiteral("Waiting for the network…"), Tone::secondary, std::nullopt},
        {"downloading", {Phase::downloading, 9, 10, 20.0, QStringLiteral("90% · less than a minute left")},
         QStringLiteral("90% · less than a minute left"), Tone::secondary, std::nullopt},
        {"verifying", {Phase::verifying, 10, 10, std::nullopt, QStringLiteral("Checking the download…")},
         QStringLiteral("Checking the download…"), Tone::secondary, std::nullopt},
    };
    // One fixture goes through the whole table, so each case also tests the change from the one
    // before: going from needed to retrying, for instance, the Download button has to disappear
    // again.
    Fixture f;
    for (const Case& c : table) {
        // The mapping is checked on its own first, so a failure here points to modelStatus and a
        // failure further down to the way the pane applies it.
        EXPECT_EQ(EnginePane::modelStatus(c.download), (EnginePane::ModelStatus{c.text, c.tone, c.button})) << c.name;
        // The pane follows the model's download without being told to reload.
        f.model->setDownload(c.download);
        // The good tone stands for the ready phase. Exactly one of the two labels is up at a time:
        // the ready label then, the progress label in every other case.
        const bool ready = c.tone == Tone::good;
        // The pane is never shown in this test, so isVisible would be false for all of its
        // children. isVisibleTo tells whether the label would appear if the pane were shown.
        EXPECT_EQ(f.pane->readyLabel()->isVisibleTo(f.pane.get()), ready) << c.name;
        EXPECT_EQ(f.pane->progressLabel()->isVisibleTo(f.pane.get()), !ready) << c.name;
        if (!ready) EXPECT_EQ(f.pane->progressLabel()->text(), c.text) << c.name;
        EXPECT_EQ(f.pane->modelButton()->isVisibleTo(f.pane.get()), c.button.has_value()) << c.name;
        if (c.button) {
            EXPECT_EQ(f.pane->modelButton()->text(), *c.button) << c.name;
            // The log is emptied so that it holds this click alone. Retry and Download both lead
            // to the same startModelDownload call.
            f.backend.calls.clear();
            f.pane->modelButton()->click();
            EXPECT_EQ(f.backend.calls, QStringList{QStringLiteral("startModelDownload")}) << c.name;
        }
    }
}

// The line under the model row says where the model came from, read from
// the files: the installation's copy, the download still to make (the real
// model's size), and the download's copy once it has landed in the models
// folder while the pane is open.
TEST(EnginePaneTest, ModelDetailSaysWhereTheModelComesFrom)
{
    using Phase = DownloadState::Phase;
    QTemporaryDir installation, profile;
    // The installation's models are looked up in a temporary folder that is still empty here; the
    // second block puts a model file into it.
    const ScopedVariable models("FURROW_MODELS", QFile::encodeName(installation.path()));
    const ScopedVariable detector("FURROW_DETECTOR_MODEL", "none");
    // Reads the line afresh at each call, so the same fixture can be asked before and after a
    // download.
    const auto detail = [](const Fixture& f) { return f.pane->modelRow()->label()->subtitleText(); };
    {
        // Limited to this block, since the next one needs the encoder to be found in the
        // installation folder.
        const ScopedVariable encoder("FURROW_TEXT_MODEL", "none");
        Fixture f(profile.path());
        f.model->setDownload({Phase::needed, 0, 10, std::nullopt, QStringLiteral("Not downloaded yet")});
        // The download set above has a total of 10, yet the line names 91 MB, so the size shown
        // does not come from the progress numbers. The space before MB is a no-break space, and
        // the comparison fails with an ordinary one.
        EXPECT_EQ(detail(f), "Sentence encoder · 91\u00A0MB download from Hugging Face · then runs on this computer");
    }
    {
        QFile weights(installation.filePath(QStringLiteral("all-MiniLM-L6-v2/model.safetensors")));
        ASSERT_TRUE(QDir().mkpath(installation.filePath(QStringLiteral("all-MiniLM-L6-v2"))));
        ASSERT_TRUE(weights.open(QIODevice::WriteOnly));
        // 3,000,000 bytes read as 3 MB in the line. The downloaded copy below has 2,000,000, so
        // the number also tells which of the two files was measured.
        weights.write(QByteArray(3'000'000, 'x'));
        // Closing writes out what is still buffered, so the file has its full size before the pane
        // looks at it.
        weights.close();
        Fixture f(profile.path());
        f.model->setDownload({Phase::ready, 10, 10, std::nullopt, QStringLiteral("Ready")});
        EXPECT_EQ(detail(f), "Sentence encoder · Installed with Tallow · 3\u00A0MB on disk · works offline");

        // The fixture is already ready, and the ready state set further down is the same one.
        // Passing through downloading makes that a real change, as when a download finishes with
        // the pane open.
        f.model->setDownload({Phase::downloading, 5, 10, std::nullopt, QStringLiteral("50%")});
        QFile downloaded(profile.filePath(QStringLiteral("all-MiniLM-L6-v2/model.safetensors")));
        ASSERT_TRUE(QDir().mkpath(profile.filePath(QStringLiteral("all-MiniLM-L6-v2"))));
        ASSERT_TRUE(downloaded.open(QIODevice::WriteOnly));
        downloaded.write(QByteArray(2'000'000, 'x'));
        downloaded.close();
        f.model->setDownload({Phase::ready, 10, 10, std::nullopt, QStringLiteral("Ready")});
        // Both copies exist by now, 3 MB in the installation and 2 MB in the profile, and the line
        // has to name the downloaded one.
        EXPECT_EQ(detail(f), "Sentence encoder · Downloaded from Hugging Face · 2\u00A0MB on disk · works offline");
    }
}

TEST(EnginePaneTest, FailureTextIsRedAndProgressSecondary)
{
    Fixture f;
    f.model->setDownload({DownloadState::Phase::failed, 0, 10, std::nullopt, QStringLiteral("Download failed")});
    // The same label shows both messages, so its colour is read right after each state is set and
    // must change with the tone.
    const QColor failed = f.pane->progressLabel()->palette().color(QPalette::WindowText);
    f.model->setDownload({DownloadState::Phase::needed, 0, 10, std::nullopt, QStringLiteral("Not downloaded yet")});
    const QColor waiting = f.pane->progressLabel()->palette().color(QPalette::WindowText);
    EXPECT_NE(failed, waiting);
    // Asks only for more red than green instead of one exact colour, so the shade can be adjusted
    // without touching the test.
    EXPECT_GT(failed.red(), failed.green());
}

TEST(EnginePaneTest, BatterySwitchWritesThroughTheControllerAndFollowsTheRecord)
{
    Fixture f;
    // The settings are left at their defaults, and with those the switch is off.
    EXPECT_FALSE(f.pane->batteryRow()->isOn());
    f.pane->batteryRow()->flip();
    EXPECT_EQ(f.backend.calls, QStringList{QStringLiteral("setIndexOnBattery true")});
    // The record decides what the switch shows: the fake backend stored
    // nothing, so the switch reads off again.
    EXPECT_FALSE(f.pane->batteryRow()->isOn());
    // Changes the record directly, without the backend, and the switch has to follow it.
    f.model->editSettings([](AppSettings& s) { s.indexOnBattery = true; });
    EXPECT_TRUE(f.pane->batteryRow()->isOn());
    f.backend.calls.clear();
    f.pane->batteryRow()->flip();
    // The value sent is the opposite of what the switch showed: it was on after the edit of the
    // record, so the flip asks for false.
    EXPECT_EQ(f.backend.calls, QStringList{QStringLiteral("setIndexOnBattery false")});
}

// The pane as the user sees it, light and dark: the model downloading, then
// a failed download with its red text and "Retry". Written to
// TALLOWMERE_SHOTS when it names a folder.
TEST(EnginePaneTest, Photographs)
{
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    // A model being downloaded is one the installation lacks: the row's line
    // names the download, as it would, not the build tree's copy.
    const ScopedVariable encoder("FURROW_TEXT_MODEL", "none");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // The appearance is set and applied before the fixture is made, so the pane is built in
        // the look it is photographed in.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        Fixture f;
        f.pane->resize(760, 520);
        f.pane->show();
        // The message is a fixed text and not worked out from the numbers, so the two are kept in
        // step by hand: 610 of 1000 is the 61% it names.
        const std::vector<std::pair<const char*, DownloadState>> states{
            {"downloading", {DownloadState::Phase::downloading, 610, 1000, 240.0,
                             QStringLiteral("61% · about 4 min left")}},
            {"failed", {DownloadState::Phase::failed, 0, 1000, std::nullopt,
                        QStringLiteral("The server answered 503; try again later")}},
        };
        for (const auto& [name, download] : states) {
            f.model->setDownload(download);
            // Lets the pane lay itself out and repaint with the new state before it is checked and
            // grabbed.
            QCoreApplication::processEvents();
            // Checked whether or not pictures are wanted; only the saving below depends on the
            // folder. isVisible works here because this pane has really been shown.
            EXPECT_TRUE(f.pane->progressLabel()->isVisible()) << name;
            if (outDir.isEmpty()) continue;
            QDir().mkpath(outDir);
            f.pane->grab().save(outDir + QStringLiteral("/settings-engine-%1-%2.png").arg(QLatin1String(name), QLatin1String(look)));
        }
    }
    // The appearance is shared by the whole process, so it goes back to light for the tests that
    // run afterwards.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
