// Loads a shared object on its first call and fills the table its stubs jump
// through (Platform/FirstCallTable.h).
#include "Platform/FirstCallTable.h"

#include "Platform/FieldsModule.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

// The libraries a program loads on first call, when it has any (written by
// scripts/first-call-table.py into furrow's programs).
extern "C" [[gnu::weak]] FirstCallFile tallowmere_deferred_files[];
extern "C" [[gnu::weak]] const unsigned long tallowmere_deferred_file_count;

namespace {

// One object at a time; loading the fields module first loads the libraries
// it shares with the program, on the same thread.
std::recursive_mutex& loadingLock()
{
    static std::recursive_mutex mutex;
    return mutex;
}

[[noreturn]] void failLoading(const FirstCallFile& file, const std::string& path, const char* reason)
{
    if (!file.fileName)
        FieldsModule::failToLoad(path, reason);
    std::fprintf(stderr, "%s: cannot load %s: %s\n", program_invocation_short_name, file.fileName,
                 reason ? reason : "not found");
    std::fflush(stderr);
    _exit(127);
}

void* openObject(const FirstCallFile& file, std::string& path)
{
    if (file.fileName) {
        path = file.fileName;
        return dlopen(file.fileName, RTLD_LAZY | RTLD_GLOBAL);
    }
    path = FieldsModule::fileToLoad();
    if (&tallowmere_deferred_file_count)
        for (unsigned long number = 0; number < tallowmere_deferred_file_count; ++number)
            if (tallowmere_deferred_files[number].beforeModule)
                tallowmere_first_call_load(&tallowmere_deferred_files[number]);
    return FieldsModule::open(path);
}

void* symbolOf(void* handle, const FirstCallFile& file, const std::string& path, const char* name)
{
    void* found = dlsym(handle, name);
    if (!found)
        failLoading(file, path, (std::string("it lacks ") + name).c_str());
    return found;
}

void fillTable(FirstCallFile& file)
{
    std::string path;
    void* handle = openObject(file, path);
    if (!handle)
        failLoading(file, path, dlerror());
    for (unsigned long index = 0; index < file.copyCount; ++index)
        std::memcpy(file.copies[index], symbolOf(handle, file, path, file.copyNames[index]), file.copySizes[index]);
    for (unsigned long index = 0; index < file.functionCount; ++index)
        __atomic_store_n(&file.table[index], symbolOf(handle, file, path, file.functionNames[index]),
                         __ATOMIC_RELEASE);
    __atomic_store_n(&file.loaded, 1ul, __ATOMIC_RELEASE);
}

} // namespace

extern "C" void tallowmere_first_call_load(FirstCallFile* file)
{
    const std::lock_guard lock(loadingLock());
    if (!FirstCallTable::isLoaded(*file))
        fillTable(*file);
}

namespace FirstCallTable {

bool isLoaded(const FirstCallFile& file)
{
    return __atomic_load_n(&file.loaded, __ATOMIC_ACQUIRE) != 0;
}

} // namespace FirstCallTable
