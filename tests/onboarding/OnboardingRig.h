// What the first-run tests share: a real AppController over logging
// stand-ins whose folder dialog the test answers, a model download that
// needs its files or not, and the "onboardingLocations" setting for one test.
#pragma once

#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "hotkeys/HotkeyCenter.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <deque>

namespace OnboardingRig {

class NoGrab : public HotkeyRegistration {};

// Lets queued work run for a while (delayed unlock chains).
inline void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets queued work run until `done` holds or a generous time has passed.
template <typename Condition>
inline bool spinUntil(Condition done, int ms = 20'000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The "onboardingLocations" launch setting for one test.
struct Locations {
    explicit Locations(const QStringList& paths) {
        UserDefaults::standard().setText(QStringLiteral("onboardingLocations"), paths.join(QLatin1Char(':')));
    }
    ~Locations() { UserDefaults::standard().remove(QStringLiteral("onboardingLocations")); }
};

// A controller over stand-ins whose folder dialog answers from `answers`:
// a folder path is created (the user fixed its permissions) and confirmed,
// an empty text cancels; with `hold` set the answer waits in `held`.
struct Rig {
    TempFolder dir;
    UserDefaults store{QStringLiteral("Onboarding"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;
    std::deque<QString> answers;
    int dialogs = 0;
    bool hold = false;
    std::function<void(const QStringList&)> held;
    QStringList downloadLog;

    explicit Rig(const QStringList& roots = {}, bool modelNeeded = false, bool onboarded = false) {
        AppSettings settings;
        settings.roots = roots;
        settings.onboarded = onboarded;
        settings.excludedTypes = {QStringLiteral("log"), QStringLiteral("tmp")};
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        AppController::Parts parts;
        ModelDownload::Config download;
        download.folder = dir.file(QStringLiteral("models"));
        download.builtInEmbedder = !modelNeeded;
        download.freeSpace = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        download.urlFor = [](const ModelFiles::File&) { return QStringLiteral("http://127.0.0.1:9/model"); };
        // No copy from the machine's own hub cache or an older models folder:
        // a run whose HF_HUB_CACHE holds the model would find nothing to
        // download.
        download.cachedCopy = [](const ModelFiles::File&) { return std::optional<QString>(); };
        download.legacyCopy = [](const ModelFiles::File&) { return std::optional<QString>(); };
        download.log = [this](const QString& line) { downloadLog << line; };
        parts.download = download;
        parts.hotkeyRegistrar = [](const KeyCombo&, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
            return std::make_unique<NoGrab>();
        };
        parts.hotkeyAvailability = [] { return std::optional<QString>(); };
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false, std::move(parts));
        app->setFolderPicker([this](QWidget*, const QString&, std::function<void(const QStringList&)> then) {
            ++dialogs;
            if (hold) {
                held = then;
                return;
            }
            const QString answer = answers.empty() ? QString() : answers.front();
            if (!answers.empty()) answers.pop_front();
            if (answer.isEmpty()) return then({});
            QDir().mkpath(answer);
            then({answer});
        });
    }
    QString folder(const QString& name, bool make = true) {
        const QString path = dir.file(name);
        if (make) QDir().mkpath(path);
        return FolderSelection::canonicalURL(path);
    }
    int calls(const QString& prefix) const {
        return int(std::count_if(shellLinks.calls.begin(), shellLinks.calls.end(),
                                 [&](const QString& call) { return call.startsWith(prefix); }));
    }
};

} // namespace OnboardingRig
