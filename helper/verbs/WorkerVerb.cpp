// `furrow worker [--text-only]`: the embedding worker the application and the
// indexing helper start as a child. JSON requests on standard input, one JSON
// reply per line on standard output, everything else on standard error.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/Error.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/StartingSignal.h"
#include "worker/TextModelFiles.h"
#include "worker/WorkerServer.h"
#include "Platform/JsonText.h"

#include <QFile>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <thread>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// Test hook (FURROW_TEST_WORKER_START): "delay:S" keeps the worker silent for
// S seconds before its first line, as a worker on a machine too busy to run
// it would be; "exit" makes it end before it is ready, every time.
bool testHookEndsTheStart() {
    const QByteArray hook = qgetenv("FURROW_TEST_WORKER_START");
    if (hook.startsWith("delay:")) {
        bool ok = false;
        const double seconds = hook.mid(6).toDouble(&ok);
        if (ok && seconds > 0 && seconds < 3600) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    return hook == "exit";
}

int runWorker(const QStringList& args) {
    bool textOnly = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--text-only")) {
            textOnly = true;
        } else {
            QTextStream(stderr) << "furrow worker: unknown argument '" << TerminalText::printable(arg) << "'\nusage: furrow worker [--text-only]\n";
            return 2;
        }
    }
    if (testHookEndsTheStart()) {
        std::fprintf(stderr, "worker: ended before it was ready (test hook)\n");
        return 1;
    }
    // From here until the ready line the client hears that the worker is
    // starting, however long loading takes on a busy machine.
    StartingSignal starting(STDOUT_FILENO);
    const std::optional<QString> textModel = TextModelFiles::locate();
    if (textModel)
        std::fprintf(stderr, "worker: sentence encoder in %s\n", QFile::encodeName(*textModel).constData());
    else
        std::fprintf(stderr, "worker: no sentence encoder found (%s in FURROW_MODELS, the installation or the build tree); "
                             "texts are embedded by feature hashing alone\n",
                     TextModelFiles::folderName.toUtf8().constData());

    std::unique_ptr<BuiltinWorkerBackend> backend;
    try {
        backend = std::make_unique<BuiltinWorkerBackend>(textOnly, textModel);
    } catch (const std::exception& error) {
        starting.stop();
        // The client reads the first line that is not a starting line as the
        // ready line: say why there is none.
        const nlohmann::json line = {{"ready", false}, {"error", std::string("can't start the embedder: ") + error.what()}};
        const std::string text = JsonText::dump(line) + "\n";
        (void)!::write(STDOUT_FILENO, text.data(), text.size());
        std::fprintf(stderr, "worker: %s\n", error.what());
        return 1;
    }
    starting.stop();
    WorkerServer server(*backend, STDIN_FILENO, STDOUT_FILENO, stderr);
    return server.run();
}

} // namespace

static VerbRegistration workerVerb({
    QStringLiteral("worker"), QStringLiteral("[--text-only]"),
    QStringLiteral("embedding worker: JSON requests on standard input, vectors on standard output"), runWorker});
