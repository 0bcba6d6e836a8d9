// Where the fields module is found and how it is opened; its table is filled
// by the first-call loader (FirstCallTableLinux.cpp).
#include "Platform/FieldsModule.h"

#include "Platform/FirstCallTable.h"
#include "Platform/ModuleFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Written by scripts/first-call-table.py: the module's record.
extern "C" [[gnu::visibility("hidden")]] FirstCallFile tallowmere_fields_files[];

namespace {

std::string modulePath()
{
    return ModuleFile::locate("TALLOWMERE_FIELDS_MODULE", "libtallowmere-fields.so", TALLOWMERE_FIELDS_BUILD_PATH);
}

// Set on the thread that loads the module, for the length of the load.
thread_local bool loadingTheFieldsModule = false;

} // namespace

// OpenBLAS, under OpenCV, starts its thread pool in its constructor, sized
// from OPENBLAS_NUM_THREADS, and those threads spin while idle: as at a
// program's start (Platform/OneBlasThread.h) it runs on the calling thread
// unless the environment names a count. The constructor runs inside the
// module's dlopen, on the loading thread, when other threads run and read
// the environment: changing the environment then (setenv moves its array
// under a reader, which reads freed memory) would race them, and a program
// started meanwhile would inherit the setting. So the environment is never
// changed: this process's getenv, which every library's call reaches first,
// answers "1" for OPENBLAS_NUM_THREADS to the loading thread alone while it
// loads, when the environment names no count, and is the C library's answer
// for everything else. (Its secure_getenv is that answer in a program that
// is not set-user-ID, as none of this system's is.)
extern "C" [[gnu::visibility("default")]] char* getenv(const char* name) noexcept
{
    char* value = secure_getenv(name);
    if (!value && loadingTheFieldsModule && std::strcmp(name, "OPENBLAS_NUM_THREADS") == 0) {
        static char one[] = "1";
        return one;
    }
    return value;
}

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
    if (!ModuleFile::exists(path))
        failToLoad(path, "No such file or directory");
    return path;
}

void* open(const std::string& path)
{
    // Lazily bound, as a library the program names would be: binding every
    // function of the field libraries and theirs up front costs about 30 ms.
    loadingTheFieldsModule = true;
    void* module = ModuleFile::open(path);
    loadingTheFieldsModule = false;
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
