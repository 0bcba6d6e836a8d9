// Where the fields module is found and how it is opened; its table is filled
// by the first-call loader (FirstCallTableLinux.cpp).
#include "Platform/FieldsModule.h"

#include "Platform/FirstCallTable.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

// Written by scripts/first-call-table.py: the module's record.
extern "C" [[gnu::visibility("hidden")]] FirstCallFile tallowmere_fields_files[];

namespace {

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

} // namespace

namespace FieldsModule {

QString location()
{
    return QString::fromStdString(modulePath());
}

bool isLoaded()
{
    return FirstCallTable::isLoaded(tallowmere_fields_files[0]);
}

std::string fileToLoad()
{
    const std::string path = modulePath();
    if (!isFile(path))
        failToLoad(path, "No such file or directory");
    return path;
}

void* open(const std::string& path)
{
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
    return module;
}

void failToLoad(const std::string& path, const char* reason)
{
    std::fprintf(stderr, "%s: cannot load the file readers' module %s: %s\n", program_invocation_short_name,
                 path.c_str(), reason ? reason : "not found");
    std::fflush(stderr);
    _exit(127);
}

} // namespace FieldsModule
