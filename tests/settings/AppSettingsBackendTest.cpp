// The application's settings backend over a real controller: the hot key is
// checked, registered, stored and shown, or refused with nothing changed;
// recording lets the registration go and puts it back; the code editor and
// code folders reach the settings record.
#include "support/TestSupport.h"
#include "Platform/UserDefaults.h"
#include "files/CodeEditor.h"
#include "hotkeys/HotkeyCenter.h"
#include "shell/AppSettingsBackend.h"

#include "capture/ScreenshotWatcher.h"
#include "shell/AppController.h"
#include "appcore/AppSettings.h"
#include "shell/ShellLinkRecorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Drives AppSettingsBackend over an AppController whose hot key registrar hands out Grab objects
// in place of real registrations. A Grab lists its combination in the fixture's held list for as
// long as it lives, so that list shows which registrations exist at any moment. Tests act through
// the backend, then compare held, the stored defaults and the model's settings record, which have
// to agree after a change and stay as they were after a refusal.
class Grab : public HotkeyRegistration {
public:
    Grab(QStringList& held, QString spec) : m_held(held), m_spec(std::move(spec)) { m_held << m_spec; }
    // Takes out one occurrence, so if a new grab of the same combination is made before the old
    // one dies, the list goes from two entries to one and not to none.
    ~Grab() override { m_held.removeOne(m_spec); }

private:
    // Refers to the fixture's list, which must outlive every Grab. It does because held is
    // declared before app, and members are destroyed in reverse order.
    QStringList& m_held;
    QString m_spec;
};

class AppSettingsBackendTest : public ::testing::Test {
protected:
    // Declared first because store is built from a path inside it.
    TempFolder dir;
    UserDefaults store{QStringLiteral("Backend"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    QStringList held;            // the combinations grabbed just now
    // Empty means a key can be grabbed; a text is the reason it can't. The lambda in SetUp reads
    // it at each call, so a test may change it after the controller exists.
    std::optional<QString> unavailable;
    std::unique_ptr<AppController> app;
    std::unique_ptr<AppSettingsBackend> backend;

    void SetUp() override
    {
        AppSettings settings;
        settings.onboarded = true;
        // Two roots with one excluded folder each, so that removing a root can show which
        // exclusions go with it.
        settings.codeRoots = {QStringLiteral("/code/a"), QStringLiteral("/code/b")};
        settings.codeExcluded = {QStringLiteral("/code/a/vendor"), QStringLiteral("/code/b/build")};
        // Constant answers keep the machine's own power and heat out of the tests.
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        AppController::Parts parts;
        ModelDownload::Config download;
        download.folder = dir.file(QStringLiteral("models"));
        download.builtInEmbedder = true;
        parts.download = download;
        // Never returns null, so a refusal has to come from the availability answer or from the
        // check of the combination itself.
        parts.hotkeyRegistrar = [this](const KeyCombo& combo, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
            return std::make_unique<Grab>(held, combo.spec());
        };
        parts.hotkeyAvailability = [this] { return unavailable; };
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false, std::move(parts));
        // Registers without storing: the refusal test still finds no "hotkey" key and the record's
        // default, cmd+shift+space.
        app->hotkeys().registerStored(QStringLiteral("shift+cmd+space"));
        backend = std::make_unique<AppSettingsBackend>(*app);
    }
    void TearDown() override
    {
        // These defaults are reached through the class, not the fixture. A "hotkey" key left by
        // one test would break the refusal test's check that none is stored.
        for (const char* key : {"hotkey", "codeEditor"}) AppSettings::defaults().remove(QString::fromLatin1(key));
    }
};

} // namespace

TEST_F(AppSettingsBackendTest, AnAdoptedHotkeyIsRegisteredStoredAndShown)
{
    EXPECT_EQ(backend->hotkeySpec(), QStringLiteral("shift+cmd+space"));
    EXPECT_EQ(backend->setHotkey(QStringLiteral("opt+cmd+k")), std::nullopt);
    // Comparing the whole list also proves that the old grab was released; otherwise there would
    // be two entries.
    EXPECT_EQ(held, QStringList{QStringLiteral("opt+cmd+k")});
    EXPECT_EQ(backend->hotkeySpec(), QStringLiteral("opt+cmd+k"));
    EXPECT_EQ(AppSettings::defaults().text(QStringLiteral("hotkey")), QStringLiteral("opt+cmd+k"));
    EXPECT_EQ(app->model().settings().hotkey, QStringLiteral("opt+cmd+k"));
    // The model shows what the user reads, not the stored text.
    EXPECT_EQ(app->model().hotkey(), QStringLiteral("Ctrl+Alt+K"));
}

TEST_F(AppSettingsBackendTest, ARefusedHotkeyChangesNothing)
{
    struct Case {
        const char* name;
        QString spec;
        std::optional<QString> unavailable;
    };
    // The first case is a valid combination with no key to be had, the second an available key
    // without a modifier, so each reaches a refusal for one reason alone.
    for (const Case& c : {Case{"no key can be grabbed", QStringLiteral("opt+cmd+k"), QStringLiteral("No X server")},
                          Case{"not a combination", QStringLiteral("k"), std::nullopt}}) {
        SCOPED_TRACE(c.name);
        unavailable = c.unavailable;
        const std::optional<QString> refusal = backend->setHotkey(c.spec);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_FALSE(refusal->isEmpty());
        EXPECT_EQ(held, QStringList{QStringLiteral("shift+cmd+space")});
        EXPECT_FALSE(AppSettings::defaults().contains(QStringLiteral("hotkey")));
        EXPECT_EQ(app->model().settings().hotkey, QStringLiteral("cmd+shift+space"));
    }
}

TEST_F(AppSettingsBackendTest, RecordingLetsTheKeyGoAndPutsItBack)
{
    backend->hotkeyRecording(true);
    EXPECT_TRUE(held.isEmpty());
    EXPECT_EQ(backend->hotkeySpec(), QStringLiteral("shift+cmd+space"));  // still the one in force
    backend->hotkeyRecording(false);
    EXPECT_EQ(held, QStringList{QStringLiteral("shift+cmd+space")});

    // A combination adopted while recording stays; the old one does not return.
    backend->hotkeyRecording(true);
    EXPECT_EQ(backend->setHotkey(QStringLiteral("opt+cmd+k")), std::nullopt);
    backend->hotkeyRecording(false);
    EXPECT_EQ(held, QStringList{QStringLiteral("opt+cmd+k")});
}

TEST_F(AppSettingsBackendTest, CodeEditorAndCodeFoldersReachTheSettingsRecord)
{
    backend->setCodeEditor(QString());
    EXPECT_EQ(AppSettings::defaults().text(QStringLiteral("codeEditor")), QString());
    EXPECT_EQ(app->model().settings().codeEditor, QString());
    QElapsedTimer wait;
    wait.start();
    // The current editor may settle later, so events are processed until it matches or 30 seconds
    // pass. The loop ends quietly either way; the expectation after it decides.
    while (wait.elapsed() < 30000 && !(CodeEditor::current() == CodeEditor::defaultApp()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(CodeEditor::current(), CodeEditor::defaultApp());

    backend->removeCodeFolder(QStringLiteral("/code/a"));
    EXPECT_EQ(app->model().settings().codeRoots, QStringList{QStringLiteral("/code/b")});
    // The exclusion below the removed root is gone too, while the one below /code/b stays.
    EXPECT_EQ(app->model().settings().codeExcluded, QStringList{QStringLiteral("/code/b/build")});
}

TEST_F(AppSettingsBackendTest, WatchingStartsAndStopsTheScreenshotWatcher)
{
    ScreenshotWatcher& watcher = ScreenshotWatcher::shared();
    // The outcome depends on whether this machine has the folder, so the expected values are taken
    // from it.
    const bool folderExists = QFileInfo::exists(watcher.screenshotDirectory());
    // Starts empty so that a callback that never ran differs from one that answered false.
    std::optional<bool> answer;
    backend->startScreenshotWatcher([&](bool monitoring) { answer = monitoring; });
    EXPECT_EQ(answer, folderExists);
    EXPECT_EQ(backend->isMonitoringScreenshots(), folderExists);
    EXPECT_EQ(watcher.isMonitoring(), folderExists);

    backend->stopScreenshotWatcher();
    EXPECT_FALSE(backend->isMonitoringScreenshots());
    EXPECT_FALSE(watcher.isMonitoring());
}
