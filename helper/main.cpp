// furrow: the indexing helper. Its modes "index-service", "worker" and
// "estimate" are driven by the application; the other verbs run core services
// from the command line. Standard output carries results, standard error logs.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

namespace {

void printUsage(FILE* stream) {
    QTextStream out(stream);
    out << "usage: furrow <verb> [arguments]\n\nverbs:\n";
    auto verbs = verbRegistry();
    std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
    for (const Verb& verb : verbs) {
        out << "  " << verb.name << ' ' << verb.usage << "\n      " << verb.summary << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    // A write into a pipe whose reader is gone must fail with EPIPE, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    // The estimate's first run measures this machine's speed, and its
    // recognition probe draws a sample screen: that needs a GUI application,
    // on the offscreen platform (no display is used).
    const bool draws = argc > 1 && std::strcmp(argv[1], "estimate") == 0;
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                        : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Verb& verb : verbRegistry()) {
        if (verb.name == name) return verb.run(args);
    }
    QTextStream(stderr) << "furrow: unknown verb '" << TerminalText::printable(name) << "'\n";
    printUsage(stderr);
    return 2;
}
