// furrow: the indexing helper. Its modes "index-service", "worker" and
// "estimate" are driven by the application; the other verbs run core services
// from the command line. Standard output carries results, standard error logs.
// The main of both verb programs: furrow-verbs (every verb) and, built with
// FURROW_CORE_PROGRAM, furrow-core (the verbs that read no file's contents),
// which hands whatever it does not run itself to furrow-verbs.
#include "QuickExit.h"
#include "Verb.h"

#include "Platform/FileNames.h"
#include "Platform/OneBlasThread.h"
#include "Platform/TerminalText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>
#ifndef FURROW_CORE_PROGRAM
#include "FontConfigAtExit.h"
#include "TextDrawing.h"

#include <QGuiApplication>
#endif

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

namespace {

char** programArguments = nullptr;

// BLAS on the calling thread: see OneBlasThread.h.
[[gnu::used, gnu::section(".preinit_array")]] void (*blasBeforeConstructors)(int, char**, char**) = oneBlasThread;

void printUsage(FILE* stream) {
    QTextStream out(stream);
    out << "usage: furrow <verb> [arguments]\n\nverbs:\n";
    auto verbs = verbRegistry();
    std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
    for (const Verb& verb : verbs) {
        out << "  " << verb.name << ' ' << verb.usage << "\n      " << verb.summary << '\n';
    }
}

#ifndef FURROW_CORE_PROGRAM
// Qt's GUI start looks for a sandbox's marker file in the runtime folder, and
// without XDG_RUNTIME_DIR that look warns that it falls back to a folder
// under /tmp, although nothing of these verbs uses the runtime folder. That
// one notice is dropped while the application is made; every other message
// (a runtime folder with the wrong owner or permissions among them) goes on
// to the handler that was there.
QtMessageHandler messagesBeforeTheApplication = nullptr;
void dropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    messagesBeforeTheApplication(type, context, message);
}
#endif

// The indexing run and the embedding worker leave nothing to the teardown of
// the application object and the statics: everything they write is closed
// before the verb returns. That teardown loads the font configuration of the
// platform's font database only to free it again (tens of milliseconds, waited for
// by whoever waits for the run or closes the worker), so these end at once.
// Builds with the leak checker return the ordinary way, so that it sees
// everything released.
bool endsWithoutTeardown(const QString& verb) {
#if defined(__SANITIZE_ADDRESS__)
    (void)verb;
    return false;
#else
    return verb == QLatin1String("index") || verb == QLatin1String("worker");
#endif
}

} // namespace

std::optional<int> handToFurrowVerbs() {
#ifdef FURROW_CORE_PROGRAM
    std::fflush(stdout);
    std::fflush(stderr);
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/furrow-verbs"));
    execv(program.constData(), programArguments);
    std::fprintf(stderr, "furrow: cannot start %s: %s\n", program.constData(), std::strerror(errno));
    return 1;
#else
    return std::nullopt;
#endif
}

int main(int argc, char** argv) {
    // A write into a pipe whose reader is gone must fail with EPIPE, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    programArguments = argv;
    std::unique_ptr<QCoreApplication> app;
#ifndef FURROW_CORE_PROGRAM
    std::optional<FontConfigAtExit> fontsAtExit;  // goes before the application
    if (TextDrawing::mayDraw(argc, argv)) {
        // The minimal platform with the font database of the system's fonts:
        // no display is ever needed or touched, and text and drawings come
        // out as on the offscreen platform, pixel for pixel, for less start.
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
        messagesBeforeTheApplication = qInstallMessageHandler(dropRuntimeFolderNotice);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(messagesBeforeTheApplication);
        fontsAtExit.emplace();
    } else {
        // Pictures made here (prepared copies, frames, cut-outs) carry the
        // resolution they get under the GUI application's screen, 96 dots
        // per inch, rather than the plain application's 100.
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    }
#endif
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
    // Arguments are decoded like file names, so a name that is not valid
    // UTF-8 still reaches its file.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << FileNames::decode(QByteArray(argv[i]));
#ifdef FURROW_CORE_PROGRAM
    // Help, and any verb this program lacks, are furrow-verbs' to answer.
    const bool here = !args.isEmpty() && std::any_of(verbRegistry().begin(), verbRegistry().end(), [&](const Verb& verb) {
        return verb.name == args.first();
    });
    if (!here) return *handToFurrowVerbs();
#endif
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Verb& verb : verbRegistry()) {
        if (verb.name != name) continue;
        // The last boundary: whatever a verb failed to catch is reported as
        // its error, never an abort that loses the run.
        int status = 1;
        try {
            status = verb.run(args);
        } catch (const std::bad_alloc&) {
            QTextStream(stderr) << "furrow " << TerminalText::printable(name) << ": not enough memory\n";
        } catch (const std::exception& e) {
            QTextStream(stderr) << "furrow " << TerminalText::printable(name) << ": " << TerminalText::printable(QString::fromUtf8(e.what()), true) << '\n';
        }
        if (endsWithoutTeardown(name)) exitLeavingMemory(status);
        return status;
    }
    QTextStream(stderr) << "furrow: unknown verb '" << TerminalText::printable(name) << "'\n";
    printUsage(stderr);
    return 2;
}
