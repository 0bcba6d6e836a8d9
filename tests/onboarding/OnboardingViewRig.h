// A first-run window over the real assembly: an AppController with logging
// stand-ins for the engine and windows, a scratch defaults suite, a model
// download of small stand-in files in a scratch models folder (needed,
// downloading, verifying, failed or ready on request), and the
// OnboardingState the window draws. HOME points at an empty scratch folder
// while the state is made, so no folder of the machine is suggested.
#pragma once

#include "Platform/UserDefaults.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/PopSound.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"

#include "shell/ShellTestSupport.h"
#include "Platform/TempFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

class OnboardingViewRig {
public:
    enum class Model { needed, downloading, verifying, failed, ready };

    explicit OnboardingViewRig(Model model = Model::needed) {
        QDir().mkpath(m_dir.file(QStringLiteral("home")));
        m_home = qgetenv("HOME");
        qputenv("HOME", m_dir.file(QStringLiteral("home")).toUtf8());
        m_server.listen(QHostAddress::LocalHost);  // takes connections and never answers
        // The hot-key tester plays a sound; the views' tests only count it
        // (a sound still loading when the test ends would outlive it).
        PopSound::setPlayerForTesting([this] { ++pops; });
        AppSettings settings;
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        AppController::Parts parts;
        parts.download = download(model);
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false, std::move(parts));
        state = std::make_unique<OnboardingState>(*app);
        if (model == Model::downloading || model == Model::verifying || model == Model::failed) app->download().start();
    }
    int pops = 0;

    ~OnboardingViewRig() {
        state.reset();
        app.reset();
        PopSound::setPlayerForTesting({});
        qputenv("HOME", m_home);
    }

    // A folder inside the scratch folder, made when missing; its canonical path.
    QString folder(const QString& name) const {
        const QString path = m_dir.file(name);
        QDir().mkpath(path);
        return QDir(path).canonicalPath();
    }
    // Makes `count` folders and adds them to the choice being edited.
    QStringList addFolders(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) paths << folder(name);
        state->folders().add(paths, false);
        state->prepareAccessRows();
        return paths;
    }
    // Switches every chosen folder off.
    void chooseNothing() {
        for (const QString& root : state->folders().roots()) state->folders().setFolder(root, false);
        state->prepareAccessRows();
    }

    static bool spinUntil(const std::function<bool()>& condition, int milliseconds = 10'000) {
        return waitFor(condition, milliseconds);
    }

    TempFolder m_dir;
    UserDefaults store{QStringLiteral("OnboardingViews"), m_dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;
    std::unique_ptr<OnboardingState> state;

private:
    ModelDownload::Config download(Model model) {
        ModelDownload::Config c;
        c.folder = m_dir.file(QStringLiteral("models"));
        c.builtInEmbedder = model == Model::ready;
        c.files = {{QStringLiteral("text.gguf"), 3'000'000, QString()}, {QStringLiteral("media.gguf"), 1'000'000, QString()}};
        c.cachedCopy = [](const ModelFiles::File&) { return std::nullopt; };
        c.legacyCopy = [](const ModelFiles::File&) { return std::nullopt; };
        c.freeSpace = [model](const QString&) { return std::optional<qint64>(model == Model::failed ? 1'000 : 1'000'000'000'000); };
        c.fetcher.allowPlainHttpForLoopback = true;
        const quint16 port = m_server.serverPort();
        c.urlFor = [port](const ModelFiles::File& f) { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(f.name); };
        c.log = [](const QString&) {};
        if (model == Model::downloading) {
            // Part of the first file is on disk already: the download resumes from there.
            QDir().mkpath(c.folder);
            QFile partial(c.folder + QStringLiteral("/text.gguf.partial"));
            if (partial.open(QIODevice::WriteOnly)) partial.write(QByteArray(1'250'000, 'x'));
        }
        if (model == Model::verifying) {
            // A copy of the right size elsewhere on disk is checked before anything is fetched.
            const QString copy = m_dir.file(QStringLiteral("cache-text.gguf"));
            QFile file(copy);
            if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(3'000'000, 'y'));
            c.cachedCopy = [copy](const ModelFiles::File& f) {
                return f.name == QStringLiteral("text.gguf") ? std::optional<QString>(copy) : std::nullopt;
            };
        }
        return c;
    }

    QByteArray m_home;
    QTcpServer m_server;
};
