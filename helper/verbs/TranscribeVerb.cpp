// `furrow transcribe FILE [--json]`: the words spoken in an audio or video
// file's sound, window by window as the index stores them (30 s every 25 s,
// the first 30 minutes), by the worker's speech recogniser on every core:
// one line per window, "START-END<TAB>TEXT" in seconds, or with --json one
// object with a "windows" array of start, end and text.
#include "Verb.h"

#include "Platform/Error.h"
#include "Platform/FileNames.h"
#include "Platform/JsonText.h"
#include "Platform/TerminalText.h"
#include "index/ScanPool.h"
#include "worker/SpeechModelFiles.h"
#include "worker/SpeechRecognizer.h"
#include "worker/SpokenWindows.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// Checks the arguments, finds the speech model, transcribes the whole file and only then prints,
// so a TallowmereError during recognition leaves standard output empty. The recogniser is built
// from the model folder and spreads its work over the shared ScanPool through a ParallelRun. Wrong
// arguments return 2; a missing model, a failed transcription or a failed final flush returns 1.
int run(const QStringList& args) {
    bool json = false;
    QStringList paths;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json")) json = true;
        else if (arg.startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << "furrow transcribe: unknown option " << TerminalText::printable(arg) << '\n';
            return 2;
        } else paths.append(arg);
    }
    if (paths.size() != 1) {
        QTextStream(stderr) << "usage: furrow transcribe FILE [--json]\n";
        return 2;
    }
    const QString path = QFileInfo(paths.front()).absoluteFilePath();
    // Looked up before any audio is touched, because the recogniser can't be built without the
    // folder; the message tells the user how to get the model.
    const std::optional<QString> folder = SpeechModelFiles::locate();
    if (!folder) {
        QTextStream(stderr) << "furrow transcribe: no speech model (the folder " << SpeechModelFiles::folderName
                            << " in the models folder): run scripts/fetch-models.sh\n";
        return 1;
    }
    std::vector<SpokenWindows::Window> windows;
    try {
        const SpeechRecognizer recognizer(*folder);
        // Adapts the shared pool to the interface that transcribe expects: the pool's size, and a
        // function that passes the parts and the job on to the pool.
        const ParallelRun parallel(ScanPool::shared().size(),
                                   [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
        windows = SpokenWindows::transcribe(recognizer, path, parallel);
    } catch (const TallowmereError& error) {
        QTextStream(stderr) << "furrow transcribe: " << TerminalText::printable(paths.front()) << ": "
                            << TerminalText::printable(error.message(), true) << '\n';
        return 1;
    }
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const SpokenWindows::Window& window : windows)
            list.push_back({{"start", window.start}, {"end", window.end}, {"text", window.text.toStdString()}});
        const nlohmann::json out = {{"path", FileNames::display(path).toStdString()}, {"windows", list}};
        const std::string text = JsonText::dump(out, 2) + "\n";
        // Written by byte count straight to the C stream, whose buffer the fflush at the end
        // empties.
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
        // Lives only in this block, so its destructor hands its buffer to stdout before the final
        // fflush. Moved out to function scope, it would still hold text when the status is
        // decided. A window from 25 to 55 seconds prints as "25.0-55.0", a tab and the text.
        QTextStream out(stdout);
        for (const SpokenWindows::Window& window : windows)
            out << QString::asprintf("%.1f-%.1f\t", window.start, window.end) << TerminalText::printable(window.text) << '\n';
    }
    // Output that can't be flushed, for example to a full disk, turns into status 1 instead of a
    // silent loss.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

static VerbRegistration transcribeVerb({QStringLiteral("transcribe"), QStringLiteral("FILE [--json]"),
                                        QStringLiteral("print the words spoken in an audio or video file, window by window"), run});
