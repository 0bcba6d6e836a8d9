/*
 * Cuts a file's sound into overlapping windows and turns each into text. read() owns the loop: it
 * decodes one window, gives it to a callback and decides whether another follows. transcribe()
 * supplies a callback that runs the recogniser on the samples and collects the text with its
 * times.
 */
#include "SpokenWindows.h"

#include "SpeechRecognizer.h"

#include "Platform/Error.h"
#include "extract/libraries/AudioSampleReader.h"

#include <algorithm>
#include <cmath>

namespace SpokenWindows {

bool read(const QString& path, const std::function<bool(double start, std::vector<float>&& samples)>& take,
          const std::atomic<bool>* cancelled) {
    AudioSampleReader reader(path);
    if (!reader.hasAudio()) throw TallowmereError(QStringLiteral("no sound track that decodes"));
    const std::optional<double> duration = reader.duration();
    const double end = duration ? std::min(*duration, mostSeconds) : mostSeconds;
    for (int index = 0;; ++index) {
        const double start = index * hopSeconds;
        if (index > 0 && start >= end) return true;
        AudioSampleReader::Range range = reader.read(start, windowSeconds, cancelled);
        if (range.status == AudioSampleReader::Status::cancelled) return false;
        if (range.status == AudioSampleReader::Status::failed)
            throw TallowmereError(QStringLiteral("the sound can't be decoded at %1 s").arg(start));
        // An empty first window still goes to `take`; a later empty one means the sound has run
        // out.
        if (range.samples.empty() && index > 0) return true;
        // Without a stated duration, a window cut short is the last.
        const bool short_ = range.samples.size() + AudioSampleReader::sampleRate / 10 < size_t(windowSeconds * AudioSampleReader::sampleRate);
        if (!take(start, std::move(range.samples))) return true;
        // A stated 55 s ends with the window at 25 s, as 25 + 30 reaches 55: one at 50 s would
        // hold just sound already heard.
        if (start + windowSeconds >= end || (!duration && short_)) return true;
    }
}

std::vector<Window> transcribe(const SpeechRecognizer& recognizer, const QString& path, const ParallelRun& parallel,
                               const std::atomic<bool>* cancelled, int mostWindows) {
    std::vector<Window> windows;
    const bool whole = read(
        path,
        [&](double start, std::vector<float>&& samples) {
            const SpeechRecognizer::Transcript transcript = recognizer.transcribe(samples, parallel);
            windows.push_back({start, start + double(samples.size()) / AudioSampleReader::sampleRate, transcript.text});
            return int(windows.size()) < mostWindows;
        },
        cancelled);
    // A cancelled run drops the windows already done, so a partial transcript is not taken for a
    // whole one.
    return whole ? windows : std::vector<Window>();
}

} // namespace SpokenWindows
