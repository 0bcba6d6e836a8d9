#include "SpokenWindows.h"

#include "SpeechRecognizer.h"

#include "Platform/Error.h"
#include "extract/libraries/AudioSampleReader.h"

#include <algorithm>
#include <cmath>

namespace SpokenWindows {

std::vector<Window> transcribe(const SpeechRecognizer& recognizer, const QString& path, const ParallelRun& parallel,
                               const std::atomic<bool>* cancelled, int mostWindows) {
    AudioSampleReader reader(path);
    if (!reader.hasAudio()) throw TallowmereError(QStringLiteral("no sound track that decodes"));
    const std::optional<double> duration = reader.duration();
    std::vector<Window> windows;
    for (int index = 0; index < mostWindows; ++index) {
        const double start = index * hopSeconds;
        if (duration && index > 0 && start >= std::min(*duration, mostSeconds)) break;
        if (start >= mostSeconds) break;
        AudioSampleReader::Range range = reader.read(start, windowSeconds, cancelled);
        if (range.status == AudioSampleReader::Status::cancelled) return {};
        if (range.status == AudioSampleReader::Status::failed)
            throw TallowmereError(QStringLiteral("the sound can't be decoded at %1 s").arg(start));
        if (range.samples.empty() && index > 0) break;
        const SpeechRecognizer::Transcript transcript = recognizer.transcribe(range.samples, parallel);
        windows.push_back({start, start + double(range.samples.size()) / AudioSampleReader::sampleRate, transcript.text});
        if (duration && start + windowSeconds >= std::min(*duration, mostSeconds)) break;
        // Without a stated duration, a window cut short is the last.
        if (!duration && range.samples.size() + AudioSampleReader::sampleRate / 10 < size_t(windowSeconds * AudioSampleReader::sampleRate)) break;
    }
    return windows;
}

} // namespace SpokenWindows
