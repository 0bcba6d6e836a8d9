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
#include <iterator>
#include <unistd.h>

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

namespace {

// OpenBLAS, loaded under OpenCV's linear algebra, starts a thread pool of
// one thread per processor in its library constructor, sized from the
// environment, and those threads spin on sched_yield around every job. No
// verb needs parallel BLAS, so furrow runs with one BLAS thread unless the
// environment names a count (child processes such as the worker inherit the
// setting). The constructor reads the variable before main() and the C
// library's own start discards any setenv made earlier, so the executable's
// pre-initialisation function, which runs before every library constructor
// (no thread exists yet), starts the program again with the variable added.
constexpr char blasVariable[] = "OPENBLAS_NUM_THREADS=";
char oneBlasThread[] = "OPENBLAS_NUM_THREADS=1";
char* restartEnvironment[4096];

void restartWithOneBlasThread(int, char** argv, char** envp) {
    if (!argv || !envp) return;
    std::size_t count = 0;
    for (; envp[count]; ++count) {
        if (std::strncmp(envp[count], blasVariable, sizeof blasVariable - 1) == 0) return;
        if (count + 2 >= std::size(restartEnvironment)) return;
        restartEnvironment[count] = envp[count];
    }
    restartEnvironment[count] = oneBlasThread;
    restartEnvironment[count + 1] = nullptr;
    execve("/proc/self/exe", argv, restartEnvironment);
    // Still here (no /proc): main() stops the pool instead.
}

[[gnu::used, gnu::section(".preinit_array")]] void (*restartBeforeLibraries)(int, char**, char**) =
    restartWithOneBlasThread;

// When the restart could not happen: BLAS on the calling thread and the pool
// stopped. Looked up at run time, so another BLAS underneath is left alone.
void stopBlasThreadPool() {
    if (std::getenv("OPENBLAS_NUM_THREADS")) return;
    if (auto set = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))) set(1);
    if (auto stop = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"))) stop();
}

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
    stopBlasThreadPool();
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
