// `tallowmere-collection-export-demo --out DIR`: makes a short test recording
// with ffmpeg, puts it in a scratch collection at 1.2 s without an end, and
// exports the collection the way the drawer does: DIR/Demo.fcpxml,
// DIR/Demo.edl and the rendered clip DIR/clips/Demo source_clip_0s_4s.mp4
// (about 4.2 s long). Prints what it wrote; exits non-zero on a failure.
#include "collections/CollectionExports.h"
#include "collections/CollectionsStore.h"
#include "collections/FilePicker.h"
#include "components/ToastManager.h"
#include "Platform/ChildProcess.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <deque>

namespace {

struct ScriptedPicker : FilePicker {
    std::deque<QString> answers;
    std::optional<QString> take() {
        if (answers.empty()) return std::nullopt;
        QString next = answers.front();
        answers.pop_front();
        return next;
    }
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return take(); }
    std::optional<QString> chooseFolder(const FilePickerRequest&) override { return take(); }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest&) override { return take(); }
};

bool waitUntil(const std::function<bool()>& done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--out"));
    QTextStream err(stderr), out(stdout);
    if (at < 0 || at + 1 >= arguments.size()) {
        err << "usage: tallowmere-collection-export-demo --out DIR\n";
        return 2;
    }
    const QString folder = QDir(arguments[at + 1]).absolutePath();
    QDir().mkpath(folder);
    const QString ffmpeg = ChildProcess::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        err << "tallowmere-collection-export-demo: the ffmpeg program is not installed\n";
        return 1;
    }
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("Demo source.mp4"));
    ChildProcess::Options make;
    make.executable = ffmpeg;
    make.arguments = {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=duration=10:size=320x240:rate=24",
                      "-f", "lavfi", "-i", "sine=duration=10", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                      "-shortest", source};
    if (!ChildProcess::run(make, 120, 1 << 20).finished()) {
        err << "tallowmere-collection-export-demo: could not make the test recording\n";
        return 1;
    }

    UserDefaults defaults(QStringLiteral("ExportDemo"), scratch.filePath(QStringLiteral("defaults")));
    PrivacyShieldStore shield(defaults);
    SecretVaultManager vault(scratch.filePath(QStringLiteral("vault")), false);
    ToastManager toasts;
    QStringList told;
    QObject::connect(&toasts, &ToastManager::announced, [&told, &out](const QString& message) {
        told << message;
        out << "  " << message << "\n";
    });
    RememberedFilesServices storeServices{&toasts, &defaults, &shield, &vault, [](const QString&) {}};
    CollectionsStore store(scratch.filePath(QStringLiteral("store")), storeServices);
    const QUuid id = store.createCollection(QStringLiteral("Demo")).id;
    std::vector<ProjectCollection> all = store.collections();
    CollectionItem item;
    item.id = QUuid::createUuid();
    item.filePath = source;
    item.fileName = QFileInfo(source).fileName();
    item.kind = QStringLiteral("video");
    item.moment = 1.2;
    all[0].items = {item};
    store.setCollections(all);

    ScriptedPicker picker;
    picker.answers = {folder + QStringLiteral("/Demo.fcpxml"), folder + QStringLiteral("/Demo.edl"),
                      folder + QStringLiteral("/clips")};
    CollectionExportServices services;
    services.store = &store;
    services.shield = &shield;
    services.vault = &vault;
    services.toasts = &toasts;
    services.picker = &picker;
    services.suppress = [](const QString&) {};
    CollectionExports exports(services);
    const ProjectCollection& collection = *store.collection(id);
    exports.exportTimeline(collection, CollectionExports::Timeline::fcpxml);
    exports.exportTimeline(collection, CollectionExports::Timeline::edl);
    if (!waitUntil([&] { return told.size() >= 2; }, 30)) return 1;
    exports.exportAllVideos(collection);
    if (!waitUntil([&] { return !exports.isExportingBatch() && told.size() >= 3; }, 120)) return 1;
    const QString clip = folder + QStringLiteral("/clips/Demo source_clip_0s_4s.mp4");
    const bool ok = QFileInfo::exists(folder + QStringLiteral("/Demo.fcpxml")) &&
                    QFileInfo::exists(folder + QStringLiteral("/Demo.edl")) && QFileInfo::exists(clip);
    out << (ok ? "wrote " : "missing files in ") << folder << "\n";
    return ok ? 0 : 1;
}
