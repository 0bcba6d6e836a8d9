// Building the first-run model: OnboardingState's construction over a home
// with the six standard folders and settings holding 50 chosen folders
// elsewhere, so every folder is a row (candidate matching, the initial
// choice, one access check and one icon per row). Reported per row, beside
// the floor of the same rows' access checks alone (one directory open each).
#include "onboarding/OnboardingState.h"

#include "index/FolderSelection.h"
#include "hotkeys/HotkeyCenter.h"
#include "appcore/FolderDiagnostic.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class NoGrab : public HotkeyRegistration {};

struct Home {
    QTemporaryDir dir;
    QStringList roots;
    Home() {
        for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Videos", "Music"})
            QDir(dir.path()).mkpath(QLatin1String(name));
        for (int i = 0; i < 50; ++i) {
            const QString path = dir.filePath(QStringLiteral("elsewhere/folder%1").arg(i));
            QDir().mkpath(path);
            roots << FolderSelection::canonicalURL(path);
        }
        qputenv("HOME", dir.path().toUtf8());
    }
};

Home& home() {
    static Home shared;
    return shared;
}

void BM_OnboardingStateInit(benchmark::State& state) {
    Home& h = home();
    QTemporaryDir config;
    UserDefaults store(QStringLiteral("Bench"), config.path());
    ShellLinkRecorder shellLinks(false);
    AppSettings settings;
    settings.roots = h.roots;
    AppController::Parts parts;
    parts.hotkeyRegistrar = [](const KeyCombo&, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
        return std::make_unique<NoGrab>();
    };
    parts.hotkeyAvailability = [] { return std::optional<QString>(); };
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, shellLinks.services(), store, calm, false, std::move(parts));
    qsizetype rows = 0;
    for (auto _ : state) {
        OnboardingState onboarding(app);
        rows = onboarding.folders().rows().size();
        benchmark::DoNotOptimize(onboarding.accessRows().size());
    }
    if (rows != 56) state.SkipWithError("expected 6 standard folders and 50 roots as rows");
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OnboardingStateInit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: the access check of the same 56 folders, nothing else.
void BM_AccessCheckFloor(benchmark::State& state) {
    Home& h = home();
    QStringList folders = OnboardingState::standardFolders(h.dir.path()) + h.roots;
    for (auto _ : state)
        for (const QString& folder : folders) benchmark::DoNotOptimize(FolderDiagnostic::hasAccess(folder));
    state.SetItemsProcessed(state.iterations() * folders.size());
}
BENCHMARK(BM_AccessCheckFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", (scratch.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + QStringLiteral("/data")).toUtf8());
    home();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
