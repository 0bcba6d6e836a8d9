// furrow: the indexing helper. Its modes "index-service", "worker" and
// "estimate" are driven by the application; the other verbs run core services
// from the command line. Standard output carries results, standard error logs.
#include "Verb.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

namespace {

// OpenBLAS, loaded under OpenCV's linear algebra, starts a thread pool of
// one thread per processor in its library constructor, sized from the
// environment, and those threads spin on sched_yield around every job. No
// verb needs parallel BLAS, so furrow runs BLAS on the calling thread unless
// the environment names a thread count. The constructor runs before main(),
// and the C library's start discards any setenv made earlier, so the
// executable's pre-initialisation function, which runs after every library
// is loaded but before any library constructor, sets the thread counts the
// constructor would otherwise work out, when they are still unset. Without
// OpenBLAS (another BLAS underneath) nothing is found and nothing changes.
void oneBlasThread(int, char**, char** envp) {
    static constexpr char variable[] = "OPENBLAS_NUM_THREADS=";
    for (std::size_t i = 0; envp && envp[i]; ++i)
        if (std::strncmp(envp[i], variable, sizeof variable - 1) == 0) return;
    auto* processors = static_cast<int*>(dlsym(RTLD_DEFAULT, "blas_cpu_number"));
    auto* threads = static_cast<int*>(dlsym(RTLD_DEFAULT, "blas_num_threads"));
    if (processors && threads && *processors == 0 && *threads == 0) {
        *processors = 1;
        *threads = 1;
    }
}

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

} // namespace

int main(int argc, char** argv) {
    // A write into a pipe whose reader is gone must fail with EPIPE, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Verb& verb : verbRegistry()) {
        if (verb.name == name) return verb.run(args);
    }
    QTextStream(stderr) << "furrow: unknown verb '" << name << "'\n";
    printUsage(stderr);
    return 2;
}
