// Loads the fields module the first time one of its functions is called and
// fills the table the core library's calls into it jump through.
#include "Platform/FieldsModule.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <mutex>
#include <unistd.h>

// Written by scripts/fields-table.py: one entry per function of the module,
// and the functions' names.
extern "C" void* tallowmere_fields_table[];
extern "C" const char* const tallowmere_fields_names[];
extern "C" const unsigned long tallowmere_fields_count;

// A program that loads some of the libraries it names on first use (furrow's)
// loads them here, before the module: the module's code and the program's
// share those libraries' objects.
extern "C" [[gnu::weak]] void tallowmere_load_deferred_libraries();

namespace {

std::atomic<bool> loaded{false};

bool isFile(const std::string& path)
{
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

std::string programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0)
        return {};
    std::string path(buffer, std::size_t(size));
    return path.substr(0, path.rfind('/'));
}

std::string modulePath()
{
    if (const char* named = std::getenv("TALLOWMERE_FIELDS_MODULE"); named && *named)
        return named;
    // bin/tallowmere and the build tree's programs one level below the top,
    // libexec/tallowmere/furrow-verbs two.
    const std::string folder = programFolder();
    const std::string installed = folder + "/../lib/tallowmere/libtallowmere-fields.so";
    for (const std::string& candidate : {installed, folder + "/../../lib/tallowmere/libtallowmere-fields.so"}) {
        char resolved[PATH_MAX];
        if (isFile(candidate) && realpath(candidate.c_str(), resolved))
            return resolved;
    }
    if (isFile(TALLOWMERE_FIELDS_BUILD_PATH))
        return TALLOWMERE_FIELDS_BUILD_PATH;
    return installed;
}

[[noreturn]] void fail(const std::string& path, const char* reason)
{
    std::fprintf(stderr, "%s: cannot load the file readers' module %s: %s\n", program_invocation_short_name,
                 path.c_str(), reason ? reason : "not found");
    std::fflush(stderr);
    _exit(127);
}

void loadModule()
{
    const std::string path = modulePath();
    if (!isFile(path))
        fail(path, "No such file or directory");
    if (tallowmere_load_deferred_libraries)
        tallowmere_load_deferred_libraries();
    // OpenBLAS, under OpenCV, starts its thread pool in its constructor, sized
    // from the environment, and those threads spin while idle: as at a
    // program's start (Platform/OneBlasThread.h) it runs on the calling thread
    // unless the environment names a count. The setting is for the loading
    // only; the programs this one starts inherit the environment it had.
    // Other threads run by now, and Qt reads the environment as a thread
    // starts: the change goes through Qt's environment functions, which hold
    // the lock those readers take (a plain setenv may move the array under a
    // reader, which then reads freed memory).
    static constexpr char blasThreads[] = "OPENBLAS_NUM_THREADS";
    const bool named = qEnvironmentVariableIsSet(blasThreads);
    if (!named)
        qputenv(blasThreads, QByteArrayLiteral("1"));
    // Lazily bound, as a library the program names would be: binding every
    // function of the field libraries and theirs up front costs about 30 ms.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!named)
        qunsetenv(blasThreads);
    if (!module)
        fail(path, dlerror());
    for (unsigned long index = 0; index < tallowmere_fields_count; ++index) {
        void* function = dlsym(module, tallowmere_fields_names[index]);
        if (!function)
            fail(path, (std::string("it lacks ") + tallowmere_fields_names[index]).c_str());
        __atomic_store_n(&tallowmere_fields_table[index], function, __ATOMIC_RELEASE);
    }
    loaded.store(true);
}

} // namespace

namespace FieldsModule {

QString location()
{
    return QString::fromStdString(modulePath());
}

bool isLoaded()
{
    return loaded.load();
}

} // namespace FieldsModule

// Called by the table's resolver, with the caller's arguments kept aside.
extern "C" void tallowmere_fields_load()
{
    static std::once_flag once;
    std::call_once(once, loadModule);
}
