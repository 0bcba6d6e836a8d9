// Costs of the worker's speech recogniser: the encoder of one 30 s window on
// one core against OpenBLAS sgemm's one-core rate, measured in the same run
// (SgemmFloor), and the whole transcription of one window of speech (the
// tests' espeak-ng clip said seven times over, 28 s) on one core and on
// every core, as a real-time factor: seconds of processor time (one core)
// or of wall time (every core) per second of sound. A window covers 30 s of
// sound; the index starts one every 25 s, so its factor per second of a
// file is 30 / 25 times the window's.
// Printed: GFLOPs_per_busy_core and of_floor for the encoder; for the
// transcription real_time_factor, tokens and, for every core, busy_cores.
#include "SgemmFloor.h"

#include "extract/libraries/AudioSampleReader.h"
#include "index/ScanPool.h"
#include "worker/SpeechModelFiles.h"
#include "worker/SpeechRecognizer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const SpeechRecognizer* recognizer() {
    static const std::unique_ptr<SpeechRecognizer> instance = []() -> std::unique_ptr<SpeechRecognizer> {
        const auto folder = SpeechModelFiles::locate();
        return folder ? std::make_unique<SpeechRecognizer>(*folder) : nullptr;
    }();
    return instance.get();
}

// The clip, seven times with a quarter second of silence after each.
const std::vector<float>& speech() {
    static const std::vector<float> samples = [] {
        AudioSampleReader reader(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/spoken-clip.wav"));
        const std::vector<float> clip = reader.read(0, 30).samples;
        std::vector<float> all;
        for (int i = 0; i < 7; ++i) {
            all.insert(all.end(), clip.begin(), clip.end());
            all.insert(all.end(), size_t(AudioSampleReader::sampleRate / 4), 0.0f);
        }
        all.resize(std::min<size_t>(all.size(), SpeechRecognizer::windowSamples));
        return all;
    }();
    return samples;
}

const ParallelRun& pool() {
    static const ParallelRun run(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    return run;
}

void BM_SgemmFloor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SgemmFloor::measured());
    const SgemmFloor& floor = SgemmFloor::measured();
    state.counters["one_core_GFLOPs"] = floor.oneCoreGflops;
    state.SetLabel(floor.oneCoreType.toStdString());
}

void BM_EncoderWindowOneCore(benchmark::State& state) {
    if (!recognizer()) return state.SkipWithError("no speech model: run scripts/fetch-models.sh");
    const std::vector<float> features = recognizer()->features(speech());
    SgemmFloor::measured(); // before the clock starts
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(recognizer()->encode(features));
    const double busy = clock.busySeconds();
    const double perBusyCore = recognizer()->encoderFlops() * double(state.iterations()) / busy / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (SgemmFloor::measured().oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / SgemmFloor::measured().oneCoreGflops;
}

void BM_TranscribeWindow(benchmark::State& state) {
    if (!recognizer()) return state.SkipWithError("no speech model: run scripts/fetch-models.sh");
    const bool allCores = state.range(0) != 0;
    const BusyClock clock;
    size_t tokens = 0;
    for (auto _ : state) tokens = recognizer()->transcribe(speech(), allCores ? pool() : ParallelRun()).tokens.size();
    const double seconds = double(speech().size()) / SpeechRecognizer::sampleRate * double(state.iterations());
    state.counters["real_time_factor"] = (allCores ? clock.wallSeconds() : clock.busySeconds()) / seconds;
    state.counters["tokens"] = double(tokens);
    if (allCores) state.counters["busy_cores"] = clock.busySeconds() / clock.wallSeconds();
}

} // namespace

BENCHMARK(BM_SgemmFloor)->Iterations(1);
BENCHMARK(BM_EncoderWindowOneCore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranscribeWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
