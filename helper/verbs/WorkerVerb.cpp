// `furrow worker [--text-only]`: the embedding worker the application and the
// indexing helper start as a child. JSON requests on standard input, one JSON
// reply per line on standard output, everything else on standard error.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/Error.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/TextModelFiles.h"
#include "worker/WorkerServer.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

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
        // The client reads the first line as the ready line: say why there is none.
        const nlohmann::json line = {{"ready", false}, {"error", std::string("can't start the embedder: ") + error.what()}};
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        (void)!::write(STDOUT_FILENO, text.data(), text.size());
        std::fprintf(stderr, "worker: %s\n", error.what());
        return 1;
    }
    WorkerServer server(*backend, STDIN_FILENO, STDOUT_FILENO, stderr);
    return server.run();
}

} // namespace

static VerbRegistration workerVerb({
    QStringLiteral("worker"), QStringLiteral("[--text-only]"),
    QStringLiteral("embedding worker: JSON requests on standard input, vectors on standard output"), runWorker});
