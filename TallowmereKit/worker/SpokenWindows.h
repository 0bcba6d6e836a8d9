// The words spoken in a sound track, window by window: the windows the index
// stores for audio (30 s long, one starting every 25 s, so neighbours share
// 5 s), over the first 30 minutes of the file at most, each decoded at 16 kHz
// (AudioSampleReader) and transcribed (SpeechRecognizer). Used by `furrow
// transcribe` and by the worker's audio requests, on the calling thread with
// the threads of `parallel` for each window's products.
#pragma once

#include "ParallelRun.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class SpeechRecognizer;

namespace SpokenWindows {

constexpr double windowSeconds = 30.0;
constexpr double hopSeconds = 25.0;
// Sound past this is not transcribed.
constexpr double mostSeconds = 30.0 * 60.0;

struct Window {
    double start = 0;
    double end = 0; // the end of the sound it holds
    QString text;   // empty when nothing was said
};

// Decodes each window of `path`'s sound in turn (16 kHz mono, -1 to 1) and
// hands it to `take` with its start, until `take` returns false or the
// windows run out: windows start at 0, 25, 50, ... s, the last the first to
// reach the end of the sound (or mostSeconds); a container that states no
// duration is read until the sound runs out. False when `cancelled` was set
// first. Throws TallowmereError when the file has no sound track that
// decodes, or a read fails.
bool read(const QString& path, const std::function<bool(double start, std::vector<float>&& samples)>& take,
          const std::atomic<bool>* cancelled = nullptr);

// The transcript of each window of `path`'s sound, as read() reads them,
// in order; an empty list when `cancelled` is set. Throws as read() does.
// At most `mostWindows` windows are read.
std::vector<Window> transcribe(const SpeechRecognizer& recognizer, const QString& path, const ParallelRun& parallel = {},
                               const std::atomic<bool>* cancelled = nullptr, int mostWindows = 1 << 20);

} // namespace SpokenWindows
